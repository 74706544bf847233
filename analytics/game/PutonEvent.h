#pragma once

#include <cstdint>
#include <string>

namespace game {

/// One install-day conversion rule: send `puton_event_name` once `origin_event_name` has been sent
/// `pv_limit` times.
struct PutonEvent {
    std::string puton_event_name;
    std::string origin_event_name;
    std::int32_t pv_limit = 0;

    /// "puton_event_name : {0}, origin_event_name : {1}, pv_limit : {2}".
    std::string ToString() const;
    bool operator==(const PutonEvent&) const = default;
};

} // namespace game
