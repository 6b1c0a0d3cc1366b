// What the store's record loader and the asset library loader promise for
// any input at all. The fuzz targets (fuzz/) run these checks on generated
// inputs; robust_tests runs them on every file of the seed corpora
// (fuzz/corpus/), where each input a fuzzer once broke the game with is kept.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/assets.h"

namespace robust {

// `bytes` as the file of level 1's store when the game starts: level 1's
// start page offers Continue only for a file that parses to a whole record
// (then the store holds the file's fields); otherwise the store is empty and
// the file kept aside byte for byte. Either way the game goes on: continued
// or played afresh for a moment under the monkey's invariants. `scratch` is a
// folder the check may empty and use. Returns what went wrong, or nothing.
std::optional<std::string> checkStoreBytes(const std::string& bytes,
                                           const platform::AssetLibrary& game,
                                           const std::filesystem::path& scratch);

// `bytes` as a store file, only read and checked, in a few tens of
// microseconds: the store reads it (a file it refuses leaves the store empty
// and is kept aside byte for byte), and each of the four levels checks the
// store's fields as its progress record. A level that takes it holds a state the game can play on
// (the scene 1 to 5, an open hotspot of that scene, held items taken and each
// once, tables of the level's lengths, the countdown 1 to its start, the
// score from 0), and its next save writes the same 13 keys with the same
// values.
class RecordReader {
 public:
  // Opens each level on its start page, in games of their own in `scratch`
  // (removed again with the reader).
  RecordReader(const platform::AssetLibrary& game, const std::filesystem::path& scratch);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;
  std::optional<std::string> check(const std::string& bytes);

 private:
  struct Levels;
  std::unique_ptr<Levels> levels_;
  std::filesystem::path root_, scratch_;
};

// `bytes` as the settings file: refused with a std::runtime_error that names
// the file, or settings whose links are all web links. `scratch` is a folder
// the check may empty and use.
std::optional<std::string> checkSettingsBytes(const std::string& bytes,
                                              const std::filesystem::path& scratch);

// `text` as an asset file: refused with an AssetError naming the file, or a
// library whose document can be placed, played, tapped and moved.
std::optional<std::string> checkAssetText(const std::string& text);

// `bytes` as the asset library's binary form (platform/library_pack.h), read
// both as they are and sealed with a matching header (so that any payload
// reaches the reader): refused with a PackError, or a library the loader's
// own checks accept and whose document can be placed, played, tapped and
// moved. Opened and read as it is used (LibraryPack::open()), the same bytes
// are refused exactly when read whole, and give the same library.
std::optional<std::string> checkPackBytes(const std::string& bytes);

}  // namespace robust
