// Fuzz target: the asset library's binary form (see tests/robust/loader_checks.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/robust/loader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (const auto fault = robust::checkPackBytes(bytes)) {
    std::fprintf(stderr, "library_pack_fuzz: %s\n", fault->c_str());
    std::abort();
  }
  return 0;
}
