#include "app/session/narrator.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/render.h"

namespace session {

using Kind = Account::Kind;

namespace {

// What a picked piece of a swap puzzle is listed with ("piece 2 showing 3 (picked)").
const std::string kPickedMark = " (picked)";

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

bool isQuestion(const std::string& text) {
  return !text.empty() && text.back() == '?';
}

std::string pressesSoFar(int n) {
  return n == 1 ? "1 press so far" : std::to_string(n) + " presses so far";
}

// The sentence of the account's effects, one after the other.
std::string sentenceOf(const std::vector<Account::Effect>& effects) {
  std::string line;
  for (const auto& e : effects) line += (line.empty() ? "" : "; ") + e.text;
  return sentence(line);
}

// What changed between `before` and `after`: the place, the views and
// pop-ups, and (while the player stays in one level's play, so that a screen
// rebuilt gives no take or use) the inventory, the settings and the looks of
// the things listed. `bigChange`: a new place, view or pop-up (the things
// listed all change); `viewChanged`: the open view shows a new step.
struct Changes {
  std::vector<Account::Effect> effects;
  bool bigChange = false;
  bool viewChanged = false;
  std::string putBack;  // the item picked before, let go and still held
  // Items the game took back, said after all the input set going.
  std::vector<Account::Effect> takenBack;
};

void viewsChanged(const Input& in, const std::vector<Fact>& before, const std::vector<Fact>& after,
                  Changes& c) {
  const Fact* zb = firstFact(before, Fact::View, "zoom");
  const Fact* za = firstFact(after, Fact::View, "zoom");
  const bool db = findFact(before, Fact::View, "detail") != nullptr;
  const bool da = findFact(after, Fact::View, "detail") != nullptr;
  const std::string& tapped = in.tapped.named ? in.tapped.text : "";
  if (za && (!zb || zb->id != za->id)) {
    c.effects.push_back({Kind::LookedCloser, !tapped.empty() ? "you look closer at " + tapped
                                                             : "a close-up opens: " + za->text});
    c.bigChange = true;
  } else if (za) {
    if (da && !db) {
      c.effects.push_back({Kind::LookedCloser, "you look closer: " + za->text});
      c.bigChange = true;
    } else if (db && !da) {
      // A detail closed by its way back is the player stepping back; one
      // closed by the tap on a part of it (the last wheel set right) is
      // that tap's doing.
      const bool back = in.tapped.path.ends_with("DownBtn") || in.kind != Input::Kind::Tap;
      // The part as the tap left it (a wheel turned to the code's last
      // number), as any other turn of it is said.
      const std::string& part = in.tapped.name.empty() ? in.tapped.text : in.tapped.name;
      // (a piece still marked picked is yet to be swapped: that look is not
      // the one the tap left)
      const std::string tap = !in.lookAfter.empty() && in.lookAfter != in.tapped.text &&
                                      !in.lookAfter.ends_with(kPickedMark)
                                  ? "now: " + in.lookAfter
                                  : "you tap " + part;
      c.effects.push_back({Kind::WentBack, back || part.empty()
                                               ? "back to " + za->text
                                               : tap + ", and that does it: " + za->text});
      c.bigChange = true;
    } else if (za->text != zb->text) {
      c.effects.push_back({Kind::Turned, "now: " + za->text});
      c.viewChanged = true;
    }
  } else if (zb || db) {
    // The player steps back by the way back; a close-up the game closes of
    // itself (its last step done), or on a tap on a thing of it (the key
    // used on its lock), is not the player stepping back.
    c.effects.push_back({Kind::WentBack, in.kind == Input::Kind::None && zb
                                             ? "the close-up closes by itself"
                                         : in.tapped.named ? "the close-up closes"
                                                           : "you step back"});
    c.bigChange = true;
  }
  const Fact* wb = firstFact(before, Fact::View, "window");
  const Fact* wa = firstFact(after, Fact::View, "window");
  if (wa && (!wb || !(*wa == *wb))) {
    c.effects.push_back({Kind::Opened, wa->text});
    c.bigChange = true;
  } else if (wb && !wa) {
    c.effects.push_back({Kind::WentBack, "you put the note away"});
    c.bigChange = true;
  }
}

void popupsChanged(const Input& in, const std::vector<Fact>& before, const std::vector<Fact>& after,
                   bool samePlay, bool anyPlace, Changes& c) {
  for (const auto& f : after)
    if (f.kind == Fact::Popup && !findFact(before, Fact::Popup, f.id)) {
      c.effects.push_back({Kind::Opened, isQuestion(f.text) ? f.text : "opened: " + f.text});
      c.bigChange = true;
    }
  for (const auto& f : before)
    if (f.kind == Fact::Popup && !findFact(after, Fact::Popup, f.id) && (anyPlace || samePlay)) {
      if (!isQuestion(f.text))
        c.effects.push_back({Kind::Closed, "closed: " + f.text});
      else if (in.kind == Input::Kind::Tap)  // a question gone by itself is not answered
        c.effects.push_back(
            {Kind::Answered, "you answer " + (in.tapped.named ? in.tapped.text : "it")});
      c.bigChange = true;
    }
}

// The inventory, by the player's own take or use; the settings.
void inventoryChanged(const Input& in, const std::vector<Fact>& before,
                      const std::vector<Fact>& after, Changes& c) {
  // Said first: what was taken, then what was used; what the game took
  // back (made of no more use by what the tap did) comes last (takenBack).
  std::vector<Account::Effect> inventory, takenBack;
  for (const auto& f : after)
    if (f.kind == Fact::Held && !findFact(before, f.kind, f.id))
      inventory.push_back({Kind::Took, "taken: " + f.text +
                                           (f.id.rfind("note ", 0) == 0
                                                ? " (a note: tap it in your inventory to read it)"
                                                : "")});
  // An item is used by the player when it was picked (or the tap was on
  // the place to use one); one the game takes back (a clue whose puzzle is
  // solved, an envelope emptied) is not.
  const bool using_ = in.tapped.kind == "target";
  for (const auto& f : before)
    if (f.kind == Fact::Held && !findFact(after, f.kind, f.id)) {
      if (using_ || findFact(before, Fact::Picked, f.id))
        inventory.push_back({Kind::Used, "used: " + f.text});
      else
        takenBack.push_back({Kind::Used, "gone from your inventory: " + f.text});
    }
  for (const auto& f : after) {
    const Fact* was = findFact(before, f.kind, f.id);
    if (f.kind == Fact::Picked && !was)
      c.effects.push_back({Kind::Picked, "picked: " + f.text + " (now tap where it should go)"});
    // A take or a use rearranges the inventory: no setting of the player's
    // then, but for a panel left with none of its items in reach.
    if (f.kind == Fact::Setting && was && was->text != f.text &&
        (inventory.empty() || f.text.rfind("no item of the inventory in reach", 0) == 0))
      c.effects.push_back({Kind::Set, f.text});
  }
  for (const auto& f : before)
    if (f.kind == Fact::Picked && !findFact(after, f.kind, f.id) &&
        findFact(after, Fact::Held, f.id))
      c.putBack = f.text;
  c.takenBack = std::move(takenBack);
  c.effects.insert(c.effects.begin(), inventory.begin(), inventory.end());
}

// The looks of the things listed and of the parts of a puzzle.
void looksChanged(const Input& in, const std::vector<Fact>& before, const std::vector<Fact>& after,
                  Changes& c) {
  for (const auto& f : after)
    if (const Fact* was = findFact(before, Fact::Control, f.id);
        f.kind == Fact::Control && was && was->text != f.text && !c.viewChanged)
      c.effects.push_back({Kind::Turned, "now: " + f.text});
  std::vector<Account::Effect> arrived;
  for (const auto& f : after) {
    if (f.kind != Fact::Looks) continue;
    const Fact* was = findFact(before, Fact::Looks, f.id);
    if (!was) {
      // A thing in sight all along that a tap reaches now is not new here.
      if (const Fact* seen = findFact(before, Fact::Seen, f.id)) {
        if (seen->text != f.text) c.effects.push_back({Kind::Turned, "now: " + f.text});
      } else {
        arrived.push_back({Kind::Appeared, "now here: " + f.text});
      }
    } else if (was->text == f.text + kPickedMark) {
      // A piece picked and let go: by a second tap on it, or by a tap on
      // one it does not swap with.
      c.effects.push_back({Kind::PutBack, "let go: " + f.text +
                                              (in.tapped.path == f.id || in.tapped.path.empty()
                                                   ? ""
                                                   : " (a piece swaps only with one beside it)")});
    } else if (was->text != f.text) {
      c.effects.push_back({Kind::Turned, "now: " + f.text});
    }
  }
  // A view's new step with a whole new set of things: its screen shows them.
  if (!c.viewChanged || arrived.size() <= 2)
    c.effects.insert(c.effects.end(), arrived.begin(), arrived.end());
  // A view's new step shows its new things: the parts it no longer lists
  // (the pieces of a picture made whole) are no news.
  if (c.viewChanged) return;
  for (const auto& f : before)
    if (f.kind == Fact::Looks && !findFact(after, Fact::Looks, f.id)) {
      // A thing taken is said as taken.
      bool taken = false;
      for (const auto& h : after)
        taken = taken ||
                (h.kind == Fact::Held && h.text == f.text && !findFact(before, Fact::Held, h.id));
      if (taken) continue;
      // Still in sight, out of reach: its new look, or that it is done with.
      if (const Fact* seen = findFact(after, Fact::Seen, f.id)) {
        c.effects.push_back(
            {Kind::Turned, (seen->text != f.text ? "now: " : "done here: ") + seen->text});
        continue;
      }
      c.effects.push_back({Kind::Gone, "gone: " + f.text});
    }
}

// One change said once: the view's new look and the same words of a thing
// in it ("now: X; now here: X").
void dropRepeats(std::vector<Account::Effect>& effects) {
  const auto words = [](const std::string& t) {
    for (const char* p : {"now here: ", "now: "})
      if (t.rfind(p, 0) == 0) return t.substr(std::string(p).size());
    return t;
  };
  std::vector<Account::Effect> kept;
  for (auto& e : effects) {
    const bool repeat = std::any_of(kept.begin(), kept.end(), [&](const Account::Effect& k) {
      return words(k.text) == words(e.text);
    });
    if (!repeat) kept.push_back(std::move(e));
  }
  effects = std::move(kept);
}

}  // namespace

std::string capitalised(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

std::string withoutArticle(const std::string& s) {
  for (const char* a : {"a ", "an ", "the "})
    if (s.rfind(a, 0) == 0) return s.substr(std::string(a).size());
  return s;
}

std::string sentence(const std::string& s) {
  if (s.empty()) return s;
  const char last = s.back();
  return capitalised(s) + (last == '.' || last == '?' || last == '!' || last == ':' ? "" : ".");
}

std::string kindName(Kind kind) {
  switch (kind) {
    case Kind::Nothing:
      return "nothing";
    case Kind::Went:
      return "went";
    case Kind::Took:
      return "took";
    case Kind::Used:
      return "used";
    case Kind::Picked:
      return "picked";
    case Kind::PutBack:
      return "put back";
    case Kind::Opened:
      return "opened";
    case Kind::Closed:
      return "closed";
    case Kind::LookedCloser:
      return "looked closer";
    case Kind::WentBack:
      return "went back";
    case Kind::Turned:
      return "turned";
    case Kind::Appeared:
      return "appeared";
    case Kind::Gone:
      return "gone";
    case Kind::Answered:
      return "answered";
    case Kind::Counted:
      return "counted";
    case Kind::Set:
      return "set";
    case Kind::Refused:
      return "refused";
    case Kind::Held:
      return "held";
    case Kind::Heard:
      return "heard";
  }
  return "nothing";
}

nlohmann::ordered_json accountJson(const Account& a, const platform::Rect& band) {
  nlohmann::ordered_json effects = nlohmann::ordered_json::array();
  for (const auto& e : a.effects) effects.push_back({{"kind", kindName(e.kind)}, {"text", e.text}});
  static const char* const inputs[] = {"none", "tap", "held", "ad"};
  return {{"input", inputs[static_cast<int>(a.input)]},
          {"tapped", a.tapped},
          {"kind", kindName(a.kind())},
          {"effects", std::move(effects)},
          {"why", a.why},
          {"inSight", a.inSight},
          {"line", a.sentence},
          {"showMs", kShownMs},
          {"clears", a.clears},
          {"band", {band.x, band.y, band.w, band.h}}};
}

Account narrate(const Input& in, const std::vector<Fact>& before, const std::vector<Fact>& after,
                const std::vector<Fact>* scene) {
  Account a;
  a.input = in.kind;
  a.tapped = in.tapped.named ? in.tapped.text : "";
  const auto said = [&](Kind kind, std::string text, std::string why) {
    a.effects.push_back({kind, std::move(text)});
    a.why = std::move(why);
    a.inSight = false;
    a.sentence = sentenceOf(a.effects);
    return a;
  };
  if (in.kind == Input::Kind::Held)
    return said(Kind::Held, "a moment: the game is busy", "input held");
  if (in.kind == Input::Kind::AdTap)
    return said(Kind::Refused,
                "the advertisement covers the game until it ends, or until its close button "
                "(top right) is tapped",
                "ad");

  Changes c;
  bool noteStays = false;
  const Fact* wasAt = firstFact(before, Fact::At);
  const Fact* isAt = firstFact(after, Fact::At);
  // The same level in play (or the same screen) before and after.
  const bool samePlay = wasAt && isAt && wasAt->id == isAt->id;
  if (wasAt && isAt && !(*wasAt == *isAt)) {
    // Within a level the player goes from scene to scene; any other change
    // of place (a screen, a page) speaks for itself.
    if (samePlay) {
      // A note read stays open from scene to scene, over what is there.
      noteStays = firstFact(after, Fact::View, "window") != nullptr;
      c.effects.push_back({Kind::Went, "you go to " + isAt->text +
                                           (noteStays ? "; the note stays open: "
                                                        "close it to see the room"
                                                      : "")});
    }
    c.bigChange = true;
  }
  if (samePlay) viewsChanged(in, before, after, c);
  if (!c.bigChange || samePlay) popupsChanged(in, before, after, samePlay, !wasAt, c);
  // Back in the scene from a close-up: what changed in it since it was last
  // seen (a cabinet opened in the close-up leaves the list, what it freed
  // comes).
  const Fact* sceneAt = scene ? firstFact(*scene, Fact::At) : nullptr;
  // The same for a pop-up or dialog gone (a level unlocked by the question
  // it asked: "now: level 2").
  if (samePlay && (firstFact(before, Fact::View, "zoom") || firstFact(before, Fact::Popup)) &&
      !firstFact(after, Fact::View) && !firstFact(after, Fact::Popup) && sceneAt &&
      *sceneAt == *isAt)
    looksChanged(in, *scene, after, c);
  if (samePlay) inventoryChanged(in, before, after, c);
  if (!c.bigChange && samePlay) looksChanged(in, before, after, c);
  // A flag set that has words of its own: what the input did out of sight,
  // or the exit door's opening, said where the player is.
  bool heard = false;
  if (samePlay)
    for (const auto& f : after)
      if (f.kind == Fact::Progress && !f.text.empty() && !findFact(before, f.kind, f.id)) {
        c.effects.push_back({Kind::Heard, f.text});
        heard = true;
      }
  c.effects.insert(c.effects.end(), c.takenBack.begin(), c.takenBack.end());
  // A control whose presses count: how many so far.
  bool pressOnly = false;
  if (in.kind == Input::Kind::Tap && in.tapped.countsPresses && in.presses > 0 && !c.bigChange &&
      !c.viewChanged) {
    // The pressed control's own new look is the press: said one way.
    const std::string own = "now: " + in.tapped.name + ",";
    std::erase_if(c.effects, [&](const Account::Effect& e) {
      return e.kind == Kind::Turned && e.text.rfind(own, 0) == 0;
    });
    pressOnly = c.effects.empty();
    c.effects.push_back({Kind::Counted, c.effects.empty() ? "you press " + in.tapped.name + ": " +
                                                                pressesSoFar(in.presses)
                                                          : pressesSoFar(in.presses)});
  }
  a.effects = std::move(c.effects);
  a.inSight = !heard && !noteStays && !(pressOnly && a.effects.size() == 1);
  if (a.effects.empty() && in.kind == Input::Kind::Tap && !c.bigChange && !in.opened) {
    std::string picked = c.putBack;
    for (const auto& f : before)
      if (f.kind == Fact::Picked) picked = f.text;
    const bool target = in.tapped.kind == "target";
    if (!c.putBack.empty() && !target) return said(Kind::PutBack, "put back: " + c.putBack, "");
    if (target && !picked.empty())
      return said(Kind::Refused, "the " + withoutArticle(picked) + " does not fit here",
                  "wrong item");
    if (target)
      return said(Kind::Refused, "nothing happens: pick an item you carry first, then tap here",
                  "nothing picked");
    return said(Kind::Nothing, in.sound ? "a click, and nothing else happens" : "nothing happens",
                "");
  }
  // The pick let go by the tap (another item taken, a note opened) is said.
  if (!c.putBack.empty()) a.effects.push_back({Kind::PutBack, "put back: " + c.putBack});
  dropRepeats(a.effects);
  // A tap on a thing with an item picked that only moved the view on (the
  // first tap on a close-up's "look closer", where its target then lies):
  // the item is still picked, and the screen, much as before, does not say so.
  if (in.kind == Input::Kind::Tap && in.tapped.named && !a.effects.empty() &&
      (a.kind() == Kind::LookedCloser || a.kind() == Kind::Turned))
    for (const auto& f : before)
      if (f.kind == Fact::Picked && findFact(after, Fact::Picked, f.id) && samePlay) {
        a.effects.push_back(
            {Kind::Picked, "still picked: " + f.text + " (tap again where it should go)"});
        a.inSight = false;
      }
  if (in.opened) a.inSight = true;  // the page opened shows itself
  a.sentence = sentenceOf(a.effects);
  return a;
}

bool inputHeld(const platform::Runtime& runtime) {
  const platform::ClipPtr main = runtime.mainTimeline();
  return !(main && main->tapEnabled() && main->childrenTapEnabled());
}

platform::Rect feedbackBand(const platform::Runtime& runtime, platform::layout::View view) {
  const platform::StageInfo& stage = runtime.library().stage();
  return platform::layout::layOut(platform::render::drawStage(runtime), stage.width, stage.height,
                                  view)
      .band;
}

// ---------------------------------------------------------------- Narrator

Narrator::Narrator(platform::Runtime& runtime, Reader reader)
    : runtime_(runtime), reader_(std::move(reader)) {}

void Narrator::at(const std::string& place) {
  if (place == pressesPlace_) return;
  presses_.clear();
  pressesPlace_ = place;
}

int Narrator::presses(const std::string& path) const {
  const auto it = presses_.find(path);
  return it == presses_.end() ? 0 : it->second;
}

void Narrator::note(Input input) {
  Pending p;
  if (input.kind == Input::Kind::Tap && input.tapped.countsPresses)
    input.presses = ++presses_[input.tapped.path];
  p.input = std::move(input);
  p.at = runtime_.now();
  p.sounds = runtime_.sound().log().size();
  p.opened = runtime_.browser().opened().size();
  pending_ = std::move(p);
}

namespace {

Input tapOn(Thing thing) {
  Input in;
  in.kind = Input::Kind::Tap;
  in.tapped = std::move(thing);
  return in;
}

}  // namespace

void Narrator::tapping(const Thing& thing) {
  note(tapOn(thing));
}

void Narrator::tapped() {
  if (!pending_ || pending_->input.kind != Input::Kind::Tap ||
      pending_->input.tapped.path.empty() || !reader_.looks)
    return;
  pending_->input.lookAfter = reader_.looks(pending_->input.tapped.path);
}

void Narrator::tappingNothing(const std::string& kind) {
  Thing t;
  t.kind = kind;
  note(tapOn(t));
}

void Narrator::tappingAt(platform::Point p) {
  // A held tap reaches nothing of the game: the tap before it, if any, is
  // still told once the game has settled.
  if (inputHeld(runtime_)) {
    Input held;
    held.kind = Input::Kind::Held;
    ready(narrate(held, {}, {}));
    return;
  }
  // (nothing here changes the game: what lies at p is what the facts saw)
  std::vector<Fact> before;
  std::optional<Thing> thing;
  if (reader_.factsAndThingAt) {
    std::tie(before, thing) = reader_.factsAndThingAt(p);
  } else {
    if (reader_.facts) before = reader_.facts();
    if (reader_.thingAt) thing = reader_.thingAt(p);
  }
  if (pending_) {
    std::vector<Fact> was = std::move(pending_->before);
    ready(tell(was, before));
  }
  if (reader_.place) at(reader_.place());
  note(tapOn(thing.value_or(Thing{})));
  seen_ = before;
  pending_->before = std::move(before);
  seenSince_ = runtime_.now();
}

void Narrator::tappedAd() {
  pending_.reset();
  Input ad;
  ad.kind = Input::Kind::AdTap;
  ready(narrate(ad, {}, {}));
}

std::string Narrator::placeNow() const {
  return reader_.place ? reader_.place() : std::string();
}

void Narrator::ready(Account account) {
  ready_.emplace_back(std::move(account), placeNow());
}

std::optional<Account> Narrator::atOnce() {
  if (ready_.empty()) return std::nullopt;
  Account a = std::move(ready_.front().first);
  ready_.erase(ready_.begin());
  return a;
}

namespace {

// A scene at rest: no view nor pop-up over its things.
bool atRest(const std::vector<Fact>& facts) {
  return std::none_of(facts.begin(), facts.end(),
                      [](const Fact& f) { return f.kind == Fact::View || f.kind == Fact::Popup; });
}

}  // namespace

Account Narrator::tell(const std::vector<Fact>& before, const std::vector<Fact>& after) {
  if (atRest(before)) scene_ = before;
  Input in;
  if (pending_) {
    in = pending_->input;
    const auto& sounds = runtime_.sound().log();
    for (std::size_t i = pending_->sounds; i < sounds.size(); ++i)
      in.sound = in.sound || !sounds[i].name.empty();
    in.opened = runtime_.browser().opened().size() > pending_->opened;
    pending_.reset();
  }
  Account a = narrate(in, before, after, &scene_);
  if (atRest(after)) scene_ = after;
  return a;
}

std::optional<Account> Narrator::next() {
  // A line belongs to the screen it was said on (where its account was
  // made: a tap overtaken by the next is told as things stood before that
  // one reached the game): once the player is elsewhere (a close-up gone,
  // the level ended, another page), it is taken back at once, with the
  // account given now if any, else on its own; a tap that waits for its
  // account goes on waiting.
  if (shownIn_ && runtime_.now() >= shownUntil_) {
    shownIn_.reset();
  } else if (shownIn_ && reader_.place && placeNow() != *shownIn_) {
    shownIn_.reset();
    clearing_ = true;
  }
  std::optional<Account> a;
  std::string madeIn;
  if (!ready_.empty()) {
    madeIn = ready_.front().second;
    a = atOnce();
  } else if ((a = settled())) {
    madeIn = placeNow();
  }
  if (!a && clearing_) a = Account{};
  if (!a) return a;
  a->clears = std::exchange(clearing_, false);
  // An account of a screen already gone (the last press but one on a keypad
  // its last press closed) has no line to show: it would be read as of the
  // screen now.
  if (!a->inSight && !a->sentence.empty() && reader_.place && madeIn != placeNow())
    a->sentence.clear();
  if (!a->inSight && !a->sentence.empty()) {
    shownIn_ = std::move(madeIn);
    shownUntil_ = runtime_.now() + kShownMs;
  }
  return a;
}

std::optional<Account> Narrator::settled() {
  if (!pending_) return std::nullopt;
  std::vector<Fact> now = reader_.facts ? reader_.facts() : std::vector<Fact>{};
  const bool held = inputHeld(runtime_);
  if (now != seen_ || held != seenHeld_) {
    seen_ = std::move(now);
    seenHeld_ = held;
    seenSince_ = runtime_.now();
  }
  const std::int64_t settle = held ? kLockedSettleMs : kSettleMs;
  if (runtime_.now() - std::max(seenSince_, pending_->at) < settle) return std::nullopt;
  const std::vector<Fact> before = std::move(pending_->before);
  return tell(before, seen_);
}

}  // namespace session
