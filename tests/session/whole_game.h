// The whole game on a data directory of its own, with a driver for its
// script lines: the session tests' fixture.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/driver/driver.h"
#include "app/driver/game_hooks.h"
#include "app/game/factory.h"
#include "tests/support/game_fixture.h"

namespace session::testing {

struct WholeGame {
  explicit WholeGame(const std::string& tag) : dir(game::testing::uniqueTestDir(tag)) {
    std::filesystem::remove_all(dir);
    platform::RuntimeOptions o;
    o.dataDir = dir;
    rt = std::make_unique<platform::Runtime>(game::testing::gameLibrary(), o);
    main = game::MainClass::create(*rt, game::levelFactory());
    drv = std::make_unique<driver::Driver>(*rt, driver::gameHooks(main));
  }
  ~WholeGame() {
    drv.reset();
    main.reset();
    rt.reset();
    std::filesystem::remove_all(dir);
  }
  // A script line, which must not be ignored.
  void cmd(const std::string& line) {
    const std::string out = drv->command(line);
    ASSERT_EQ(out.find("ignored"), std::string::npos) << line << " -> " << out;
  }

  std::filesystem::path dir;
  std::unique_ptr<platform::Runtime> rt;
  std::shared_ptr<game::MainClass> main;
  std::unique_ptr<driver::Driver> drv;
};

}  // namespace session::testing
