/*
 * Sets up a level object and gives the other level code its common tools. Construction fills the
 * state tables from LevelData, opens the store, looks up the arrows and wires the level clip's
 * labels; from then on control arrives through frame handlers, taps and timers. Content code arms
 * clips through the helpers here, whose callbacks record progress as flags and move clips on.
 * Reset refills the same tables but keeps the clip, the store and the label wiring. The main
 * instance is looked up through the clip tree at each use, so its users must accept null.
 */
#include "runtime/level_runtime.h"

#include "shell/main_class.h"

namespace game {

namespace {

// The level's constant and preset tables, as a new level object and every
// reset have them.
template <typename Level>
void freshTables(Level& lv, const LevelData& d) {
  lv.GAME_Total = d.items;
  lv.GAME_Arr = {};
  // One entry more than there are items lets item n be used as the index: 25 items give 26
  // entries, with 0 unused.
  lv.OBJECTTAKE_ARR = std::vector<std::array<int, 2>>(static_cast<std::size_t>(d.items) + 1,
                                                      std::array<int, 2>{0, 0});
  lv.HIT_ARR = std::vector<int>(static_cast<std::size_t>(d.flags) + 1, 0);
  for (int s = 1; s <= 5; ++s)
    lv.completeArr(s) = std::vector<int>(static_cast<std::size_t>(d.hotspots[s]) + 1, 0);
  // Must follow the loop above, which would wipe these marks. The at() call throws if a locked
  // entry names a hotspot the scene does not have.
  for (const HotspotRef& h : d.locked) lv.completeArr(h.scene).at(h.hotspot) = 1;
  lv.BTN_Array = arrowShownTable();
  lv.Btn_Nav_Array = arrowNavTable();
  lv.GME_IN_WIN_ARR = d.inWindowOwners;
  lv.GME_IN_WIN_OBJ_ARR = d.inWindowRules;
}

}  // namespace

// The clip must not be null, since its runtime is read before the body runs. The parameter is
// moved only afterwards, in the body.
LevelRuntime::LevelRuntime(ClipPtr levelClip, const LevelData& data)
    : data_(data), runtime_(levelClip->runtime()) {
  freshTables(*this, data_);
  CFRAME = 1;
  LEVEL_SO = &runtime_.stores().open(data_.storeName());
  glow = data_.glow;
  GAME_LEVEL = std::move(levelClip);
  // GAME_LEVEL has to be set by now, because levelChild searches below it and would return null
  // for all four arrows.
  ARROW_BTN_ARRAY = {levelChild("LeftBtn"), levelChild("RightBtn"), levelChild("UpBtn"),
                     levelChild("DownBtn")};
  Level_process();
}

LevelRuntime::~LevelRuntime() = default;

MainClass* LevelRuntime::mainInstance() const {
  if (!GAME_LEVEL) return nullptr;
  ClipPtr startGame = GAME_LEVEL->parent();
  ClipPtr mainTimeline = startGame ? startGame->parent() : nullptr;
  return mainTimeline ? MainClass::from(mainTimeline) : nullptr;
}

std::vector<int>& LevelRuntime::completeArr(int s) {
  switch (s) {
    case 1:
      return COMPLETE_ARR1;
    case 2:
      return COMPLETE_ARR2;
    case 3:
      return COMPLETE_ARR3;
    case 4:
      return COMPLETE_ARR4;
    case 5:
      return COMPLETE_ARR5;
    default:
      throw std::out_of_range("no scene " + std::to_string(s));
  }
}

const std::vector<int>& LevelRuntime::completeArr(int s) const {
  // The cast only reuses the switch above; nothing is written, and the caller gets a const
  // reference back.
  return const_cast<LevelRuntime*>(this)->completeArr(s);
}

void LevelRuntime::Level_process() {
  wireLabels(GAME_LEVEL, {{"StartPage", [this] { START_PAGE_FUN(); }},
                          {"a1", [this] { FRAME_1_FUN(); }},
                          {"a2", [this] { FRAME_2_FUN(); }},
                          {"a3", [this] { FRAME_3_FUN(); }},
                          {"a4", [this] { FRAME_4_FUN(); }},
                          {"a5", [this] { FRAME_5_FUN(); }},
                          {"FinalPage", [this] { FINAL_PAGE_FUN(); }}});
}

// Score, TIMECNT and the stored record are not touched here; restartTables, for one, resets them
// itself. Listeners already armed on clips stay too.
void LevelRuntime::RESET_FUN() {
  if (MainClass* m = mainInstance()) m->preloadInterstitialAd();
  GME_TOPCOUNT = 0;
  GME_ID = 0;
  CFRAME = 1;
  // The arrows are dropped, not looked up again, so code that uses them after a reset has to fill
  // the list first.
  ARROW_BTN_ARRAY = {};
  forgetTarget();
  if (data_.armedTarget) TEMP_HIT_PARENT_CLIP = nullptr;
  freshTables(*this, data_);
}

void LevelRuntime::DisabledFunc() {
  if (MainClass* m = mainInstance()) m->Main_DisabledFunc();
}

void LevelRuntime::EnabledFunc() {
  if (MainClass* m = mainInstance()) m->Main_EnabledFunc();
}

void LevelRuntime::rateBtnFun(const TapEvent& e) {
  if (MainClass* m = mainInstance()) m->rateBtnFun(e);
}

bool* LevelRuntime::levelEndFlag() const {
  MainClass* m = mainInstance();
  return m ? m->levelEndFlag(data_.level) : nullptr;
}

// ------------------------------------------------------------ shared helpers

void LevelRuntime::wireLabels(const ClipPtr& clip, const LabelWiring& wiring) {
  if (!clip) return;
  for (const auto& [label, handler] : wiring) {
    int frame = clip->frameOf(label);
    if (frame > 0) clip->setFrameHandler(frame, handler, life());
  }
}

// These listeners are not entered in armed_, so disarm cannot remove them. Removal goes through
// listenerId with the same name and event, as REMOVE_LIST does for the slots.
void LevelRuntime::bindTap(const ClipPtr& clip, const std::string& name, TapHandler handler,
                           platform::ClipEvent event) {
  if (!clip) return;
  clip->setButtonMode(true);
  clip->setTabEnabled(false);
  clip->addListener(event, TapListener::bound(this, name, std::move(handler)));
}

void LevelRuntime::arm(const ClipPtr& clip, const std::string& name, TapHandler handler) {
  armListener(clip, TapListener::bound(this, name, std::move(handler)));
}

void LevelRuntime::armListener(const ClipPtr& clip, TapListener listener) {
  if (!clip) return;
  // Clips that have gone took their listeners with them.
  std::erase_if(armed_, [](const auto& entry) { return entry.first.expired(); });
  const std::weak_ptr<platform::Clip> key = clip;
  auto it = armed_.find(key);
  // Item-use listeners have a fresh identity each time, so adding one would not displace the last.
  // Without this removal, a target armed for item 4 and then for item 6 would answer to both.
  if (it != armed_.end()) clip->removeListener(platform::ClipEvent::Tap, it->second);
  clip->setButtonMode(true);
  clip->setTabEnabled(false);
  // The id is copied before the listener is moved from in the next statement.
  armed_[key] = listener.id;
  clip->addListener(platform::ClipEvent::Tap, std::move(listener));
}

void LevelRuntime::disarm(const ClipPtr& clip) {
  if (!clip) return;
  auto it = armed_.find(std::weak_ptr<platform::Clip>(clip));
  if (it != armed_.end()) {
    clip->removeListener(platform::ClipEvent::Tap, it->second);
    armed_.erase(it);
  }
  // Runs even when no listener was recorded, so a clip wired only by bindTap would lose its button
  // look but keep its listener.
  clip->setButtonMode(false);
}

void LevelRuntime::armClickStep(const ClipPtr& content, const std::string& name, int flagOnTap,
                                const std::string& playFrom) {
  if (!content) return;
  // The listener sits on a child of the content clip, so holding the content strongly would let
  // the two keep each other alive.
  std::weak_ptr<platform::Clip> weak = content;
  arm(content->child("clickmc"), name, [this, weak, flagOnTap, playFrom](const TapEvent& e) {
    // Disarming comes first so that a second tap cannot repeat the step. The flag follows before
    // the clip moves on, so frame code reached by the move already sees it set.
    disarm(e.currentTarget);
    if (flagOnTap > 0) setFlag(flagOnTap);
    ClipPtr c = weak.lock();
    if (!c) return;
    if (playFrom.empty())
      c->gotoAndPlay(c->currentFrame() + 1);
    else
      c->gotoAndPlay(playFrom);
  });
}

void LevelRuntime::armDetailOpener(const ClipPtr& content, const std::string& name) {
  if (!content) return;
  std::weak_ptr<platform::Clip> weak = content;
  arm(content->child("clickmc"), name, [this, weak](const TapEvent& e) {
    disarm(e.currentTarget);
    ClipPtr c = weak.lock();
    if (!c) return;
    // Set before the go-to, so that code run on entering a2 already finds the open detail view
    // here.
    DOWN_CLIP = c;
    c->gotoAndStop("a2");
  });
}

void LevelRuntime::autoClose(int guard, Handler before, Handler afterClose) {
  if (flag(guard)) return;
  after(kAutoCloseMs,
        [this, guard, before = std::move(before), afterClose = std::move(afterClose)] {
          // Checked again because several calls may be waiting at once: if two are scheduled
          // within 300 ms, the first sets the guard and closes, and the second stops here.
          if (flag(guard)) return;
          setFlag(guard);
          if (before) before();
          DOWN_SET_FUN();
          if (afterClose) afterClose();
        });
}

bool LevelRuntime::flag(int i) const {
  // Index 0 and numbers past the end read as not set. With 35 flags the table has 36 entries, so 1
  // to 35 are valid.
  return i > 0 && i < static_cast<int>(HIT_ARR.size()) && HIT_ARR[static_cast<std::size_t>(i)] == 1;
}

void LevelRuntime::setFlag(int i) {
  if (i > 0 && i < static_cast<int>(HIT_ARR.size()))
    HIT_ARR[static_cast<std::size_t>(i)] = 1;
  else
    runtime_.trace().line("level " + std::to_string(data_.level) + ": no flag " +
                          std::to_string(i));
}

// Stays true after the item is used up, unlike held, which follows GAME_Arr.
bool LevelRuntime::taken(int n) const {
  return n > 0 && n < static_cast<int>(OBJECTTAKE_ARR.size()) &&
         OBJECTTAKE_ARR[static_cast<std::size_t>(n)][1] == 1;
}

ClipPtr LevelRuntime::scene(int s) const {
  return levelChild("Clip" + std::to_string(s));
}

ClipPtr LevelRuntime::hotspot(int s, int k) const {
  ClipPtr sc = scene(s);
  return sc ? sc->child("m" + std::to_string(k)) : nullptr;
}

ClipPtr LevelRuntime::levelChild(const std::string& path) const {
  return GAME_LEVEL ? GAME_LEVEL->find(path) : nullptr;
}

platform::TimerId LevelRuntime::after(std::int64_t ms, Handler fn) {
  // A weak handle keeps a pending timer from holding the level clip alive.
  std::weak_ptr<platform::Clip> level = GAME_LEVEL;
  return runtime_.setTimeout(
      ms,
      [level, fn = std::move(fn)] {
        ClipPtr clip = level.lock();
        // Tested when the time is up, not when the timer is set: if the clip is off the stage at
        // that moment, the call is dropped, not postponed.
        if (clip && clip->onStage()) fn();
      },
      life());
}

}  // namespace game
