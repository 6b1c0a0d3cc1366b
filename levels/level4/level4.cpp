#include "levels/level4/level4.h"

namespace game {

Level4::Level4(MainClass& main, platform::ClipPtr levelClip)
    : LevelRuntime(main, std::move(levelClip), game::levelData(4)) {}

void Level4::ZOOM_SHOTS_FUN_1() {
  Z_1_FUN1();
  Z_2_FUN1();
  Z_3_FUN1();
  Z_4_FUN1();
  Z_5_FUN1();
  Z_6_FUN1();
  Z_7_FUN1();
  Z_8_FUN1();
}

void Level4::ZOOM_SHOTS_FUN_2() {
  Z_1_FUN2();
  Z_2_FUN2();
  Z_3_FUN2();
  Z_4_FUN2();
  Z_5_FUN2();
  Z_6_FUN2();
  Z_7_FUN2();
  Z_8_FUN2();  // the in-scene target, last
}

void Level4::ZOOM_SHOTS_FUN_3() {
  Z_1_FUN3();
  Z_2_FUN3();
  Z_3_FUN3();
  Z_4_FUN3();
  Z_5_FUN3();
  Z_6_FUN3();
}

void Level4::ZOOM_SHOTS_FUN_4() {
  Z_1_FUN4();
  Z_2_FUN4();
  Z_3_FUN4();
  Z_4_FUN4();
  Z_5_FUN4();
  Z_6_FUN4();
  Z_7_FUN4();
}

void Level4::ZOOM_SHOTS_FUN_5() {
  Z_1_FUN5();
  Z_2_FUN5();
  Z_3_FUN5();
  Z_4_FUN5();
  Z_5_FUN5();
  Z_6_FUN5();
  Z_7_FUN5();
}

// ------------------------------------------------------------ wiring

void Level4::wireHotspot(ClipPtr& field, int s, int k, Member a1, Member a2) {
  field = hotspot(s, k);
  wireLabels(field, {{"a1", [this, a1] { (this->*a1)(); }}, {"a2", [this, a2] { (this->*a2)(); }}});
}

void Level4::openView(const ClipPtr& hotspotClip, int k, std::initializer_list<Member> subs) {
  if (!hotspotClip) return;
  hotspotClip->gotoAndStop("a2");
  LabelWiring wiring;
  int label = 0;
  for (Member sub : subs)
    wiring.emplace_back("a" + std::to_string(++label), [this, sub] { (this->*sub)(); });
  wireLabels(contentOf(hotspotClip, k), wiring);
}

void Level4::showLook(const ClipPtr& hotspotClip, int k, const std::string& look, int copy) {
  if (!hotspotClip) return;
  hotspotClip->gotoAndStop("a1");
  if (look.empty()) return;
  ClipPtr state = hotspotClip->child("m" + std::to_string(k) + "_2");
  if (!state) return;
  state->gotoAndStop(look);
  if (copy > 0) hideTakenCopies(state, {copy});
}

void Level4::hideTakenCopies(const ClipPtr& owner, std::initializer_list<int> items) {
  if (!owner) return;
  for (int n : items)
    if (taken(n))
      if (ClipPtr picture = owner->child("obj" + std::to_string(n) + "_0"))
        picture->setVisible(false);
}

ClipPtr Level4::contentOf(const ClipPtr& hotspotClip, int k) const {
  return hotspotClip ? hotspotClip->child("m" + std::to_string(k) + "_1") : nullptr;
}

platform::TapListener Level4::tapListener(const std::string& name, TapMember handler) {
  return platform::TapListener::bound(this, name,
                                      [this, handler](const TapEvent& e) { (this->*handler)(e); });
}

// ------------------------------------------------------------ view steps

bool Level4::rest(const ClipPtr& content, const std::string& label, int doneFlag,
                  const std::string& skipTo) {
  if (!content) return false;
  if (doneFlag > 0 && flag(doneFlag)) {
    content->gotoAndStop(skipTo);
    return false;
  }
  content->gotoAndStop(label);
  return true;
}

void Level4::useAt(const ClipPtr& content, const std::string& label, int doneFlag,
                   const std::string& skipTo, int n, bool release, bool twoUse) {
  if (!rest(content, label, doneFlag, skipTo)) return;
  if (release) unlock();
  if (twoUse)
    armTwoUse(content->child("hitMc"), n, content);
  else
    armItemUse(content->child("hitMc"), n, content);
}

void Level4::openerAt(const ClipPtr& content, int doneFlag, const std::string& opener) {
  if (rest(content, "a1", doneFlag, "a4")) armDetailOpener(content, opener);
}

void Level4::faceAt(const ClipPtr& content, const DigitLock& lock, const std::string& name,
                    TapMember wheelTap) {
  if (rest(content, "a2", lock.solvedFlag, "a4"))
    digitLockSetUp(*this, content, lock, tapListener(name, wheelTap));
}

void Level4::playStep(int flagN) {
  lock();
  setFlag(flagN);
}

void Level4::endAt(const ClipPtr& content, const std::string& label, std::vector<int> items) {
  if (!content) return;
  content->gotoAndStop(label);
  unlock();
  if (!items.empty()) SINGLE_OBJECT_PROC_FUN(content, items);
}

void Level4::endTwoUse(int n, int flagA, int flagB, int guard) {
  if (flag(flagA) && flag(flagB) && !flag(guard)) {
    setFlag(guard);
    OBJECT_SPLICE_FUN(n);
  } else if (ClipPtr s = slot(n)) {
    s->setVisible(true);
  }
}

void Level4::unlockHotspot(int s, int k, int guard) {
  if (flag(guard)) return;
  setFlag(guard);
  completeArr(s).at(static_cast<std::size_t>(k)) = 0;
  ZOOM_CALL_FUN(scene(s), CFRAME, 1, levelData().hotspots[static_cast<std::size_t>(s)]);
}

// ------------------------------------------------------------ puzzle instances

OrderPuzzle Level4::order1_8() const {
  return {.buttons = 2,
          .sequence = Z8_ORDER_ARR,
          .gateFlag = 49,
          .solvedFlag = 11,
          .flagAtSolve = false,
          .clueItem = 18,
          .look = OrderPressLook::GlowAndLock,
          .successLabel = "a3"};
}

OrderPuzzle Level4::order2_1() const {
  return {.buttons = 2,
          .sequence = Z1_ORDER_ARR,
          .gateFlag = 7,
          .solvedFlag = 12,
          .flagAtSolve = false,
          .clueItem = 0,
          .look = OrderPressLook::Plain,
          .successLabel = "a2"};
}

namespace {

// The levels 2 to 4 form of a digit lock; its success label is "a3".
DigitLock laterLock(int wheels, int wrapFrame, const std::vector<int>& goal, int gateFlag,
                    int solvedFlag, int clueItem = 0) {
  return {.form = DigitLockForm::Later,
          .wheels = wheels,
          .wrapFrame = wrapFrame,
          .goal = goal,
          .gateFlag = gateFlag,
          .solvedFlag = solvedFlag,
          .clueItem = clueItem,
          .successLabel = "a3"};
}

}  // namespace

DigitLock Level4::lock2_4() const {
  return laterLock(3, 10, Z_4_CLIP2_FIN_ARR, 27, 14);
}
DigitLock Level4::lock2_5() const {
  return laterLock(3, 8, Z_5_CLIP2_FIN_ARR, 51, 17, 15);
}
DigitLock Level4::lock3_1() const {
  return laterLock(4, 10, Z_1_CLIP3_FIN_ARR, 8, 21);
}
DigitLock Level4::lock3_4() const {
  return laterLock(4, 11, Z_4_CLIP3_FIN_ARR, 47, 26, 30);
}
DigitLock Level4::lock4_4() const {
  return laterLock(2, 5, Z_4_CLIP4_FIN_ARR, 13, 30);
}
DigitLock Level4::lock4_5() const {
  return laterLock(5, 10, Z_5_CLIP4_FIN_ARR, 48, 31, 11);
}
DigitLock Level4::lock4_6() const {
  return laterLock(4, 10, Z_6_CLIP4_FIN_ARR, 33, 32);
}

}  // namespace game
