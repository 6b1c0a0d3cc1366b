// Fuzz target: the text of one asset file (see tests/robust/loader_checks.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/robust/loader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto fault = robust::checkAssetText(text)) {
    std::fprintf(stderr, "asset_library_fuzz: %s\n", fault->c_str());
    std::abort();
  }
  return 0;
}
