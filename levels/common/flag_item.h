// Flags and items as types of their own. The view-step helpers and the puzzle
// tables take them, so that a flag given where an item is meant (or the other
// way round) does not compile: Flag{7} is entry 7 of HIT_ARR, Item{7} is item
// number 7. Flag{} and Item{} stand for none.
#pragma once

namespace game {

struct Flag {
  constexpr Flag() = default;
  constexpr explicit Flag(int i) : index(i) {}
  int index = 0;  // HIT_ARR entry; 0: none
  constexpr bool none() const { return index <= 0; }
};

struct Item {
  constexpr Item() = default;
  constexpr explicit Item(int n) : number(n) {}
  int number = 0;  // 1..GAME_Total; 0: none
  constexpr bool none() const { return number <= 0; }
};

}  // namespace game
