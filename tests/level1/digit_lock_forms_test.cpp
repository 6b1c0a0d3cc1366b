// The later form and the dial of the digit lock helper, on a lock face made
// for the test (off the stage: the turning, the per-wheel gate and the
// solving tap's own work; the delayed success label is covered by level 1's
// locks on the stage).
#include "levels/common/digit_lock.h"
#include "tests/level1/level1_fixture.h"

namespace game::testing {
namespace {

class DigitLockFormsTest : public Level1Play {
 protected:
  void SetUp() override {
    Level1Play::SetUp();
    runTo("playing");
  }
  ClipPtr face(const std::string& symbol) {
    ClipPtr c = rt().createClip(symbol, "face");
    digitLockSetUp(lv(), c, lock_,
                   platform::TapListener::bound(&lv(), "T_WHEEL", [](const auto&) {}));
    return c;
  }
  static int frame(const ClipPtr& c, int i) {
    return c->child("c" + std::to_string(i))->currentFrame();
  }
  bool tap(const ClipPtr& c, int i) {
    return digitLockTap(lv(), lock_, c->child("c" + std::to_string(i)));
  }
  void tapTimes(const ClipPtr& c, int i, int n) {
    for (int t = 0; t < n; ++t) tap(c, i);
  }

  DigitLock lock_{.form = DigitLockForm::Later,
                  .wheels = 3,
                  .wrapFrame = 11,
                  .goal = {0, 2, 10, 5},
                  .gateFlag = Flag{33},
                  .solvedFlag = Flag{6},
                  .clueItem = Item{8}};
};

TEST_F(DigitLockFormsTest, LaterFormWrapsAtItsWrapFrame) {
  ClipPtr c = face("T1_LockFace");
  EXPECT_EQ(c->child("c2")->prop("num"), 2);
  tapTimes(c, 1, 9);
  EXPECT_EQ(frame(c, 1), 10);
  tap(c, 1);
  EXPECT_EQ(frame(c, 1), 1) << "face 10 turns to face 1; frame 11 is never shown";
}

TEST_F(DigitLockFormsTest, LaterFormTestsTheGatePerWheelAndSolvesAtTheTap) {
  give({8});
  ClipPtr c = face("T1_LockFace");
  tapTimes(c, 1, 1);
  tapTimes(c, 2, 9);
  tapTimes(c, 3, 4);
  EXPECT_TRUE(inputOn()) << "right setting, gate flag 0";
  lv().setFlag(33);
  EXPECT_FALSE(tap(c, 3)) << "turned away";
  tapTimes(c, 3, 8);
  EXPECT_TRUE(inputOn());
  EXPECT_TRUE(tap(c, 3)) << "and back";
  EXPECT_FALSE(inputOn());
  EXPECT_FALSE(lv().held(8)) << "the clue item leaves at the solving tap";
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(c->child("c" + std::to_string(i))->listenerCount(platform::ClipEvent::Tap), 0) << i;
  EXPECT_FALSE(lv().flag(6)) << "the success label sets the flag";
}

TEST_F(DigitLockFormsTest, DialTurnsWithoutWrapAndOpensOnItsGoalWithoutGate) {
  lock_ = {.form = DigitLockForm::Dial, .wheels = 1, .goal = {0, 12}, .solvedFlag = Flag{20}};
  ClipPtr c = face("T1_DialFace");
  for (int t = 1; t <= 10; ++t) EXPECT_FALSE(tap(c, 1));
  EXPECT_TRUE(tap(c, 1)) << "frame 12 after eleven taps";
  EXPECT_EQ(frame(c, 1), 12);
  EXPECT_FALSE(inputOn());

  lock_.goal = {0, 99};  // never reached: the dial stays on its last frame
  ClipPtr d = face("T1_DialFace");
  tapTimes(d, 1, 20);
  EXPECT_EQ(frame(d, 1), 14);
}

}  // namespace
}  // namespace game::testing
