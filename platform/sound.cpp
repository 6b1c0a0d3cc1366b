// Headless sound: the log of plays and stops.
#include <algorithm>

#include "platform/runtime.h"
#include "platform/services.h"

namespace platform {

// Keeps one log of plays and stops, and answers questions by scanning it from a marked index.
// lastStop_ bounds what can still be playing and taken_ what was already fetched, so neither
// affects the other.
void Sound::play(const std::string& name, int loops) {
  if (!rt_.library().hasSound(name)) {
    rt_.trace().line("sound not found: " + name);
    return;
  }
  // A negative count is stored as 0, which playing() leaves out.
  log_.push_back({rt_.now(), name, std::max(loops, 0)});
}

void Sound::stopAll() {
  log_.push_back({rt_.now(), "", 0});
  // Taken after the push, so playing() starts past the stop entry.
  lastStop_ = log_.size();
}

std::vector<std::string> Sound::playing() const {
  std::vector<std::string> out;
  for (std::size_t i = lastStop_; i < log_.size(); ++i) {
    if (!log_[i].name.empty() && log_[i].loops > 0) out.push_back(log_[i].name);
  }
  return out;
}

bool Sound::isPlaying(const std::string& name) const {
  const auto now = playing();
  return std::find(now.begin(), now.end(), name) != now.end();
}

std::vector<std::string> Sound::takeNewStarts() {
  std::vector<std::string> out;
  for (std::size_t i = std::min(taken_, log_.size()); i < log_.size(); ++i) {
    if (!log_[i].name.empty()) out.push_back(log_[i].name);
  }
  taken_ = log_.size();
  return out;
}

}  // namespace platform
