// Menu buttons, the mute and home pop-ups, the hint button and the level's
// sounds.
#include <algorithm>
#include <limits>

#include "tests/runtime/level_play_fixture.h"

namespace game::testing {
namespace {

// The music is expected to start with the largest 32-bit loop count, so in practice it never runs
// out.
constexpr int kMusicLoops = std::numeric_limits<std::int32_t>::max();

class MenusTest : public LevelPlayTest {
 protected:
  // Counts the log entries of this name since the log began, so the tests compare a count taken
  // before a tap with one taken after it.
  int plays(const std::string& name) const {
    const auto& log = rt().sound().log();
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const auto& e) { return e.name == name; }));
  }
  // The last sound event, a stop of all sounds when its name is empty.
  const platform::SoundEvent& last() const { return rt().sound().log().back(); }
  // Looks only at the newest event: a click logged after the music makes it false. Comparing the
  // event's time with now tells a new start from the one made at Play.
  bool musicStartedNow() const {
    return last().name == "bgSound" && last().loops == kMusicLoops && last().t == rt().now();
  }
  bool shown(const std::string& path) const { return child(path)->visible(); }
};

TEST_F(MenusTest, MusicStartsLoopedAtThePlay) {
  play(2);
  EXPECT_EQ(last().name, "bgSound");
  EXPECT_EQ(last().loops, kMusicLoops);
  EXPECT_TRUE(rt().sound().isPlaying("bgSound"));
}

// The timers get two seconds first, so that the score held under the pop-up is a positive one.
// While MUTE_PRESSED is set both counters stand still, and closing the pop-up lets them run on.
TEST_F(MenusTest, MutePopUpStopsTheTimersButNotTheMusic) {
  play(2);
  rt().advance(2000);
  const int score = lv().Score;
  const int count = lv().TIMECNT;
  ASSERT_GT(score, 0);
  const int clicks = plays("Button");
  tap("MUTE_BTN");
  EXPECT_EQ(plays("Button"), clicks + 1);
  EXPECT_TRUE(shown("MuteMc"));
  EXPECT_TRUE(m().MUTE_PRESSED);
  rt().advance(3000);
  EXPECT_EQ(lv().Score, score);
  EXPECT_EQ(lv().TIMECNT, count);
  EXPECT_TRUE(rt().sound().isPlaying("bgSound"));
  tap("MuteMc.cls");
  EXPECT_FALSE(shown("MuteMc"));
  EXPECT_FALSE(m().MUTE_PRESSED);
  rt().advance(1000);
  EXPECT_GT(lv().Score, score);
  EXPECT_LT(lv().TIMECNT, count);
}

TEST_F(MenusTest, MusicSwitchOffAndOnStartsTheMusicOver) {
  play(2);
  tap("MUTE_BTN");
  const int clicks = plays("Button");
  tap("MuteMc.bg_snd");
  EXPECT_TRUE(lv().bg_mut);
  EXPECT_EQ(child("MuteMc.bg_snd")->currentFrame(), 2);
  EXPECT_TRUE(rt().sound().playing().empty());
  // A second passes so that a start stamped with the present time cannot be the one from Play.
  rt().advance(1000);
  tap("MuteMc.bg_snd");
  EXPECT_FALSE(lv().bg_mut);
  EXPECT_EQ(child("MuteMc.bg_snd")->currentFrame(), 1);
  EXPECT_TRUE(musicStartedNow());
  EXPECT_EQ(plays("Button"), clicks);  // the switch is silent
}

TEST_F(MenusTest, EffectsSwitchSilencesTheMenuButtonsButNotRate) {
  play(2);
  tap("MUTE_BTN");
  tap("MuteMc.e_snd");
  EXPECT_TRUE(lv().ef_mut);
  EXPECT_EQ(child("MuteMc.e_snd")->currentFrame(), 2);
  EXPECT_TRUE(rt().sound().isPlaying("bgSound"));  // the music is not touched
  int clicks = plays("Button");
  tap("MuteMc.rateBtn");
  EXPECT_EQ(plays("Button"), ++clicks);
  // The order matters: the first tap closes the pop-up and the second opens it again, which the
  // tap on its effects switch after the loop needs.
  for (const char* path : {"MuteMc.cls", "MUTE_BTN"}) {
    tap(path);
    EXPECT_EQ(plays("Button"), clicks) << path;
  }
  tap("MuteMc.e_snd");
  EXPECT_FALSE(lv().ef_mut);
  tap("MuteMc.cls");
  EXPECT_EQ(plays("Button"), clicks + 1);
  tap("MUTE_BTN");
  tap("MuteMc.e_snd");
  tap("MuteMc.cls");
  clicks = plays("Button");
  // The effects are off again here. No has to follow Home, since it closes the pop-up that Home
  // opened before the hint button is tapped.
  for (const char* path : {"HOME_BTN", "HomeMc.hmeNoBtn", "HINT_BTN"}) {
    tap(path);
    EXPECT_EQ(plays("Button"), clicks) << path;
  }
}

// With the effects on, only the menu buttons click; everything else the
// player taps in a level is silent.
TEST_F(MenusTest, OnlyTheMenuButtonsClick) {
  // The steps into play are taken one by one so that the count can be read between the front
  // screens, which click, and Play, which must not.
  boot();
  enterLevel(2);
  const int front = plays("Button");  // the shell's front screens click
  pressPlay();
  EXPECT_EQ(plays("Button"), front) << "Play";
  holdItems({21, 4});
  rt().advance(1000);
  // The baseline is read right before the action, and the scroll cases let 300 ms pass inside it
  // so that a late click would count too.
  const auto silent = [&](const std::string& what, const std::function<void()>& act) {
    const int before = plays("Button");
    act();
    EXPECT_EQ(plays("Button"), before) << what;
  };
  silent("slot press", [&] { ASSERT_GT(pressSlot(4), 0); });
  silent("slot press again", [&] { ASSERT_GT(pressSlot(4), 0); });
  silent("scroll up", [&] {
    ASSERT_GT(tap("PAN_MC.Up_Arr"), 0);
    rt().advance(300);
  });
  silent("scroll down", [&] {
    ASSERT_GT(tap("PAN_MC.Down_Arr"), 0);
    rt().advance(300);
  });
  silent("view opened from its slot", [&] { ASSERT_GT(pressSlot(21), 0); });
  silent("close button", [&] { ASSERT_GT(tap("CloseBtn"), 0); });
  silent("right arrow", [&] { ASSERT_GT(tap("RightBtn"), 0); });
  silent("left arrow", [&] { ASSERT_GT(tap("LeftBtn"), 0); });
  for (const char* path : {"MUTE_BTN", "MuteMc.cls", "HOME_BTN", "HomeMc.hmeNoBtn", "HINT_BTN"}) {
    const int before = plays("Button");
    ASSERT_GT(tap(path), 0) << path;
    EXPECT_EQ(plays("Button"), before + 1) << path;
  }
  tap("MUTE_BTN");
  // Two taps leave the effects on again; were they off, the silence of the music switch checked
  // next would prove nothing.
  silent("effects switch", [&] {
    tap("MuteMc.e_snd");
    tap("MuteMc.e_snd");
  });
  silent("music switch", [&] {
    tap("MuteMc.bg_snd");
    tap("MuteMc.bg_snd");
  });
}

TEST_F(MenusTest, HomePopUpPausesAndNoStartsTheMusicOver) {
  play(2);
  rt().advance(1000);
  tap("HOME_BTN");
  EXPECT_TRUE(shown("HomeMc"));
  EXPECT_TRUE(m().HOME_PRESSED);
  const int score = lv().Score;
  rt().advance(2000);
  EXPECT_EQ(lv().Score, score);
  EXPECT_TRUE(rt().sound().isPlaying("bgSound"));
  tap("HomeMc.hmeNoBtn");
  EXPECT_TRUE(musicStartedNow());
  EXPECT_EQ(rt().sound().playing(), (std::vector<std::string>{"bgSound"}));  // the click stopped
  EXPECT_FALSE(m().HOME_PRESSED);
  EXPECT_FALSE(shown("HomeMc"));
}

TEST_F(MenusTest, HomeNoWithTheMusicOffOnlyClicks) {
  play(2);
  tap("MUTE_BTN");
  tap("MuteMc.bg_snd");
  tap("MuteMc.cls");
  tap("HOME_BTN");
  const int clicks = plays("Button");
  // The count covers past starts as well, so an unchanged number shows that No did not start the
  // music against the switch.
  const int music = plays("bgSound");
  tap("HomeMc.hmeNoBtn");
  EXPECT_EQ(plays("Button"), clicks + 1);
  EXPECT_EQ(plays("bgSound"), music);
}

TEST_F(MenusTest, HomeYesSavesStopsAndLeaves) {
  play(2);
  holdItems({7});
  tap("MUTE_BTN");
  tap("MuteMc.bg_snd");  // the switches belong to this level object only
  tap("MuteMc.cls");
  const int clicks = plays("Button");
  tap("HOME_BTN");
  // The timer ids and the store are fetched now because Yes drops the level object, and lv()
  // cannot be asked for them afterwards.
  const platform::TimerId gid = lv().gid;
  const platform::TimerId tInt = lv().tInt;
  platform::Store* store = lv().LEVEL_SO;
  tap("HomeMc.hmeYesBtn");

  EXPECT_EQ(plays("Button"), clicks + 2);  // home, then yes
  EXPECT_TRUE(rt().sound().playing().empty());
  EXPECT_GT(store->size(), 0u);
  EXPECT_FALSE(rt().timerActive(gid));
  EXPECT_FALSE(rt().timerActive(tInt));
  EXPECT_EQ(level(2), nullptr);
  EXPECT_EQ(m().GAME_MC->currentLabel(), "a4");
  EXPECT_FALSE(m().GAME_STARTED);
  EXPECT_FALSE(m().HOME_PRESSED);

  // A network change no longer reaches the dropped object.
  rt().setNetUp(false);
  rt().advance(1500);
  EXPECT_FALSE(m().gameInterPause);
  rt().setNetUp(true);

  // Chosen again: a new object with both switches on, which can continue.
  enterLevel(2);
  EXPECT_FALSE(level(2)->bg_mut);
  EXPECT_FALSE(level(2)->ef_mut);
  EXPECT_EQ(level(2)->GAME_Arr, (std::vector<int>{7}));
}

TEST_F(MenusTest, HintOpensTheWalkthroughAndPausesNothing) {
  play(3);
  const int score = lv().Score;
  tap("HINT_BTN");
  // The walkthrough is picked by level number, so level 3 opens entry 3. The hint leaves no
  // pausing flag set, and the score keeps growing.
  EXPECT_EQ(rt().browser().opened(), (std::vector<std::string>{m().WalkIdArr[3]}));
  EXPECT_FALSE(m().HINT_PRESSED);
  EXPECT_FALSE(shown("watch_vid"));
  EXPECT_TRUE(rt().sound().isPlaying("bgSound"));
  rt().advance(1000);
  EXPECT_GT(lv().Score, score);
}

TEST_F(MenusTest, EverySceneEntryKeepsOneRegistration) {
  play(2);
  // Four arrow taps enter four more scenes and end where they began. Handlers added on each entry
  // without replacing the old ones would leave five listeners instead of one, and the tap below
  // would click five times.
  for (const char* arrow : {"RightBtn", "RightBtn", "LeftBtn", "LeftBtn"}) tap(arrow);
  for (const char* path :
       {"MUTE_BTN", "HOME_BTN", "HINT_BTN", "MuteMc.cls", "HomeMc.hmeYesBtn", "popUp.okBtn"})
    EXPECT_EQ(child(path)->listenerCount(platform::ClipEvent::Tap), 1) << path;
  const int clicks = plays("Button");
  tap("MUTE_BTN");
  EXPECT_EQ(plays("Button"), clicks + 1);
}

}  // namespace
}  // namespace game::testing
