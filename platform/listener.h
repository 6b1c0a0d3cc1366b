// Listener identity and owner lifetimes.
//
// A listener is a callback with an identity. Adding a listener whose identity a
// clip (or the app) already holds for the same event keeps one registration;
// removal is by identity. Two ways to make one:
//   * Listener::bound(owner, "NAME", fn): the identity is (owner, NAME), so a
//     member handler bound to the same object is the same listener every time.
//   * Listener::fresh(fn): a new identity on every call, like a closure made
//     afresh (the item-use listeners of the armed target).
//
// Lifetimes: game objects that start timers or add listeners derive from
// `Owner`. Every callback made through `Owner::life()` goes quiet once the owner
// is destroyed: the platform checks the weak token before it calls.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The liveness token of a game object. Copying an Owner makes a new, distinct
// token; moving is not allowed so a token always names one object.
class Owner {
 public:
  Owner() : token_(std::make_shared<char>(0)) {}
  Owner(const Owner&) : Owner() {}
  Owner& operator=(const Owner&) { return *this; }
  virtual ~Owner() = default;

  // A weak handle that expires when this object is destroyed.
  std::weak_ptr<const void> life() const { return token_; }

 private:
  std::shared_ptr<char> token_;
};

// A weak handle that never expires: for callbacks owned by nobody in particular.
inline std::weak_ptr<const void> forever() {
  static const auto token = std::make_shared<char>(0);
  return token;
}

struct ListenerId {
  const void* owner = nullptr;  // null for fresh listeners
  std::string name;             // handler name, or a unique serial for fresh ones
  friend bool operator==(const ListenerId&, const ListenerId&) = default;
};

template <typename Event>
struct Listener {
  ListenerId id;
  std::function<void(const Event&)> fn;
  std::weak_ptr<const void> life;  // expired -> the listener does nothing

  // The same (owner, name) is the same listener every time.
  static Listener bound(const Owner* owner, std::string name,
                        std::function<void(const Event&)> fn) {
    return {{owner, std::move(name)}, std::move(fn), owner ? owner->life() : forever()};
  }
  // A new identity on every call.
  static Listener fresh(std::function<void(const Event&)> fn,
                        std::weak_ptr<const void> life = forever()) {
    static std::uint64_t serial = 0;
    return {{nullptr, "#" + std::to_string(++serial)}, std::move(fn), std::move(life)};
  }

  bool alive() const { return !life.expired(); }
};

// Registration lists shared by clips, the app and the services.
// Adds `l` unless a listener of the same identity is registered; returns
// whether it was added.
template <typename Event>
bool addListenerOnce(std::vector<Listener<Event>>& list, Listener<Event> l) {
  for (const auto& x : list)
    if (x.id == l.id) return false;
  list.push_back(std::move(l));
  return true;
}

template <typename Event>
bool removeListenerById(std::vector<Listener<Event>>& list, const ListenerId& id) {
  return std::erase_if(list, [&](const Listener<Event>& x) { return x.id == id; }) > 0;
}

// Calls the live listeners of `list` in registration order, over a snapshot
// taken now: listeners added meanwhile wait for the next dispatch, listeners
// removed before their turn are not called. `list` must outlive the call.
// Returns how many ran.
template <typename Event>
int runListeners(const std::vector<Listener<Event>>& list, const Event& e) {
  if (list.empty()) return 0;
  const std::vector<Listener<Event>> snapshot = list;
  int ran = 0;
  for (const auto& l : snapshot) {
    if (!l.fn || !l.alive()) continue;
    if (std::none_of(list.begin(), list.end(),
                     [&](const Listener<Event>& x) { return x.id == l.id; }))
      continue;
    l.fn(e);
    ++ran;
  }
  return ran;
}

}  // namespace platform
