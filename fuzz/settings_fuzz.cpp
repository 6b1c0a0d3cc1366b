// Fuzz target: the bytes of a settings file (see tests/robust/loader_checks.h).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/robust/loader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path scratch =
      (std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path()) /
      ("tl-fuzz-settings-" + std::to_string(::getpid()));
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (const auto fault = robust::checkSettingsBytes(bytes, scratch)) {
    std::fprintf(stderr, "settings_fuzz: %s\n", fault->c_str());
    std::abort();
  }
  return 0;
}
