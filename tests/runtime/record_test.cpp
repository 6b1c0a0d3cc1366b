// The progress record: its keys and shapes, the round trip, Continue, and
// records that are damaged or short.
#include <cstdint>
#include <functional>

#include "tests/runtime/level_test_fixture.h"

namespace game::test {
namespace {

using platform::StoreValue;

// Saves a level in play, boots a new run on the same data and checks what the record brings back.
// playAndSave builds a known state, boot and enterLevel load it into a new level, and
// continueLevel or play then resumes it or throws it away. Later tests alter the stored fields
// between the two runs to show which records are refused. The key list here is compared as a whole
// vector, so the order of the names matters as much as the names.
const std::vector<std::string> kKeys = {
    "GME_TOPCOUNT",  "GME_ID",        "CFRAME",        "GAME_Arr",      "COMPLETE_ARR1",
    "COMPLETE_ARR2", "COMPLETE_ARR3", "COMPLETE_ARR4", "COMPLETE_ARR5", "OBJECTTAKE_ARR",
    "HIT_ARR",       "TIMECNT",       "Score"};

// A level in play with some of everything, saved.
class RecordTest : public LevelTest {
 protected:
  // Leaves the level in scene 2 with item 2 taken but not held, then runs five seconds before
  // saving. Each second takes 1 from TIMECNT and adds 7 to Score, so the record holds 480 - 5 =
  // 475 and 5 * 7 = 35.
  void playAndSave() {
    enterLevel();
    play();
    TestLevel& lv = *level();
    tap("RightBtn");
    lv.GAME_Arr = {9, 4, 12};
    for (int n : {9, 4, 12, 2}) lv.OBJECTTAKE_ARR[static_cast<std::size_t>(n)][1] = 1;
    lv.HIT_ARR[3] = 1;
    lv.HIT_ARR[10] = 1;
    lv.COMPLETE_ARR1[2] = 0;
    lv.COMPLETE_ARR2[1] = 1;
    rt->advance(5000);
    lv.SAVE_FUN();
  }
  const platform::Store& store() { return rt->stores().open("Tobrin_Lodge_01"); }
};

TEST_F(RecordTest, SaveWritesThirteenKeysInOrderWithTheTablesShapes) {
  playAndSave();
  const auto& fields = store().fields();
  std::vector<std::string> keys;
  for (const auto& [k, v] : fields) keys.push_back(k);
  EXPECT_EQ(keys, kKeys);
  EXPECT_EQ(*store().get("CFRAME"), StoreValue(2));
  EXPECT_EQ(*store().get("GAME_Arr"), StoreValue(StoreValue::List{9, 4, 12}));
  EXPECT_EQ(*store().get("COMPLETE_ARR1"), StoreValue(StoreValue::List{"", 0, 0, 0}));
  const auto& taken = store().get("OBJECTTAKE_ARR")->asList();
  // Entry 0 is a placeholder, so items 1 to 25 index the list directly and it has 26 entries.
  ASSERT_EQ(taken.size(), 26u);
  EXPECT_EQ(taken[0], StoreValue(""));
  EXPECT_EQ(taken[4], StoreValue(StoreValue::List{"", 1}));
  EXPECT_EQ(taken[5], StoreValue(StoreValue::List{"", 0}));
  EXPECT_EQ(store().get("HIT_ARR")->asList().size(), 11u);
  EXPECT_EQ(*store().get("TIMECNT"), StoreValue(475));
  EXPECT_EQ(*store().get("Score"), StoreValue(35));
}

TEST_F(RecordTest, ARecordLoadsBackFieldByFieldInANewRun) {
  playAndSave();
  auto snapshot = [](const TestLevel& lv) {
    // make_tuple copies the fields, so the first run's values can still be compared after boot()
    // has started a new run.
    return std::make_tuple(lv.GME_TOPCOUNT, lv.GME_ID, lv.CFRAME, lv.GAME_Arr, lv.COMPLETE_ARR1,
                           lv.COMPLETE_ARR2, lv.COMPLETE_ARR3, lv.COMPLETE_ARR4, lv.COMPLETE_ARR5,
                           lv.OBJECTTAKE_ARR, lv.HIT_ARR, lv.TIMECNT, lv.Score);
  };
  const auto before = snapshot(*level());
  boot();
  enterLevel();
  // Equal before Continue is pressed: the record is loaded on entering the level, and Continue
  // then resumes it.
  EXPECT_EQ(snapshot(*level()), before);
  EXPECT_EQ(child("loadbtn")->currentFrame(), 1);
  continueLevel();
  TestLevel& lv = *level();
  EXPECT_EQ(lv.GAME_LEVEL->currentLabel(), "a2");
  EXPECT_TRUE(main->GAME_STARTED);
  // The panel is laid out from the loaded held items.
  ClipPtr strip = child("PAN_MC.CONT_MC");
  EXPECT_EQ(child("PAN_MC.CONT_MC.md9")->position(), strip->child("nn0")->position());
  EXPECT_EQ(child("PAN_MC.CONT_MC.md12")->position(), strip->child("nn2")->position());
  rt->advance(1000);
  EXPECT_EQ(lv.Score, 42);
  EXPECT_EQ(lv.TIMECNT, 474);
}

TEST_F(RecordTest, ContinueReopensTheZoomViewSavedOpen) {
  inPlay();
  TestLevel& lv0 = *level();
  ClipPtr sceneClip = lv0.scene(1);
  // The opened hotspot is moved to the top of the scene's children, so its resting index is noted
  // first and compared after DownBtn closes the view in the next run.
  const int place = sceneClip->childIndex(lv0.hotspot(1, 1));
  openZoom(1, 1);
  tap(lv0.content(1, 1)->child("clickmc"));  // a detail view is not kept
  rt->appAway();                             // the shell saves the live level
  boot();
  enterLevel();
  continueLevel();
  TestLevel& lv = *level();
  ClipPtr m1 = lv.hotspot(1, 1);
  EXPECT_EQ(lv.GME_TOPCOUNT, 1);
  EXPECT_EQ(lv.GME_CLIP, m1);
  EXPECT_EQ(m1->currentFrame(), 2);
  EXPECT_EQ(lv.scene(1)->childIndex(m1), lv.scene(1)->numChildren() - 1);
  EXPECT_TRUE(child("DownBtn")->visible());
  EXPECT_FALSE(child("RightBtn")->visible());
  EXPECT_EQ(lv.content(1, 1)->currentLabel(), "a1");
  EXPECT_EQ(lv.DOWN_CLIP, nullptr);
  // Hotspot 3 has no Tap listener while the view is open and takes taps again once DownBtn has
  // closed it.
  EXPECT_EQ(lv.hotspot(1, 3)->listenerCount(platform::ClipEvent::Tap), 0);
  rt->stepFrames(1);
  EXPECT_EQ(lv.detailA1Runs, 1);
  tap("DownBtn");
  EXPECT_EQ(lv.GME_TOPCOUNT, 0);
  EXPECT_EQ(lv.scene(1)->childIndex(m1), place);
  EXPECT_GT(tap(lv.hotspot(1, 3)), 0);
}

TEST_F(RecordTest, PlayDiscardsALoadedRecord) {
  playAndSave();
  boot();
  enterLevel();
  EXPECT_EQ(level()->CFRAME, 2);
  play();
  EXPECT_EQ(store().size(), 0u);
  EXPECT_EQ(level()->CFRAME, 1);
  EXPECT_TRUE(level()->GAME_Arr.empty());
  EXPECT_EQ(level()->Score, 0);
}

TEST_F(RecordTest, FreshStateSavedOnTheStartPageContinuesAtSceneOne) {
  enterLevel();
  rt->appAway();
  rt->appBack();
  boot();
  enterLevel();
  ASSERT_EQ(child("loadbtn")->currentFrame(), 1);
  continueLevel();
  EXPECT_EQ(level()->CFRAME, 1);
  EXPECT_TRUE(level()->GAME_Arr.empty());
  EXPECT_EQ(level()->TIMECNT, 480);
}

// Damage done to a saved record, each of which makes it no record.
struct Damage {
  const char* name;
  std::function<void(platform::Store&)> apply;
};

// Copies the fields before clear() empties the store, then sets them again without the named key.
// The other values stay as saved, which leaves the missing key as the one fault: twelve keys
// instead of thirteen.
void keepAllBut(platform::Store& s, const std::string& key) {
  auto fields = s.fields();
  s.clear();
  for (const auto& [k, v] : fields)
    if (k != key) s.set(k, v);
}

// Drops the last entry of a copy and writes the list back, so HIT_ARR goes from 11 entries to 10.
// The list must not be empty, as there would be no entry to drop.
void shorten(platform::Store& s, const std::string& key) {
  StoreValue::List l = s.get(key)->asList();
  l.pop_back();
  s.set(key, l);
}

void setEntry(platform::Store& s, const std::string& key, std::size_t i, StoreValue v) {
  StoreValue::List l = s.get(key)->asList();
  l.at(i) = std::move(v);
  s.set(key, l);
}

// The entries are applied one at a time to the record of playAndSave, and some depend on its
// state. GME_TOPCOUNT 3 is past the hotspots because that record stands in scene 2; scene 1 does
// have a hotspot 3.
const Damage kDamages[] = {
    {"missing HIT_ARR", [](platform::Store& s) { keepAllBut(s, "HIT_ARR"); }},
    {"missing Score", [](platform::Store& s) { keepAllBut(s, "Score"); }},
    {"CFRAME a string", [](platform::Store& s) { s.set("CFRAME", "a2"); }},
    {"CFRAME out of the scenes", [](platform::Store& s) { s.set("CFRAME", 6); }},
    {"GME_TOPCOUNT past the scene's hotspots",
     [](platform::Store& s) { s.set("GME_TOPCOUNT", 3); }},
    {"HIT_ARR short", [](platform::Store& s) { shorten(s, "HIT_ARR"); }},
    {"COMPLETE_ARR3 short", [](platform::Store& s) { shorten(s, "COMPLETE_ARR3"); }},
    {"OBJECTTAKE_ARR short", [](platform::Store& s) { shorten(s, "OBJECTTAKE_ARR"); }},
    {"HIT_ARR without placeholder", [](platform::Store& s) { setEntry(s, "HIT_ARR", 0, 0); }},
    {"a flag of 2", [](platform::Store& s) { setEntry(s, "HIT_ARR", 4, 2); }},
    {"a taken entry not a pair",
     [](platform::Store& s) { setEntry(s, "OBJECTTAKE_ARR", 3, StoreValue::List{1}); }},
    {"GAME_Arr holding an item twice",
     [](platform::Store& s) {
       // Item 4 is a valid number and is flagged as taken, so the repetition alone is at fault.
       s.set("GAME_Arr", StoreValue::List{4, 4});
     }},
    {"GAME_Arr holding no item number",
     [](platform::Store& s) { s.set("GAME_Arr", StoreValue::List{26}); }},
    {"TIMECNT a list", [](platform::Store& s) { s.set("TIMECNT", StoreValue::List{480}); }},
    {"Score beyond 32 bits", [](platform::Store& s) { s.set("Score", std::int64_t{1} << 40); }},
    // The counters: the countdown shows 1 to 480, the score never falls below 0.
    {"TIMECNT 0", [](platform::Store& s) { s.set("TIMECNT", 0); }},
    {"TIMECNT past the countdown's start", [](platform::Store& s) { s.set("TIMECNT", 481); }},
    {"TIMECNT at the bottom of 32 bits",
     [](platform::Store& s) { s.set("TIMECNT", std::int64_t{INT32_MIN}); }},
    {"Score negative", [](platform::Store& s) { s.set("Score", -7); }},
};

TEST_F(RecordTest, ADamagedRecordIsNoRecordAndIsKeptAside) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    // With an empty directory each round, the .bad-1 file checked at the end comes from this
    // round's damage.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    boot();
    playAndSave();
    platform::Store& s = rt->stores().open("Tobrin_Lodge_01");
    d.apply(s);
    s.flush();
    boot();
    enterLevel();
    TestLevel& lv = *level();
    EXPECT_EQ(child("loadbtn")->currentFrame(), 2);
    EXPECT_EQ(tap("loadbtn"), 0);
    EXPECT_EQ(lv.CFRAME, 1);  // nothing loaded
    EXPECT_TRUE(lv.GAME_Arr.empty());
    EXPECT_EQ(lv.Score, 0);
    EXPECT_EQ(store().size(), 0u);
    EXPECT_TRUE(std::filesystem::exists(store().file().string() + ".bad-1"));
    // The game goes on.
    play();
    EXPECT_EQ(lv.GAME_LEVEL->currentLabel(), "a1");
  }
}

// The widest counters a record may hold load, and their ticks stay defined:
// the countdown starts again from 480, the score stops at the top of its range.
TEST_F(RecordTest, CountersAtTheEdgesLoadAndTickWithoutOverflow) {
  playAndSave();
  platform::Store& s = rt->stores().open("Tobrin_Lodge_01");
  s.set("TIMECNT", 1);
  // One tick adds 7, which would go 4 past INT32_MAX; the score has to stop at the limit instead.
  s.set("Score", std::int64_t{INT32_MAX} - 3);
  s.flush();
  boot();
  enterLevel();
  ASSERT_EQ(child("loadbtn")->currentFrame(), 1);
  continueLevel();
  TestLevel& lv = *level();
  rt->advance(1000);
  // The tick from 1 restarts at 480 and doesn't give 0, a value that a record may not hold.
  EXPECT_EQ(lv.TIMECNT, 480);
  EXPECT_EQ(lv.Score, INT32_MAX);
  rt->advance(1000);
  EXPECT_EQ(lv.TIMECNT, 479);
  EXPECT_EQ(lv.Score, INT32_MAX);
  EXPECT_EQ(child("Scoretxt")->text(), std::to_string(INT32_MAX));
}

TEST_F(RecordTest, RecordOfTheFinalPageOffersNoContinueUntilTheNextRun) {
  enterLevel();
  play();
  rt->advance(3000);
  TestLevel& lv = *level();
  lv.REMOVE_LIST();
  lv.FINAL_PAGE_FUN();
  lv.SAVE_FUN();  // as the shell does when the app is sent away there
  ASSERT_GT(store().size(), 0u);
  lv.GAME_LEVEL->gotoAndStop("StartPage");  // the start page seen again in this run
  // The store holds a record, yet the button stands on frame 2, as it does for a refused record,
  // until a new run loads it.
  EXPECT_EQ(child("loadbtn")->currentFrame(), 2);
  boot();
  enterLevel();
  ASSERT_EQ(child("loadbtn")->currentFrame(), 1);
  continueLevel();
  EXPECT_EQ(level()->CFRAME, 1);
  // Three seconds at 7 points are kept, while TIMECNT is back at 480 and not at the 477 reached in
  // play.
  EXPECT_EQ(level()->Score, 21);
  EXPECT_EQ(level()->TIMECNT, 480);
}

}  // namespace
}  // namespace game::test
