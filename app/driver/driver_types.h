// What the driver and its probe share (the page uses them too): the ad
// stand-in's words, how a reachable clip shows on the terminal, where the
// player is, and the game's hooks.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/session/narrator.h"
#include "platform/clip.h"
#include "platform/render.h"
#include "platform/runtime.h"

namespace driver {

// The ad stand-in's mode named by "none", "fill" or "nofill" (as in --ads and
// the ads command); none for any other word.
std::optional<platform::AdsMode> parseAdsMode(const std::string& word);

// Where the terminal's scene line names a clip a finger can reach.
enum class Group {
  Here,   // "Here: ..." the things of the place
  Exit,   // "Exits: ..." the arrows, back, close
  Held,   // "You carry: ..." the inventory's slots
  Popup,  // a dialog or pop-up: its heading, then its buttons
  Menu,   // "Also: ..." home, sound menu, hint, the inventory scroll
};

// A reachable clip as the player sees it.
struct Shown {
  Group group = Group::Here;
  std::string text;     // in the player's words ("a wooden chest", "go right")
  std::string key;      // a fixed key ("r", "i23"); empty: a number of the place
  std::string heading;  // for Group::Popup, the pop-up's title or question
  // A control of a puzzle: the game's Control facts say how it looks (the
  // terminal adds no Looks fact for it); `countsPresses`: the terminal says how many
  // times the player pressed it while in this place.
  bool control = false;
  bool countsPresses = false;
};

// A held item that no finger can reach now, and how to reach it.
struct OutOfReach {
  std::string key;   // the key its slot has when reachable ("i23")
  std::string text;  // its name
  std::string how;   // "scroll the inventory up"
  std::string howKey;
};

// Where the player is, as the terminal shows it.
struct PlaceView {
  std::string key;       // a new key gives the numbers afresh
  std::string where;     // the scene line's first sentence
  bool carries = false;  // the scene line says what is carried
  std::vector<OutOfReach> outOfReach;
  // Every item carried, reachable or not: its key ("i23") and its name.
  std::vector<std::pair<std::string, std::string>> carried;
  int level = 0;                     // the level in play (its walkthrough), 0 for none
  std::vector<std::string> details;  // lines under the scene line (what a view reads)
  std::string counters;              // what changes with time alone (score, countdown)
  std::vector<std::string> debug;    // lines shown with --debug only
  // Things that have a number in this place whether or not a finger can
  // reach them now (a Continue not offered yet), numbered first in this
  // order, so that none of the place's numbers moves when one comes or goes.
  std::vector<platform::ClipPtr> numbered;
};

// What the player can tell of the game (see app/session/narrator.h).
using Fact = session::Fact;

struct DocumentHooks {
  // The "main" part of a dump; unset or a null value leaves the key out.
  std::function<nlohmann::ordered_json()> main;
  // The "level" part of a dump (null when no level is live); unset leaves it out.
  std::function<nlohmann::ordered_json()> level;
  // The live level clip, or null.
  std::function<platform::ClipPtr()> levelClip;
  // The terminal: where the player is, how a reachable clip shows (unset: its
  // caption), and what the player can tell of the game.
  std::function<PlaceView()> place;
  std::function<Shown(const platform::ClipPtr& clip)> show;
  // `drawn`: the stage's draw commands as they stand now, when the caller has
  // them (what is in sight is read from them); null: drawn here.
  std::function<std::vector<Fact>(const std::vector<platform::render::DrawCommand>* drawn)> facts;
};

// A clip that a finger can reach now, for the interactive screen.
struct Tappable {
  platform::ClipPtr clip;
  std::string path;  // from the main timeline
  bool pressOnly = false;
};

}  // namespace driver
