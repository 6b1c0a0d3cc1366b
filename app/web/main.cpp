// The web page's program: the game core and its session (app/session) bound
// to the page's script (app/web/main.js), which owns the browser side and
// calls these functions; each one returns at once (nothing here waits).
//
// Contract with the page script:
//   - the asset library is given before tl_start() runs: its binary form by
//     tl_pack_buffer() and tl_load_pack(), or else its JSON files in the file system below
//     `assetsDir`; the stores' folder `dataDir` is mirrored to the browser's storage
//     (app/web/store.js) before tl_start() runs;
//   - a library from the binary form is read as the game uses it, and read
//     whole and checked by tl_check_pack(1), which the page calls once the
//     first frame is drawn; any call but tl_frame() that reaches the game
//     does it first. A pack found bad then (or by what the game read of it
//     meanwhile) stops the game: tl_frame() returns {"refused": true}, and
//     tl_check_pack() says why; the page then gives tl_start() the JSON
//     files and starts again (nothing the player did is lost: no input has
//     reached the game yet);
//   - a returned const char* stays valid until the next call into this file;
//   - times are the page's performance.now() (a frame's own time stamp is
//     one too);
//   - tl_frame(now) is called once per drawn frame; it returns the frame as
//     JSON: {"layout": {...}, "repaint": ..., "ads": [...], "events": {...}, "said": ...,
//     "busy": bool, "quit": bool, "due": ms, "notice": words, "partial": words}, see
//     frameJson() below; "due":
//     the game time from this frame to the game's next work (a frame step,
//     a timer): until then the game changes only by a call from the page
//     (which may draw no frame in between); the layout is made
//     for the view size last given to tl_view() (the page's CSS size), and
//     left out when it is the last frame's; a layout that keeps some of the
//     last one's boxes comes as "patch" in place of "layout":
//     {"at": i, "drop": n, "layout": {...}}, the new layout with only its
//     boxes from i on that differ, which take the place of the last
//     layout's n boxes from i on (the page must have taken every frame);
//     with either comes "screen": the new layout's number (a new one for
//     each change of the boxes). A page that keeps a picture of the screen
//     shown (its layout's boxes alone, as the layout of that number
//     paints them) tells tl_pictured(number); a screen come back to may then
//     come with "repaint": {..., "over": number}: its parts to paint again
//     over that picture, which the page shows first (or it paints the whole,
//     if it no longer keeps that picture as it was made); its "patch" then
//     carries "of": number, as a patch of the layout of that number, not of
//     the last one (a page that no longer keeps that layout asks
//     tl_layout() for the whole);
//   - pointer, key and page calls are made between frames and return the
//     events they caused at once, so that a link opens inside the player's
//     gesture; a press and a lift return the frame drawn just after them
//     instead, which carries those events ("events" is left out when there
//     are none).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>

#include "app/driver/game_hooks.h"
#include "app/driver/probe.h"
#include "app/game/factory.h"
#include "app/session/session.h"
#include "platform/assets.h"
#include "platform/layout_ad.h"
#include "platform/library_pack.h"
#include "platform/render.h"
#include "platform/repaint.h"
#include "platform/runtime.h"
#include "shell/main_class.h"

namespace {

using json = nlohmann::ordered_json;

struct Game {
  std::optional<platform::AssetLibrary> library;
  std::unique_ptr<platform::Runtime> runtime;
  std::shared_ptr<game::MainClass> main;
  std::unique_ptr<driver::Probe> probe;  // reads the game for the narrator and the test hook
  std::unique_ptr<session::Narrator> narrator;
  std::unique_ptr<session::Session> session;
  platform::layout::Screens screens;  // the last frame's layout, and those shown before it
  // the page's own lines laid out over it (none when the page has no such
  // line, or while a full-page ad covers the screen), and whether the page
  // has yet to be given them; whether the last frame's ad covered the screen
  std::optional<platform::layout::Words> notice, partial;
  bool noticeNews = false;
  bool adCovered = false;
  // the ad stand-in's boxes last sent (none before the first frame)
  std::optional<std::vector<platform::layout::Box>> ads;
  // The line said last, while the page shows it: its words, laid out over
  // the screen of then, and until when (the runtime's clock).
  struct Line {
    std::string sentence;
    platform::layout::Words words;
    std::int64_t until = 0;
  };
  std::optional<Line> line;
};

Game* gGame = nullptr;
// The library's binary form as the page gave it (tl_pack_buffer), and the
// library read from it, for tl_start.
std::string gPackBytes;
std::optional<platform::AssetLibrary> gPacked;
// Why the game started on the pack was stopped ("" while it was not).
std::string gPackFault;
// The page's view in CSS px (tl_view): the layout keeps text and pictures
// in their own proportions there.
platform::layout::View gView{1280, 720};
// The page's own lines: its notice that progress is not kept (tl_notice)
// and its line naming the parts it plays without (tl_partial); "" for none.
std::string gNotice, gPartial;
// The page's own address (tl_site), on which the default links are placed.
std::string gSite;
std::string gOut;

const char* out(std::string s) {
  gOut = std::move(s);
  return gOut.c_str();
}

// What the services did since the page last asked: sounds started or stopped,
// web addresses to open, trace lines.
json eventsJson(const session::Events& e) {
  json sounds = json::array();
  for (const auto& s : e.sounds) {
    if (s.name.empty())
      sounds.push_back({{"stop", true}});
    else
      sounds.push_back({{"name", s.name}, {"loops", s.loops}});
  }
  return {{"sounds", std::move(sounds)}, {"opened", e.opened}, {"trace", e.trace}};
}

// What of the ad stand-in is on show now.
platform::layout::AdShown adShown(Game& g) {
  platform::Runtime& rt = *g.runtime;
  platform::layout::AdShown shown;
  shown.banner = rt.ads().bannerOnShow();
  if (const auto ad = rt.ads().fullScreenOnShow()) {
    shown.full = ad->kind();
    shown.leftMs = std::max<std::int64_t>(0, ad->showEndsAt() - rt.now());
    shown.close = g.session->adCloseBox();
  }
  return shown;
}

// What the last tap did, once there is something to say: the narrator's
// account (a held tap and a tap on the ad at once, any other once the game
// has settled), with the line laid out over `screen` (platform/layout.h,
// words()): its box as the band where the page shows it ([x, y, w, h]),
// "size" (true units), "lines" and "pad" ([x, y], stage units). Else, when
// `relaid` (the screen changed) while a line said before is on show and
// its place on the new screen is another: {"moved": true} with its new
// "band", "size", "lines" and "pad" (the page moves the line, its time on
// show kept). Else null. The line keeps clear of the page's own lines and of
// `ad`, the ad stand-in's boxes.
json saidJson(Game& g, const platform::layout::Screen& screen, bool relaid,
              const std::vector<platform::layout::Box>& ad) {
  auto account = g.narrator->next();
  // A full-page ad covers the game: a line on show goes, and one of a tap on
  // the game is not shown over it (its effects are still told); the ad's own
  // line is.
  if (g.adCovered) {
    if (account && account->input != session::Input::Kind::AdTap) account->sentence.clear();
    if (g.line && !(account && account->input == session::Input::Kind::AdTap)) {
      g.line.reset();
      if (!account) return {{"clears", true}};
      account->clears = true;
    }
  }
  std::vector<platform::Rect> clear;
  for (const auto* w : {&g.notice, &g.partial})
    if (*w) clear.push_back((*w)->box);
  for (const platform::layout::Box& b : ad)
    if (b.look != "ad-full") clear.push_back(b.rect);  // its words and close button
  const auto laidOut = [](json said, const platform::layout::Words& w) {
    said["band"] = {w.box.x, w.box.y, w.box.w, w.box.h};
    said["size"] = w.size;
    said["lines"] = w.lines;
    said["pad"] = {w.padX, w.padY};
    return said;
  };
  if (!account) {
    if (!relaid || !g.line || g.runtime->now() >= g.line->until) return nullptr;
    platform::layout::Words again = platform::layout::words(screen, g.line->sentence, clear);
    if (again == g.line->words) return nullptr;
    g.line->words = std::move(again);
    return laidOut({{"moved", true}}, g.line->words);
  }
  const platform::layout::Words line = platform::layout::words(screen, account->sentence, clear);
  if (account->clears) g.line.reset();
  if (!account->inSight && !account->sentence.empty())
    g.line = Game::Line{account->sentence, line, g.runtime->now() + session::kShownMs};
  return laidOut(session::accountJson(*account, line.box), line);
}

// A layout as its change from `shown`, the last one sent (or the layout of
// screen `of`, which the page keeps with its picture): the boxes that differ
// (a counter's text and its box, a switch), with everything else of the new
// layout; or the whole when no box is kept.
std::string layoutJson(const platform::layout::Screen* shown, const platform::layout::Screen& next,
                       std::optional<std::uint64_t> of = std::nullopt) {
  if (shown) {
    const platform::layout::Change c = platform::layout::changed(shown->boxes, next.boxes);
    if (c.drop < shown->boxes.size()) {
      platform::layout::Screen part;
      part.stageW = next.stageW;
      part.stageH = next.stageH;
      part.view = next.view;
      part.kx = next.kx;
      part.ky = next.ky;
      part.minText = next.minText;
      part.layers = next.layers;
      part.band = next.band;
      part.busy = next.busy;
      part.boxes.assign(next.boxes.begin() + static_cast<std::ptrdiff_t>(c.at),
                        next.boxes.begin() + static_cast<std::ptrdiff_t>(c.at + c.take));
      return "\"patch\":{\"at\":" + std::to_string(c.at) + ",\"drop\":" + std::to_string(c.drop) +
             (of ? ",\"of\":" + std::to_string(*of) : std::string()) +
             ",\"layout\":" + platform::layout::toJson(part) + "}";
    }
  }
  return "\"layout\":" + platform::layout::toJson(next);
}

// The frame's layout, and what of the last one's picture to paint again
// (platform/repaint.h): the page draws every frame it is given. Most frames
// draw the same commands as the last one, for the same view: their layout is
// the last one, which is neither made nor sent again ("layout" left out). A
// frame that changes a few boxes sends only those ("patch").
// The page's own lines (tl_notice, tl_partial) are laid out again over each
// new layout, the second clear of the first, and sent only then, when a line
// changes, or when a full-page ad comes or goes ("notice", "partial": its
// words, or null for none; else left out); the feedback line keeps clear of
// them. A full-page ad covers the screen they were laid out over: while it
// is on show they are not shown (null), and come back when it ends.
// "ads": the ad stand-in's boxes (platform/layout_ad.h), over all the rest,
// sent only when they differ from the ones sent last (else left out).
std::string frameJson(Game& g) {
  const auto& stage = g.runtime->library().stage();
  using Made = platform::layout::Screens::Made;
  const platform::layout::Screens::Next next =
      g.screens.next(platform::render::drawStage(*g.runtime), stage.width, stage.height, gView);
  const platform::layout::Screen& shown = *g.screens.shown();
  std::string s = "{";
  // the screen laid out again (or taken as it was left): a line on show may move
  const bool relaid = next.made == Made::Again || next.made == Made::Afresh;
  // (the notice's place stays: a tick moves nothing)
  if (relaid) g.noticeNews = true;
  if (next.made != Made::Same) {
    // a screen come back to over its kept picture: a patch of the layout pictured
    if (next.over && g.screens.picture())
      s += layoutJson(g.screens.picture(), shown, next.over);
    else
      s += layoutJson(g.screens.before(), shown);
    s += ",\"screen\":" + std::to_string(g.screens.number()) + ",";
  }
  s += "\"repaint\":";
  s += platform::layout::repaintJson(next.repaint, next.over);
  if (const bool covered = session::adCovers(*g.runtime); covered != g.adCovered) {
    g.adCovered = covered;
    g.noticeNews = true;
  }
  if (g.noticeNews) {
    g.noticeNews = false;
    std::vector<platform::Rect> clear;
    for (auto [line, text, name] : {std::tuple{&g.notice, &gNotice, "notice"},
                                    std::tuple{&g.partial, &gPartial, "partial"}}) {
      const bool had = line->has_value();
      line->reset();
      if (!text->empty() && !g.adCovered) {
        *line = platform::layout::words(shown, *text, clear);
        clear.push_back((*line)->box);
      }
      if (had || *line) {
        s += ",\"";
        s += name;
        s += "\":";
        s += *line ? platform::layout::wordsJson(**line) : "null";
      }
    }
  }
  if (std::vector<platform::layout::Box> ad = platform::layout::adBoxes(shown, adShown(g));
      ad != g.ads) {
    s += ",\"ads\":" + platform::layout::toJson(ad);
    g.ads = std::move(ad);
  }
  // (most frames have none)
  if (const session::Events e = g.session->takeEvents(); !e.empty())
    s += ",\"events\":" + eventsJson(e).dump();
  {
    // (nothing has changed the stage since it was drawn for the layout: the
    // narrator's facts read what is in sight from the same commands)
    const driver::Probe::StageDrawn drawn(*g.probe, g.screens.drawn());
    s += ",\"said\":" + saidJson(g, shown, relaid, *g.ads).dump();
  }
  s += ",\"busy\":";
  // (nor the busy sign over a full-page ad: the ad is what holds the game)
  s += session::inputHeld(*g.runtime) && !g.adCovered ? "true" : "false";
  s += ",\"quit\":";
  s += g.runtime->quitRequested() ? "true" : "false";
  s += ",\"due\":" +
       std::to_string(std::max<std::int64_t>(0, g.runtime->nextDue() - g.runtime->now()));
  s += "}";
  return s;
}

// The game stopped, its pack being bad.
void stopForPack(const platform::PackError& e) {
  gPackFault = e.what();
  delete gGame;
  gGame = nullptr;
}

// The game, its library read whole and checked first (see the contract):
// none once a bad pack has stopped it.
Game* settled() {
  if (gGame && platform::LibraryPack::unfinished(*gGame->library)) {
    try {
      platform::LibraryPack::finish(*gGame->library);
    } catch (const platform::PackError& e) {
      stopForPack(e);
    }
  }
  return gGame;
}

const char* eventsOut() {
  if (!gGame) return out("{}");
  return out(eventsJson(gGame->session->takeEvents()).dump());
}

// The frame drawn at `nowMs` (tl_frame), or {"refused": true} once a bad
// pack has stopped the game.
const char* frameOut(double nowMs) {
  if (!gGame) return out(gPackFault.empty() ? "{}" : R"({"refused": true})");
  try {
    gGame->session->frame(nowMs);
    return out(frameJson(*gGame));
  } catch (const platform::PackError& e) {
    stopForPack(e);
    return out(R"({"refused": true})");
  }
}

// Starts the game on the library in `g` (PackError when what it reads of a
// library opened from its pack is bad).
const char* startOn(std::unique_ptr<Game> g, const char* dataDir, const char* adsMode, int netUp) {
  if (g->library->document().empty())
    return out("unusable assets: no file names the document (the main timeline's symbol)");
  platform::RuntimeOptions options;
  options.dataDir = dataDir;
  options.ads = driver::parseAdsMode(adsMode).value_or(platform::AdsMode::Fill);
  options.netUp = netUp != 0;
  g->runtime = std::make_unique<platform::Runtime>(*g->library, options);
  g->session = std::make_unique<session::Session>(*g->runtime);
  platform::Settings settings;
  settings.placeOnSite(gSite);
  g->main = game::MainClass::create(*g->runtime, game::levelFactory(), std::move(settings));
  g->probe = std::make_unique<driver::Probe>(*g->runtime, driver::gameHooks(g->main));
  g->narrator = std::make_unique<session::Narrator>(*g->runtime, g->probe->reader());
  g->session->tellTaps(*g->narrator);
  gGame = g.release();
  return out("");
}

}  // namespace

extern "C" {

// The errno values a full and a refused browser storage report (store.js).
EMSCRIPTEN_KEEPALIVE int tl_enospc() {
  return ENOSPC;
}

EMSCRIPTEN_KEEPALIVE int tl_eacces() {
  return EACCES;
}

// The address of the page (its folder): the walkthrough and privacy links
// that the settings leave at their defaults open the site's own pages there.
// Called before tl_start.
EMSCRIPTEN_KEEPALIVE void tl_site(const char* address) {
  gSite = address ? address : "";
}

// A buffer of `size` bytes in the program's memory for the asset library's
// binary form, which the page writes there before tl_load_pack(); valid
// until then.
EMSCRIPTEN_KEEPALIVE char* tl_pack_buffer(int size) {
  gPackBytes.assign(static_cast<std::size_t>(std::max(0, size)), '\0');
  return gPackBytes.data();
}

// Opens the asset library's binary form from tl_pack_buffer() for tl_start
// (its header and hash checked; the rest read as it is used). Returns "" or
// why the pack cannot be used (the page then gives tl_start the JSON files).
EMSCRIPTEN_KEEPALIVE const char* tl_load_pack() {
  gPacked.reset();
  std::string bytes = std::move(gPackBytes);
  gPackBytes = {};
  try {
    gPacked.emplace(platform::LibraryPack::open(std::move(bytes)));
  } catch (const platform::PackError& e) {
    return out(e.what());
  }
  return out("");
}

// Starts the app on the library tl_load_pack() read or, without one, on the
// JSON files below `assetsDir`. Returns "" or, when the library
// cannot be used, the message to show (naming the file and the symbol).
EMSCRIPTEN_KEEPALIVE const char* tl_start(const char* assetsDir, const char* dataDir,
                                          const char* adsMode, int netUp) {
  if (gGame) return out("the game has already started");
  gPackFault.clear();
  auto g = std::make_unique<Game>();
  const bool fromPack = gPacked.has_value();
  try {
    if (gPacked)
      g->library.emplace(std::move(*gPacked));
    else
      g->library.emplace(platform::AssetLibrary::loadDirectory(assetsDir));
    gPacked.reset();
  } catch (const std::exception& e) {
    return out(std::string("unusable assets: ") + e.what());
  }
  try {
    return startOn(std::move(g), dataDir, adsMode, netUp);
  } catch (const platform::PackError& e) {
    stopForPack(e);
    return out("");
  } catch (const platform::AssetError& e) {
    // An opened pack whose hash holds but whose library breaks a rule of the
    // whole library, met before it was read whole: refused as that read
    // refuses it, and the page starts again on the JSON files.
    if (!fromPack) throw;
    stopForPack(platform::PackError(std::string("damaged: ") + e.what()));
    return out("");
  }
}

// Why the game started on the library's binary form was stopped: "" while
// it plays (or was started on the JSON files). With `finish`, the library is
// first read whole and checked (see the contract).
EMSCRIPTEN_KEEPALIVE const char* tl_check_pack(int finish) {
  if (finish) settled();
  return out(gPackFault);
}

EMSCRIPTEN_KEEPALIVE int tl_stage_width() {
  return gGame ? gGame->library->stage().width : 0;
}

EMSCRIPTEN_KEEPALIVE int tl_stage_height() {
  return gGame ? gGame->library->stage().height : 0;
}

// The page's notice that progress will not be kept ("" or null: none): the
// next frame gives where it stands, laid out over the screen clear of all the
// player sees, and so does every frame whose layout is new.
EMSCRIPTEN_KEEPALIVE void tl_notice(const char* text) {
  gNotice = text ? text : "";
  if (gGame) gGame->noticeNews = true;
}

// The page's line naming the parts of it that failed to load and that the
// game plays without ("" or null: none), laid out as the notice is, clear
// of it.
EMSCRIPTEN_KEEPALIVE void tl_partial(const char* text) {
  gPartial = text ? text : "";
  if (gGame) gGame->noticeNews = true;
}

// The page's view (its canvas's CSS size); ignored unless both are above 0.
EMSCRIPTEN_KEEPALIVE void tl_view(double width, double height) {
  if (width > 0 && height > 0) gView = {width, height};
}

// A frame drawn at `nowMs`: the clock moves on and the frame is returned.
EMSCRIPTEN_KEEPALIVE const char* tl_frame(double nowMs) {
  return frameOut(nowMs);
}

// The page keeps a picture of screen `number` (a frame's "screen"), the one
// it shows now: a screen come back to may be painted over it.
EMSCRIPTEN_KEEPALIVE void tl_pictured(double number) {
  if (gGame && number >= 0) gGame->screens.pictured(static_cast<std::uint64_t>(number));
}

// The page keeps the picture of screen `number`, a screen shown a moment
// ago, on a canvas not on show: that screen as it would be come back to now
// that the counters it shares with the screen shown have ticked, for the page
// to paint while it is idle, so that coming back paints nothing of them.
// {"patch"|"layout": ... (of the layout pictured, "of": number), "repaint":
// {..., "over": number}}, or null when there is nothing to paint. Once the
// page has painted it over that picture (before the next frame), it tells
// tl_ahead_painted(number): 1 when the game's record of that picture now
// holds it, 0 when not (the page must then no longer use that canvas's
// picture).
EMSCRIPTEN_KEEPALIVE const char* tl_ahead(double number) {
  if (!gGame || !(number >= 0)) return out("null");
  const auto* ahead = gGame->screens.ahead(static_cast<std::uint64_t>(number));
  if (!ahead) return out("null");
  return out("{" + layoutJson(&ahead->was, ahead->screen, ahead->number) +
             ",\"repaint\":" + platform::layout::repaintJson(ahead->repaint, ahead->number) + "}");
}
EMSCRIPTEN_KEEPALIVE int tl_ahead_painted(double number) {
  return gGame && number >= 0 && gGame->screens.aheadPainted(static_cast<std::uint64_t>(number));
}

// Finger (or mouse button) `id` down at stage point (x, y), and lifted or
// cancelled: the session's rules of one finger at a time and of the
// full-screen ad.
// A press and a lift are drawn at once: each returns the frame drawn at
// `nowMs` just after it, as tl_frame(nowMs) would (its "events" those of
// the press or lift and of the frame), so that a tap's answer costs the page
// one call into the program and one JSON.
EMSCRIPTEN_KEEPALIVE const char* tl_pointer_down(int id, double x, double y, double nowMs) {
  settled();
  if (gGame) gGame->session->pointerDown(id, {x, y});
  return frameOut(nowMs);
}

EMSCRIPTEN_KEEPALIVE const char* tl_pointer_up(int id, double x, double y, double nowMs) {
  settled();
  if (gGame) gGame->session->pointerUp(id, {x, y});
  return frameOut(nowMs);
}

EMSCRIPTEN_KEEPALIVE const char* tl_pointer_cancel(int id) {
  settled();
  if (gGame) gGame->session->pointerCancel(id);
  return eventsOut();
}

// The back key (Escape, Backspace).
EMSCRIPTEN_KEEPALIVE const char* tl_key_back() {
  settled();
  if (gGame) gGame->runtime->keyDown(platform::Key::Back);
  return eventsOut();
}

// The page hidden (0) or shown again (1) at `nowMs`: the app sent away, or
// the time spent hidden fed to the game and the app back. A repeat of the
// current state does nothing (pagehide follows a hide).
EMSCRIPTEN_KEEPALIVE const char* tl_app_active(int active, double nowMs) {
  settled();
  if (gGame) {
    if (active)
      gGame->session->show(nowMs);
    else
      gGame->session->hide(nowMs);
  }
  return eventsOut();
}

// navigator.onLine changed.
EMSCRIPTEN_KEEPALIVE const char* tl_net(int up) {
  settled();
  if (gGame) gGame->runtime->setNetUp(up != 0);
  return eventsOut();
}

// Test hook: the dump (as the driver's `dump` prints it), as one line of JSON.
EMSCRIPTEN_KEEPALIVE const char* tl_test_dump() {
  settled();
  if (!gGame) return out("null");
  return out(gGame->probe->dump().dump());
}

// Test hook: the centre of the hit area of the clip at PATH (the driver's
// paths, "level." for the live level), in stage coordinates:
// {"x":..,"y":..} or {"error":".."}.
EMSCRIPTEN_KEEPALIVE const char* tl_test_centre(const char* path) {
  settled();
  if (!gGame) return out(R"({"error":"the game has not started"})");
  std::string why;
  const platform::ClipPtr clip = gGame->probe->resolve(path, why);
  if (!clip) return out(json{{"error", why}}.dump());
  const auto c = gGame->runtime->centreOf(clip);
  if (!c) return out(json{{"error", std::string(path) + " has no hit area"}}.dump());
  return out(json{{"x", c->x}, {"y", c->y}}.dump());
}

// The layout of the last frame, whole (the page asks for it when a frame's
// "patch" is "of" a layout it no longer keeps).
EMSCRIPTEN_KEEPALIVE const char* tl_layout() {
  if (!gGame || !gGame->screens.shown()) return out("null");
  return out(platform::layout::toJson(*gGame->screens.shown()));
}

// Test hook: the renderer's draw commands of the stage as it stands (what
// each thing is, its caption and kind, before the layout places it), as the
// JSON array of platform/render.h.
EMSCRIPTEN_KEEPALIVE const char* tl_test_draw() {
  settled();
  if (!gGame) return out("[]");
  return out(platform::render::toJson(platform::render::drawStage(*gGame->runtime)));
}

}  // extern "C"
