// The level choice, the unlock dialog and the game screen.
#include "tests/shell/shell_fixture.h"

namespace game::testing {
namespace {

using platform::AdsMode;

class LevelChoice : public ShellTest {
 protected:
  // The frame each of L1..L4 shows: 1 open, 2 locked.
  std::vector<int> buttonLooks() const {
    std::vector<int> frames;
    for (int n = 1; n <= 4; ++n) frames.push_back(clip("L" + std::to_string(n))->currentFrame());
    return frames;
  }
};

TEST_F(LevelChoice, FreshStartShowsOnlyLevelOneOpen) {
  start();
  toLevelChoice();
  EXPECT_EQ(buttonLooks(), (std::vector<int>{1, 2, 2, 2}));
  EXPECT_FALSE(m().GAME_STARTED);
  EXPECT_TRUE(m().GAME_ONCE);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(clip("L" + std::to_string(n))->prop("num"), n);
  EXPECT_GE(count("rewardedVideo_load"), 1);
}

struct BannerCase {
  const char* name;
  // The time the advertising set-up takes. 200 ms is over during the loader, which waits 1000 ms
  // by itself; 600000 ms outlasts the whole test.
  int initDelayMs;
  bool banner;
};
class FirstVisitBanner : public LevelChoice, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(FirstVisitBanner, BannerOnlyWhenTheSetUpHasFinished) {
  start(AdsMode::Fill, {}, {}, GetParam().initDelayMs);
  toLevelChoice();
  // The attempt is traced in both cases; what differs is whether a banner comes of it.
  EXPECT_EQ(count("baneer"), 1);
  EXPECT_EQ(count("createAdView"), 1);
  EXPECT_EQ(m().adView != nullptr, GetParam().banner);
  EXPECT_EQ(adCalls("banner.show"), GetParam().banner ? 1 : 0);
  // Later visits do not try again.
  enterLevel(1);
  // Stands in for a finished level: its slot is emptied, then Level_next leads back to the level
  // choice.
  m().Obj1.reset();
  m().Level_next();
  EXPECT_EQ(screen(), "a4");
  EXPECT_EQ(count("baneer"), 1);
}

INSTANTIATE_TEST_SUITE_P(Shell, FirstVisitBanner,
                         ::testing::Values(BannerCase{"SetUpDone", 200, true},
                                           BannerCase{"SetUpRunning", 600000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelChoice, BannerComesWithTheExitDialogsNoOnceTheSetUpHasFinished) {
  start(AdsMode::Fill, {}, {}, 10000);
  toLevelChoice();
  EXPECT_EQ(m().adView, nullptr);
  // Part of the 10000 ms set-up has already passed on the way here, so another 10000 ms surely
  // completes it.
  rt().advance(10000);
  // Opening the exit dialog drops the banner and its no asks for one again, which gives a second
  // chance after the attempt on the first visit came too early.
  rt().keyDown(platform::Key::Back);
  tap("ext_level.exNo");
  ASSERT_NE(m().adView, nullptr);
  EXPECT_TRUE(m().adView->shown());
}

struct UnlockCase {
  const char* name;
  AdsMode ads;
  bool videoShown;
  // How often "Not loaded" is traced: once when advertising is there but has no video, and not at
  // all when there is no advertising.
  int notLoadedLines;
};
class UnlockYes : public LevelChoice, public ::testing::WithParamInterface<UnlockCase> {};

// Yes unlocks the level whether or not a video can be shown, so a device without advertising is
// not stuck on level 1.
TEST_P(UnlockYes, UnlocksThreeHundredMillisecondsLaterWithOrWithoutAVideo) {
  const auto& c = GetParam();
  start(c.ads);
  toLevelChoice();
  rt().advance(1000);  // time for the rewarded video to load
  EXPECT_EQ(tap("L3"), 1);
  // The number is stored by the tap on the locked button, before the answer. The dialog is shared
  // by the locked levels, so this tells which one yes unlocks.
  EXPECT_EQ(m().LEVEL_NUM, 3);
  EXPECT_EQ(screen(), "a4");
  EXPECT_TRUE(dialogUp("level_ad"));
  rt().sound().takeNewStarts();
  EXPECT_EQ(tap("level_ad.levelYes"), 1);
  EXPECT_TRUE(rt().sound().takeNewStarts().empty());
  // The dialog is not removed but moved: y is 0 while it is up and kDialogHiddenY while it is
  // away.
  EXPECT_EQ(clip("level_ad")->y(), MainClass::kDialogHiddenY);
  // With the listener gone, a second tap on yes cannot start another unlock.
  EXPECT_EQ(clip("level_ad.levelYes")->listenerCount(platform::ClipEvent::Tap), 0);
  EXPECT_EQ(adCalls("rewarded.show"), c.videoShown ? 1 : 0);
  EXPECT_EQ(count("Not loaded"), c.notLoadedLines);
  EXPECT_FALSE(inputOn());
  rt().advance(299);
  EXPECT_FALSE(m().LevelAdShow3);
  EXPECT_EQ(buttonLooks(), (std::vector<int>{1, 2, 2, 2}));
  // The input lock covers the 300 ms wait, so this tap reaches no listener and cannot reopen the
  // dialog.
  EXPECT_EQ(tap("L3"), 0);
  rt().advance(1);
  EXPECT_TRUE(m().LevelAdShow3);
  EXPECT_EQ(buttonLooks(), (std::vector<int>{1, 2, 1, 2}));
  EXPECT_TRUE(inputOn());
  // The level is entered by a second tap.
  EXPECT_EQ(tap("L3"), 1);
  EXPECT_EQ(screen(), "a5");
  rt().stepFrame();
  // A single entry proves that the unlocking tap created nothing; creation belongs to the second
  // tap.
  EXPECT_EQ(log, std::vector<std::string>{"create 3"});
  // Coming back later shows levels 1 and 3 open.
  m().Obj3.reset();
  m().Level_next();
  EXPECT_EQ(buttonLooks(), (std::vector<int>{1, 2, 1, 2}));
}

INSTANTIATE_TEST_SUITE_P(Shell, UnlockYes,
                         ::testing::Values(UnlockCase{"VideoLoaded", AdsMode::Fill, true, 0},
                                           UnlockCase{"NoFill", AdsMode::NoFill, false, 1},
                                           UnlockCase{"NoAdvertising", AdsMode::None, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelChoice, NoKeepsTheLevelLockedAndTheDialogOpensAgain) {
  start();
  toLevelChoice();
  tap("L2");
  EXPECT_EQ(tap("level_ad.levelNo"), 1);
  EXPECT_EQ(clip("level_ad")->y(), MainClass::kDialogHiddenY);
  // Well past the 300 ms an unlock takes, so one started by mistake would be visible by now.
  rt().advance(1000);
  EXPECT_FALSE(m().LevelAdShow2);
  EXPECT_EQ(buttonLooks(), (std::vector<int>{1, 2, 2, 2}));
  EXPECT_EQ(tap("L2"), 1);
  EXPECT_TRUE(dialogUp("level_ad"));
  EXPECT_EQ(screen(), "a4");
}

TEST_F(LevelChoice, GameScreenCreatesTheChosenLevelOnItsClip) {
  start();
  toLevelChoice();
  tap("L1");
  EXPECT_EQ(screen(), "a5");
  EXPECT_TRUE(log.empty()) << "the level is created at StartGameMc's next frame step";
  rt().stepFrame();
  ASSERT_EQ(log, std::vector<std::string>{"create 1"});
  auto start = clip("StartGameMc");
  EXPECT_EQ(m().GAME_MC_SUB, start);
  EXPECT_EQ(start->currentLabel(), "a1");
  EXPECT_EQ(m().GAME_MC_SUB_LEVEL1, start->child("MainGameMc1"));
  ASSERT_NE(m().Obj1, nullptr);
  // liveLevel goes by LEVEL_NUM, which the tap on L1 set to 1, and returns the object in that
  // slot.
  EXPECT_EQ(m().liveLevel(), m().Obj1);
  EXPECT_EQ(m().LOADPANCLIP->currentLabel(), "a1");
  EXPECT_EQ(m().ADSCLIP->currentLabel(), "a1");
  // A level reaches the main instance as the grandparent of its level clip.
  auto levelClip = m().GAME_MC_SUB_LEVEL1;
  // Two steps up from MainGameMc1 lead through StartGameMc to GAME_MC, the clip that
  // MainClass::from recognises. Putting another clip in between would break this lookup.
  EXPECT_EQ(MainClass::from(levelClip->parent()->parent()), &m());
  EXPECT_EQ(MainClass::from(levelClip), nullptr);

  // Level 1 leaves by Next; entering level 4 fills Obj4 with a new object.
  m().GAME_STARTED = true;
  m().Obj1.reset();
  m().Level_next();
  EXPECT_EQ(screen(), "a4");
  EXPECT_FALSE(m().GAME_STARTED);
  enterLevel(4);
  EXPECT_EQ(log.back(), "create 4");
  EXPECT_EQ(clip("StartGameMc")->currentLabel(), "a4");
  EXPECT_EQ(m().GAME_MC_SUB_LEVEL4, clip("StartGameMc.MainGameMc4"));
  EXPECT_EQ(m().liveLevel(), m().Obj4);
  EXPECT_EQ(m().Obj1, nullptr);
}

TEST_F(LevelChoice, EveryVisitRequestsADroppedInterstitialAgain) {
  start();
  toLevelChoice();
  EXPECT_FALSE(m().addisposed);
  enterLevel(1);
  m().disposeInterstitial();  // as a level's final page does
  EXPECT_TRUE(m().addisposed);
  // Counted after the drop, so the difference of one below belongs to the return to the level
  // choice and not to the loader's earlier request.
  const int before = count("createInterstitial");
  m().Obj1.reset();
  m().Level_next();
  EXPECT_FALSE(m().addisposed);
  EXPECT_EQ(count("createInterstitial"), before + 1);
  EXPECT_NE(m().interstitial, nullptr);
}

TEST_F(LevelChoice, LevelButtonsMakeNoSound) {
  start();
  toLevelChoice();
  rt().sound().takeNewStarts();
  // Covers a locked button, the dialog's no and an open button in one run.
  tap("L2");
  tap("level_ad.levelNo");
  tap("L1");
  EXPECT_TRUE(rt().sound().takeNewStarts().empty());
}

}  // namespace
}  // namespace game::testing
