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
#include "app/session/session.h"
#include "platform/files.h"

namespace driver {

using platform::ClipPtr;

namespace {

constexpr const char* kPrompt = "> ";

std::string capitalised(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

// "a, b and c"
std::string listing(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i)
    out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return out;
}

// A sentence: capitalised, with a full stop unless it ends in one already.
std::string sentence(const std::string& s) {
  if (s.empty()) return s;
  const char last = s.back();
  return capitalised(s) + (last == '.' || last == '?' || last == '!' || last == ':' ? "" : ".");
}

// "a small key" -> "small key"
std::string withoutArticle(const std::string& s) {
  for (const char* a : {"a ", "an ", "the "})
    if (s.rfind(a, 0) == 0) return s.substr(std::string(a).size());
  return s;
}

const Fact* findFact(const std::vector<Fact>& facts, Fact::Kind kind, const std::string& id) {
  for (const auto& f : facts)
    if (f.kind == kind && f.id == id) return &f;
  return nullptr;
}

// The first fact of `kind` whose id starts with `prefix`, or null.
const Fact* firstFact(const std::vector<Fact>& facts, Fact::Kind kind,
                      const std::string& prefix = "") {
  for (const auto& f : facts)
    if (f.kind == kind && f.id.rfind(prefix, 0) == 0) return &f;
  return nullptr;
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
  static const std::set<std::string> letters = {"l", "r", "u", "d", "b", "c",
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
         "  1 1 2         several keys on one line: each taps in turn, as the game is ready\n"
         "  look          the screen again (or just Enter);  i, inventory  what you carry\n"
         "  help          this list;  quit  leave (the level in play is saved: Continue\n"
         "                on its start page goes on from there)\n";
}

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
  if (v.place != pressesPlace_) {
    presses_.clear();
    pressesPlace_ = v.place;
  }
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
  for (auto& t : tappables()) {
    Shown s = hooks_.show ? hooks_.show(t.clip) : Shown{Group::Here, t.clip->caption(), "", ""};
    if (s.text.empty()) s.text = "something";
    if (s.group == Group::Held && !s.key.empty()) s.key = itemKey(s.key);
    // A control without its state ("button 2, pressed in" -> "button 2").
    std::string name = s.text;
    if (const auto comma = name.rfind(", ");
        s.control && comma != std::string::npos &&
        (name.find(')') == std::string::npos || comma > name.rfind(')')))
      name.resize(comma);
    if (s.countsPresses)
      if (const int n = presses_[t.path]; n > 0)
        s.text += n == 1 ? ", 1 press so far" : ", " + std::to_string(n) + " presses so far";
    std::string key = s.key;
    if (key.empty()) {
      const auto [it, fresh] = v.numbers.try_emplace(t.path, v.nextNumber);
      if (fresh) ++v.nextNumber;
      key = std::to_string(it->second);
    }
    v.keys.emplace(key, Listed{std::move(t), std::move(s), static_cast<int>(v.keys.size()), name});
  }
  if (hooks_.facts) v.facts = hooks_.facts();
  for (const auto& [key, l] : v.keys)
    if (l.shown.group == Group::Here && !l.shown.control)
      v.facts.push_back({Fact::Looks, l.tappable.path, l.shown.text});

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
  if (const auto here = entries(Group::Here); !here.empty())
    body += "  Here: " + listing(here) + ".\n";
  if (const auto exits = entries(Group::Exit); !exits.empty())
    body += "  Exits: " + listing(exits) + ".\n";
  auto held = entries(Group::Held);
  for (const auto& o : v.where.outOfReach)
    held.push_back(o.text + " (" + o.how + " [" + o.howKey + "] to reach it)");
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

// What the player carries, for the word "inventory".
std::string Driver::carriedLine() const {
  std::vector<std::string> names;
  for (const auto& [key, l] : shown_.keys)
    if (l.shown.group == Group::Held) names.push_back(l.shown.text + " [" + key + "]");
  for (const auto& o : shown_.where.outOfReach)
    names.push_back(o.text + " (" + o.how + " [" + o.howKey + "] to reach it)");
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

// What the input did, as one line, from what changed between the screen
// shown and `now`: the place, the views and pop-ups, and (while the player
// stays in one level's play, so that a screen rebuilt gives no take or use)
// the inventory, the settings and the looks of the things listed; then the
// addresses the game opened. After a tap that changed none of these,
// "Nothing happens." (or that the picked item does not fit); "" when nothing
// the player can tell changed by itself.
std::string Driver::feedback(const View& now) {
  const auto& before = shown_.facts;
  const auto& after = now.facts;
  std::vector<std::string> parts;
  bool bigChange = false;  // a new place, view or pop-up: the things listed all change
  const Fact* wasAt = firstFact(before, Fact::At);
  const Fact* isAt = firstFact(after, Fact::At);
  // The same level in play (or the same screen) before and after.
  const bool samePlay = wasAt && isAt && wasAt->id == isAt->id;
  if (wasAt && isAt && !(*wasAt == *isAt)) {
    // Within a level the player goes from scene to scene; any other change
    // of place (a screen, a page) speaks for itself.
    if (samePlay) parts.push_back("you go to " + isAt->text);
    bigChange = true;
  }
  const bool acted = acted_;
  acted_ = false;
  const std::string actedText = std::exchange(actedText_, "");

  // The views: a close-up (and its detail), a note.
  bool viewChanged = false;  // the open view shows a new step
  if (samePlay) {
    const Fact* zb = firstFact(before, Fact::View, "zoom");
    const Fact* za = firstFact(after, Fact::View, "zoom");
    const bool db = findFact(before, Fact::View, "detail") != nullptr;
    const bool da = findFact(after, Fact::View, "detail") != nullptr;
    if (za && (!zb || zb->id != za->id)) {
      parts.push_back(!actedText.empty() ? "you look closer at " + actedText
                                         : "a close-up opens: " + za->text);
      bigChange = true;
    } else if (za) {
      if (da && !db) {
        parts.push_back("you look closer: " + za->text);
        bigChange = true;
      } else if (db && !da) {
        parts.push_back("back to " + za->text);
        bigChange = true;
      } else if (za->text != zb->text) {
        parts.push_back("now: " + za->text);
        viewChanged = true;
      }
    } else if (zb || db) {
      parts.push_back("you step back");
      bigChange = true;
    }
    const Fact* wb = firstFact(before, Fact::View, "window");
    const Fact* wa = firstFact(after, Fact::View, "window");
    if (wa && (!wb || !(*wa == *wb))) {
      parts.push_back(wa->text);
      bigChange = true;
    } else if (wb && !wa) {
      parts.push_back("you put the note away");
      bigChange = true;
    }
  }
  // The pop-ups and dialogs on one screen.
  if (!bigChange || samePlay) {
    for (const auto& f : after)
      if (f.kind == Fact::Popup && !findFact(before, Fact::Popup, f.id)) {
        parts.push_back(!f.text.empty() && f.text.back() == '?' ? f.text : "opened: " + f.text);
        bigChange = true;
      }
    for (const auto& f : before)
      if (f.kind == Fact::Popup && !findFact(after, Fact::Popup, f.id) && (!wasAt || samePlay)) {
        const bool question = !f.text.empty() && f.text.back() == '?';
        if (!(question && !acted)) {
          parts.push_back(question ? "you answer " + actedText : "closed: " + f.text);
        }
        bigChange = true;
      }
  }
  // The inventory, by the player's own take or use.
  std::string putBack;
  if (samePlay) {
    std::vector<std::string> inventory;  // said first: what was taken, then what was used
    for (const auto& f : after)
      if (f.kind == Fact::Held && !findFact(before, f.kind, f.id))
        inventory.push_back("taken: " + f.text);
    for (const auto& f : before)
      if (f.kind == Fact::Held && !findFact(after, f.kind, f.id))
        inventory.push_back("used: " + f.text);
    for (const auto& f : after) {
      const Fact* was = findFact(before, f.kind, f.id);
      if (f.kind == Fact::Picked && !was)
        parts.push_back("picked: " + f.text + " (now tap where it should go)");
      // A take or a use rearranges the inventory: no setting of the
      // player's then.
      if (f.kind == Fact::Setting && was && was->text != f.text && inventory.empty())
        parts.push_back(f.text);
    }
    for (const auto& f : before)
      if (f.kind == Fact::Picked && !findFact(after, f.kind, f.id) &&
          findFact(after, Fact::Held, f.id))
        putBack = f.text;
    parts.insert(parts.begin(), inventory.begin(), inventory.end());
  }
  if (!bigChange && samePlay) {
    std::vector<std::string> arrived;
    for (const auto& f : after)
      if (const Fact* was = findFact(before, Fact::Control, f.id);
          f.kind == Fact::Control && was && was->text != f.text && !viewChanged)
        parts.push_back("now: " + f.text);
    for (const auto& f : after) {
      if (f.kind != Fact::Looks) continue;
      const Fact* was = findFact(before, Fact::Looks, f.id);
      if (!was)
        arrived.push_back("now here: " + f.text);
      else if (was->text != f.text)
        parts.push_back("now: " + f.text);
    }
    // A view's new step with a whole new set of things: its screen shows them.
    if (!viewChanged || arrived.size() <= 2)
      parts.insert(parts.end(), arrived.begin(), arrived.end());
    for (const auto& f : before)
      if (f.kind == Fact::Looks && !findFact(after, Fact::Looks, f.id)) {
        // A thing taken is said as taken.
        bool taken = false;
        for (const auto& h : after)
          taken = taken ||
                  (h.kind == Fact::Held && h.text == f.text && !findFact(before, Fact::Held, h.id));
        if (!taken) parts.push_back("gone: " + f.text);
      }
  }
  // A control whose presses count: how many so far.
  bool pressOnly = false;
  if (const int n = std::exchange(actedPresses_, 0); n > 0 && !bigChange && !viewChanged) {
    const std::string times = n == 1 ? "1 press so far" : std::to_string(n) + " presses so far";
    pressOnly = parts.empty();
    parts.push_back(parts.empty() ? "you press " + actedName_ + ": " + times : times);
  }
  // The addresses the game opened, last: an address ends the line as it is.
  std::string opened;
  const auto& addresses = runtime_.browser().opened();
  for (; openedPrinted_ < addresses.size(); ++openedPrinted_)
    opened += (opened.empty() ? "" : ", ") + addresses[openedPrinted_];
  std::string line;
  unseen_ = false;
  if (!parts.empty()) {
    for (const auto& p : parts) line += (line.empty() ? "" : "; ") + p;
  } else if (acted && !bigChange && opened.empty()) {
    unseen_ = true;
    std::string picked = putBack;
    for (const auto& f : before)
      if (f.kind == Fact::Picked) picked = f.text;
    if (!putBack.empty() && actedKind_ != "target")
      line = "put back: " + putBack;
    else if (actedKind_ == "target" && !picked.empty())
      line = "the " + withoutArticle(picked) + " does not fit here";
    else if (actedKind_ == "target")
      line = "nothing happens: pick an item you carry first, then tap here";
    else if (soundHeard())
      line = "a click, and nothing else happens";
    else
      line = "nothing happens";
  } else if (!putBack.empty()) {
    line = "put back: " + putBack;
  }
  unseen_ = unseen_ || (pressOnly && parts.size() == 1);
  if (!opened.empty()) {
    unseen_ = false;
    // Said as asked for: whether a browser opened it, the opener tells later
    // (openingsSaid()).
    const std::string how = "the game opens ";
    return "* " + (line.empty() ? capitalised(how) : sentence(line) + " " + capitalised(how)) +
           opened + "\n";
  }
  return line.empty() ? "" : "* " + sentence(line) + "\n";
}

// Whether a sound started since the player's tap.
bool Driver::soundHeard() const {
  const auto& log = runtime_.sound().log();
  for (std::size_t i = soundsBefore_; i < log.size(); ++i)
    if (!log[i].name.empty()) return true;
  return false;
}

// The player taps the listed thing `l`: what the line after it needs.
void Driver::markTapped(const Listed& l) {
  acted_ = true;
  tappedAt_ = runtime_.now();
  actedKind_ = l.tappable.clip->kind();
  actedText_ = l.shown.group == Group::Here || l.shown.group == Group::Popup ? l.shown.text : "";
  actedPresses_ = l.shown.countsPresses ? ++presses_[l.tappable.path] : 0;
  actedName_ = l.name;
  soundsBefore_ = runtime_.sound().log().size();
}

void Driver::notePageTap(platform::Point p) {
  // What the screen shows now is what the tap's line is measured against.
  View v = look();
  acted_ = false;
  feedback(v);
  adopt(v);
  const ClipPtr hit = runtime_.hitTest(p);
  if (!hit || !inputEnabled()) return;
  for (const auto& [key, l] : shown_.keys) {
    bool under = false;
    for (ClipPtr c = hit; c && !under; c = c->parent()) under = c == l.tappable.clip;
    if (!under) continue;
    markTapped(l);
    return;
  }
}

Driver::PageNote Driver::pageNote() {
  PageNote note{"", !inputEnabled(), {}};
  if (!acted_) return note;
  View v = look();
  if (v.signature != seen_) {
    seen_ = v.signature;
    seenSince_ = runtime_.now();
  }
  const std::int64_t settle = inputEnabled() ? kSettleMs : kLockedSettleMs;
  if (runtime_.now() - std::max(seenSince_, tappedAt_) < settle) return note;
  std::string line = feedback(v);
  adopt(v);
  if (!unseen_ || line.size() < 3) return note;
  note.line = line.substr(2, line.size() - 3);  // "* X\n" -> "X"
  // Strips of the stage that the game's layout leaves empty (the bottom
  // corners beside Back and above the banner, the top between the score and
  // the menu buttons), the
  // first that no reachable thing overlaps; the first when all are taken.
  const double w = runtime_.library().stage().width, h = runtime_.library().stage().height;
  const platform::Rect bands[] = {{w * 0.12, h * 0.81, w * 0.33, h * 0.115},
                                  {w * 0.55, h * 0.81, w * 0.33, h * 0.115},
                                  {w * 0.59, h * 0.01, w * 0.18, h * 0.08}};
  note.band = bands[0];
  std::vector<platform::Rect> taken;
  for (const auto& t : tappables())
    if (const auto r = platform::visibleStageBounds(*t.clip)) taken.push_back(*r);
  for (const auto& b : bands)
    if (std::none_of(taken.begin(), taken.end(), [&](const auto& r) { return r.intersect(b); })) {
      note.band = b;
      break;
    }
  return note;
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
  out = (promptShown_ ? "\n" : "") + out + kPrompt;
  promptShown_ = true;
  return out;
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
      if (!inputEnabled()) return withPrompt("A moment: the game is busy.\n");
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
    actedKind_ = c ? c->kind() : "";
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
    if (openingSaid_[i] || o.state == platform::Browser::Opening::State::Running) continue;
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
    View v = look();
    if (v.signature != seen_) {
      seen_ = v.signature;
      seenSince_ = runtime_.now();
    }
    const std::int64_t settle = inputEnabled() ? kSettleMs : kLockedSettleMs;
    const bool changed = v.signature != shown_.signature;
    // Redraw once the state has held still for a moment, so that the keys on
    // the screen are the ones a typed key taps.
    if ((redraw_ || acted_ || changed) && runtime_.now() - seenSince_ >= settle) {
      out += feedback(v);
      if (changed || redraw_) out += v.text;
      adopt(v);
      redraw_ = false;
    } else if (!queuedKeys_.empty() && !redraw_ && !acted_ && !changed && inputEnabled() &&
               runtime_.now() - seenSince_ >= settle) {
      const std::string key = queuedKeys_.front();
      queuedKeys_.erase(queuedKeys_.begin());
      out += (promptShown_ ? "\n" : "") + std::string(kPrompt) + key + "\n";
      promptShown_ = false;
      out += enter(key);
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

void Driver::interactive(int fd, std::ostream& out) {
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
      out << enter(line);
    }
    out << poll() << std::flush;
  }
  // Leaving the terminal sends the app away first, as a device does with an
  // app it closes, so that the game keeps the progress of a level.
  if (!quit()) runtime_.appAway();
  std::string tail = takeTrace() + takeOpened();
  if (quit()) tail += command("");
  out << (promptShown_ ? "\n" : "") << tail << std::flush;
}

}  // namespace driver
