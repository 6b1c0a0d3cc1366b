// The terminal mode: the screen in words, keys that stay put, and one line
// after every input saying what it did.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <limits>
#include <ostream>

#include "app/driver/driver.h"
#include "app/session/session.h"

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

}  // namespace

std::string Driver::keyHelp() {
  return "Keys (type one and Enter):\n"
         "  1, 2, ...   the things listed with that number (each keeps its number while you\n"
         "              stay in one place)\n"
         "  l r u d     go left, right, up, down;  b  back (out of a close-up)\n"
         "  c           close what you are reading\n"
         "  i<N>        the item listed as [i<N>] in your inventory: tap it to pick it, then\n"
         "              tap where it should go; a note opens to be read\n"
         "  iu id       scroll the inventory up / down\n"
         "  h m w       home, the sound menu, the hint (opens the walkthrough)\n"
         "  Enter       show the screen again;  help  this list;  quit  leave (a level is saved)\n";
}

Driver::View Driver::look() const {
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
  for (auto& t : tappables()) {
    Shown s = hooks_.show ? hooks_.show(t.clip) : Shown{Group::Here, t.clip->caption(), "", ""};
    if (s.text.empty()) s.text = "something";
    std::string key = s.key;
    if (key.empty()) {
      const auto [it, fresh] = v.numbers.try_emplace(t.path, v.nextNumber);
      if (fresh) ++v.nextNumber;
      key = std::to_string(it->second);
    }
    v.keys.emplace(key, Listed{std::move(t), std::move(s), static_cast<int>(v.keys.size())});
  }
  if (hooks_.facts) v.facts = hooks_.facts();
  for (const auto& [key, l] : v.keys)
    if (l.shown.group == Group::Here)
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
  if (!held.empty())
    body += "  You carry: " + listing(held) + ".\n";
  else if (v.where.carries)
    body += "  You carry nothing.\n";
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
  numberings_[v.place] = {v.numbers, v.nextNumber};
  shown_ = std::move(v);
}

std::string Driver::screen() {
  View v = look();
  const std::string text = v.text;
  adopt(v);
  return text;
}

// What changed between the screen shown and `now`, as one line; after a tap
// that changed nothing, "Nothing happens." (or that the picked item does not
// fit); "" when nothing the player can tell changed by itself.
std::string Driver::feedback(const View& now) {
  const auto& before = shown_.facts;
  const auto& after = now.facts;
  bool progress = false;
  for (const auto& f : after)
    progress = progress || (f.kind == Fact::Progress && !findFact(before, Fact::Progress, f.id));
  std::vector<std::string> parts;
  bool bigChange = false;  // a new place, view or pop-up: the things listed all change
  const Fact* wasAt = nullptr;
  for (const auto& f : before)
    if (f.kind == Fact::At) wasAt = &f;
  // Within a level the player goes from scene to scene; any other change
  // of place (a screen, a page) speaks for itself.
  for (const auto& f : after) {
    if (f.kind != Fact::At || (wasAt && *wasAt == f)) continue;
    if (wasAt && wasAt->id == f.id) parts.push_back("you go to " + f.text);
    bigChange = true;
  }
  std::string putBack;
  for (const auto& f : after) {
    const Fact* was = findFact(before, f.kind, f.id);
    switch (f.kind) {
      case Fact::Held:
        if (!was) parts.push_back("taken: " + f.text);
        break;
      case Fact::Picked:
        if (!was) parts.push_back("picked: " + f.text + " (now tap where it should go)");
        break;
      case Fact::View:
        if (!was) {
          // A view is looked at, a note (an in-window view) read.
          parts.push_back(f.text.empty()                 ? "you look closer"
                          : f.id.rfind("window", 0) == 0 ? "you read " + f.text
                                                         : "you look closer at " + f.text);
          bigChange = true;
        } else if (was->text != f.text) {
          parts.push_back((progress ? "solved: " : "now: ") + f.text);
        }
        break;
      case Fact::Popup:
        if (!was) {
          parts.push_back("opened: " + f.text);
          bigChange = true;
        }
        break;
      default:
        break;
    }
  }
  for (const auto& f : before) {
    const bool gone = !findFact(after, f.kind, f.id);
    if (!gone) continue;
    if (f.kind == Fact::Held) parts.push_back("used: " + f.text);
    if (f.kind == Fact::Picked && !findFact(before, Fact::Held, f.id)) continue;
    if (f.kind == Fact::Picked && findFact(after, Fact::Held, f.id)) putBack = f.text;
    if (f.kind == Fact::View) {
      parts.push_back("you step back");
      bigChange = true;
    }
    if (f.kind == Fact::Popup) {
      parts.push_back("closed: " + f.text);
      bigChange = true;
    }
  }
  if (!bigChange) {
    for (const auto& f : after) {
      if (f.kind != Fact::Looks) continue;
      const Fact* was = findFact(before, Fact::Looks, f.id);
      if (!was)
        parts.push_back("now here: " + f.text);
      else if (was->text != f.text)
        parts.push_back((progress ? "solved: " : "now: ") + f.text);
    }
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
  const bool acted = acted_;
  acted_ = false;
  std::string line;
  if (!parts.empty()) {
    for (const auto& p : parts) line += (line.empty() ? "" : "; ") + p;
  } else if (acted && !bigChange) {
    std::string picked = putBack;
    for (const auto& f : before)
      if (f.kind == Fact::Picked) picked = f.text;
    line = actedKind_ == "target" && !picked.empty()
               ? "the " + withoutArticle(picked) + " does not fit here"
               : "nothing happens";
    if (!putBack.empty() && actedKind_ != "target") line = "put back: " + putBack;
  } else if (!putBack.empty()) {
    line = "put back: " + putBack;
  }
  return line.empty() ? "" : "* " + sentence(line) + "\n";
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
  const auto w = words(line);
  if (w.empty()) {
    redraw_ = true;
    return "";
  }
  if (w[0] == "quit" || w[0] == "exit" || w[0] == "q") {
    leaving_ = true;
    return "";
  }
  if (w[0] == "help")
    return withPrompt(keyHelp() +
                      "Commands of the script language (PATH: names from the main timeline, "
                      "or level.NAME...):\n" +
                      commandHelp());
  if (w.size() == 1) {
    std::string key = w[0];
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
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
      acted_ = true;
      actedKind_ = t.clip->kind();
      const std::string said = tapAt(*centre, t.pressOnly, shownPath(t.clip));
      return options_.debug ? said : "";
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

std::string Driver::poll() {
  std::string out = takeTrace() + takeOpened();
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
    if (!redraw_ && !acted_ && inputEnabled() && runtime_.now() - quietSince >= kLockedSettleMs)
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
