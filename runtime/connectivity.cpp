// The connectivity check: while no network interface is active past the
// start page the level pauses, and a second later the no-connection pop-up,
// whose only button quits the app, covers it.
#include <algorithm>

#include "runtime/level_runtime.h"
#include "shell/main_class.h"

namespace game {

namespace {

constexpr std::int64_t kPopUpDelayMs = 1000;
constexpr const char* kNetworkHandler = "onNetwork_ChangeHandler";

// Whether `level` is the object in its level's slot on the main instance.
bool isLiveLevel(const LevelRuntime& level, MainClass& m) {
  std::shared_ptr<LevelApi>* s = m.levelSlot(level.levelNumber());
  return s && s->get() == &level;
}

// The verdict of one check. A platform without network information cannot
// tell, and is taken to be online rather than shutting the player out behind
// the quit-only pop-up; a list without interfaces has none that is active.
bool onlineNow(const platform::Network& net) {
  if (!net.supported()) return true;
  const auto list = net.interfaces();
  return std::any_of(list.begin(), list.end(),
                     [](const platform::NetInterface& i) { return i.active; });
}

}  // namespace

void LevelRuntime::INTERNETCHECKFUN() {
  if (ClipPtr pop = levelChild("popUp")) pop->setVisible(false);
  bindTap(levelChild("popUp.okBtn"), "okBtnFun", [this](const TapEvent& e) { okBtnFun(e); });
  runtime_.network().addChangeListener(platform::Network::ChangeListener::bound(
      this, kNetworkHandler, [this](const int& change) { onNetwork_ChangeHandler(change); }));
}

void LevelRuntime::isConnectionOn() {
  MainClass* m = mainInstance();
  hasWifi = onlineNow(runtime_.network());
  if (hasWifi) {
    if (ClipPtr pop = levelChild("popUp")) pop->setVisible(false);
    if (!m || !m->gameInterPause) return;
    m->gameInterPause = false;
    m->destroyAd();
    m->banner_new();
    if (m->GAME_STARTED) soundFun();
    return;
  }
  if (!m || !GAME_LEVEL || GAME_LEVEL->currentFrame() < 2) return;
  m->gameInterPause = true;
  after(kPopUpDelayMs, [this] {
    MainClass* live = mainInstance();
    if (!live || !isLiveLevel(*this, *live) || !live->gameInterPause) return;
    runtime_.sound().stopAll();
    if (ClipPtr pop = levelChild("popUp")) pop->setVisible(true);
  });
}

void LevelRuntime::onNetwork_ChangeHandler(int /*change*/) {
  // A level object that has been dropped from its slot no longer listens.
  MainClass* m = mainInstance();
  if (!m || !isLiveLevel(*this, *m)) {
    endNetworkSubscription();
    return;
  }
  isConnectionOn();
}

void LevelRuntime::endNetworkSubscription() {
  runtime_.network().removeChangeListener(listenerId(kNetworkHandler));
}

void LevelRuntime::okBtnFun(const TapEvent& /*e*/) {
  playSound1("Button");
  runtime_.quit();
}

}  // namespace game
