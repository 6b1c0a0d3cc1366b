// The progress record: 13 keys in a fixed order. One table of keys drives
// both writing and reading, so the two can never disagree on a key, its
// order or its shape. Reading is all or nothing: a record that lacks a key or
// holds a value of another shape or length counts as no record; the damaged
// file is kept aside and the store emptied. Keys that are not the record's
// are dropped from a whole record, which keeps its progress.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <variant>

#include "runtime/level_runtime.h"

namespace game {

// The values of one record, as the level fields hold them.
struct ProgressRecord {
  int GME_TOPCOUNT = 0;
  int GME_ID = 0;
  int CFRAME = 1;
  std::vector<int> GAME_Arr;
  std::array<std::vector<int>, 5> COMPLETE;  // scenes 1..5
  std::vector<std::array<int, 2>> OBJECTTAKE_ARR;
  std::vector<int> HIT_ARR;
  std::int32_t TIMECNT = 0;
  std::int32_t Score = 0;
};

namespace {

using platform::StoreValue;

// Field kinds of the record.
struct IntField {
  int* value;
  std::int64_t lo, hi;
};
struct ItemListField {  // zero-based list of distinct item numbers 1..maxItem
  std::vector<int>* value;
  int maxItem;
};
struct MarksField {  // one-based list of 0/1 of a fixed length, "" at index 0
  std::vector<int>* value;
  std::size_t length;
};
struct TakenField {  // one-based list of ["", 0/1] pairs, "" at index 0
  std::vector<std::array<int, 2>>* value;
  std::size_t length;
};
using Field = std::variant<IntField, ItemListField, MarksField, TakenField>;

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The 13 keys, in the order they are written and read.
std::vector<std::pair<const char*, Field>> recordKeys(ProgressRecord& r, const LevelData& d) {
  int maxHotspots = 0;
  for (int s = 1; s <= 5; ++s) maxHotspots = std::max(maxHotspots, d.hotspots[s]);
  auto marks = [&](int s) {
    return MarksField{&r.COMPLETE[static_cast<std::size_t>(s - 1)],
                      static_cast<std::size_t>(d.hotspots[s]) + 1};
  };
  return {
      {"GME_TOPCOUNT", IntField{&r.GME_TOPCOUNT, 0, maxHotspots}},
      {"GME_ID", IntField{&r.GME_ID, 0, kInt32Max}},
      {"CFRAME", IntField{&r.CFRAME, 1, 5}},
      {"GAME_Arr", ItemListField{&r.GAME_Arr, d.items}},
      {"COMPLETE_ARR1", marks(1)},
      {"COMPLETE_ARR2", marks(2)},
      {"COMPLETE_ARR3", marks(3)},
      {"COMPLETE_ARR4", marks(4)},
      {"COMPLETE_ARR5", marks(5)},
      {"OBJECTTAKE_ARR", TakenField{&r.OBJECTTAKE_ARR, static_cast<std::size_t>(d.items) + 1}},
      {"HIT_ARR", MarksField{&r.HIT_ARR, static_cast<std::size_t>(d.flags) + 1}},
      // The countdown shows 1 to its start; the score only ever grows from 0.
      {"TIMECNT", IntField{&r.TIMECNT, 1, kCountdownStart}},
      {"Score", IntField{&r.Score, 0, kInt32Max}},
  };
}

StoreValue encode(const Field& field) {
  struct {
    StoreValue operator()(const IntField& f) const { return StoreValue(std::int64_t{*f.value}); }
    StoreValue operator()(const ItemListField& f) const {
      StoreValue::List l;
      for (int n : *f.value) l.emplace_back(n);
      return l;
    }
    StoreValue operator()(const MarksField& f) const {
      StoreValue::List l{StoreValue("")};
      for (std::size_t i = 1; i < f.value->size(); ++i) l.emplace_back((*f.value)[i]);
      return l;
    }
    StoreValue operator()(const TakenField& f) const {
      StoreValue::List l{StoreValue("")};
      for (std::size_t i = 1; i < f.value->size(); ++i)
        l.emplace_back(StoreValue::List{StoreValue(""), StoreValue((*f.value)[i][1])});
      return l;
    }
  } visitor;
  return std::visit(visitor, field);
}

bool isBit(const StoreValue& v) {
  return v.isInt() && (v.asInt() == 0 || v.asInt() == 1);
}
bool isPlaceholder(const StoreValue& v) {
  return v.isString() && v.asString().empty();
}

// Fills the field from `v`; false when `v` has another shape or length.
bool decode(const Field& field, const StoreValue& v) {
  struct {
    const StoreValue& v;
    bool operator()(const IntField& f) const {
      if (!v.isInt() || v.asInt() < f.lo || v.asInt() > f.hi) return false;
      *f.value = static_cast<int>(v.asInt());
      return true;
    }
    bool operator()(const ItemListField& f) const {
      if (!v.isList() || v.asList().size() > static_cast<std::size_t>(f.maxItem)) return false;
      std::vector<int> items;
      std::set<std::int64_t> seen;
      for (const StoreValue& e : v.asList()) {
        if (!e.isInt() || e.asInt() < 1 || e.asInt() > f.maxItem || !seen.insert(e.asInt()).second)
          return false;
        items.push_back(static_cast<int>(e.asInt()));
      }
      *f.value = std::move(items);
      return true;
    }
    bool operator()(const MarksField& f) const {
      if (!v.isList() || v.asList().size() != f.length || !isPlaceholder(v.asList()[0]))
        return false;
      std::vector<int> marks{0};
      for (std::size_t i = 1; i < f.length; ++i) {
        if (!isBit(v.asList()[i])) return false;
        marks.push_back(static_cast<int>(v.asList()[i].asInt()));
      }
      *f.value = std::move(marks);
      return true;
    }
    bool operator()(const TakenField& f) const {
      if (!v.isList() || v.asList().size() != f.length || !isPlaceholder(v.asList()[0]))
        return false;
      std::vector<std::array<int, 2>> rows{{0, 0}};
      for (std::size_t i = 1; i < f.length; ++i) {
        const StoreValue& e = v.asList()[i];
        if (!e.isList() || e.asList().size() != 2 || !isPlaceholder(e.asList()[0]) ||
            !isBit(e.asList()[1]))
          return false;
        rows.push_back({0, static_cast<int>(e.asList()[1].asInt())});
      }
      *f.value = std::move(rows);
      return true;
    }
  } visitor{v};
  return std::visit(visitor, field);
}

ProgressRecord capture(const LevelRuntime& lv) {
  ProgressRecord r;
  r.GME_TOPCOUNT = lv.GME_TOPCOUNT;
  r.GME_ID = lv.GME_ID;
  r.CFRAME = lv.CFRAME;
  r.GAME_Arr = lv.GAME_Arr;
  for (int s = 1; s <= 5; ++s) r.COMPLETE[static_cast<std::size_t>(s - 1)] = lv.completeArr(s);
  r.OBJECTTAKE_ARR = lv.OBJECTTAKE_ARR;
  r.HIT_ARR = lv.HIT_ARR;
  r.TIMECNT = lv.TIMECNT;
  r.Score = lv.Score;
  return r;
}

void apply(const ProgressRecord& r, LevelRuntime& lv) {
  lv.GME_TOPCOUNT = r.GME_TOPCOUNT;
  lv.GME_ID = r.GME_ID;
  lv.CFRAME = r.CFRAME;
  lv.GAME_Arr = r.GAME_Arr;
  for (int s = 1; s <= 5; ++s) lv.completeArr(s) = r.COMPLETE[static_cast<std::size_t>(s - 1)];
  lv.OBJECTTAKE_ARR = r.OBJECTTAKE_ARR;
  lv.HIT_ARR = r.HIT_ARR;
  lv.TIMECNT = r.TIMECNT;
  lv.Score = r.Score;
}

// Reads a whole record; on a fault returns the reason and leaves `r` unusable.
std::optional<std::string> read(const platform::Store& store, const LevelData& d,
                                ProgressRecord& r) {
  for (const auto& [key, field] : recordKeys(r, d)) {
    const StoreValue* v = store.get(key);
    if (!v) return std::string("missing key ") + key;
    if (!decode(field, *v)) return std::string("bad value of ") + key;
  }
  if (r.GME_TOPCOUNT > d.hotspots[static_cast<std::size_t>(r.CFRAME)])
    return std::string("bad value of GME_TOPCOUNT");
  // A held item is a taken one.
  for (int n : r.GAME_Arr)
    if (r.OBJECTTAKE_ARR[static_cast<std::size_t>(n)][1] != 1)
      return std::string("GAME_Arr holds item ") + std::to_string(n) + ", which is not taken";
  return std::nullopt;
}

// The keys of the store that are not the record's own.
std::vector<std::string> otherKeys(const platform::Store& store, const LevelData& d) {
  ProgressRecord unused;
  const auto keys = recordKeys(unused, d);
  std::vector<std::string> others;
  for (const auto& field : store.fields())
    if (std::none_of(keys.begin(), keys.end(),
                     [&](const auto& k) { return field.first == k.first; }))
      others.push_back(field.first);
  return others;
}

}  // namespace

void LevelRuntime::SAVE_FUN() {
  if (!LEVEL_SO) return;
  ProgressRecord r = capture(*this);
  for (const auto& [key, field] : recordKeys(r, data_)) LEVEL_SO->set(key, encode(field));
  LEVEL_SO->flush();
}

bool LevelRuntime::readRecord(ProgressRecord& r) {
  if (!LEVEL_SO || LEVEL_SO->size() == 0) return false;
  if (std::optional<std::string> fault = read(*LEVEL_SO, data_, r)) {
    LEVEL_SO->quarantine("progress record of level " + std::to_string(data_.level) + ": " + *fault);
    return false;
  }
  // A whole record with keys besides its own (another program added to it,
  // say) keeps its progress: the other keys go, so that the next save writes
  // the record alone (with them it could outgrow the store).
  if (const auto others = otherKeys(*LEVEL_SO, data_); !others.empty()) {
    for (const auto& key : others) LEVEL_SO->erase(key);
    runtime_.trace().line("store " + LEVEL_SO->name() + ": progress record of level " +
                          std::to_string(data_.level) + ": dropped " +
                          std::to_string(others.size()) + " key(s) not of the record, the first " +
                          platform::shownText(others.front(), 120));
  }
  return true;
}

bool LevelRuntime::hasRecord() {
  ProgressRecord r;
  return readRecord(r);
}

bool LevelRuntime::LOAD_FUN() {
  ProgressRecord r;
  if (!readRecord(r)) return false;
  apply(r, *this);
  return true;
}

void LevelRuntime::clearRecord() {
  if (LEVEL_SO) LEVEL_SO->clear();
}

}  // namespace game
