// The narrator's account from facts alone, at the edges of its rules: what a
// player reads after a tap that turns a note's page, moves a close-up on to
// a step with new things, or takes an item while the inventory scrolls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/session/narrator.h"

namespace session {
namespace {

using Kind = Account::Kind;

// Each check hands narrate an input and two lists of facts, then compares the whole list of
// effects, so an extra effect or a changed order fails just as a missing one does. No game runs
// here; the facts are written by hand.
TEST(NarrateFacts, SaysWhatChangedAtTheEdgesOfItsRules) {
  // This fact stands unchanged before and after in every check below, so no expected effect tells
  // of a move to another place.
  const Fact at{Fact::At, "level 1", "the entrance hall"};
  const Fact zoom{Fact::View, "zoom 1", "the green strongbox, shut"};
  // Shares the key "zoom 1" with the fact above and differs only in its words. That makes it the
  // same view with a new look, told as "now: the green strongbox, open", and not one view closed
  // and another opened.
  const Fact zoomOn{Fact::View, "zoom 1", "the green strongbox, open"};
  // Key and words are the same text here: looks(2) gives "thing 1" and "thing 2". The cases lean
  // on this: a Seen fact "thing 1" with the words "thing 1" is an unchanged look, and a Held fact
  // under key "23" matches the thing taken by its words alone.
  const auto looks = [](int n) {
    std::vector<Fact> out;
    for (int i = 1; i <= n; ++i)
      out.push_back({Fact::Looks, "thing " + std::to_string(i), "thing " + std::to_string(i)});
    return out;
  };
  // Takes its first list by value, so appending leaves the caller's facts alone. The facts of b
  // come last and in their own order, the order in which the expected Appeared effects name them.
  const auto with = [](std::vector<Fact> a, const std::vector<Fact>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  Input tap;
  tap.kind = Input::Kind::Tap;
  // The fifth field is empty, so sentences that name what was tapped use the third, as in "you tap
  // the strongbox's lid, and that does it".
  tap.tapped = {"level.Clip1.m3", "button", "the strongbox's lid", true, "", false};
  const struct {
    const char* what;
    // Both are full snapshots, not differences: a fact left out of `after` is one that has gone,
    // so whatever stays the same must be repeated there.
    std::vector<Fact> before, after;
    // In the order they are told: a take comes before the item put back because of it, and a
    // lock's opening before the note the game takes back.
    std::vector<Account::Effect> effects;
  } cases[] = {
      {"a note turned to its next page",
       {at, {Fact::View, "window", "a note: page 1 of 2"}},
       {at, {Fact::View, "window", "a note: page 2 of 2"}},
       {{Kind::Opened, "a note: page 2 of 2"}}},
      {"a close-up's new step with two new things: both said",
       {at, zoom},
       with({at, zoomOn}, looks(2)),
       {{Kind::Turned, "now: the green strongbox, open"},
        {Kind::Appeared, "now here: thing 1"},
        {Kind::Appeared, "now here: thing 2"}}},
      {"with three: the screen shows them",
       {at, zoom},
       with({at, zoomOn}, looks(3)),
       {{Kind::Turned, "now: the green strongbox, open"}}},
      {"an item taken while the inventory scrolls: the take alone",
       {at, {Fact::Setting, "inventory", "the inventory at item 1 of 1"}},
       {at,
        {Fact::Held, "23", "a small iron key"},
        {Fact::Setting, "inventory", "the inventory at item 1 of 2"}},
       {{Kind::Took, "taken: a small iron key"}}},
      {"an item used leaves the inventory with none in reach: said with the use",
       {at,
        {Fact::Held, "item 4", "a screwdriver"},
        {Fact::Picked, "item 4", "a screwdriver"},
        {Fact::Held, "item 5", "a crowbar"},
        {Fact::Setting, "inventory", "the inventory scrolls to item 1 of 2"}},
       {at,
        {Fact::Held, "item 5", "a crowbar"},
        {Fact::Setting, "inventory",
         "no item of the inventory in reach: scroll the inventory "
         "down to reach its one item"}},
       {{Kind::Used, "used: a screwdriver"},
        {Kind::Set,
         "no item of the inventory in reach: scroll the inventory down to reach its "
         "one item"}}},
      {"a picked piece let go by a tap on one it does not swap with",
       {at, zoom, {Fact::Looks, "thing 1", "piece 1 showing 2 (picked)"}},
       {at, zoom, {Fact::Looks, "thing 1", "piece 1 showing 2"}},
       {{Kind::PutBack, "let go: piece 1 showing 2 (a piece swaps only with one beside it)"}}},
      {"a view's new step that no longer lists its parts: the step, not the parts gone",
       with({at, zoom}, looks(2)),
       {at, zoomOn},
       {{Kind::Turned, "now: the green strongbox, open"}}},
      {"a thing taken is said taken, not gone",
       with({at}, looks(1)),
       {at, {Fact::Held, "23", "thing 1"}},
       {{Kind::Took, "taken: thing 1"}}},
      {"a thing gone while one of its name was already held",
       with({at, {Fact::Held, "23", "thing 1"}}, looks(1)),
       {at, {Fact::Held, "23", "thing 1"}},
       {{Kind::Gone, "gone: thing 1"}}},
      {"a thing out of reach but in sight with a new look: its look, not gone",
       with({at}, looks(1)),
       {at, {Fact::Seen, "thing 1", "the valve, turned"}},
       {{Kind::Turned, "now: the valve, turned"}}},
      {"out of reach with the same look: done with",
       with({at}, looks(1)),
       {at, {Fact::Seen, "thing 1", "thing 1"}},
       {{Kind::Turned, "done here: thing 1"}}},
      {"a note the game takes back is not the player's use",
       {at, {Fact::Held, "note 7", "a chequered card"}},
       {at},
       {{Kind::Used, "gone from your inventory: a chequered card"}}},
      {"an item picked and gone is used",
       {at, {Fact::Held, "item 7", "a crowbar"}, {Fact::Picked, "item 7", "a crowbar"}},
       {at},
       {{Kind::Used, "used: a crowbar"}}},
      {"the pick let go by a take is said",
       {at, {Fact::Held, "item 7", "a crowbar"}, {Fact::Picked, "item 7", "a crowbar"}},
       {at, {Fact::Held, "item 7", "a crowbar"}, {Fact::Held, "note 8", "a logbook"}},
       {{Kind::Took, "taken: a logbook (a note: tap it in your inventory to read it)"},
        {Kind::PutBack, "put back: a crowbar"}}},
      {"the view's new look and a thing of the same words: said once",
       {at, zoom},
       {at, zoomOn, {Fact::Looks, "thing 1", "the green strongbox, open"}},
       {{Kind::Turned, "now: the green strongbox, open"}}},
      {"a detail closed by the tap on its last part: that tap did it",
       {at, zoom, {Fact::View, "detail", ""}},
       {at, zoomOn},
       {{Kind::WentBack,
         "you tap the strongbox's lid, and that does it: the green strongbox, "
         "open"}}},
      {"a thing in sight all along that a tap now reaches: not new here",
       {at, {Fact::Seen, "thing 1", "thing 1"}},
       with({at, {Fact::Seen, "thing 1", "thing 1"}}, looks(1)),
       {{Kind::Nothing, "nothing happens"}}},
      {"one in sight that a tap now reaches, with a new look: its look",
       {at, {Fact::Seen, "thing 1", "a wooden chest, tied"}},
       with({at}, looks(1)),
       {{Kind::Turned, "now: thing 1"}}},
      {"a note the game takes back as the tap opens a lock: said after the opening",
       {at, zoom, {Fact::View, "detail", ""}, {Fact::Held, "note 7", "a folded note"}},
       {at, zoomOn},
       {{Kind::WentBack,
         "you tap the strongbox's lid, and that does it: the green strongbox, open"},
        {Kind::Used, "gone from your inventory: a folded note"}}},
  };
  // The same tap serves every case, so only the facts decide the outcome. For example, zoom to
  // zoomOn alone gives Turned, but with a "detail" view in `before` that is missing from `after`
  // it gives WentBack.
  for (const auto& c : cases) {
    // All cases fail at the same line, so the trace is what tells which one did; the loop then
    // goes on to the rest.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(narrate(tap, c.before, c.after).effects, c.effects);
  }
  // The last wheel of a lock: named as the tap left it, as any other turn.
  Input wheel = tap;
  // The words here are the look before the tap, "showing 2"; the fifth field is the name without
  // its state.
  wheel.tapped = {"level.Clip1.m3.c3", "wheel", "number wheel 3 showing 2", false,
                  "number wheel 3",    false};
  // The facts after the tap no longer list the wheel, as its detail has closed. The new look can
  // only come from here, which is why the sentence says 3 and not 2.
  wheel.lookAfter = "number wheel 3 showing 3";
  // The parentheses round the expected vector are needed: the preprocessor does not treat braces
  // as grouping, so the commas inside would otherwise split the macro's arguments.
  EXPECT_EQ(
      narrate(wheel, {at, zoom, {Fact::View, "detail", ""}}, {at, zoomOn}).effects,
      (std::vector<Account::Effect>{{Kind::WentBack,
                                     "now: number wheel 3 showing 3, and that does it: the green "
                                     "strongbox, open"}}));
  // The last piece of a swap puzzle: marked picked as the tap reaches the
  // game, swapped after; that look is not the one the tap left.
  Input piece = tap;
  piece.tapped = {"level.Clip1.m3.m2", "piece", "piece 2 showing 2", false, "piece 2", false};
  piece.lookAfter = "piece 2 showing 3 (picked)";
  // The sentence uses the bare name "piece 2", with neither the old "showing 2" nor the passing
  // "showing 3 (picked)".
  EXPECT_EQ(
      narrate(piece, {at, zoom, {Fact::View, "detail", ""}}, {at, zoomOn}).effects,
      (std::vector<Account::Effect>{
          {Kind::WentBack, "you tap piece 2, and that does it: the green strongbox, open"}}));
  // A press that shows on its button is said as the press, as any other.
  Input press = tap;
  press.tapped = {"level.Clip1.m3.c1", "button", "button 1", false, "button 1", true};
  // The count comes in with the input, not from the facts; 1 is told as "1 press so far", in the
  // singular.
  press.presses = 1;
  // The control's words change from "button 1" to "button 1, pressed in", yet one Counted effect
  // is expected and no Turned beside it.
  EXPECT_EQ(narrate(press, {at, zoom, {Fact::Control, "c1", "button 1"}},
                    {at, zoom, {Fact::Control, "c1", "button 1, pressed in"}})
                .effects,
            (std::vector<Account::Effect>{{Kind::Counted, "you press button 1: 1 press so far"}}));
  // A question that goes by itself (no tap) was not answered.
  const Fact question{Fact::Popup, "ext_level", "Do you want to exit?"};
  // The expected list is empty, without even the "nothing happens" that a tap with no result gets.
  EXPECT_EQ(narrate(Input{}, {at, question}, {at}).effects, std::vector<Account::Effect>{});
  // The same facts with a tap: now the question's going counts as answered, and the answer is
  // named by the words of what was tapped.
  EXPECT_EQ(narrate(tap, {at, question}, {at}).effects,
            (std::vector<Account::Effect>{{Kind::Answered, "you answer the strongbox's lid"}}));
}

}  // namespace
}  // namespace session
