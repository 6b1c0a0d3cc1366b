// The loaders' promises (tests/robust/loader_checks.h) on every file of the
// fuzz seed corpora, among them each input a fuzzer once broke them with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "tests/robust/loader_checks.h"

namespace robust {
namespace {

// Looks only at the folder's own entries: subfolders are neither entered nor returned. A missing
// folder makes the iterator throw, which fails the calling test.
std::vector<std::filesystem::path> corpus(const std::string& name) {
  std::vector<std::filesystem::path> files;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(TL_SOURCE_DIR) + "/fuzz/corpus/" + name))
    if (e.is_regular_file()) files.push_back(e.path());
  // Directory iteration has no specified order; sorting by path makes each run check and report
  // the files in the same sequence.
  std::sort(files.begin(), files.end());
  return files;
}

// Binary mode keeps every byte as stored. A file that cannot be opened yields an empty string, so
// it is checked as empty input.
std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LoaderCorpus, StoreFilesOpenAsARecordOrAsNoneAndTheGameGoesOn) {
  const auto lib = platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
  // The process id keeps test processes running at the same time out of each other's folders.
  const auto scratch =
      std::filesystem::temp_directory_path() / ("tl-robust-corpus-" + std::to_string(::getpid()));
  const auto files = corpus("store");
  // With no files the loop below would pass without checking anything.
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) {
    const auto fault = checkStoreBytes(bytesOf(f), lib, scratch);
    // EXPECT lets the remaining files run after a fault. The message, and with it *fault, is
    // evaluated only when the expectation fails, so an empty optional is never dereferenced.
    EXPECT_FALSE(fault) << f.filename().string() << ": " << *fault;
  }
  std::filesystem::remove_all(scratch);
}

TEST(LoaderCorpus, RecordFilesAreReadAsEachLevelsRecordOrRefused) {
  const auto lib = platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
  // One reader serves all the files, so the levels are opened once. Being declared after lib, it
  // is destroyed first.
  RecordReader reader(lib, std::filesystem::temp_directory_path() /
                               ("tl-robust-records-" + std::to_string(::getpid())));
  const auto files = corpus("record");
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) {
    const auto fault = reader.check(bytesOf(f));
    EXPECT_FALSE(fault) << f.filename().string() << ": " << *fault;
  }
}

TEST(LoaderCorpus, SettingsFilesLoadOrAreRefusedNamingTheFile) {
  const auto scratch =
      std::filesystem::temp_directory_path() / ("tl-robust-settings-" + std::to_string(::getpid()));
  const auto files = corpus("settings");
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) {
    const auto fault = checkSettingsBytes(bytesOf(f), scratch);
    EXPECT_FALSE(fault) << f.filename().string() << ": " << *fault;
  }
  std::filesystem::remove_all(scratch);
}

TEST(LoaderCorpus, AssetFilesLoadOrAreRefusedWithAClearError) {
  const auto files = corpus("assets");
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) {
    const auto fault = checkAssetText(bytesOf(f));
    EXPECT_FALSE(fault) << f.filename().string() << ": " << *fault;
  }
}

TEST(LoaderCorpus, PacksAreRefusedOrGiveALibraryThatPlays) {
  const auto files = corpus("pack");
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) {
    const auto fault = checkPackBytes(bytesOf(f));
    EXPECT_FALSE(fault) << f.filename().string() << ": " << *fault;
  }
}

}  // namespace
}  // namespace robust
