// A level's walkthrough as data: each step written once, in the players'
// words, with the taps it stands for. The players' text (the terminal's hint,
// the site's pages) and a script that plays the steps are both made from it.
//
// The form (walkthrough/level1.txt):
//   Level 1: <the building>            the title
//   ## <where the steps take place>    a section
//   1. <a step, in the players' words> steps, numbered through the whole text
//   > tap level.Clip1.m1               the step's commands (the script language),
//   > wait 800                         in the order the step does them
//   > pause 500                        a wait the player must keep too; the step's
//                                      text says how long ("0.5 s")
//   > clue NAME                        the step shows the clue NAME
//   > answer NAME                      the step gives NAME's answer; its text
//                                      names the step that shows the clue
// Lines starting with ">" belong to the step above them and are not the
// players'; every other line is.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace driver {

struct WalkthroughStep {
  int number = 0;
  std::string text;                   // the step in the players' words
  int line = 0;                       // where it starts in the file, from 1
  std::string section;                // the heading it stands under
  std::vector<std::string> commands;  // script lines, pauses as waits
  std::vector<std::int64_t> pauses;   // the waits the player must keep
  std::vector<std::string> clues;     // the clues it shows
  std::vector<std::string> answers;   // the clues whose answers it gives
};

struct Walkthrough {
  std::string title;
  std::string playersText;  // the file less its ">" lines
  std::vector<WalkthroughStep> steps;
  // Lines that fit no form ("line 12: ..."); a walkthrough with any is broken.
  std::vector<std::string> errors;
};

Walkthrough parseWalkthrough(std::istream& in);

// The players' text of a walkthrough file: every line but the ">" lines.
std::string walkthroughText(std::istream& in);

}  // namespace driver
