#include "app/driver/probe.h"

#include <algorithm>
#include <utility>

namespace driver {

using platform::ClipPtr;

namespace {

bool isAncestorOrSelf(const ClipPtr& maybeAncestor, ClipPtr clip) {
  for (; clip; clip = clip->parent())
    if (clip == maybeAncestor) return true;
  return false;
}

}  // namespace

std::string quotedText(const std::string& typed) {
  return platform::shownText(typed, kQuotedBytes);
}

Probe::Probe(platform::Runtime& runtime, DocumentHooks hooks)
    : runtime_(runtime), hooks_(std::move(hooks)) {}

ClipPtr Probe::resolve(const std::string& path, std::string& why) const {
  std::vector<std::string> names;
  for (std::size_t start = 0;;) {
    const std::size_t dot = path.find('.', start);
    names.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  for (const auto& n : names) {
    if (n.empty()) {
      why = "bad path \"" + quotedText(path) + "\"";
      return nullptr;
    }
  }
  ClipPtr clip = runtime_.mainTimeline();
  std::string walked;
  std::size_t first = 0;
  if (names[0] == "level") {
    clip = hooks_.levelClip ? hooks_.levelClip() : nullptr;
    if (!clip) {
      why = "no live level (" + quotedText(path) + ")";
      return nullptr;
    }
    walked = "level";
    first = 1;
  }
  if (!clip) {
    why = "no main timeline";
    return nullptr;
  }
  for (std::size_t i = first; i < names.size(); ++i) {
    ClipPtr next = clip->child(names[i]);
    if (!next) {
      why = "no clip " + quotedText(names[i]) +
            (walked.empty() ? " on the main timeline" : " in " + quotedText(walked)) + " (" +
            quotedText(path) + ")";
      return nullptr;
    }
    clip = std::move(next);
    walked += (walked.empty() ? "" : ".") + names[i];
  }
  return clip;
}

std::string Probe::pathOf(const ClipPtr& clip) const {
  const ClipPtr main = runtime_.mainTimeline();
  // the names from the clip up, joined from the top down
  std::vector<std::string> names;
  bool offStage = false;
  for (ClipPtr c = clip; c && c != main;) {
    ClipPtr up = c->parent();
    if (!up) {
      offStage = true;
      break;
    }
    names.push_back(c->name());
    c = std::move(up);
  }
  std::string out;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!out.empty()) out += '.';
    out += *it;
  }
  if (offStage) return "(off stage) " + out;
  return out.empty() ? "(main)" : out;
}

bool Probe::inputEnabled() const {
  return !session::inputHeld(runtime_);
}

std::vector<Tappable> Probe::tappables() const {
  return reached(nullptr);
}

std::vector<Tappable> Probe::reached(std::vector<ClipPtr>* idle) const {
  std::vector<Tappable> out;
  runtime_.forEachOnStage([&](const ClipPtr& clip, int) {
    const int taps = clip->listenerCount(platform::ClipEvent::Tap);
    const int presses = clip->listenerCount(platform::ClipEvent::Press);
    if (taps + presses == 0 && !(idle && clip->buttonMode())) return;
    const auto centre = runtime_.centreOf(clip);
    if (!centre) return;
    const ClipPtr hit = runtime_.hitTest(*centre);
    if (!hit || !isAncestorOrSelf(clip, hit)) return;
    if (taps + presses == 0) idle->push_back(clip);
    out.push_back({clip, pathOf(clip), taps == 0 && presses > 0});
  });
  return out;
}

nlohmann::ordered_json Probe::dump() {
  const ClipPtr main = runtime_.mainTimeline();
  nlohmann::ordered_json j;
  j["t"] = runtime_.now();
  j["screen"] = main ? main->currentLabel() : "";
  j["input"] = inputEnabled();
  j["quit"] = runtime_.quitRequested();
  j["trace"] = runtime_.trace().takeNew();
  j["opened"] = runtime_.browser().takeNew();
  j["sounds"] = runtime_.sound().takeNewStarts();
  if (hooks_.main) {
    nlohmann::ordered_json m = hooks_.main();
    if (!m.is_null()) j["main"] = std::move(m);
  }
  if (hooks_.level) j["level"] = hooks_.level();
  return j;
}

std::string Probe::shownPath(const ClipPtr& clip) const {
  const ClipPtr level = hooks_.levelClip ? hooks_.levelClip() : nullptr;
  if (level && clip != level && isAncestorOrSelf(level, clip)) {
    std::string rest;
    for (ClipPtr c = clip; c && c != level; c = c->parent())
      rest = c->name() + (rest.empty() ? "" : "." + rest);
    return "level." + rest;
  }
  return pathOf(clip);
}

std::vector<Probe::Listed> Probe::listed() const {
  std::vector<Listed> out;
  std::vector<ClipPtr> idle;
  for (auto& t : reached(&idle)) {
    Shown s = hooks_.show ? hooks_.show(t.clip) : Shown{Group::Here, t.clip->caption(), "", ""};
    // A part of a puzzle that does not react now is listed all the same, as
    // the page shows it with the others (a row of switches that only take
    // their turn in order): tapping it does nothing.
    if (!s.control && std::find(idle.begin(), idle.end(), t.clip) != idle.end()) continue;
    if (s.text.empty()) s.text = "something";
    // A control without its state ("button 2, pressed in" -> "button 2").
    std::string name = s.text;
    if (const auto comma = name.rfind(", ");
        s.control && comma != std::string::npos &&
        (name.find(')') == std::string::npos || comma > name.rfind(')')))
      name.resize(comma);
    else if (const auto face = name.rfind(" showing "); s.control && face != std::string::npos)
      name.resize(face);  // "number wheel 3 showing 2" -> "number wheel 3"
    out.push_back({std::move(t), std::move(s), std::move(name)});
  }
  return out;
}

session::Thing Probe::thingOf(const Listed& l) {
  session::Thing t;
  t.path = l.tappable.path;
  t.kind = l.tappable.clip->kind();
  t.text = l.shown.text;
  t.named = l.shown.group == Group::Here || l.shown.group == Group::Popup;
  t.name = l.name;
  t.countsPresses = l.shown.countsPresses;
  return t;
}

std::vector<session::Fact> Probe::facts(const std::vector<Listed>& listed) const {
  std::vector<session::Fact> facts =
      hooks_.facts ? hooks_.facts(drawn_) : std::vector<session::Fact>{};
  // In the order of the paths, so that the same things give the same facts.
  std::vector<const Listed*> things;
  for (const auto& l : listed)
    if (l.shown.group == Group::Here && !l.shown.control) things.push_back(&l);
  std::stable_sort(things.begin(), things.end(), [](const Listed* a, const Listed* b) {
    return a->tappable.path < b->tappable.path;
  });
  for (const Listed* l : things)
    facts.push_back({session::Fact::Looks, l->tappable.path, l->shown.text});
  return facts;
}

std::optional<session::Thing> Probe::thingAt(platform::Point p,
                                             const std::vector<Listed>* listedNow) const {
  const ClipPtr hit = runtime_.hitTest(p);
  if (!hit) return std::nullopt;
  const auto all = listedNow ? std::vector<Listed>{} : listed();
  const auto& things = listedNow ? *listedNow : all;
  // The listed clip nearest the one hit: the first the tap reaches.
  for (ClipPtr c = hit; c; c = c->parent())
    for (const auto& l : things)
      if (l.tappable.clip == c) return thingOf(l);
  return std::nullopt;
}

session::Narrator::Reader Probe::reader() const {
  session::Narrator::Reader r;
  r.facts = [this] { return facts(listed()); };
  r.thingAt = [this](platform::Point p) { return thingAt(p, nullptr); };
  r.factsAndThingAt = [this](platform::Point p) {
    const auto all = listed();
    return std::pair{facts(all), thingAt(p, &all)};
  };
  r.looks = [this](const std::string& path) -> std::string {
    std::string why;
    const ClipPtr c = resolve(path, why);
    if (!c || !c->onStage() || !hooks_.show) return "";
    return hooks_.show(c).text;
  };
  r.place = [this] { return hooks_.place ? hooks_.place().key : std::string(); };
  return r;
}

std::vector<platform::Rect> Probe::reachable() const {
  std::vector<platform::Rect> out;
  for (const auto& t : tappables())
    if (const auto r = platform::visibleStageBounds(*t.clip)) out.push_back(*r);
  return out;
}

}  // namespace driver
