// The local store: record format, persistence, crash safety and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/services.h"
#include "tests/support/hang_guard.h"
#include "tests/support/special_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives each test a private data folder and one trace, so a test can write a record, open the
// store again as a later run would, and check both the files and the trace lines left behind.
// Every directory made by reopen() reports to the same trace_, so lines add up across reopens
// until a test assigns a new Trace. A test that counts lines in a loop must therefore reset it
// first.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes apart, and the test name keeps tests within one
    // process apart.
    dir_ = fs::temp_directory_path() /
           ("tl-store-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a killed run with the same id may have left. The folder is not created here:
    // several tests rely on it being absent until something is saved.
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A store as a fresh run of the app would open it.
  std::unique_ptr<StoreDirectory> reopen() {
    // A new StoreDirectory has loaded nothing yet, so values read through it come from the files
    // and not from an earlier store's memory.
    return std::make_unique<StoreDirectory>(dir_, trace_);
  }
  fs::path fileOf(const std::string& name) const { return dir_ / (name + ".json"); }
  void writeFile(const std::string& name, const std::string& bytes) {
    // Needed because SetUp leaves the folder missing, and an ofstream into a missing folder fails
    // without a word.
    fs::create_directories(dir_);
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a store opens it. Binary mode keeps them exact.
    std::ofstream(fileOf(name), std::ios::binary) << bytes;
  }
  static std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    // For an empty file this sets the failbit on s, but str() still returns "", which the
    // empty-file case below compares against.
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> filesInDir() const {
    std::vector<std::string> out;
    // directory_iterator throws on a missing folder; here that simply counts as no files.
    if (!fs::exists(dir_)) return out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted to let tests compare whole lists.
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir_;
  Trace trace_;
};

// The shapes of a progress record: integers, one-based lists with a ""
// placeholder, lists of (placeholder, flag) pairs, empty lists.
StoreValue::List progressLike() {
  // Covers a plain placeholder, a nested pair, an empty list, the largest 32-bit signed integer
  // and a negative one, so a round trip that loses a type, a sign or an empty list shows up as
  // unequal.
  return {"",
          1,
          0,
          StoreValue::List{"", 1},
          StoreValue::List{},
          std::int64_t{2147483647},
          std::int64_t{-5}};
}

TEST_F(StoreTest, EmptyUntilWrittenAndNonEmptyBeforeFlush) {
  auto stores = reopen();
  Store& s = stores->open("Tobrin_Lodge_01");
  EXPECT_EQ(s.size(), 0u);
  // The value is 0 on purpose: size() depends on a field being present, not on its value.
  s.set("CFRAME", 0);
  EXPECT_GT(s.size(), 0u) << "a write makes the store non-empty before any flush";
  // set() changes memory only; the file appears with flush().
  EXPECT_FALSE(fs::exists(fileOf("Tobrin_Lodge_01")));
  EXPECT_EQ(&stores->open("Tobrin_Lodge_01"), &s) << "the same name gives the same store";
}

TEST_F(StoreTest, NestedListsAndOrderSurviveReopen) {
  {
    // The inner scope destroys this directory and its stores before the next reopen(), so the
    // checks below can only see what flush() put on the device.
    auto stores = reopen();
    Store& s = stores->open("Tobrin_Lodge_02");
    s.set("HIT_ARR", progressLike());
    s.set("Score", 140);
    s.set("GAME_Arr", StoreValue::List{""});
    // The second write to HIT_ARR replaces the value at index 0. Five calls to set() thus leave
    // four fields, and HIT_ARR still stands before Score.
    s.set("HIT_ARR", StoreValue::List{"", 1});  // rewrite keeps the field's place
    // A quote and a newline must be escaped in the JSON text and come back unchanged.
    s.set("name", "x\"y\n");
    ASSERT_TRUE(s.flush());
  }
  auto stores = reopen();
  const Store& s = stores->open("Tobrin_Lodge_02");
  ASSERT_EQ(s.fields().size(), 4u);
  EXPECT_EQ(s.fields()[0].first, "HIT_ARR");
  EXPECT_EQ(s.fields()[1].first, "Score");
  EXPECT_EQ(s.fields()[2].first, "GAME_Arr");
  EXPECT_EQ(*s.get("HIT_ARR"), StoreValue(StoreValue::List{"", 1}));
  EXPECT_EQ(*s.get("Score"), StoreValue(140));
  EXPECT_EQ(*s.get("GAME_Arr"), StoreValue(StoreValue::List{""}));
  EXPECT_EQ(s.get("name")->asString(), "x\"y\n");
  // An absent field gives a null pointer, so the dereferences above hold only for fields known to
  // exist.
  EXPECT_EQ(s.get("missing"), nullptr);

  auto again = reopen();
  Store& t = again->open("Tobrin_Lodge_03");
  t.set("OBJECTTAKE_ARR", progressLike());
  ASSERT_TRUE(t.flush());
  // The directory made here is a temporary that lives to the end of the full expression, so the
  // pointer from get() stays valid during the comparison.
  EXPECT_EQ(*reopen()->open("Tobrin_Lodge_03").get("OBJECTTAKE_ARR"), StoreValue(progressLike()));
  // Neither a missing file nor a normal save and load adds a trace line.
  EXPECT_TRUE(trace_.lines().empty());
}

TEST_F(StoreTest, ClearRemovesFieldsAndTheDeviceCopy) {
  auto stores = reopen();
  Store& s = stores->open("Tobrin_Lodge_01");
  s.set("Score", 7);
  ASSERT_TRUE(s.flush());
  ASSERT_TRUE(fs::exists(fileOf("Tobrin_Lodge_01")));
  // The file goes at once, with no flush() in between. The Store object stays usable, as the write
  // at the end shows.
  s.clear();
  EXPECT_EQ(s.size(), 0u);
  EXPECT_TRUE(s.fields().empty());
  EXPECT_FALSE(fs::exists(fileOf("Tobrin_Lodge_01")));
  EXPECT_EQ(reopen()->open("Tobrin_Lodge_01").size(), 0u);
  s.set("Score", 8);
  EXPECT_GT(s.size(), 0u) << "written again after a clear";
}

TEST_F(StoreTest, UnsafeNamesAreRefused) {
  auto stores = reopen();
  // The name becomes part of a file name, so the list covers the empty name, the dot names, both
  // kinds of separator and a control character.
  for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "a\nb"})
    EXPECT_THROW(stores->open(bad), std::invalid_argument) << bad;
  // The refusal comes before the disk is touched: neither making the directory object nor the
  // failed opens create the folder.
  EXPECT_FALSE(fs::exists(dir_));
}

// A flush stopped after any of its steps, as by a crash or a power loss,
// leaves a file that opens with the old record or the new one.
TEST_F(StoreTest, CrashAtEveryWriteStepLeavesOldOrNewRecord) {
  // Pairs the step after which a flush stops with the record the next run must find.
  struct Case {
    WriteStep step;
    bool newRecord;  // which record the next run sees
  };
  // The rename is the turning point. Before it only the temporary file has changed, so the old
  // record stands; from it on the new record is in place.
  const Case cases[] = {{WriteStep::TempPartial, false},
                        {WriteStep::TempWritten, false},
                        {WriteStep::TempSynced, false},
                        {WriteStep::Renamed, true},
                        {WriteStep::None, true}};
  // Without an old record, a flush stopped before the rename must look like a store never written,
  // not like a damaged one.
  for (const bool hadOld : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message()
                   << "step " << static_cast<int>(c.step) << " old " << hadOld);
      // Each combination starts from an empty folder, so a temporary file left by one step cannot
      // affect the next.
      fs::remove_all(dir_);
      if (hadOld) {
        auto first = reopen();
        first->open("Tobrin_Lodge_04").set("Score", 1);
        ASSERT_TRUE(first->open("Tobrin_Lodge_04").flush());
      }
      {
        // Leaving this scope stands for the end of the interrupted run; the next one has only the
        // files to go on.
        auto run = reopen();
        Store& s = run->open("Tobrin_Lodge_04");
        s.set("Score", 2);
        s.set("HIT_ARR", progressLike());
        // The hook is static and belongs to no single store, so it is set after the old record's
        // flush and right before the one it should stop.
        Store::failNextFlushAfter(c.step);
        // After Renamed, flush() returns false although the next run sees the new record. False
        // means the save did not complete, not that the old record is still there.
        EXPECT_EQ(s.flush(), c.step == WriteStep::None);
      }
      // Drops any lines from the interrupted run, so the check below covers only the reopening.
      trace_ = Trace{};
      auto next = reopen();
      const Store& after = next->open("Tobrin_Lodge_04");
      if (c.newRecord) {
        EXPECT_EQ(after.get("Score")->asInt(), 2);
        EXPECT_EQ(*after.get("HIT_ARR"), StoreValue(progressLike()));
      } else if (hadOld) {
        // Exactly one field: HIT_ARR from the unfinished save must not be mixed into the old
        // record.
        EXPECT_EQ(after.fields().size(), 1u);
        EXPECT_EQ(after.get("Score")->asInt(), 1);
      } else {
        EXPECT_EQ(after.size(), 0u);
      }
      // front() is evaluated only when the check fails, which means there is a line to show.
      EXPECT_TRUE(trace_.lines().empty()) << "no file was damaged: " << trace_.lines().front();
    }
  }
  // The hook is one-shot: the next flush completes.
  auto run = reopen();
  run->open("Tobrin_Lodge_04").set("Score", 3);
  EXPECT_TRUE(run->open("Tobrin_Lodge_04").flush());
  EXPECT_EQ(reopen()->open("Tobrin_Lodge_04").get("Score")->asInt(), 3);
}

TEST_F(StoreTest, DamagedFileOpensEmptyAndIsKeptAside) {
  // Half of its 30 bytes is 15, so the truncated case ends in {"Score":5,"HIT and breaks off
  // inside the second key.
  const std::string good = R"({"Score":5,"HIT_ARR":["",1,0]})";
  // The cases from "not an object" on are valid JSON that a store cannot hold.
  // 18446744073709551615 is 2^64-1, which fits an unsigned 64-bit integer but not a signed one.
  // The last case exceeds the file bound by the 20 bytes around its padding.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"truncated", good.substr(0, good.size() / 2)},
      {"not JSON", "\x01\xff garbage"},
      {"not an object", "[1,2,3]"},
      {"float value", R"({"Score":1.5})"},
      {"null in a list", R"({"HIT_ARR":["",null]})"},
      {"object value", R"({"Score":{"a":1}})"},
      {"integer too large", R"({"Score":18446744073709551615})"},
      // Valid JSON, but more than a store holds: refused before it is parsed.
      {"too large", R"({"Score":5,"pad":")" + std::string(Store::kMaxFileBytes, 'x') + "\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    // Reset for each case, since exactly one line per damaged file is expected.
    trace_ = Trace{};
    writeFile("Tobrin_Lodge_01", c.bytes);
    auto stores = reopen();
    Store& s = stores->open("Tobrin_Lodge_01");
    EXPECT_EQ(s.size(), 0u);
    ASSERT_EQ(trace_.lines().size(), 1u);
    // dump() throws on a string that is not UTF-8. The "not JSON" case holds the byte 0xff, so a
    // message quoting it raw would fail here.
    EXPECT_NO_THROW(nlohmann::json(trace_.lines()[0]).dump()) << "the line is valid UTF-8";
    // The damaged file is moved, not copied: its old name is free and nothing else is left in the
    // folder.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"Tobrin_Lodge_01.json.bad-1"});
    EXPECT_EQ(readFile(dir_ / "Tobrin_Lodge_01.json.bad-1"), c.bytes) << "kept byte for byte";
    // The game goes on: the store works and a new record replaces nothing aside.
    s.set("Score", 9);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(reopen()->open("Tobrin_Lodge_01").get("Score")->asInt(), 9);
  }
}

// The newest three copies are kept, numbered from the oldest, as the page
// keeps them; a folder full of files kept aside is never removed.
TEST_F(StoreTest, QuarantineKeepsTheNewestThreeCopies) {
  const auto copy = [&](int n) { return dir_ / ("Tobrin_Lodge_02.json.bad-" + std::to_string(n)); };
  for (int n = 1; n <= 5; ++n) {
    auto stores = reopen();
    Store& s = stores->open("Tobrin_Lodge_02");
    s.set("Score", n);
    ASSERT_TRUE(s.flush());
    s.quarantine("wrong shape");
    EXPECT_EQ(s.size(), 0u);
    EXPECT_FALSE(fs::exists(fileOf("Tobrin_Lodge_02")));
    EXPECT_NE(trace_.lines().back().find("(wrong shape), kept as Tobrin_Lodge_02.json.bad-" +
                                         std::to_string(std::min(n, 3))),
              std::string::npos)
        << trace_.lines().back();
  }
  EXPECT_EQ(filesInDir(),
            (std::vector<std::string>{"Tobrin_Lodge_02.json.bad-1", "Tobrin_Lodge_02.json.bad-2",
                                      "Tobrin_Lodge_02.json.bad-3"}));
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(readFile(copy(n)), "{\"Score\":" + std::to_string(n + 2) + "}");
  EXPECT_EQ(trace_.lines().size(), 5u);

  fs::remove(copy(1));
  fs::create_directories(copy(7) / "inside");  // kept, out of the count
  for (int n = 6; n <= 7; ++n) {
    auto stores = reopen();
    Store& s = stores->open("Tobrin_Lodge_02");
    s.set("Score", n);
    ASSERT_TRUE(s.flush());
    s.quarantine("wrong shape");
  }
  EXPECT_EQ(filesInDir(),
            (std::vector<std::string>{"Tobrin_Lodge_02.json.bad-1", "Tobrin_Lodge_02.json.bad-2",
                                      "Tobrin_Lodge_02.json.bad-3", "Tobrin_Lodge_02.json.bad-4"}));
  EXPECT_EQ(readFile(copy(1)), "{\"Score\":5}");
  EXPECT_TRUE(fs::is_directory(copy(2) / "inside"));
  EXPECT_EQ(readFile(copy(3)), "{\"Score\":6}");
  EXPECT_EQ(readFile(copy(4)), "{\"Score\":7}");
}

TEST_F(StoreTest, KeptAsideUnderTheFirstFreeNameReplacingNothing) {
  writeFile("Tobrin_Lodge_03", "{broken");
  // A check that follows links would report this name as free, because the target does not exist.
  // Only a look at the link itself shows that it is taken.
  fs::create_symlink(dir_ / "nowhere", dir_ / "Tobrin_Lodge_03.json.bad-1");  // dangling
  std::ofstream(dir_ / "Tobrin_Lodge_03.json.bad-2") << "older";
  auto stores = reopen();
  EXPECT_EQ(stores->open("Tobrin_Lodge_03").size(), 0u);
  EXPECT_TRUE(fs::is_symlink(dir_ / "Tobrin_Lodge_03.json.bad-1"));
  EXPECT_EQ(readFile(dir_ / "Tobrin_Lodge_03.json.bad-2"), "older");
  EXPECT_EQ(readFile(dir_ / "Tobrin_Lodge_03.json.bad-3"), "{broken");
  ASSERT_EQ(trace_.lines().size(), 1u);
  // The trace names the file actually used, so the copy can be found.
  EXPECT_NE(trace_.lines()[0].find("kept as Tobrin_Lodge_03.json.bad-3"), std::string::npos);
}

// A link at a store's name is never followed, not even to tell where it leads.
TEST_F(StoreTest, ALinkAtTheStoreNameIsKeptAsideUnfollowed) {
  fs::create_directories(dir_);
  fs::create_symlink(fileOf("Tobrin_Lodge_01"), fileOf("Tobrin_Lodge_01"));  // a loop
  auto stores = reopen();
  EXPECT_EQ(stores->open("Tobrin_Lodge_01").size(), 0u);
  EXPECT_EQ(filesInDir(), std::vector<std::string>{"Tobrin_Lodge_01.json.bad-1"});
  ASSERT_EQ(trace_.lines().size(), 1u);
  EXPECT_NE(trace_.lines()[0].find("damaged (a link, not a file)"), std::string::npos);
}

// A file that cannot be read is kept aside.
TEST_F(StoreTest, AFileThatCannotBeReadIsKeptAside) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  writeFile("Tobrin_Lodge_01", "{}");
  fs::permissions(fileOf("Tobrin_Lodge_01"), fs::perms::none);
  auto stores = reopen();
  EXPECT_EQ(stores->open("Tobrin_Lodge_01").size(), 0u);
  EXPECT_EQ(filesInDir(), std::vector<std::string>{"Tobrin_Lodge_01.json.bad-1"});
  ASSERT_EQ(trace_.lines().size(), 1u);
  EXPECT_NE(trace_.lines()[0].find("cannot be read"), std::string::npos);
}

// A huge file (sparse here: it takes no disk) is refused from its size alone,
// in no time and with no memory to speak of, and kept aside as it is.
TEST_F(StoreTest, AFileLargerThanARecordCanBeIsRefusedUnreadAndKeptAside) {
  writeFile("Tobrin_Lodge_02", "{");
  // Growing the file fills it with zero bytes up to 2^30, or 1073741824, in size.
  fs::resize_file(fileOf("Tobrin_Lodge_02"), std::uintmax_t{1} << 30);
  auto stores = reopen();
  EXPECT_EQ(stores->open("Tobrin_Lodge_02").size(), 0u);
  EXPECT_EQ(filesInDir(), std::vector<std::string>{"Tobrin_Lodge_02.json.bad-1"});
  EXPECT_EQ(fs::file_size(dir_ / "Tobrin_Lodge_02.json.bad-1"), std::uintmax_t{1} << 30);
  ASSERT_EQ(trace_.lines().size(), 1u);
  EXPECT_NE(trace_.lines()[0].find("damaged (larger than " + std::to_string(Store::kMaxFileBytes) +
                                   " bytes)"),
            std::string::npos)
      << trace_.lines()[0];
}

// flush() writes no file that the next run would refuse; the old one stays.
TEST_F(StoreTest, ARecordTooLargeToReadBackIsNotWritten) {
  auto stores = reopen();
  Store& s = stores->open("Tobrin_Lodge_03");
  s.set("Score", 1);
  ASSERT_TRUE(s.flush());
  // The padding alone reaches the bound, and the braces, names, quotes and Score add 20 bytes, so
  // the record is just too large.
  s.set("pad", std::string(Store::kMaxFileBytes, 'x'));
  EXPECT_FALSE(s.flush());
  ASSERT_EQ(trace_.lines().size(), 1u);
  EXPECT_NE(trace_.lines()[0].find("more than " + std::to_string(Store::kMaxFileBytes)),
            std::string::npos)
      << trace_.lines()[0];
  // The refusal comes before the file is replaced. The comparison also fixes the written form:
  // compact JSON with no spaces and no final newline.
  EXPECT_EQ(readFile(fileOf("Tobrin_Lodge_03")), R"({"Score":1})");
}

TEST_F(StoreTest, AFolderWhereTheFileShouldBeIsNamedSoAndKeptAside) {
  // The inner folder makes the one at the store's path non-empty, which shows that the whole tree
  // is moved and not removed.
  fs::create_directories(fileOf("Tobrin_Lodge_04") / "inside");
  auto stores = reopen();
  EXPECT_EQ(stores->open("Tobrin_Lodge_04").size(), 0u);
  EXPECT_TRUE(fs::is_directory(dir_ / "Tobrin_Lodge_04.json.bad-1" / "inside"));
  ASSERT_EQ(trace_.lines().size(), 1u);
  EXPECT_NE(trace_.lines()[0].find("damaged (a folder, not a file)"), std::string::npos)
      << trace_.lines()[0];
}

// A special file at a store's path is never opened (a named pipe would wait
// for a writer forever): it is kept aside as a damaged file is, and the store
// saves a regular file in its place.
TEST_F(StoreTest, ASpecialFileAtTheStorePathIsKeptAsideUnopened) {
  using game::testing::Special;
  const struct {
    Special kind;
    const char* why;
  } cases[] = {
      {Special::NamedPipe, "a named pipe, not a file"},
      {Special::Socket, "a socket, not a file"},
      {Special::DeviceLink, "a link, not a file"},
  };
  const game::testing::HangGuard guard("opening a store over a special file");
  for (const auto& c : cases) {
    SCOPED_TRACE(nameOf(c.kind));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(makeSpecial(c.kind, fileOf("Tobrin_Lodge_01")));
    trace_ = Trace();
    auto stores = reopen();
    Store& s = stores->open("Tobrin_Lodge_01");
    EXPECT_EQ(s.size(), 0u);
    ASSERT_EQ(trace_.lines().size(), 1u);
    EXPECT_NE(trace_.lines()[0].find(std::string("damaged (") + c.why +
                                     "), kept as Tobrin_Lodge_01.json.bad-1"),
              std::string::npos)
        << trace_.lines()[0];
    s.set("Score", 2);
    EXPECT_TRUE(s.flush());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(fileOf("Tobrin_Lodge_01"))));
    EXPECT_EQ(readFile(fileOf("Tobrin_Lodge_01")), R"({"Score":2})");
  }
}

// A folder where the file should be stands for a copy that cannot be removed.
TEST_F(StoreTest, ACopyThatCannotBeRemovedIsReportedByClearAndFlush) {
  auto stores = reopen();
  Store& s = stores->open("Tobrin_Lodge_02");
  s.set("Score", 3);
  // Made after open(), which would otherwise have moved the folder aside. It is not empty, so a
  // plain remove fails on it.
  fs::create_directories(fileOf("Tobrin_Lodge_02") / "in-the-way");
  EXPECT_FALSE(s.clear());
  // Memory is emptied even though the removal failed, so callers must look at the result of
  // clear() to learn about the file.
  EXPECT_EQ(s.size(), 0u);
  // Flushing an empty store tries again to remove its copy and fails again, hence the second trace
  // line.
  EXPECT_FALSE(s.flush()) << "the emptied store's copy is still on the device";
  EXPECT_EQ(trace_.lines().size(), 2u);
}

TEST_F(StoreTest, FlushIntoUnusableDirectoryFailsWithTraceAndKeepsData) {
  fs::create_directories(dir_);
  std::ofstream(dir_ / "file") << "x";
  // Built directly because reopen() always uses dir_ itself.
  StoreDirectory stores(dir_ / "file", trace_);  // a file where the folder should be
  Store& s = stores.open("Tobrin_Lodge_01");
  s.set("Score", 4);
  EXPECT_FALSE(s.flush());
  // Only the failed flush is traced; opening a store below an unusable path counts as finding no
  // record.
  EXPECT_EQ(trace_.lines().size(), 1u);
  // The value stays in memory after the failure.
  EXPECT_EQ(s.get("Score")->asInt(), 4);
}

// The data folder is made before anything is saved; a folder that cannot be
// made or used says why, so that the program can say so at start.
TEST_F(StoreTest, PrepareMakesTheDataFolderOrSaysWhyNot) {
  fs::create_directories(dir_);
  std::ofstream(dir_ / "file") << "x";
  fs::create_symlink(dir_ / "loop", dir_ / "loop");
  const struct {
    const char* what;
    fs::path folder;
    std::optional<std::string> why;
  } cases[] = {
      {"missing, two levels deep", dir_ / "a" / "b", std::nullopt},
      {"there already", dir_ / "a", std::nullopt},
      {"below a file", dir_ / "file" / "data", "cannot be made: Not a directory"},
      {"a file", dir_ / "file", "not a folder"},
      {"a link loop", dir_ / "loop", "cannot be used: Too many levels of symbolic links"},
      {"below a link loop", dir_ / "loop" / "data",
       "cannot be used: Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const StoreDirectory stores(c.folder, trace_);
    // No value means the folder is ready. Otherwise the text is the reason, ending in the system's
    // own error message where there is one.
    EXPECT_EQ(stores.prepare(), c.why);
    if (!c.why) {
      EXPECT_TRUE(fs::is_directory(c.folder));
    }
  }
}

TEST(StoreRecordTest, ParseRecordReportsWhy) {
  Store::Fields out;
  std::string why;
  EXPECT_TRUE(Store::parseRecord(R"({"a":[["",1],""],"b":-3})", out, why));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].first, "a");
  // A boolean is not a value a store holds. The fields from the successful call above must be
  // gone, so a failed parse leaves no stale record in out.
  EXPECT_FALSE(Store::parseRecord(R"({"a":true})", out, why));
  EXPECT_TRUE(out.empty());
  EXPECT_NE(why.find("a"), std::string::npos);
}

TEST(StoreDirectoryTest, DefaultDirFollowsXdgDataHome) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // The text is copied because setenv may invalidate the pointer from getenv. Afterwards old only
  // tells whether the variable was set at all, so that unset and empty are restored differently.
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(StoreDirectory::defaultDir(), fs::path("/tmp/xdg-test/tobrin-lodge"));
  ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the convention asks
  // Says only that the relative path is not used, since the fallback depends on the machine.
  EXPECT_NE(StoreDirectory::defaultDir(), fs::path("relative/tobrin-lodge"));
  if (old)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace platform
