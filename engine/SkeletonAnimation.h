#pragma once

#include "engine/Behaviour.h"

#include <map>
#include <string>

namespace engine {

/// A skeletal animation player with tracks. Headless: it keeps what each track was last set to
/// play and how many times animations were set, so tests can read it; nothing is animated.
class SkeletonAnimation : public Behaviour {
public:
    struct Entry {
        std::string name;
        bool loop = false;
    };

    void SetAnimation(int track, std::string name, bool loop) {
        m_tracks[track] = Entry{std::move(name), loop};
        ++m_setCount;
    }
    /// The entry last set on the track, or none.
    const Entry* Current(int track) const {
        auto found = m_tracks.find(track);
        return found != m_tracks.end() ? &found->second : nullptr;
    }
    int SetCount() const noexcept { return m_setCount; }

private:
    std::map<int, Entry> m_tracks;
    int m_setCount = 0;
};

} // namespace engine
