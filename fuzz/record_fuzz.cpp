// Fuzz target: the bytes of a store file, read by the store and checked by
// each level as its progress record, without playing (see
// tests/robust/loader_checks.h).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/robust/loader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const platform::AssetLibrary game = platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
  static robust::RecordReader reader(
      game, (std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                 : std::filesystem::temp_directory_path()) /
                ("tl-fuzz-record-" + std::to_string(::getpid())));
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (const auto fault = reader.check(bytes)) {
    std::fprintf(stderr, "record_fuzz: %s\n", fault->c_str());
    std::abort();
  }
  return 0;
}
