// The terminal mode: the screen in words, keys that stay put, and one line
// after every input saying what it did.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>
#include <set>
#include <sstream>
#include <utility>

#include "app/driver/driver.h"
#include "app/driver/walkthrough.h"
#include "app/driver/wrap.h"
#include "app/session/session.h"
#include "platform/files.h"

namespace driver {

using platform::ClipPtr;
using session::capitalised;
using session::kLockedSettleMs;
using session::kSettleMs;
using session::sentence;

namespace {

constexpr const char* kPrompt = "> ";

// "a, b and c"
std::string listing(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i)
    out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return out;
}

std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return s;
}

// The words a player may type beside the keys.
const std::map<std::string, std::string>& wordKeys() {
  static const std::map<std::string, std::string> words = {
      {"back", "b"}, {"go left", "l"}, {"go right", "r"},   {"go up", "u"}, {"go down", "d"},
      {"left", "l"}, {"right", "r"},   {"up", "u"},         {"down", "d"},  {"close", "c"},
      {"home", "h"}, {"hint", "w"},    {"walkthrough", "w"}};
  return words;
}

// A word of the form of a key: a number, an item ("i3"), or one of the
// letters of the fixed keys.
bool isKeyWord(const std::string& k) {
  static const std::set<std::string> letters = {"l", "r", "u", "d",  "b", "c",
                                                "h", "m", "w", "iu", "id"};
  const auto digits = [](const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
  };
  return digits(k) || (k.size() > 1 && k[0] == 'i' && digits(k.substr(1))) || letters.count(k);
}

}  // namespace

std::string Driver::keyHelp() {
  return "Type a key or a word and Enter:\n"
         "  1, 2, ...     the thing listed with that number (a thing keeps its number in\n"
         "                its place)\n"
         "  l r u d       go left, right, up, down (or: go left, ...)\n"
         "  b             back: out of a close-up, or close the sound menu (or: back)\n"
         "  c             close the note you are reading\n"
         "  i1, i2, ...   an item you carry: tap it to pick it, then tap where it should\n"
         "                go; a note opens to be read (an item keeps its key)\n"
         "  iu id         scroll the inventory up, down\n"
         "  h m w         home, the sound menu, the hint (shows the walkthrough)\n"
         "  1 1 2         several keys on one line: each taps in turn, as the game is ready;\n"
         "                the keys after the first are for the screen the first leads to,\n"
         "                so when a later key changes the screen the rest are not typed\n"
         "  look          the screen again (or just Enter);  i, inventory  what you carry\n"
         "  help          this list;  quit  leave (the level in play is saved: Continue\n"
         "                on its start page goes on from there)\n";
}

namespace {

// Whether path `a` is `b` or lies within it ("x.y" within "x").
bool within(const std::string& a, const std::string& b) {
  return a.rfind(b, 0) == 0 && (a.size() == b.size() || a[b.size()] == '.');
}

// The things of the place in sight that no key reaches (the game's Seen
// facts that are not listed), as the screen names them.
std::vector<std::string> alsoInSight(const std::vector<Fact>& facts,
                                     const std::vector<std::string>& listed) {
  std::vector<std::string> out;
  for (const auto& f : facts)
    if (f.kind == Fact::Seen && std::none_of(listed.begin(), listed.end(), [&](const auto& path) {
          return within(path, f.id) || within(f.id, path);
        }))
      out.push_back(f.text);
  return out;
}

}  // namespace

Driver::View Driver::look() {
  loadKeys();
  View v;
  const ClipPtr main = runtime_.mainTimeline();
  if (hooks_.place) {
    v.where = hooks_.place();
  } else {
    v.where.key = main ? main->currentLabel() : "";
    v.where.where = main ? main->caption() : "";
  }
  v.place = v.where.key;
  if (v.place == shown_.place) {
    v.numbers = shown_.numbers;
    v.nextNumber = shown_.nextNumber;
  } else if (const auto it = numberings_.find(v.place); it != numberings_.end()) {
    v.numbers = it->second.first;
    v.nextNumber = it->second.second;
  }
  narrator_.at(v.place);
  if (v.where.carries) {  // an item used or dropped gives its key free
    for (auto it = itemKeys_.begin(); it != itemKeys_.end();)
      it = std::any_of(v.where.carried.begin(), v.where.carried.end(),
                       [&](const auto& c) { return c.first == it->first; })
               ? std::next(it)
               : itemKeys_.erase(it);
    for (const auto& c : v.where.carried) itemKey(c.first);
  }
  for (auto& o : v.where.outOfReach) o.key = itemKey(o.key);
  for (const auto& c : v.where.numbered)
    if (c && v.numbers.try_emplace(pathOf(c), v.nextNumber).second) ++v.nextNumber;
  auto listed = probe_.listed();
  v.facts = probe_.facts(listed);
  for (auto& l : listed) {
    Shown s = std::move(l.shown);
    if (s.group == Group::Held && !s.key.empty()) s.key = itemKey(s.key);
    session::Thing thing = Probe::thingOf({l.tappable, s, l.name});
    if (s.countsPresses)
      if (const int n = narrator_.presses(l.tappable.path); n > 0)
        s.text += n == 1 ? ", 1 press so far" : ", " + std::to_string(n) + " presses so far";
    std::string key = s.key;
    if (key.empty()) {
      const auto [it, fresh] = v.numbers.try_emplace(l.tappable.path, v.nextNumber);
      if (fresh) ++v.nextNumber;
      key = std::to_string(it->second);
    }
    v.keys.emplace(key, Listed{std::move(l.tappable), std::move(s), static_cast<int>(v.keys.size()),
                               std::move(l.name), std::move(thing)});
  }

  // The scene line: where, what is here, the exits, what is carried.
  // Numbered things in the order of their numbers, the others in display order.
  std::vector<const std::pair<const std::string, Listed>*> order;
  for (const auto& e : v.keys) order.push_back(&e);
  const auto number = [](const std::string& k) {
    return !k.empty() && k.find_first_not_of("0123456789") == std::string::npos
               ? std::stoi(k)
               : std::numeric_limits<int>::max();
  };
  std::stable_sort(order.begin(), order.end(), [&](const auto* a, const auto* b) {
    const int na = number(a->first), nb = number(b->first);
    return na != nb ? na < nb : a->second.order < b->second.order;
  });
  const auto entries = [&](Group g, const std::string& heading = "") {
    std::vector<std::string> out;
    for (const auto* e : order)
      if (e->second.shown.group == g && (g != Group::Popup || e->second.shown.heading == heading))
        out.push_back(e->second.shown.text + " [" + e->first + "]");
    return out;
  };
  std::string body = sentence(v.where.where) + "\n";
  std::vector<std::string> headings;
  for (const auto& [key, l] : v.keys)
    if (l.shown.group == Group::Popup &&
        std::find(headings.begin(), headings.end(), l.shown.heading) == headings.end())
      headings.push_back(l.shown.heading);
  for (const auto& h : headings) {
    const bool question = !h.empty() && h.back() == '?';
    body +=
        "  " + capitalised(h) + (question ? " " : ": ") + listing(entries(Group::Popup, h)) + ".\n";
  }
  std::vector<std::string> paths;  // of the things listed
  for (const auto& [key, l] : v.keys) paths.push_back(l.tappable.path);
  // A numbered thing that shows but takes no tap now is listed as such in its
  // place, so that its number is no hole.
  for (const auto& c : v.where.numbered)
    if (c && c->onStage() && c->visible() && !c->caption().empty() &&
        std::none_of(v.keys.begin(), v.keys.end(),
                     [&](const auto& e) { return e.second.tappable.clip == c; })) {
      v.unavailable.emplace(std::to_string(v.numbers.at(pathOf(c))), c->caption());
      paths.push_back(pathOf(c));
    }
  auto here = entries(Group::Here);
  for (const auto& u : v.unavailable) {
    const int n = number(u.first);
    const auto later = std::find_if(here.begin(), here.end(), [&](const std::string& e) {
      const auto at = e.rfind('[');
      return number(e.substr(at + 1, e.size() - at - 2)) > n;
    });
    here.insert(later, u.second + ", not available [" + u.first + "]");
  }
  if (!here.empty()) body += "  Here: " + listing(here) + ".\n";
  if (const auto seen = alsoInSight(v.facts, paths); !seen.empty())
    body += "  Also in sight: " + listing(seen) + ".\n";
  if (const auto exits = entries(Group::Exit); !exits.empty())
    body += "  Exits: " + listing(exits) + ".\n";
  const auto held = heldEntries(v);
  if (!held.empty()) {
    body += "  You carry: " + listing(held) + ".\n";
  } else if (v.where.carries && !v.where.carried.empty()) {
    std::vector<std::string> names;
    for (const auto& c : v.where.carried) names.push_back(c.second);
    body += "  You carry: " + listing(names) + " (out of reach behind what is open).\n";
  } else if (v.where.carries) {
    body += "  You carry nothing.\n";
  }
  if (const auto menu = entries(Group::Menu); !menu.empty())
    body += "  Also: " + listing(menu) + ".\n";
  for (const auto& d : v.where.details) body += "  " + d + "\n";
  if (v.keys.empty()) body += "  Nothing to tap now.\n";
  if (!inputEnabled()) body += "  (a moment: the game is busy)\n";
  if (options_.debug) {
    for (const auto& d : v.where.debug) body += "  [debug] " + d + "\n";
    for (const auto& [key, l] : v.keys)
      body += "  [debug] " + key + " = " + shownPath(l.tappable.clip) +
              (l.tappable.pressOnly ? " (press)" : "") + "\n";
  }
  v.signature = body;
  v.text = body + (v.where.counters.empty() ? "" : "  " + v.where.counters + "\n");
  return v;
}

void Driver::adopt(View& v) {
  auto& kept = numberings_[v.place];
  const bool fresh =
      kept.first != v.numbers || kept.second != v.nextNumber || savedItemKeys_ != itemKeys_;
  kept = {v.numbers, v.nextNumber};
  shown_ = std::move(v);
  if (fresh) saveKeys();
}

// The short key of the item the game keys `gameKey` ("i23" -> "i1"): the
// lowest not taken by another item carried; it stays while carried.
std::string Driver::itemKey(const std::string& gameKey) {
  if (const auto it = itemKeys_.find(gameKey); it != itemKeys_.end()) return it->second;
  for (int n = 1;; ++n) {
    const std::string key = "i" + std::to_string(n);
    if (std::none_of(itemKeys_.begin(), itemKeys_.end(),
                     [&](const auto& e) { return e.second == key; }))
      return itemKeys_[gameKey] = key;
  }
}

// The keys file: {"places": {PLACE: {"next": N, "numbers": {PATH: N}}},
// "items": {GAME_KEY: KEY}}. It is read and written as the stores are: a
// bounded read of a regular file only, the one safe writer. One that cannot
// be read is said once, and the next save replaces it (a link, a folder or a
// special file there is kept aside).
void Driver::loadKeys() {
  if (keysLoaded_) return;
  keysLoaded_ = true;
  std::error_code ec;
  if (options_.keysFile.empty() || std::filesystem::symlink_status(options_.keysFile, ec).type() ==
                                       std::filesystem::file_type::not_found)
    return;
  const auto unreadable = [&](const std::string& why) {
    keysNote_ = "(The keys kept in " + options_.keysFile +
                " could not be read, so the numbers start afresh: " + why + ")\n";
  };
  std::string why;
  const auto text =
      platform::readWholeFile(options_.keysFile, kMaxKeysFileBytes, why, platform::Links::Refuse);
  if (!text) return unreadable(why);
  try {
    const auto j = nlohmann::json::parse(*text);
    decltype(numberings_) places;
    for (const auto& [place, p] : j.at("places").items()) {
      auto& n = places[place];
      n.second = p.at("next").get<int>();
      for (const auto& [path, k] : p.at("numbers").items()) n.first[path] = k.get<int>();
    }
    std::map<std::string, std::string> items;
    for (const auto& [game, key] : j.at("items").items()) items[game] = key.get<std::string>();
    numberings_ = std::move(places);
    itemKeys_ = std::move(items);
    savedItemKeys_ = itemKeys_;
  } catch (const std::exception& e) {
    unreadable(e.what());
  }
}

void Driver::saveKeys() {
  savedItemKeys_ = itemKeys_;
  if (options_.keysFile.empty()) return;
  nlohmann::json j;
  j["places"] = nlohmann::json::object();
  for (const auto& [place, n] : numberings_) {
    if (n.first.empty()) continue;
    j["places"][place] = {{"next", n.second}, {"numbers", n.first}};
  }
  j["items"] = itemKeys_;
  // A full disk or a read-only folder: the keys are kept for this run only,
  // said once.
  const auto report = platform::writeFileSafely(options_.keysFile, ".new", j.dump() + "\n");
  for (const auto& note : report.notes) keysNote_ += "(" + note + ")\n";
  if (!report.written && !keysUnsaved_) {
    keysUnsaved_ = true;
    keysNote_ += "(The keys cannot be kept in " + options_.keysFile + " (" + report.failure +
                 "), so they last this run only.)\n";
  }
}

// The walkthrough text of the level in play, for the hint key.
std::string Driver::walkthrough() const {
  const int level = shown_.where.level;
  if (level <= 0 || options_.walkthroughDir.empty()) return "";
  const auto file =
      std::filesystem::path(options_.walkthroughDir) / ("level" + std::to_string(level) + ".txt");
  constexpr std::size_t kMaxWalkthroughBytes = 1024 * 1024;
  std::string why;
  const auto text = platform::readWholeFile(file, kMaxWalkthroughBytes, why);
  std::istringstream in(text.value_or(""));
  const std::string out = text ? walkthroughText(in) : "";
  if (out.find_first_not_of("\n") == std::string::npos)
    return "(No walkthrough text at " + file.string() + ".)\n";
  return out;
}

// The items carried as the screen lists them, in the one order the game
// keeps them (the order taken, as the panel holds them): each reachable one
// with its key, each out of reach with the scroll that reaches it.
std::vector<std::string> Driver::heldEntries(const View& v) const {
  std::vector<std::string> out;
  for (const auto& [gameKey, name] : v.where.carried) {
    const auto key = itemKeys_.find(gameKey);
    if (key == itemKeys_.end()) continue;
    if (const auto l = v.keys.find(key->second);
        l != v.keys.end() && l->second.shown.group == Group::Held) {
      out.push_back(l->second.shown.text + " [" + key->second + "]");
      continue;
    }
    for (const auto& o : v.where.outOfReach)
      if (o.key == key->second)
        out.push_back(o.text + " (" + o.how + " [" + o.howKey + "] to reach it)");
  }
  return out;
}

// What the player carries, for the word "inventory".
std::string Driver::carriedLine() const {
  std::vector<std::string> names = heldEntries(shown_);
  if (names.empty())
    for (const auto& c : shown_.where.carried) names.push_back(c.second);
  if (!shown_.where.carries) return "You are not in a level: there is no inventory here.\n";
  return names.empty() ? "You carry nothing.\n" : "You carry: " + listing(names) + ".\n";
}

std::string Driver::screen() {
  View v = look();
  const std::string text = v.text;
  adopt(v);
  return text;
}

// What the input did (the narrator's account from the screen shown to
// `now`), as the line "* ..."; then the addresses the game opened: an
// address ends the line as it is. "" when nothing is said.
std::string Driver::feedback(const View& now) {
  acted_ = false;
  const session::Account account = narrator_.tell(shown_.facts, now.facts);
  std::string opened;
  const auto& addresses = runtime_.browser().opened();
  for (; openedPrinted_ < addresses.size(); ++openedPrinted_)
    opened += (opened.empty() ? "" : ", ") + addresses[openedPrinted_];
  if (!opened.empty()) {
    // Said as asked for: whether a browser opened it, the opener tells later
    // (openingsSaid()).
    return "* " + (account.sentence.empty() ? "" : account.sentence + " ") + "The game opens " +
           opened + "\n";
  }
  return account.sentence.empty() ? "" : "* " + account.sentence + "\n";
}

// The player taps the listed thing `l`: the narrator notes it.
void Driver::markTapped(const Listed& l) {
  acted_ = true;
  narrator_.tapping(l.thing);
}

std::string Driver::takeTrace() {
  std::string out;
  const auto& lines = runtime_.trace().lines();
  for (; traceShown_ < lines.size(); ++traceShown_)
    if (options_.trace) out += "trace: " + lines[traceShown_] + "\n";
  return out;
}

std::string Driver::withPrompt(std::string out) {
  if (out.empty()) return out;
  // A key of a line of several already ended with its prompt.
  if (promptShown_ && out.ends_with(kPrompt)) return out;
  out = (promptShown_ ? "\n" : "") + out;
  promptShown_ = false;
  // The prompt waits while a line of several keys is in play: keys are left
  // to type, or the one typed from it is yet to be told.
  if (!queuedKeys_.empty() || (queuedTyped_ && (acted_ || redraw_))) return out;
  promptShown_ = true;
  return out + kPrompt;
}

std::string Driver::enter(const std::string& line) {
  promptShown_ = false;  // the player's Enter ended the prompt's line
  auto w = words(line);
  if (w.empty() || (w.size() == 1 && lowered(w[0]) == "look")) {
    redraw_ = true;
    return "";
  }
  if (w[0] == "quit" || w[0] == "exit" || w[0] == "q") {
    leaving_ = true;
    return shown_.where.carries
               ? "The level is saved: choose it again and tap Continue to go on from here.\n"
               : "";
  }
  if (w[0] == "help")
    return withPrompt(keyHelp() +
                      "\nFor those who want them, the commands of the script language (PATH: "
                      "names from the main timeline, or level.NAME...):\n" +
                      commandHelp());
  if (w.size() == 1 && (lowered(w[0]) == "inventory" || lowered(w[0]) == "i"))
    return withPrompt(carriedLine());
  // Several keys on one line ("1 1 1"): each taps in turn, once the game
  // has settled after the one before, as if typed one by one.
  if (w.size() > 1 && std::all_of(w.begin(), w.end(), [&](const std::string& k) {
        return shown_.keys.count(lowered(k)) || isKeyWord(lowered(k));
      })) {
    queuedKeys_.assign(w.begin() + 1, w.end());
    queuedIn_.clear();  // the screen the first key leads to: the rest are for it
    w.resize(1);
  }
  if (const auto word = wordKeys().find(lowered(w[0] + (w.size() == 2 ? " " + w[1] : "")));
      word != wordKeys().end() && w.size() <= 2) {
    const std::string key = word->second;
    const bool here = shown_.keys.count(key) ||
                      ((key == "b" || key == "d") && shown_.keys.count(key == "b" ? "d" : "b"));
    if (!here) {
      const std::string& what = word->first;
      const bool way = key == "l" || key == "r" || key == "u" || key == "d";
      return withPrompt(way ? "You cannot go " + what.substr(what.rfind(' ') + 1) + " from here.\n"
                            : "There is no " + what + " here.\n");
    }
    w = {key};
  }
  if (w.size() == 1) {
    const std::string key = lowered(w[0]);
    auto it = shown_.keys.find(key);
    // Down and back are one button: either letter presses it.
    if (it == shown_.keys.end() && (key == "b" || key == "d"))
      it = shown_.keys.find(key == "b" ? "d" : "b");
    if (it != shown_.keys.end()) {
      const Tappable& t = it->second.tappable;
      // (The terminal draws no advertisement: a key taps the game under one.)
      // A key the game ignores now is said at once (the tap before it, if
      // any, is still told once the game has settled).
      if (!inputEnabled()) {
        session::Input held;
        held.kind = session::Input::Kind::Held;
        return withPrompt("* " + session::narrate(held, {}, {}).sentence + "\n");
      }
      const auto centre = runtime_.centreOf(t.clip);
      if (!centre || !t.clip->onStage()) {
        redraw_ = true;
        return withPrompt("That is no longer there.\n");
      }
      markTapped(it->second);
      // The hint shows the level's walkthrough here as well.
      const std::string guide = key == "w" ? walkthrough() : "";
      const std::string said = tapAt(*centre, t.pressOnly, shownPath(t.clip));
      return guide + (options_.debug ? said : "");
    }
    if (shown_.unavailable.count(key)) {
      session::Input tap;
      tap.kind = session::Input::Kind::Tap;
      return withPrompt("* " + session::narrate(tap, {}, {}).sentence + "\n");
    }
    for (const auto& o : shown_.where.outOfReach)
      if (o.key == key)
        return withPrompt(
            sentence(o.text + " is out of reach: " + o.how + " [" + o.howKey + "] first") + "\n");
    const auto& commands = table();
    const bool isCommand = std::any_of(commands.begin(), commands.end(),
                                       [&](const Command& c) { return c.info.name == key; });
    if (!isCommand) return withPrompt("There is no key " + w[0] + " here (help lists the keys).\n");
  }
  const bool isTap = w[0] == "tap" || w[0] == "press";
  const auto& commands = table();
  if (std::none_of(commands.begin(), commands.end(),
                   [&](const Command& c) { return c.info.name == w[0]; }))
    return withPrompt("There is no key or command " + w[0] + " (help lists them).\n");
  if (isTap) {
    acted_ = true;
    std::string why;
    const ClipPtr c = w.size() == 2 ? resolve(w[1], why) : nullptr;
    narrator_.tappingNothing(c ? c->kind() : "");
  }
  redraw_ = true;
  return command(line);
}

// What became of the addresses handed to the opener program, once each has
// ended: opened, or not, and then where the page is found.
std::string Driver::openingsSaid() {
  auto& browser = runtime_.browser();
  if (!browser.hasOpener()) return "";
  browser.checkOpeners();
  std::string out;
  const auto& openings = browser.openings();
  openingSaid_.resize(openings.size(), false);
  for (std::size_t i = 0; i < openings.size(); ++i) {
    const auto& o = openings[i];
    // Said once it is over, and after the line that says the game opens it.
    if (openingSaid_[i] || o.state == platform::Browser::Opening::State::Running ||
        o.index >= openedPrinted_)
      continue;
    openingSaid_[i] = true;
    if (o.state == platform::Browser::Opening::State::Opened)
      out += "* Opened in your web browser: " + o.url + "\n";
    else
      out += "* No web browser opened " + o.url + " (" + o.why +
             "). To read the page, serve the site with ./play --web and open that address "
             "yourself.\n";
  }
  return out;
}

std::string Driver::poll() {
  std::string out = takeTrace() + std::exchange(keysNote_, "") + openingsSaid();
  if (!quit() && !leaving_) {
    // A full-page ad covering the game is said as it comes up, after what
    // the input before it did; the screen under it waits until it has gone.
    const auto ad = runtime_.ads().fullScreenOnShow();
    if (!ad) adSaid_ = false;
    View v = look();
    if (v.signature != seen_) {
      seen_ = v.signature;
      seenSince_ = runtime_.now();
    }
    const std::int64_t settle = inputEnabled() ? kSettleMs : kLockedSettleMs;
    const bool changed = v.signature != shown_.signature;
    // Redraw once the state has held still for a moment, so that the keys on
    // the screen are the ones a typed key taps.
    if ((redraw_ || acted_ || changed) && (!ad || acted_) &&
        runtime_.now() - seenSince_ >= settle) {
      out += feedback(v);
      if (changed || redraw_) out += v.text;
      // The keys after the first of a line are for the screen it led to.
      if (!queuedKeys_.empty() && queuedIn_.empty()) {
        queuedIn_ = v.place;
      } else if (!queuedKeys_.empty() && v.place != queuedIn_) {
        std::string rest;
        for (const auto& k : queuedKeys_) rest += (rest.empty() ? "" : " ") + k;
        out += "(The screen changed: the rest of the line, " + rest + ", was not typed.)\n";
        queuedKeys_.clear();
      }
      adopt(v);
      redraw_ = false;
      queuedTyped_ = false;
    } else if (!queuedKeys_.empty() && !redraw_ && !acted_ && !changed && inputEnabled() &&
               runtime_.now() - seenSince_ >= settle) {
      const std::string key = queuedKeys_.front();
      queuedKeys_.erase(queuedKeys_.begin());
      out += (promptShown_ ? "\n" : "") + std::string(kPrompt) + key + "\n";
      promptShown_ = false;
      queuedTyped_ = true;
      out += enter(key);
    }
    if (ad && !adSaid_ && !acted_) {
      adSaid_ = true;
      out += "* An advertisement (stand-in " +
             std::string(ad->kind() == "rewarded" ? "rewarded video" : "interstitial") +
             ") covers the game until it ends.\n";
    }
  }
  return withPrompt(out);
}

std::string Driver::type(const std::string& line, std::int64_t limitMs) {
  std::string out = enter(line);
  const std::int64_t until = runtime_.now() + limitMs;
  const auto frame = static_cast<std::int64_t>(std::ceil(runtime_.frameMs()));
  std::int64_t quietSince = runtime_.now();
  while (!quit() && !leaving_ && runtime_.now() < until) {
    runtime_.advance(frame);
    const std::string more = poll();
    if (!more.empty()) quietSince = runtime_.now();
    out += more;
    // Settled: nothing pending, and nothing printed for as long as the
    // game may hold the input.
    if (!redraw_ && !acted_ && queuedKeys_.empty() && inputEnabled() &&
        runtime_.now() - quietSince >= kLockedSettleMs)
      break;
  }
  return out;
}

void Driver::interactive(int fd, std::ostream& out, const std::function<int()>& width) {
  const auto fitted = [&](const std::string& text) {
    return text.empty() || !width ? text : wrapLines(text, width());
  };
  using Clock = std::chrono::steady_clock;
  redraw_ = true;
  traceShown_ = options_.trace ? traceShown_ : runtime_.trace().lines().size();
  std::string pending;
  // Real time reaches the clock as on the page: a stall (the process stopped
  // and resumed, a slow machine) moves the game on by a frame's gap at most.
  session::Session realTime(runtime_);
  const auto start = Clock::now();
  const auto realMs = [&] {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  realTime.frame(realMs());
  const int frameMs = std::max(1, static_cast<int>(runtime_.frameMs()));
  bool eof = false;
  while (!quit() && !leaving_ && !eof) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, frameMs);
    realTime.frame(realMs());
    if (ready > 0) {
      char buf[512];
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n <= 0)
        eof = n == 0 || errno != EINTR;
      else
        pending.append(buf, static_cast<std::size_t>(n));
    }
    for (std::size_t nl; !quit() && !leaving_ && (nl = pending.find('\n')) != std::string::npos;) {
      std::string line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out << fitted(enter(line));
    }
    out << fitted(poll()) << std::flush;
  }
  // Leaving the terminal sends the app away first, as a device does with an
  // app it closes, so that the game keeps the progress of a level.
  if (!quit()) runtime_.appAway();
  std::string tail = takeTrace() + takeOpened();
  // The game closed itself (Yes to "Exit the game?"): said with what it kept,
  // as quit says it.
  if (quit())
    tail += shown_.where.carries ? "The game has closed. The level is saved: choose it again and "
                                   "tap Continue to go on from here.\n"
                                 : "The game has closed.\n";
  out << (promptShown_ ? "\n" : "") << fitted(tail) << std::flush;
}

}  // namespace driver
