// The long soak of the monkey: many seeds of long streams and many kills, in
// shards that ctest runs side by side. Every test here carries the ctest
// label "soak" (left out of the normal test run):
//   ctest --test-dir build/normal -L soak -j8
// TL_SOAK_SEEDS and TL_SOAK_KILLS set the runs per shard, TL_SOAK_EVENTS
// the events of a stream, TL_SOAK_FIRST the first seed.
#include "tests/robust/monkey_runs.h"

namespace robust {
namespace {

constexpr int kShards = 8;

class MonkeySoak : public ::testing::TestWithParam<int> {
 protected:
  // The seeds of this shard: first + shard, first + shard + kShards, ...
  std::uint64_t seed(std::int64_t i) const {
    return static_cast<std::uint64_t>(envInt("TL_SOAK_FIRST", 1000) + GetParam() + i * kShards);
  }
};

TEST_P(MonkeySoak, ManySeedsKeepEveryInvariant) {
  const std::int64_t seeds = envInt("TL_SOAK_SEEDS", 25);
  const int events = static_cast<int>(envInt("TL_SOAK_EVENTS", 3000));
  for (std::int64_t i = 0; i < seeds && !HasFailure(); ++i) monkeySeed(seed(i), events);
}

TEST_P(MonkeySoak, ManyKillsKeepTheLastSave) {
  // Consecutive seeds per shard: killSeeds runs a range.
  const int kills = static_cast<int>(envInt("TL_SOAK_KILLS", 25));
  killSeeds(seed(0) * 1000, kills, 600);
}

INSTANTIATE_TEST_SUITE_P(Shards, MonkeySoak, ::testing::Range(0, kShards));

}  // namespace
}  // namespace robust
