/*
 * Shared steps that a level's label handlers call to rest a clip, arm its next action or finish
 * it. Most resting steps go through restUnlessDone, whose result decides whether anything is
 * armed, so a finished step shows its later label and gets no new listener from here. Progress is
 * kept in level flags, which lets a view built again pick up where it stood. The door functions at
 * the end form a sequence driven by the door clip's labels, from shown through opening to handing
 * the level over.
 */
#include "levels/common/view_steps.h"

#include <utility>

#include "shell/main_class.h"

namespace game {

platform::ClipPtr contentClip(const platform::ClipPtr& hotspotClip, int k) {
  return hotspotClip ? hotspotClip->child("m" + std::to_string(k) + "_1") : nullptr;
}

void showStateLook(const LevelRuntime& level, const platform::ClipPtr& hotspotClip, int k,
                   const std::string& look, Item copy) {
  showStateLook(level, hotspotClip, k, look,
                copy.none() ? std::vector<Item>{} : std::vector<Item>{copy});
}

void showStateLook(const LevelRuntime& level, const platform::ClipPtr& hotspotClip, int k,
                   const std::string& look, const std::vector<Item>& copies) {
  if (!hotspotClip) return;
  // The hotspot clip moves to its label first, since the state clip is then looked up among the
  // children present there. The copies are likewise hidden only after the state clip has reached
  // its look.
  hotspotClip->gotoAndStop("a1");
  platform::ClipPtr state = hotspotClip->child("m" + std::to_string(k) + "_2");
  if (!state) return;
  state->gotoAndStop(look);
  hideTakenCopies(level, state, copies);
}

// False means either that the step is done or that there is no content clip. Callers stop on
// false, which is also what lets them use `content` afterwards without a null test.
bool restUnlessDone(const LevelRuntime& level, const platform::ClipPtr& content,
                    const std::string& label, Flag doneFlag, const std::string& skipTo) {
  if (!content) return false;
  if (!doneFlag.none() && level.flag(doneFlag.index)) {
    content->gotoAndStop(skipTo);
    return false;
  }
  content->gotoAndStop(label);
  return true;
}

void restAndOffer(LevelRuntime& level, const platform::ClipPtr& content, const std::string& label,
                  Item yields) {
  restAndOffer(level, content, label,
               yields.none() ? std::vector<Item>{} : std::vector<Item>{yields});
}

void restAndOffer(LevelRuntime& level, const platform::ClipPtr& content, const std::string& label,
                  const std::vector<Item>& yields) {
  if (!content) return;
  content->gotoAndStop(label);
  level.EnabledFunc();
  // An end label that yields nothing still rests and releases input; only the pick-up is left out.
  if (yields.empty()) return;
  std::vector<int> numbers;
  for (Item i : yields) numbers.push_back(i.number);
  level.SINGLE_OBJECT_PROC_FUN(content, numbers);
}

void restAndArmUse(LevelRuntime& level, const platform::ClipPtr& content, const std::string& label,
                   Flag doneFlag, const std::string& skipTo, Item n, bool release) {
  if (!restUnlessDone(level, content, label, doneFlag, skipTo)) return;
  if (release) level.EnabledFunc();
  // `hitMc` is fetched after restUnlessDone has moved the content clip, so it is the child present
  // on the resting label.
  level.armItemUse(content->child("hitMc"), n.number, content);
}

void restAndArmTwoUse(LevelRuntime& level, const platform::ClipPtr& content,
                      const std::string& label, Flag doneFlag, const std::string& skipTo, Item n) {
  if (!restUnlessDone(level, content, label, doneFlag, skipTo)) return;
  level.armTwoUse(content->child("hitMc"), n.number, content);
}

void restAndArmClick(LevelRuntime& level, const platform::ClipPtr& content,
                     const std::string& label, Flag doneFlag, const std::string& skipTo,
                     const std::string& name, const std::string& to) {
  if (!restUnlessDone(level, content, label, doneFlag, skipTo)) return;
  level.EnabledFunc();
  level.armClickStep(content, name, 0, to);
}

void restAndArmOpener(LevelRuntime& level, const platform::ClipPtr& content, Flag doneFlag,
                      const std::string& opener) {
  if (restUnlessDone(level, content, "a1", doneFlag, "a4")) level.armDetailOpener(content, opener);
}

void playSuccessAfter(LevelRuntime& level, const platform::ClipPtr& content, std::int64_t ms,
                      const std::string& label) {
  // The pending timer holds only a weak reference, so it does not keep a discarded clip alive;
  // lock() then keeps the clip alive for the call itself.
  std::weak_ptr<platform::Clip> weak = content;
  level.after(ms, [weak, label] {
    if (platform::ClipPtr c = weak.lock(); c && c->onStage()) c->gotoAndPlay(label);
  });
}

void playLocked(LevelRuntime& level, Flag flagN) {
  level.DisabledFunc();
  if (!flagN.none()) level.setFlag(flagN.index);
}

void detailSolved(LevelRuntime& level, Flag flagN) {
  if (!flagN.none()) level.setFlag(flagN.index);
  level.DOWN_CLIP = nullptr;
  level.DisabledFunc();
}

// Unlike the steps that accept Flag{}, this reads the flag without a none() test, so callers must
// pass a real flag.
std::string lookOf(const LevelRuntime& level, Flag flagN) {
  return level.flag(flagN.index) ? "a2" : "a1";
}

// Only hides, and never shows a copy again. For item 7 it looks for the child "obj7_0"; a look
// without that copy is skipped.
void hideTakenCopies(const LevelRuntime& level, const platform::ClipPtr& owner,
                     const std::vector<Item>& items) {
  if (!owner) return;
  for (Item n : items) {
    if (!level.taken(n.number)) continue;
    if (platform::ClipPtr picture = owner->child("obj" + std::to_string(n.number) + "_0"))
      picture->setVisible(false);
  }
}

void restAndArmTap(LevelRuntime& level, const platform::ClipPtr& content, const std::string& label,
                   Flag doneFlag, const std::string& skipTo, platform::TapListener listener,
                   bool release) {
  if (!restUnlessDone(level, content, label, doneFlag, skipTo)) return;
  if (release) level.EnabledFunc();
  level.armListener(content->child("hitMc"), std::move(listener));
}

void restAndSetUpLock(LevelRuntime& level, const platform::ClipPtr& content, Flag doneFlag,
                      const DigitLock& lock, const platform::TapListener& wheelTap) {
  if (restUnlessDone(level, content, "a2", doneFlag, "a4"))
    digitLockSetUp(level, content, lock, wheelTap);
}

// The first target used finds the other flag still unset, so the item's slot shows again for its
// second use. The second target finds both flags set, sets its guard and removes the item. If that
// end label runs again, the guard keeps the item from being removed twice, and the slot is shown
// only if there is one.
void endTwoUse(LevelRuntime& level, Item n, Flag flagA, Flag flagB, Flag guard) {
  if (level.flag(flagA.index) && level.flag(flagB.index) && !level.flag(guard.index)) {
    level.setFlag(guard.index);
    level.OBJECT_SPLICE_FUN(n.number);
  } else if (platform::ClipPtr s = level.slot(n.number)) {
    s->setVisible(true);
  }
}

platform::ClipPtr doorOf(const platform::ClipPtr& hotspotClip, const ExitDoor& door) {
  // The dotted path reaches two levels down: for hotspot 3 it is "m3_2.door", the child `door` of
  // the state clip.
  return hotspotClip ? hotspotClip->find("m" + std::to_string(door.hotspot) + "_2.door") : nullptr;
}

void doorShown(LevelRuntime& level, const platform::ClipPtr& hotspotClip, const ExitDoor& door) {
  platform::ClipPtr d = doorOf(hotspotClip, door);
  if (!d) return;
  // The door flag is tested before the door-show flag, which normally is still set once the door
  // has opened. The other order would play the opening again on every return to the scene.
  if (level.flag(door.opened.index)) {
    d->gotoAndStop("a4");
  } else if (level.flag(door.shownBy.index)) {
    level.DisabledFunc();
    d->gotoAndPlay("a2");
  }
}

void doorOpens(LevelRuntime& level, const ExitDoor& door) {
  level.DisabledFunc();
  // The flag is set as the opening starts, not when it ends, so a door shown again from this point
  // on goes straight to "a4".
  level.setFlag(door.opened.index);
  std::vector<std::string> arrows{"LeftBtn", "RightBtn"};
  if (door.hidesDown) arrows.emplace_back("DownBtn");
  for (const std::string& arrow : arrows)
    if (platform::ClipPtr a = level.levelChild(arrow)) a->setVisible(false);
  if (MainClass* m = level.mainInstance()) m->LevelCompletbg = true;
}

void doorStandsOpen(LevelRuntime& level, const platform::ClipPtr& hotspotClip,
                    const ExitDoor& door) {
  if (platform::ClipPtr d = doorOf(hotspotClip, door)) d->gotoAndStop("a3");
  MainClass* m = level.mainInstance();
  // A non-null nMc implies a non-null main instance, so `m` needs no further test below.
  platform::ClipPtr nMc = m && m->GAME_MC ? m->GAME_MC->child("nMc") : nullptr;
  if (!nMc) return;
  nMc->setVisible(true);
  nMc->gotoAndStop("a2");
  // ADS_SUBCLIP is read only now because it is filled when nMc reaches "a2"; read any earlier, it
  // could be null or left from before.
  if (m->ADS_SUBCLIP) m->ADS_SUBCLIP->gotoAndPlay("a2");
}

void doorDone(LevelRuntime& level, const platform::ClipPtr& hotspotClip, const ExitDoor& door) {
  // A missing door clip skips only this line; the level still ends and moves to its final page.
  if (platform::ClipPtr d = doorOf(hotspotClip, door)) d->gotoAndStop("a4");
  if (door.clearsRecord) level.clearRecord();
  level.EnabledFunc();
  level.REMOVE_LIST();
  if (level.GAME_LEVEL) level.GAME_LEVEL->gotoAndStop("FinalPage");
}

}  // namespace game
