#include "engine/platform/NetworkReachability.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<NetworkReachability> g_reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
}

NetworkReachability Network::internetReachability() noexcept { return g_reachability.load(); }

void Network::SetInternetReachability(NetworkReachability reachability) noexcept { g_reachability.store(reachability); }

} // namespace engine
