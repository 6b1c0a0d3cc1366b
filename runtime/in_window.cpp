// In-window views: the close-ups of inventory items shown in InWind (view j on
// frame j, content clip "in_<j>"), each level's views with their steps and
// flags, the close button and the container rule.
#include <algorithm>
#include <array>

#include "runtime/level_runtime.h"

namespace game {

namespace {

using WeakClip = std::weak_ptr<platform::Clip>;

// How a view's content clip runs its steps.
enum class Form {
  ClickStep,       // "a1" arms clickmc, the tap plays "a2" (locks), "a3" rests and releases
  QuietClickStep,  // "a1" releases and arms clickmc, the tap shows "a2", which sets the flag
  ClueOnShow,      // "a1" rests and sets the flag
  ItemUse,         // "a1" arms hitMc, a use plays "a2" (flag, lock), "a3" rests and releases
  OwnFirstStep,    // "a1" plays "a2" by itself, then an item use from "a3" through "a5"
};

struct InWindowView {
  Form form;
  int flag;                // the flag the view's (last) step sets
  const char* click = "";  // the click step's tap handler
  bool flagOnTap = false;  // the click step's flag is set by the tap itself
  int awaited = 0;         // item use: the item its target takes
  int offered = 0;         // container: the item lying at the done label
  int firstFlag = 0;       // own first step: the flag of the step it plays by itself
};

// One-based by view ([0] unused).
const std::vector<InWindowView>& viewsOf(int level) {
  static const std::array<std::vector<InWindowView>, 5> views = {{
      {},
      {{},
       {Form::ClickStep, 32, "Z_IN_1_WIN_CLIP_CLICK", true},
       {Form::ClueOnShow, 33},
       {Form::ClickStep, 34, "Z_IN_3_WIN_CLIP_CLICK", true}},
      {{},
       {Form::ClickStep, 46, "Z_IN_WIN_CLIP_in_1_CLICK", false, 0, 22},
       {Form::ClickStep, 47, "Z_IN_WIN_CLIP_in_2_CLICK"},
       {Form::OwnFirstStep, 49, "", false, 10, 0, 48},
       {Form::ClickStep, 50, "Z_IN_WIN_CLIP_IN_4_CLICK"},
       {Form::ClickStep, 51, "Z_IN_WIN_CLIP_IN_5_CLICK"}},
      {{}, {Form::QuietClickStep, 40, "Z_IN_WIN_CLIP_CLICK"}},
      {{},
       {Form::ItemUse, 47, "", false, 28},
       {Form::ClueOnShow, 48},
       {Form::ClueOnShow, 49},
       {Form::ItemUse, 50, "", false, 17, 31},
       {Form::ItemUse, 51, "", false, 27}},
  }};
  static const std::vector<InWindowView> none;
  return level >= 1 && level <= 4 ? views[static_cast<std::size_t>(level)] : none;
}

// A label handler that acts on the content clip while it still exists.
LevelRuntime::Handler onContent(const WeakClip& weak, std::function<void(const ClipPtr&)> fn) {
  return [weak, fn = std::move(fn)] {
    if (ClipPtr c = weak.lock()) fn(c);
  };
}

// The done label: rests, releases input and offers the item inside, if any.
void restAndOffer(LevelRuntime& lv, const InWindowView& v, const ClipPtr& c) {
  c->stop();
  lv.settleNoteLooks();
  lv.EnabledFunc();
  if (v.offered > 0) lv.SINGLE_OBJECT_PROC_FUN(c, {v.offered});
}

// The label handlers of one view's content clip (IN_WIN_<j>_FUN_<k> handles "a<k>").
LevelRuntime::LabelWiring viewLabels(LevelRuntime& lv, const InWindowView& v,
                                     const ClipPtr& content) {
  const WeakClip w = content;
  auto lockAndSet = [&lv](int flag) {
    return [&lv, flag] {
      lv.DisabledFunc();
      if (flag > 0) lv.setFlag(flag);
    };
  };
  auto armUse = [&lv, v](const ClipPtr& c) {
    c->stop();
    lv.armItemUse(c->child("hitMc"), v.awaited, c);
  };
  switch (v.form) {
    case Form::ClickStep:
      return {{"a1", onContent(w,
                               [&lv, v](const ClipPtr& c) {
                                 if (lv.flag(v.flag)) return c->gotoAndStop("a3");
                                 c->stop();
                                 lv.armClickStep(c, v.click, v.flagOnTap ? v.flag : 0, "a2");
                               })},
              {"a2", lockAndSet(v.flagOnTap ? 0 : v.flag)},
              {"a3", onContent(w, [&lv, v](const ClipPtr& c) { restAndOffer(lv, v, c); })}};
    case Form::QuietClickStep:
      return {{"a1", onContent(w,
                               [&lv, v, w](const ClipPtr& c) {
                                 if (lv.flag(v.flag)) return c->gotoAndStop("a2");
                                 c->stop();
                                 lv.EnabledFunc();
                                 lv.arm(c->child("clickmc"), v.click,
                                        [&lv, w](const LevelRuntime::TapEvent& e) {
                                          lv.disarm(e.currentTarget);
                                          if (ClipPtr cc = w.lock()) cc->gotoAndStop("a2");
                                        });
                               })},
              {"a2", onContent(w, [&lv, v](const ClipPtr& c) {
                 c->stop();
                 lv.setFlag(v.flag);
                 lv.settleNoteLooks();
               })}};
    case Form::ClueOnShow:
      return {{"a1", onContent(w, [&lv, v](const ClipPtr& c) {
                 c->stop();
                 lv.setFlag(v.flag);
               })}};
    case Form::ItemUse:
      return {{"a1", onContent(w,
                               [&lv, v, armUse](const ClipPtr& c) {
                                 if (lv.flag(v.flag)) return c->gotoAndStop("a3");
                                 armUse(c);
                               })},
              {"a2", lockAndSet(v.flag)},
              {"a3", onContent(w, [&lv, v](const ClipPtr& c) { restAndOffer(lv, v, c); })}};
    case Form::OwnFirstStep:
      return {{"a1", onContent(w,
                               [&lv, v](const ClipPtr& c) {
                                 if (lv.flag(v.firstFlag)) return c->gotoAndStop("a3");
                                 c->gotoAndPlay("a2");
                               })},
              {"a2", lockAndSet(v.firstFlag)},
              {"a3", onContent(w,
                               [&lv, v, armUse](const ClipPtr& c) {
                                 if (lv.flag(v.flag)) return c->gotoAndStop("a5");
                                 lv.EnabledFunc();
                                 armUse(c);
                               })},
              {"a4", lockAndSet(v.flag)},
              {"a5", onContent(w, [&lv, v](const ClipPtr& c) { restAndOffer(lv, v, c); })}};
  }
  return {};
}

// The frame handler of view j: InWind rests on the view's frame and the new
// content clip gets the view's label handlers; its "a1" runs at the next step.
void setUpView(LevelRuntime& lv, int j) {
  ClipPtr win = lv.Z_IN_WIN_CLIP;
  const auto& views = viewsOf(lv.levelNumber());
  if (!win || j < 1 || j >= static_cast<int>(views.size())) return;
  win->gotoAndStop("a" + std::to_string(j));
  ClipPtr content = win->child("in_" + std::to_string(j));
  if (!content) return;
  lv.wireLabels(content, viewLabels(lv, views[static_cast<std::size_t>(j)], content));
}

}  // namespace

void LevelRuntime::IN_WIN_PAN_FUN() {
  Z_IN_WIN_CLIP = levelChild("InWind");
  const std::array<Handler, 5> frameHandlers = {
      [this] { IN_WIN_1_FUN(); }, [this] { IN_WIN_2_FUN(); }, [this] { IN_WIN_3_FUN(); },
      [this] { IN_WIN_4_FUN(); }, [this] { IN_WIN_5_FUN(); }};
  LabelWiring wiring;
  const int views = std::min(data_.inWindowViews(), static_cast<int>(frameHandlers.size()));
  for (int j = 1; j <= views; ++j)
    wiring.emplace_back("a" + std::to_string(j), frameHandlers[static_cast<std::size_t>(j - 1)]);
  wireLabels(Z_IN_WIN_CLIP, wiring);
  settleNoteLooks();
}

void LevelRuntime::settleNoteLooks() {
  const auto& views = viewsOf(levelNumber());
  for (std::size_t j = 1; j < views.size() && j < GME_IN_WIN_ARR.size(); ++j)
    if (ClipPtr s = slot(GME_IN_WIN_ARR[j])) s->setOpened(flag(views[j].flag));
}

void LevelRuntime::IN_WIN_1_FUN() {
  setUpView(*this, 1);
}
void LevelRuntime::IN_WIN_2_FUN() {
  setUpView(*this, 2);
}
void LevelRuntime::IN_WIN_3_FUN() {
  setUpView(*this, 3);
}
void LevelRuntime::IN_WIN_4_FUN() {
  setUpView(*this, 4);
}
void LevelRuntime::IN_WIN_5_FUN() {
  setUpView(*this, 5);
}

void LevelRuntime::CLOSE_BTN() {
  ClipPtr close = levelChild("CloseBtn");
  if (!close) return;
  close->setVisible(false);
  bindTap(close, "CLOSE_BTN_FUN", [this](const TapEvent& e) { CLOSE_BTN_FUN(e); });
}

void LevelRuntime::CLOSE_BTN_FUN(const TapEvent& /*e*/) {
  if (data_.armedTarget) {
    if (TEMP_HIT_PARENT_CLIP) HIT_PARENT_CLIP = TEMP_HIT_PARENT_CLIP;
    TEMP_HIT_PARENT_CLIP = nullptr;
  }
  if (ClipPtr close = levelChild("CloseBtn")) close->setVisible(false);
  if (Z_IN_WIN_CLIP) Z_IN_WIN_CLIP->gotoAndStop("empty");
}

void LevelRuntime::IN_WIN_OBJ_FUN() {
  if (!Z_IN_WIN_CLIP || Z_IN_WIN_CLIP->currentLabel() == "empty") return;
  const int j = Z_IN_WIN_CLIP->currentFrame();
  if (j < 1 || j >= static_cast<int>(GME_IN_WIN_OBJ_ARR.size()) ||
      j >= static_cast<int>(GME_IN_WIN_ARR.size()))
    return;
  const InWindowRule& rule = GME_IN_WIN_OBJ_ARR[static_cast<std::size_t>(j)];
  std::size_t met = 0;
  for (std::size_t i = 0; i < rule.kinds.size() && i < rule.values.size(); ++i)
    if (rule.kinds[i] == 0 && taken(rule.values[i])) ++met;
  if (met != 0 && met == rule.kinds.size())
    OBJECT_SPLICE_FUN(GME_IN_WIN_ARR[static_cast<std::size_t>(j)]);
}

}  // namespace game
