// Network information: the change event and the scripted provider.
#include <algorithm>

#include "platform/services.h"

namespace platform {

void Network::addChangeListener(ChangeListener l) {
  std::erase_if(listeners_, [](const ChangeListener& x) { return !x.alive(); });
  addListenerOnce(listeners_, std::move(l));  // the same listener keeps one registration
}

void Network::removeChangeListener(const ListenerId& id) {
  removeListenerById(listeners_, id);
}

int Network::listenerCount() const {
  return static_cast<int>(
      std::count_if(listeners_.begin(), listeners_.end(), [](const auto& x) { return x.alive(); }));
}

void Network::notifyChange() {
  runListeners(listeners_, 0);
}

void ScriptedNetwork::setUp(bool up) {
  if (list_.empty()) list_.push_back({"wlan0", false});
  for (std::size_t i = 0; i < list_.size(); ++i) list_[i].active = up && i == 0;
}

}  // namespace platform
