// The asset library's checked binary form: the library as the JSON loader
// made and validated it, written at build time, read back without parsing
// JSON. It is stamped with the key of the asset files it came from, so a
// pack that no longer matches them is known as stale.
//
// Layout (little-endian): the 8 bytes "TLPACK" + version (u16); the key (u64);
// the payload's size (u64) and hash (u64); the payload: the stage, the
// sounds, the files, the symbols' names (each with its body's offset and
// size, and the nesting depth and clips of its instance), then the bodies. A
// pack whose header, size or hash does not match, or whose payload breaks a
// rule the loader holds a library to (names, labels, spans, nesting and clip
// bounds, the vocabularies), is refused whole (PackError): nothing of it is
// used. A pack may also be opened and its bodies read as they are first
// needed (LibraryPack::open()): its header and hash are still checked before
// anything of it is used, the rules that need the whole library later.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"

namespace platform {

// Raised whenever the binary form changes.
inline constexpr std::uint16_t kPackVersion = 5;

class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The key of a set of asset files read from below `dir`: a hash of every
// file's path below `dir` and of its bytes, in their order.
std::uint64_t assetFilesKey(const std::string& dir, const std::vector<AssetFile>& files);
// The key of the *.json files below `dir` as they are now, read one at a
// time (readAssetFiles() errors).
std::uint64_t assetFilesKey(const std::string& dir);

struct LibraryPack {
  // The binary form of the validated library `lib`, stamped with `key`.
  static std::string write(const AssetLibrary& lib, std::uint64_t key);
  // The library held in `bytes`. Throws PackError saying what is wrong:
  // damaged (any fault of form or content), or, when `key` is given and the
  // pack's is another, stale.
  static AssetLibrary read(std::string_view bytes, std::optional<std::uint64_t> key = {});
  // The library held in `bytes`, read as it is used: here its header and
  // the whole payload's hash, the stage, the sounds and the symbols' names;
  // each symbol's body the first time the library gives the symbol out
  // (AssetLibrary::symbol()), with the rules of that body alone (its fields,
  // its children's symbols, its nesting and clips within bounds). Each
  // throws PackError as read() does. The rules of the whole library wait for
  // finish(): until then the library is as good as the pack's bytes.
  static AssetLibrary open(std::string bytes);
  // Reads every body an opened `lib` has yet to read and holds the whole to
  // every rule read() holds it to: PackError when read() refuses the pack,
  // and `lib` is then not to be used. Any other library is left as it is.
  static void finish(AssetLibrary& lib);
  // Whether `lib` was opened and not yet finished.
  static bool unfinished(const AssetLibrary& lib);
  // A pack of `payload` with a header that matches it (write() seals its
  // payload so; tests and the fuzz target forge packs with it).
  static std::string seal(std::string_view payload, std::uint64_t key);
  static constexpr std::size_t kHeaderSize = 32;

 private:
  friend AssetLibrary loadWithPack(const std::string&, const std::string&, std::string&);
  // The library held in a pack's payload, its header already checked; with
  // `opened`, only up to the bodies, whose places (and the files) go there.
  static AssetLibrary readPayload(std::string_view payload, AssetLibrary::Unread* opened = nullptr);
};

// The library of the *.json files below `dir`, taken from the pack in
// `cacheFile` when that pack is the one of those files. When the pack is
// missing, damaged or stale the JSON files are loaded (with the loader's own
// checks and errors) and `refused` says why the pack was not used; it is left
// empty otherwise.
AssetLibrary loadWithPack(const std::string& dir, const std::string& cacheFile,
                          std::string& refused);

}  // namespace platform
