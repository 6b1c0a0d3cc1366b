#include "levels/level1/level1.h"

namespace game {

namespace {
constexpr int kTwoUseItem = 14;
constexpr int kTwoUseFlagA = 3;   // its use at hotspot 1.2
constexpr int kTwoUseFlagB = 16;  // its use at hotspot 3.1
}  // namespace

Level1::Level1(MainClass& main, platform::ClipPtr levelClip)
    : LevelRuntime(main, std::move(levelClip), game::levelData(1)) {}

void Level1::ZOOM_SHOTS_FUN_1() {
  Z_1_FUN1();
  Z_2_FUN1();
  Z_3_FUN1();
  Z_4_FUN1();
  Z_5_FUN1();
  Z_6_FUN1();
}

void Level1::ZOOM_SHOTS_FUN_2() {
  Z_1_FUN2();
  Z_2_FUN2();
  Z_3_FUN2();
  Z_4_FUN2();
}

void Level1::ZOOM_SHOTS_FUN_3() {
  Z_1_FUN3();
  Z_2_FUN3();
  Z_3_FUN3();
  Z_4_FUN3();
  Z_5_FUN3();
}

void Level1::ZOOM_SHOTS_FUN_4() {
  Z_1_FUN4();
  Z_2_FUN4();
  Z_3_FUN4();
  Z_4_FUN4();
  Z_5_FUN4();
}

void Level1::ZOOM_SHOTS_FUN_5() {
  Z_1_FUN5();
  Z_2_FUN5();
  Z_3_FUN5();
  Z_4_FUN5();
  Z_5_FUN5();
}

// ------------------------------------------------------------ wiring

void Level1::wireHotspot(ClipPtr& field, int s, int k, std::initializer_list<Member> handlers) {
  field = hotspot(s, k);
  LabelWiring wiring;
  int label = 0;
  for (Member h : handlers)
    wiring.emplace_back("a" + std::to_string(++label), [this, h] { (this->*h)(); });
  wireLabels(field, wiring);
}

void Level1::openView(const ClipPtr& hotspotClip, int k, std::initializer_list<Member> subs) {
  if (!hotspotClip) return;
  hotspotClip->gotoAndStop("a2");
  LabelWiring wiring;
  int label = 0;
  for (Member sub : subs)
    wiring.emplace_back("a" + std::to_string(++label), [this, sub] { (this->*sub)(); });
  wireLabels(contentOf(hotspotClip, k), wiring);
}

ClipPtr Level1::contentOf(const ClipPtr& hotspotClip, int k) const {
  return hotspotClip ? hotspotClip->child("m" + std::to_string(k) + "_1") : nullptr;
}

platform::TapListener Level1::tapListener(const std::string& name, TapMember handler) {
  return platform::TapListener::bound(this, name,
                                      [this, handler](const TapEvent& e) { (this->*handler)(e); });
}

// ------------------------------------------------------------ the hotspot clip's own labels

void Level1::showState(const ClipPtr& hotspotClip, int done) {
  if (hotspotClip) hotspotClip->gotoAndStop(flag(done) ? "a3" : "a1");
}

void Level1::restLook(const ClipPtr& hotspotClip, int copy) {
  if (!hotspotClip) return;
  hotspotClip->gotoAndStop("a3");
  if (copy > 0 && taken(copy))
    if (ClipPtr picture = hotspotClip->child("obj" + std::to_string(copy) + "_0"))
      picture->setVisible(false);
}

// ------------------------------------------------------------ view steps

bool Level1::rest(const ClipPtr& content, const std::string& label, int done,
                  const std::string& skipTo) {
  if (!content) return false;
  if (done > 0 && flag(done)) {
    content->gotoAndStop(skipTo);
    return false;
  }
  content->gotoAndStop(label);
  return true;
}

void Level1::useAt(const ClipPtr& content, const std::string& label, int done,
                   const std::string& skipTo, const std::string& name, TapMember tap) {
  if (rest(content, label, done, skipTo))
    armListener(content->child("hitMc"), tapListener(name, tap));
}

void Level1::openerAt(const ClipPtr& content, int done, const std::string& opener) {
  if (rest(content, "a1", done, "a4")) armDetailOpener(content, opener);
}

void Level1::itemUse(const TapEvent& e, int n, int step, const std::string& playFrom) {
  if (!selected(n) || flag(step) || !e.currentTarget) return;
  ClipPtr target = e.currentTarget;
  disarm(target);
  target->setButtonMode(true);
  setFlag(step);
  OBJECT_SPLICE_FUN(n);
  if (ClipPtr content = target->parent()) content->gotoAndPlay(playFrom);
}

void Level1::twoUse(const TapEvent& e, int step, const std::string& playFrom) {
  if (!selected(kTwoUseItem) || flag(step) || !e.currentTarget) return;
  ClipPtr target = e.currentTarget;
  disarm(target);
  target->setButtonMode(true);
  setFlag(step);
  if (ClipPtr s = slot(kTwoUseItem)) s->setVisible(false);
  if (ClipPtr content = target->parent()) content->gotoAndPlay(playFrom);
}

void Level1::settleTwoUse(int guard) {
  unlock();
  if (flag(kTwoUseFlagA) && flag(kTwoUseFlagB) && !flag(guard)) {
    setFlag(guard);
    OBJECT_SPLICE_FUN(kTwoUseItem);
  } else if (ClipPtr s = slot(kTwoUseItem)) {
    s->setVisible(true);
  }
}

void Level1::endAt(const ClipPtr& content, const std::string& label, int yields) {
  if (!content) return;
  content->gotoAndStop(label);
  unlock();
  if (yields > 0) SINGLE_OBJECT_PROC_FUN(content, {yields});
}

void Level1::detailPlayStep() {
  lock();
  DOWN_CLIP = nullptr;
}

// ------------------------------------------------------------ digit locks

void Level1::turnWheel(const TapEvent& e) {
  digitLockTurn(DigitLock{.form = DigitLockForm::LevelOne}, e.currentTarget);
}

void Level1::lockAt(const ClipPtr& content, int done, const DigitLock& lock,
                    const std::string& name, TapMember tap) {
  if (rest(content, "a2", done, "a4")) digitLockSetUp(*this, content, lock, tapListener(name, tap));
}

}  // namespace game
