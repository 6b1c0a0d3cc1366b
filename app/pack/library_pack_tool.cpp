// tl-library-pack ASSETS_DIR OUT: writes the binary form of the asset library
// below ASSETS_DIR to OUT (platform/library_pack.h), stamped with the key of
// its files. The build runs it whenever an asset file changes. A library the
// loader refuses gets an empty OUT and a warning, not a failed build: the
// game then loads the JSON files and reports the fault itself.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/library_pack.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tl-library-pack ASSETS_DIR OUT\n";
    return 2;
  }
  const std::string dir = argv[1];
  const std::filesystem::path out = argv[2];
  std::string bytes;
  try {
    const auto files = platform::readAssetFiles(dir);
    const auto lib = platform::AssetLibrary::loadFiles(files);
    bytes = platform::LibraryPack::write(lib, platform::assetFilesKey(dir, files));
  } catch (const std::exception& e) {
    std::cerr << "tl-library-pack: warning: no pack made, the library is unusable: " << e.what()
              << "\n";
  }
  const std::filesystem::path temp = out.string() + ".tmp";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f.flush()) {
      std::cerr << "tl-library-pack: cannot write " << temp << "\n";
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, out, ec);
  if (ec) {
    std::cerr << "tl-library-pack: cannot write " << out << ": " << ec.message() << "\n";
    return 1;
  }
  return 0;
}
