// The connectivity check and the no-connection pop-up.
#include <algorithm>

#include "tests/runtime/level_play_fixture.h"

namespace game::testing {
namespace {

// Plays a level while its scripted network goes down and comes up, and checks the two stages that
// follow. A loss raises gameInterPause at once, which holds the score and the countdown; only 1000
// ms later do the sounds stop and, in a scene, the pop-up appear. A return undoes both stages and
// makes a new banner. The helpers read the trace and the sound log, which keep growing through a
// test, so counts are taken before a step and compared after it.
class ConnectivityTest : public LevelPlayTest {
 protected:
  bool popUpShown() const { return child("popUp")->visible(); }
  int bannersMade() const {
    const auto& lines = rt().trace().lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), "createAdView"));
  }
  // Checks the newest log entry and its time, because isPlaying alone would also hold for music
  // that had never stopped. The log must not be empty.
  bool musicStartedNow() const {
    const auto& last = rt().sound().log().back();
    return last.name == "bgSound" && last.t == rt().now();
  }
  // Goes offline and lets the pop-up come up.
  void block() {
    rt().setNetUp(false);
    // Less than the full second would leave the pop-up hidden and fail the assertion.
    rt().advance(1000);
    ASSERT_TRUE(popUpShown());
  }
};

TEST_F(ConnectivityTest, OfflineOnTheStartPageDoesNothingUntilPlay) {
  boot(false);
  enterLevel(2);
  rt().advance(2000);
  // Two seconds offline would be enough for the pop-up in a running level; before Play not even
  // the pause flag is raised.
  EXPECT_FALSE(m().gameInterPause);
  pressPlay();
  EXPECT_TRUE(m().gameInterPause);
  EXPECT_TRUE(rt().sound().isPlaying("bgSound"));  // the music starts
  rt().advance(900);  // Play's frame step included, still within the second
  EXPECT_FALSE(popUpShown());
  // Score and countdown still hold their starting values, so the pause works from Play on, ahead
  // of the pop-up.
  EXPECT_EQ(lv().Score, 0);
  EXPECT_EQ(lv().TIMECNT, 480);
  rt().advance(100);
  EXPECT_TRUE(popUpShown());
  EXPECT_TRUE(rt().sound().playing().empty());
}

TEST_F(ConnectivityTest, LossDuringASceneStopsTheTimersAtOnceThePopUpASecondLater) {
  play(2);
  rt().advance(1000);
  const int score = lv().Score;
  rt().setNetUp(false);
  EXPECT_TRUE(m().gameInterPause);
  EXPECT_FALSE(lv().hasWifi);
  // 999 ms and then 1 ms pin the limit: the pop-up is due at exactly 1000 ms after the loss.
  rt().advance(999);
  EXPECT_EQ(lv().Score, score);
  EXPECT_FALSE(popUpShown());
  EXPECT_TRUE(rt().sound().isPlaying("bgSound"));
  EXPECT_TRUE(inputOn());  // the level still takes taps meanwhile
  rt().advance(1);
  EXPECT_TRUE(popUpShown());
  EXPECT_TRUE(rt().sound().playing().empty());
}

TEST_F(ConnectivityTest, BackWithinTheSecondShowsNoPopUp) {
  play(2);
  rt().setNetUp(false);
  rt().advance(500);
  // Counted after the loss, so the one banner more can come only from the return.
  const int banners = bannersMade();
  rt().setNetUp(true);
  EXPECT_FALSE(m().gameInterPause);
  EXPECT_EQ(bannersMade(), banners + 1);
  EXPECT_TRUE(musicStartedNow());
  // This runs to 1500 ms after the loss, past the moment the pop-up was due, so the return must
  // have cancelled it.
  rt().advance(1000);
  EXPECT_FALSE(popUpShown());
  EXPECT_TRUE(rt().sound().isPlaying("bgSound"));
}

class BackWhileBlocked : public ConnectivityTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BackWhileBlocked, PopUpGoesTimersRunBannerIsMadeAnew) {
  const bool musicOff = GetParam();
  play(2);
  // The switch is set before the loss, so the return has to respect it: the banner is made either
  // way, the music starts only if it was on.
  if (musicOff) {
    tap("MUTE_BTN");
    tap("MuteMc.bg_snd");
    tap("MuteMc.cls");
  }
  block();
  const int score = lv().Score;
  const int banners = bannersMade();
  rt().setNetUp(true);
  EXPECT_FALSE(popUpShown());
  EXPECT_FALSE(m().gameInterPause);
  EXPECT_EQ(bannersMade(), banners + 1);
  EXPECT_EQ(rt().sound().isPlaying("bgSound"), !musicOff);
  rt().advance(1000);
  EXPECT_GT(lv().Score, score);
}

INSTANTIATE_TEST_SUITE_P(MusicSwitch, BackWhileBlocked, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "MusicOff" : "MusicOn"; });

TEST_F(ConnectivityTest, PopUpReappearsAfterAFlip) {
  play(2);
  block();
  rt().setNetUp(true);
  ASSERT_FALSE(popUpShown());
  // The second loss gets a full second of its own; nothing is left over from the first.
  rt().setNetUp(false);
  EXPECT_FALSE(popUpShown());
  rt().advance(1000);
  EXPECT_TRUE(popUpShown());
  EXPECT_TRUE(m().gameInterPause);
}

TEST_F(ConnectivityTest, SceneEntryWhileOnlineLeavesTheBannerAlone) {
  play(2);
  const int banners = bannersMade();
  tap("RightBtn");
  EXPECT_EQ(bannersMade(), banners);
  EXPECT_FALSE(popUpShown());
  EXPECT_EQ(rt().network().listenerCount(), 1);  // one subscription however many entries
}

TEST_F(ConnectivityTest, OfflineOnTheFinalPagePausesAndBringsNoMusicBack) {
  play(2);
  // Takes the level straight to its final page without winning it; the label check confirms the
  // jump before the network is touched.
  lv().REMOVE_LIST();
  lv().FINAL_PAGE_FUN();
  ASSERT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
  rt().setNetUp(false);
  EXPECT_TRUE(m().gameInterPause);
  rt().advance(1000);  // the final page carries no pop-up: only the sounds stop
  EXPECT_TRUE(rt().sound().playing().empty());
  const int banners = bannersMade();
  rt().setNetUp(true);
  EXPECT_FALSE(m().gameInterPause);
  EXPECT_EQ(bannersMade(), banners + 1);
  EXPECT_FALSE(rt().sound().isPlaying("bgSound"));  // no level is started
}

TEST_F(ConnectivityTest, OkButtonQuitsWithoutWritingTheRecord) {
  play(2);
  // Gives the level a held item, a state worth saving, so that the empty record at the end means
  // something.
  holdItems({7});
  block();
  // A reference, so the second count also sees the click logged by the tap.
  const auto& log = rt().sound().log();
  const auto clicks =
      std::count_if(log.begin(), log.end(), [](auto& e) { return e.name == "Button"; });
  tap("popUp.okBtn");
  EXPECT_TRUE(rt().quitRequested());
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& e) { return e.name == "Button"; }),
            clicks + 1);
  EXPECT_EQ(lv().LEVEL_SO->size(), 0u);
}

// Where the platform says nothing about the network the level goes on; an
// interface list without interfaces has none that is active.
struct Verdict {
  const char* name;
  bool supported;
  std::vector<platform::NetInterface> interfaces;
  // The expected hasWifi; gameInterPause must be its opposite.
  bool online;
};

class VerdictOf : public ConnectivityTest, public ::testing::WithParamInterface<Verdict> {};

TEST_P(VerdictOf, Interfaces) {
  play(2);
  platform::ScriptedNetwork* net = rt().scriptedNetwork();
  ASSERT_NE(net, nullptr);
  net->setSupported(GetParam().supported);
  net->setInterfaces(GetParam().interfaces);
  // Announced after both settings are in place, so the level judges the finished state.
  net->notifyChange();
  EXPECT_EQ(lv().hasWifi, GetParam().online);
  EXPECT_EQ(m().gameInterPause, !GetParam().online);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VerdictOf,
    ::testing::Values(Verdict{"OneActive", true, {{"eth0", false}, {"wlan0", true}}, true},
                      Verdict{"NoneActive", true, {{"eth0", false}, {"wlan0", false}}, false},
                      Verdict{"EmptyList", true, {}, false},
                      Verdict{"NoNetworkInformation", false, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
