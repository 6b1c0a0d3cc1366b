// What the store's record loader and the asset library loader promise for
// any input at all. The fuzz targets (fuzz/) run these checks on generated
// inputs; robust_tests runs them on every file of the seed corpora
// (fuzz/corpus/), where each input a fuzzer once broke the game with is kept.
#pragma once

#include <filesystem>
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

// `text` as an asset file: refused with an AssetError naming the file, or a
// library whose document can be placed, played, tapped and moved.
std::optional<std::string> checkAssetText(const std::string& text);

}  // namespace robust
