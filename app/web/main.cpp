// The web page's program: the game core on the page's clock, input, stores
// and services. The page's script (app/web/main.js) owns the browser side and
// calls these functions; each one returns at once (nothing here waits).
//
// Contract with the page script:
//   - the asset library's files are in the file system below `assetsDir` and
//     the stores' folder `dataDir` is mirrored to the browser's storage
//     (app/web/store.js) before tl_start() runs;
//   - a returned const char* stays valid until the next call into this file;
//   - tl_frame(ms) is called once per drawn frame with the real time since the
//     previous one (0 for the first after a pause); it returns the frame as
//     JSON: {"draw": [...], "ads": {...}, "events": {...}, "quit": bool}, see
//     frameJson() below;
//   - pointer and key calls are made between frames and return the events
//     they caused at once, so that a link opens inside the player's gesture.
#include <emscripten/emscripten.h>

#include <cerrno>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/driver/driver.h"
#include "app/driver/game_hooks.h"
#include "app/game/factory.h"
#include "app/web/draw.h"
#include "platform/assets.h"
#include "platform/runtime.h"
#include "shell/main_class.h"

namespace {

using json = nlohmann::ordered_json;

// The most real time one frame feeds into the clock: a stall of the page (a
// debugger, a slow device, a tab the browser throttled) moves the game on by
// this much at most instead of replaying the gap as a burst of frames.
constexpr double kMaxFrameGapMs = 250;

struct Game {
  std::optional<platform::AssetLibrary> library;
  std::unique_ptr<platform::Runtime> runtime;
  std::shared_ptr<game::MainClass> main;
  std::unique_ptr<driver::Driver> driver;  // reads the tree for the test hook
  double carryMs = 0;                      // real time not yet on the clock (under 1 ms)
  bool active = true;
  // How far the page has taken the services' logs (the driver's dump takes
  // its own share through their take functions, so these keep their own).
  std::size_t soundsSeen = 0, openedSeen = 0, traceSeen = 0;
};

Game* gGame = nullptr;
std::string gOut;

const char* out(std::string s) {
  gOut = std::move(s);
  return gOut.c_str();
}

// What the services did since the page last asked: sounds started or stopped,
// addresses to open, trace lines.
json takeEvents(Game& g) {
  platform::Runtime& rt = *g.runtime;
  json sounds = json::array();
  const auto& log = rt.sound().log();
  for (; g.soundsSeen < log.size(); ++g.soundsSeen) {
    const auto& e = log[g.soundsSeen];
    if (e.name.empty())
      sounds.push_back({{"stop", true}});
    else
      sounds.push_back({{"name", e.name}, {"loops", e.loops}});
  }
  json opened = json::array();
  const auto& urls = rt.browser().opened();
  for (; g.openedSeen < urls.size(); ++g.openedSeen) {
    // Only web addresses are opened from the page; the browser service has
    // traced any other.
    const std::string& url = urls[g.openedSeen];
    if (platform::isWebLink(url)) opened.push_back(url);
  }
  json trace = json::array();
  const auto& lines = rt.trace().lines();
  for (; g.traceSeen < lines.size(); ++g.traceSeen) trace.push_back(lines[g.traceSeen]);
  return {
      {"sounds", std::move(sounds)}, {"opened", std::move(opened)}, {"trace", std::move(trace)}};
}

// The ad stand-in as the page draws it: the banner strip, and the full-screen
// ad on show with the time left.
json adsJson(Game& g) {
  platform::Runtime& rt = *g.runtime;
  json full = nullptr;
  if (const auto ad = rt.ads().fullScreenOnShow())
    full = {{"kind", ad->kind()},
            {"leftMs", std::max<std::int64_t>(0, ad->showEndsAt() - rt.now())}};
  return {{"banner", rt.ads().bannerOnShow()}, {"full", std::move(full)}};
}

std::string frameJson(Game& g) {
  std::string s = "{\"draw\":";
  s += web::drawJson(*g.runtime);
  s += ",\"ads\":" + adsJson(g).dump();
  s += ",\"events\":" + takeEvents(g).dump();
  s += ",\"quit\":";
  s += g.runtime->quitRequested() ? "true" : "false";
  s += "}";
  return s;
}

const char* eventsOut() {
  if (!gGame) return out("{}");
  return out(takeEvents(*gGame).dump());
}

platform::Point point(double x, double y) {
  return {x, y};
}

}  // namespace

extern "C" {

// The errno value a full or refused browser storage reports (store.js).
EMSCRIPTEN_KEEPALIVE int tl_enospc() {
  return ENOSPC;
}

// Loads the asset library and starts the app. Returns "" or, when the library
// cannot be used, the message to show (naming the file and the symbol).
EMSCRIPTEN_KEEPALIVE const char* tl_start(const char* assetsDir, const char* dataDir,
                                          const char* adsMode, int netUp) {
  if (gGame) return out("the game has already started");
  auto g = std::make_unique<Game>();
  try {
    g->library.emplace(platform::AssetLibrary::loadDirectory(assetsDir));
  } catch (const std::exception& e) {
    return out(std::string("unusable assets: ") + e.what());
  }
  if (g->library->document().empty())
    return out("unusable assets: no file names the document (the main timeline's symbol)");
  platform::RuntimeOptions options;
  options.dataDir = dataDir;
  options.ads = driver::parseAdsMode(adsMode).value_or(platform::AdsMode::Fill);
  options.netUp = netUp != 0;
  g->runtime = std::make_unique<platform::Runtime>(*g->library, options);
  g->main = game::MainClass::create(*g->runtime, game::levelFactory());
  g->driver = std::make_unique<driver::Driver>(*g->runtime, driver::gameHooks(g->main));
  gGame = g.release();
  return out("");
}

EMSCRIPTEN_KEEPALIVE int tl_stage_width() {
  return gGame ? gGame->library->stage().width : 0;
}

EMSCRIPTEN_KEEPALIVE int tl_stage_height() {
  return gGame ? gGame->library->stage().height : 0;
}

// Moves the clock on by `elapsedMs` of real time and returns the frame.
EMSCRIPTEN_KEEPALIVE const char* tl_frame(double elapsedMs) {
  if (!gGame) return out("{}");
  Game& g = *gGame;
  if (!g.runtime->quitRequested() && std::isfinite(elapsedMs) && elapsedMs > 0) {
    g.carryMs += std::min(elapsedMs, kMaxFrameGapMs);
    const double whole = std::floor(g.carryMs);
    g.carryMs -= whole;
    g.runtime->advance(static_cast<std::int64_t>(whole));
  }
  return out(frameJson(g));
}

// A finger (or the mouse button) down at stage point (x, y): a press. While a
// full-screen ad is on show it covers the game, which gets nothing.
EMSCRIPTEN_KEEPALIVE const char* tl_pointer_down(double x, double y) {
  if (gGame && !gGame->runtime->ads().fullScreenOnShow()) gGame->runtime->press(point(x, y));
  return eventsOut();
}

// The finger lifted at (x, y): completes the tap when it lands on the clip
// the press reached.
EMSCRIPTEN_KEEPALIVE const char* tl_pointer_up(double x, double y) {
  if (gGame) gGame->runtime->release(point(x, y));
  return eventsOut();
}

// The back key (Escape, Backspace).
EMSCRIPTEN_KEEPALIVE const char* tl_key_back() {
  if (gGame) gGame->runtime->keyDown(platform::Key::Back);
  return eventsOut();
}

// The page hidden (0) or shown again (1): the app deactivated or activated.
// A repeat of the current state does nothing (pagehide follows a hide).
EMSCRIPTEN_KEEPALIVE const char* tl_app_active(int active) {
  if (gGame && gGame->active != (active != 0)) {
    gGame->active = active != 0;
    if (gGame->active)
      gGame->runtime->appBack();
    else
      gGame->runtime->appAway();
  }
  return eventsOut();
}

// navigator.onLine changed.
EMSCRIPTEN_KEEPALIVE const char* tl_net(int up) {
  if (gGame) gGame->runtime->setNetUp(up != 0);
  return eventsOut();
}

// The close button of the full-screen ad.
EMSCRIPTEN_KEEPALIVE const char* tl_ad_close() {
  if (gGame)
    if (const auto ad = gGame->runtime->ads().fullScreenOnShow()) ad->close();
  return eventsOut();
}

// The page's words (app/web/feedback.js). tl_feedback_tap(x, y): a finger
// comes down at stage point (x, y), called before the pointer reaches the
// game. tl_feedback(): {"line": "...", "busy": bool, "band": [x, y, w, h]},
// the line saying what the last tap did once the game has settled, when it
// changed nothing in sight or was refused ("" otherwise, and until then);
// whether the game holds input now (a fly-in, a door); and where on the
// stage the line covers nothing a finger can reach.
EMSCRIPTEN_KEEPALIVE void tl_feedback_tap(double x, double y) {
  if (gGame && !gGame->runtime->ads().fullScreenOnShow()) gGame->driver->notePageTap(point(x, y));
}

EMSCRIPTEN_KEEPALIVE const char* tl_feedback() {
  if (!gGame) return out(R"({"line":"","busy":false})");
  const auto note = gGame->driver->pageNote();
  const auto& b = note.band;
  return out(
      json{{"line", note.line}, {"busy", note.busy}, {"band", json::array({b.x, b.y, b.w, b.h})}}
          .dump());
}

// Test hook: the driver's dump, as one line of JSON.
EMSCRIPTEN_KEEPALIVE const char* tl_test_dump() {
  if (!gGame) return out("null");
  return out(gGame->driver->dump().dump());
}

// Test hook: the centre of the hit area of the clip at PATH (the driver's
// paths, "level." for the live level), in stage coordinates:
// {"x":..,"y":..} or {"error":".."}.
EMSCRIPTEN_KEEPALIVE const char* tl_test_centre(const char* path) {
  if (!gGame) return out(R"({"error":"the game has not started"})");
  std::string why;
  const platform::ClipPtr clip = gGame->driver->resolve(path, why);
  if (!clip) return out(json{{"error", why}}.dump());
  const auto c = gGame->runtime->centreOf(clip);
  if (!c) return out(json{{"error", std::string(path) + " has no hit area"}}.dump());
  return out(json{{"x", c->x}, {"y", c->y}}.dump());
}

}  // extern "C"
