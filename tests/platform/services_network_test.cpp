// Network information: change listeners with identity and life, the scripted
// provider and the Linux provider.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/services.h"

namespace platform {
namespace {

struct Counter : Owner {
  int calls = 0;
  Network::ChangeListener listener() {
    // The identity comes from the owner and the name, so each call builds a listener with the same
    // id. That makes a repeated subscription count once and lets a newly built listener serve to
    // remove the earlier one.
    return Network::ChangeListener::bound(this, "onNetworkChange", [this](const int&) { ++calls; });
  }
};

TEST(NetworkTest, BoundListenerKeepsOneRegistrationFreshOnesAddUp) {
  ScriptedNetwork net;
  Counter a;
  net.addChangeListener(a.listener());
  net.addChangeListener(a.listener());  // every scene entry subscribes again
  EXPECT_EQ(net.listenerCount(), 1);
  int fresh = 0;
  // The two lambdas read alike, yet each call to fresh makes a separate registration, so the total
  // is one bound plus two fresh.
  net.addChangeListener(Network::ChangeListener::fresh([&](const int&) { ++fresh; }));
  net.addChangeListener(Network::ChangeListener::fresh([&](const int&) { ++fresh; }));
  EXPECT_EQ(net.listenerCount(), 3);
  net.notifyChange();
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(fresh, 2);
  net.removeChangeListener(a.listener().id);
  net.notifyChange();
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(net.listenerCount(), 2);
}

TEST(NetworkTest, DroppedOwnerGoesQuietAndAnotherAtTheSameAddressIsNew) {
  ScriptedNetwork net;
  auto gone = std::make_unique<Counter>();
  net.addChangeListener(gone->listener());
  // Nobody unsubscribes here: the end of the owner's life alone takes the listener out of the
  // count.
  gone.reset();
  EXPECT_EQ(net.listenerCount(), 0);
  net.notifyChange();  // must not touch the dropped owner
  Counter next;        // may reuse the address: its subscription must count
  net.addChangeListener(next.listener());
  net.notifyChange();
  EXPECT_EQ(next.calls, 1);
}

TEST(NetworkTest, ListenerRemovedDuringNotifyDoesNotRun) {
  ScriptedNetwork net;
  Counter second;
  // The first listener removes the second while the notification is under way. The second was
  // registered and due when it began, so its registration must be checked again just before its
  // call.
  net.addChangeListener(Network::ChangeListener::fresh(
      [&](const int&) { net.removeChangeListener(second.listener().id); }));
  net.addChangeListener(second.listener());
  net.notifyChange();
  EXPECT_EQ(second.calls, 0);
}

TEST(NetworkTest, ScriptedUpAndDown) {
  ScriptedNetwork net;
  ASSERT_EQ(net.interfaces().size(), 1u);
  EXPECT_TRUE(net.interfaces()[0].active);
  net.setInterfaces({{"eth0", true}, {"wlan0", true}});
  // Going down affects every interface, but going up activates only the first: eth0 is active
  // again and wlan0 stays inactive.
  net.setUp(false);
  for (const auto& i : net.interfaces()) EXPECT_FALSE(i.active) << i.name;
  net.setUp(true);
  EXPECT_TRUE(net.interfaces()[0].active);
  EXPECT_FALSE(net.interfaces()[1].active);
  net.setInterfaces({});
  net.setUp(true);  // an empty list gains one active interface
  ASSERT_EQ(net.interfaces().size(), 1u);
  EXPECT_TRUE(net.interfaces()[0].active);
  net.setSupported(false);
  EXPECT_FALSE(net.supported());
}

TEST(NetworkTest, LinuxProviderListsInterfacesButLoopback) {
  namespace fs = std::filesystem;
  if (!fs::exists("/sys/class/net")) GTEST_SKIP() << "no /sys/class/net here";
  std::vector<std::string> expected;
  for (const auto& e : fs::directory_iterator("/sys/class/net"))
    if (e.path().filename() != "lo") expected.push_back(e.path().filename().string());
  // A directory iterator gives its entries in no fixed order. The provider's list is compared as
  // it comes, so the provider must return its names sorted.
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> got;
  for (const auto& i : LinuxNetwork().interfaces()) got.push_back(i.name);
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace platform
