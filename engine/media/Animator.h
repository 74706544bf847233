#pragma once

#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace engine {

/// Plays a template's animation states. The headless backend keeps the triggers set on it, so
/// tests can see which were fired; nothing is animated.
class Animator : public Behaviour {
public:
    /// The id of a parameter or state name: the CRC-32 of its UTF-8 bytes, as a signed integer.
    static constexpr std::int32_t StringToHash(std::string_view name) noexcept {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (char c : name) {
            crc ^= static_cast<std::uint8_t>(c);
            for (int bit = 0; bit < 8; ++bit) {
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            }
        }
        return static_cast<std::int32_t>(~crc);
    }

    void SetTrigger(std::int32_t id) { m_triggers.insert(id); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::int32_t id) { m_triggers.erase(id); }
    bool IsTriggerSet(std::int32_t id) const { return m_triggers.count(id) != 0; }
    /// Integer parameters by id; one never set reads 0.
    void SetInteger(std::int32_t id, int value) { m_integers[id] = value; }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(std::int32_t id) const {
        auto it = m_integers.find(id);
        return it != m_integers.end() ? it->second : 0;
    }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    /// Plays a state from its start; the headless backend only records which.
    void Play(std::string_view state) { playingState = StringToHash(state); }

    /// The hash of the state last played, 0 for none.
    std::int32_t playingState = 0;
    /// The lengths in seconds of its controller's clips, in order (authored with the template).
    std::vector<float> clipLengths;

private:
    std::set<std::int32_t> m_triggers;
    std::map<std::int32_t, int> m_integers;
};

} // namespace engine
