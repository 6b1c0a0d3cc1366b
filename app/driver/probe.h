// The game as a front end reads it, without playing it: clips by path, the
// clips a finger can reach and how each shows, what the player can tell of
// the game (the narrator's facts), and the dump. The terminal driver is
// built on it; the page (app/web/main.cpp) uses it alone, for its narrator
// and its test hook.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/driver/driver_types.h"
#include "app/session/narrator.h"
#include "platform/runtime.h"

namespace driver {

// What a reason quotes of the line as typed (a word, a path) is shown as
// trace lines are (valid UTF-8, no control characters) and cut when long,
// the cut mark counting the bytes of what it quotes.
inline constexpr std::size_t kQuotedBytes = 500;
std::string quotedText(const std::string& typed);

class Probe {
 public:
  Probe(platform::Runtime& runtime, DocumentHooks hooks);

  const DocumentHooks& hooks() const { return hooks_; }

  // The clip at PATH (dot-separated instance names from the main timeline; a
  // leading "level" stands for the live level clip), or null with the reason
  // in `why`.
  platform::ClipPtr resolve(const std::string& path, std::string& why) const;
  // Instance-name path of `clip` from the main timeline.
  std::string pathOf(const platform::ClipPtr& clip) const;
  // The path the terminal shows for `clip`: "level.<...>" below the live
  // level clip (the form the tap command takes), else its path.
  std::string shownPath(const platform::ClipPtr& clip) const;
  // The clips a tap or press would reach now, in display order.
  std::vector<Tappable> tappables() const;
  // Whether taps reach the game now (see session::inputHeld).
  bool inputEnabled() const;

  // A reachable clip with how it shows.
  struct Listed {
    Tappable tappable;
    Shown shown;
    std::string name;  // a control's name without its state ("button 2")
  };
  std::vector<Listed> listed() const;
  // The narrator's view of a listed thing.
  static session::Thing thingOf(const Listed& l);
  // What the player can tell of the game: the game's facts, and the looks
  // of the things of the place listed in `listed`.
  std::vector<session::Fact> facts(const std::vector<Listed>& listed) const;
  // The narrator's reader over this probe.
  session::Narrator::Reader reader() const;
  // While one lives, the stage stands as `drawn` (platform/render.h's
  // drawStage of it, which its maker keeps alive and unchanged): the facts
  // read in sight from it instead of drawing the stage again. The page's
  // frame has just drawn it when its narrator reads.
  class StageDrawn {
   public:
    StageDrawn(Probe& probe, const std::vector<platform::render::DrawCommand>& drawn)
        : probe_(probe) {
      probe_.drawn_ = &drawn;
    }
    ~StageDrawn() { probe_.drawn_ = nullptr; }
    StageDrawn(const StageDrawn&) = delete;
    StageDrawn& operator=(const StageDrawn&) = delete;

   private:
    Probe& probe_;
  };
  // The boxes (stage coordinates) of the clips a finger can reach.
  std::vector<platform::Rect> reachable() const;

  // One line of JSON state: the time, the screen, input, quit, the services'
  // news since the last dump, and the game's "main" and "level" parts.
  nlohmann::ordered_json dump();

 private:
  // The clips a tap or press reaches, in display order; with `idle`, also
  // those that show as buttons with no listener now (put in `idle`).
  std::vector<Tappable> reached(std::vector<platform::ClipPtr>* idle) const;
  // The listed thing under stage point p, from `listedNow` (listed() as
  // things stand) or, without it, from listing them here.
  std::optional<session::Thing> thingAt(platform::Point p,
                                        const std::vector<Listed>* listedNow) const;

  platform::Runtime& runtime_;
  DocumentHooks hooks_;
  const std::vector<platform::render::DrawCommand>* drawn_ = nullptr;  // see StageDrawn
};

}  // namespace driver
