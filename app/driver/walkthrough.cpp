#include "app/driver/walkthrough.h"

#include <istream>

#include "app/driver/driver.h"

namespace driver {

namespace {

// "12. Take the key." -> 12 and "Take the key."; 0 for any other line.
int stepNumber(const std::string& line, std::string& text) {
  std::size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  if (digits == 0 || digits > 4 || line.compare(digits, 2, ". ") != 0) return 0;
  text = line.substr(digits + 2);
  return std::stoi(line.substr(0, digits));
}

bool isDirective(const std::string& line) {
  return !line.empty() && line[0] == '>';
}

}  // namespace

Walkthrough parseWalkthrough(std::istream& in) {
  Walkthrough w;
  std::string section;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto fail = [&](const std::string& why) {
      w.errors.push_back("line " + std::to_string(n) + ": " + why + ": " + line);
    };
    if (!isDirective(line)) w.playersText += line + "\n";
    if (line.empty()) continue;
    std::string text;
    if (isDirective(line)) {
      if (w.steps.empty()) {
        fail("a command before the first step");
        continue;
      }
      WalkthroughStep& step = w.steps.back();
      const std::vector<std::string> args = words(line.substr(1));
      const std::string verb = args.empty() ? "" : args[0];
      if (verb == "tap" || verb == "press" || verb == "wait" || verb == "step") {
        step.commands.push_back(line.substr(line.find(verb)));
      } else if (verb == "pause" && args.size() == 2 &&
                 args[1].find_first_not_of("0123456789") == std::string::npos &&
                 args[1].size() < 7) {
        step.pauses.push_back(std::stoll(args[1]));
        step.commands.push_back("wait " + args[1]);
      } else if ((verb == "clue" || verb == "answer") && args.size() == 2) {
        (verb == "clue" ? step.clues : step.answers).push_back(args[1]);
      } else {
        fail("no command of a step");
      }
    } else if (line.rfind("## ", 0) == 0) {
      section = line.substr(3);
    } else if (const int number = stepNumber(line, text)) {
      if (number != static_cast<int>(w.steps.size()) + 1)
        fail("step " + std::to_string(w.steps.size() + 1) + " expected");
      w.steps.push_back({number, text, n, section, {}, {}, {}, {}});
    } else if (w.title.empty()) {
      w.title = line;
    }
  }
  return w;
}

std::string walkthroughText(std::istream& in) {
  return parseWalkthrough(in).playersText;
}

}  // namespace driver
