#pragma once

#include "engine/scene/Behaviour.h"

#include <functional>
#include <map>
#include <string>

namespace engine {

/// A skeletal animation player with tracks. Headless: it keeps what each track was last set to
/// play and how many times animations were set, so tests can read it; nothing is drawn. A
/// non-looping entry completes once its animation's duration (from `durations`, 0 when not
/// listed) has passed in scaled time, and then calls its Complete handler once.
class SkeletonAnimation : public Behaviour {
public:
    struct Entry {
        std::string name;
        bool loop = false;
        float time = 0; ///< scaled seconds since it was set
        bool completed = false;
        /// Called once when a non-looping entry ends; the handler may clear or replace it.
        std::function<void(Entry&)> Complete;
    };

    /// Seconds of each animation by name, as the template's skeleton data gives them.
    std::map<std::string, float> durations;

    /// Sets the track's entry (replacing the one there, whose handler is not called).
    Entry& SetAnimation(int track, std::string name, bool loop) {
        m_tracks[track] = Entry{std::move(name), loop, 0, false, {}};
        ++m_setCount;
        return m_tracks[track];
    }
    /// The entry last set on the track, or none.
    const Entry* Current(int track) const {
        auto found = m_tracks.find(track);
        return found != m_tracks.end() ? &found->second : nullptr;
    }
    Entry* Current(int track) {
        auto found = m_tracks.find(track);
        return found != m_tracks.end() ? &found->second : nullptr;
    }
    int SetCount() const noexcept { return m_setCount; }
    float Duration(const std::string& name) const {
        auto found = durations.find(name);
        return found != durations.end() ? found->second : 0.0f;
    }

    void Update() override;

private:
    std::map<int, Entry> m_tracks;
    int m_setCount = 0;
};

} // namespace engine
