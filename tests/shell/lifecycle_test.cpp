// Pause and resume, the hardware keys, the exit dialog and the walkthrough link.
#include "tests/shell/shell_fixture.h"

namespace game::testing {
namespace {

using platform::AdsMode;
using platform::Key;

bool exitUp(const ShellTest& t) {
  return t.dialogUp("ext_level");
}

// One frame step leaves the loader on its first frame with onLoaderStart still false. In that
// state Back quits without asking, and Menu and Search return false, which leaves them unhandled.
TEST_F(ShellTest, BackBeforeTheLoaderStartedQuitsAndOtherKeysAreLeftAlone) {
  start();
  rt().stepFrame();
  EXPECT_FALSE(rt().keyDown(Key::Menu));
  EXPECT_FALSE(rt().keyDown(Key::Search));
  EXPECT_FALSE(rt().quitRequested());
  rt().keyDown(Key::Back);
  EXPECT_TRUE(rt().quitRequested());
  EXPECT_FALSE(exitUp(*this));
}

// The places where the exit dialog opens at once, and what its no brings back.
struct AtOnceCase {
  const char* name;
  // Brings a started shell to the place under test. It runs outside the fixture class, so it can
  // use just the fixture's public members.
  std::function<void(ShellTest&)> reach;
  Key key;
  // False on the pages before the level choice, where the first banner is requested; true from
  // there on.
  bool bannerAfterNo;
};

class ExitAtOnce : public ShellTest, public ::testing::WithParamInterface<AtOnceCase> {};

// In these places no interstitial comes before the dialog. The key must drop the ads, silence the
// sound and open the dialog in one go, and no must bring back the same screen.
TEST_P(ExitAtOnce, DialogOpensAtOnceAndNoResumes) {
  const auto& c = GetParam();
  start();
  c.reach(*this);
  const std::string where = screen();
  const int heres = count("here");
  // Earlier screens have dropped an interstitial already, so the test compares with a count taken
  // just before the key.
  const int drops = count("dispose");
  rt().sound().play("bgSound", 5);
  EXPECT_TRUE(rt().keyDown(c.key));
  EXPECT_TRUE(exitUp(*this));
  // The "here" line is traced on the route that puts an interstitial before the dialog; an
  // unchanged count shows that this route was not taken.
  EXPECT_EQ(count("here"), heres);
  EXPECT_EQ(count("dispose"), drops + 1);
  EXPECT_TRUE(m().GAME_DEACTIVE);
  EXPECT_EQ(m().adView, nullptr);
  // The dialog's own buttons need taps, so it must not open with the input lock set.
  EXPECT_TRUE(inputOn());
  EXPECT_TRUE(rt().sound().playing().empty());
  // A second key while the dialog is up changes nothing.
  rt().keyDown(Key::Back);
  EXPECT_EQ(count("dispose"), drops + 1);
  // The dropped interstitial is requested again only on a game screen whose level is not over.
  const int requests = count("createInterstitial");
  EXPECT_EQ(tap("ext_level.exNo"), 1);
  EXPECT_EQ(count("createInterstitial"), requests);
  EXPECT_EQ(clip("ext_level")->y(), MainClass::kDialogHiddenY);
  EXPECT_FALSE(m().GAME_DEACTIVE);
  EXPECT_FALSE(m().BackPressed);
  EXPECT_EQ(m().adView != nullptr, c.bannerAfterNo);
  EXPECT_EQ(screen(), where);
  EXPECT_FALSE(rt().quitRequested());
}

INSTANTIATE_TEST_SUITE_P(
    Shell, ExitAtOnce,
    ::testing::Values(
        AtOnceCase{"PlayPage", [](ShellTest& t) { t.toPlayPage(); }, Key::Back, false},
        AtOnceCase{"InstructionPage",
                   [](ShellTest& t) {
                     t.toPlayPage();
                     t.tap("play_btn");
                   },
                   Key::Menu, false},
        AtOnceCase{"LevelChoice", [](ShellTest& t) { t.toLevelChoice(); }, Key::Search, true},
        AtOnceCase{"LevelCompleted",
                   [](ShellTest& t) {
                     t.enterLevel(2);
                     // With the level marked as over, the key on the game screen opens the dialog
                     // directly instead of going through an interstitial.
                     t.m().LevelCompletbg = true;
                   },
                   Key::Back, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, BackDuringTheLoaderFreezesItAndNoLetsItPlayOnWithTapsEnabled) {
  start();
  stepUntilLoaderLabel("a2");
  // Three frames past a2, so that a restart from the label could not be mistaken for a continued
  // run.
  rt().stepFrames(3);
  const int frame = loader()->currentFrame();
  rt().keyDown(Key::Back);
  EXPECT_TRUE(exitUp(*this));
  // LoadOnce is set while the dialog holds the loader still, and no clears it again.
  EXPECT_TRUE(m().LoadOnce);
  rt().advance(3000);
  EXPECT_EQ(loader()->currentFrame(), frame);
  EXPECT_EQ(screen(), "a1");
  tap("ext_level.exNo");
  EXPECT_FALSE(m().LoadOnce);
  // The loader locked taps at a2, but answering no leaves them enabled for the rest of its run.
  EXPECT_TRUE(inputOn());
  rt().stepFrame();
  EXPECT_EQ(loader()->currentFrame(), frame + 1);
  // Reaching the play page proves that the loader runs to its end after the interruption.
  toPlayPage();
}

struct InLevelCase {
  const char* name;
  AdsMode ads;
  bool shown;
};
class ExitInLevel : public ShellTest, public ::testing::WithParamInterface<InLevelCase> {};

// With a level running, the key first asks for an interstitial and the dialog follows 700 ms
// later. The delay is the same without advertising, where nothing is shown.
TEST_P(ExitInLevel, InterstitialFirstThenTheDialogSevenHundredMillisecondsAfterTheKey) {
  start(GetParam().ads);
  enterLevel(1);
  rt().advance(1000);
  // The level's music comes back through soundFun only while a level counts as started, so the
  // flag must be set for the last checks.
  m().GAME_STARTED = true;
  rt().sound().play("bgSound", 2147483647);
  log.clear();
  // The loader may have shown an interstitial already, so its calls are subtracted below.
  const int shows = adCalls("interstitial.show");
  rt().keyDown(Key::Back);
  EXPECT_EQ(count("here"), 1);
  EXPECT_TRUE(m().BackPressed);
  EXPECT_FALSE(m().ExitAdShow);
  EXPECT_EQ(adCalls("interstitial.show") - shows, GetParam().shown ? 1 : 0);
  rt().keyDown(Key::Back);  // a second press while the flow is under way
  EXPECT_EQ(count("here"), 1);
  rt().advance(699);
  EXPECT_FALSE(exitUp(*this));
  // Saving belongs to the opening of the dialog, not to the key press, so the level has heard
  // nothing yet at 699 ms.
  EXPECT_TRUE(log.empty());
  rt().advance(1);
  EXPECT_TRUE(exitUp(*this));
  EXPECT_EQ(log, std::vector<std::string>{"SAVE_FUN 1"});
  EXPECT_TRUE(m().GAME_DEACTIVE);
  EXPECT_TRUE(rt().sound().playing().empty());
  // No resumes the level's music and brings the banner back.
  EXPECT_EQ(tap("ext_level.exNo"), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"SAVE_FUN 1", "soundFun 1"}));
  EXPECT_FALSE(m().GAME_DEACTIVE);
  EXPECT_EQ(m().adView != nullptr, GetParam().ads != AdsMode::None);
}

INSTANTIATE_TEST_SUITE_P(Shell, ExitInLevel,
                         ::testing::Values(InLevelCase{"InterstitialLoaded", AdsMode::Fill, true},
                                           InLevelCase{"NoAdvertising", AdsMode::None, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, BackDuringTheBreakOpensAtOnceAndInsStandsStillBehindTheDialog) {
  // Without advertising there is no timed ending, so the break can end just by ins reaching a4,
  // and a frozen ins keeps it open.
  start(AdsMode::None);
  enterLevel(1);
  openExitDoor();
  rt().stepFrames(3);
  auto ins = m().ADS_SUBCLIP;
  const int frame = ins->currentFrame();
  rt().keyDown(Key::Back);
  EXPECT_TRUE(exitUp(*this));
  EXPECT_EQ(count("here"), 0);
  // 5000 ms would be enough for a stray timed step to close the break behind the dialog.
  rt().advance(5000);
  EXPECT_EQ(ins->currentFrame(), frame);
  EXPECT_TRUE(m().FinalAdShow);
  tap("ext_level.exNo");
  rt().stepFrame();
  EXPECT_EQ(ins->currentFrame(), frame + 1);
  // Playing on from the frozen frame must still reach a4 and hand over to the level.
  stepUntil([&] { return !m().FinalAdShow; });
  EXPECT_EQ(log.back(), "FINAL_PAGE_FUN 1");
}

TEST_F(ShellTest, TimedEndingAfterAnAcceptedRequestHandsOverBehindTheExitDialog) {
  start();
  enterLevel(1);
  rt().advance(1000);
  openExitDoor();
  auto ins = m().ADS_SUBCLIP;
  stepUntil([&] { return ins->currentLabel() == "a3"; });
  const auto tA3 = rt().now();
  // Cleared before the key, so the save made by the opening dialog is the first entry.
  log.clear();
  rt().keyDown(Key::Back);
  ASSERT_TRUE(exitUp(*this));
  const int frame = ins->currentFrame();
  // The timed ending runs on the clock and not on frames, so it ends the break even though the
  // dialog holds ins still.
  stepUntil([&] { return !m().FinalAdShow; });
  EXPECT_NEAR(rt().now() - tA3, 700, rt().frameMs());
  EXPECT_EQ(ins->currentFrame(), frame) << "ins stood still behind the dialog";
  EXPECT_EQ(log, (std::vector<std::string>{"SAVE_FUN 1", "REMOVE_LIST 1", "FINAL_PAGE_FUN 1"}));
  EXPECT_TRUE(exitUp(*this));
  EXPECT_EQ(m().ADSCLIP->currentLabel(), "a1");
  tap("ext_level.exNo");
  rt().advance(3000);
  EXPECT_EQ(log.size(), 3u) << "ins left with nMc's running frame and never hands over";
}

// Going away saves, silences and drops the interstitial in one move. Coming back undoes the last
// two: the music restarts through soundFun and a new interstitial is requested, since the level is
// not over yet.
TEST_F(ShellTest, AppAwayOnTheGameScreenSavesAndSilencesAndTheReturnRestartsTheMusic) {
  start();
  enterLevel(1);
  m().GAME_STARTED = true;
  rt().sound().play("bgSound", 2147483647);
  log.clear();
  rt().appAway();
  EXPECT_EQ(log, std::vector<std::string>{"SAVE_FUN 1"});
  EXPECT_TRUE(rt().sound().playing().empty());
  EXPECT_TRUE(m().GAME_DEACTIVE);
  EXPECT_TRUE(m().addisposed);
  const int requests = count("createInterstitial");
  rt().appBack();
  EXPECT_FALSE(m().GAME_DEACTIVE);
  EXPECT_EQ(log, (std::vector<std::string>{"SAVE_FUN 1", "soundFun 1"}));
  EXPECT_FALSE(m().addisposed);
  EXPECT_EQ(count("createInterstitial"), requests + 1);
}

TEST_F(ShellTest, AfterTheDoorOpenedTheReturnDoesNotRequestTheDroppedInterstitial) {
  start();
  enterLevel(1);
  // This flag alone makes the difference to the case before: a level that is over needs no new
  // interstitial when the app returns.
  m().LevelCompletbg = true;
  rt().appAway();
  const int requests = count("createInterstitial");
  rt().appBack();
  EXPECT_TRUE(m().addisposed);
  EXPECT_EQ(count("createInterstitial"), requests);
  EXPECT_EQ(log, (std::vector<std::string>{"create 1", "SAVE_FUN 1"}))
      << "no music while no level is started";
}

// The app sent away during the break, also after the back key opened the
// exit dialog there: ins stands still while away, and on coming back its "a3"
// still makes the end-of-level request, whose timed ending hands over 700 ms
// later (ins itself would take longer).
TEST_F(ShellTest, AppAwayDuringTheBreakFreezesInsAndItsA3StillRequests) {
  for (bool backKeyFirst : {false, true}) {
    SCOPED_TRACE(backKeyFirst ? "the back key first" : "the app sent away");
    start();
    enterLevel(1);
    rt().advance(1000);
    openExitDoor();
    auto ins = m().ADS_SUBCLIP;
    // Two steps take ins past a2 but not as far as a3, so the request has not gone out when the
    // app leaves.
    rt().stepFrames(2);
    if (backKeyFirst) {
      rt().keyDown(Key::Back);
      ASSERT_TRUE(exitUp(*this));
    }
    const int frame = ins->currentFrame();
    const int shows = adCalls("interstitial.show");
    rt().appAway();
    rt().advance(5000);
    EXPECT_EQ(ins->currentFrame(), frame);
    // Coming back sets ins moving in both rounds. With the dialog up, no does not have to be
    // tapped first.
    rt().appBack();
    stepUntil([&] { return ins->currentLabel() == "a3"; });
    EXPECT_EQ(adCalls("interstitial.show"), shows) << "the interstitial was dropped while away";
    const auto tA3 = rt().now();
    stepUntil([&] { return !m().FinalAdShow; });
    // Nothing is loaded now, yet an accepted request is enough for the timed ending, as in the
    // case with nothing loaded.
    EXPECT_NEAR(rt().now() - tA3, 700, rt().frameMs()) << "the request was made";
  }
}

TEST_F(ShellTest, AppAwayAndBackWithTheDialogUpResumesTheGameBehindIt) {
  start(AdsMode::None);
  enterLevel(1);
  m().GAME_STARTED = true;
  openExitDoor();
  auto ins = m().ADS_SUBCLIP;
  rt().keyDown(Key::Back);
  ASSERT_TRUE(exitUp(*this));
  const int frame = ins->currentFrame();
  // The dialog has already logged a save; clearing it leaves the one made by going away.
  log.clear();
  rt().appAway();
  rt().appBack();
  EXPECT_TRUE(exitUp(*this));
  // The return clears GAME_DEACTIVE without looking at the dialog, so the dialog can be up over a
  // running game. Code that needs to know whether it is open cannot rely on this flag.
  EXPECT_FALSE(m().GAME_DEACTIVE);
  EXPECT_EQ(log, (std::vector<std::string>{"SAVE_FUN 1", "soundFun 1"}));
  rt().stepFrame();
  EXPECT_EQ(ins->currentFrame(), frame + 1) << "ins plays on behind the dialog";
  // The flow stays under way: another key changes nothing.
  rt().keyDown(Key::Back);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ShellTest, ExitYesSavesEveryFilledSlotThenQuits) {
  start();
  enterLevel(1);
  // Fills a second slot by hand, which play does not do in this test, to show that yes saves by
  // filled slot and not by the live level.
  m().Obj3 = std::make_shared<LevelDouble>(3, log, nullptr);
  rt().keyDown(Key::Back);
  rt().advance(700);
  // Removes the save made when the dialog opened, so the entries below come from yes alone.
  log.clear();
  EXPECT_EQ(tap("ext_level.exYes"), 1);
  // The slots are saved in rising order, and the empty ones for levels 2 and 4 are skipped.
  EXPECT_EQ(log, (std::vector<std::string>{"SAVE_FUN 1", "SAVE_FUN 3"}));
  EXPECT_TRUE(rt().quitRequested());
  EXPECT_FALSE(m().onLoaderStart);
  EXPECT_EQ(clip("ext_level")->y(), MainClass::kDialogHiddenY);
}

TEST_F(ShellTest, ExitYesElsewhereOnlyQuits) {
  start();
  toLevelChoice();
  rt().keyDown(Key::Back);
  tap("ext_level.exYes");
  EXPECT_TRUE(rt().quitRequested());
  // All four slots are empty before a level is entered, so yes has nothing to save.
  EXPECT_TRUE(log.empty());
}

TEST_F(ShellTest, WalkthroughLinkOpensOncePerHint) {
  platform::Settings settings;
  // The links are indexed from zero, so index 2 belongs to level 3.
  settings.walkthroughLinks[2] = "https://example.test/walk-3";
  start(AdsMode::Fill, {}, settings);
  enterLevel(3);
  m().HINT_PRESSED = true;
  m().HINT_CHECK_FUN();
  EXPECT_FALSE(m().HINT_PRESSED);
  // The first call used up HINT_PRESSED, so this one finds it false and opens nothing; the single
  // address below proves it.
  m().HINT_CHECK_FUN();
  EXPECT_EQ(rt().browser().opened(), std::vector<std::string>{"https://example.test/walk-3"});
  EXPECT_EQ(rt().browser().windows(), std::vector<std::string>{"_blank"});
}

TEST_F(ShellTest, RateButtonsOfALevelClickThroughTheShell) {
  start();
  enterLevel(1);
  rt().sound().takeNewStarts();
  // Calls the handler directly, as a level's own button would, with an empty argument because the
  // click does not depend on where the tap was.
  m().rateBtnFun({});
  EXPECT_EQ(rt().sound().takeNewStarts(), std::vector<std::string>{"Button"});
}

}  // namespace
}  // namespace game::testing
