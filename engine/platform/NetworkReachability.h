#pragma once

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

/// How the device reaches the internet now. The stand-in reports a local network unless told
/// otherwise. Safe from any thread.
class Network {
public:
    static NetworkReachability internetReachability() noexcept;
    static void SetInternetReachability(NetworkReachability reachability) noexcept;
};

} // namespace engine
