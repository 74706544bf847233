#pragma once

#include "engine/Behaviour.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The legacy clip player: named clips of a set length, one playing at a time. The headless backend
/// animates nothing; it keeps which clip plays and how far it is, in scaled game time, so tests and
/// the game can ask whether a clip is still playing.
class Animation : public Behaviour {
public:
    struct Clip {
        std::string name;
        float length = 1; ///< seconds of scaled time
        bool loop = false;
    };

    /// Adds or replaces the clip of that name.
    void AddClip(std::string name, float length, bool loop = false);
    bool HasClip(std::string_view name) const noexcept;
    /// Plays the clip from its start, stopping the one playing; false (and nothing changes) when
    /// there is no such clip or the component is not active and enabled.
    bool Play(std::string_view name);
    void Stop() noexcept;

    bool isPlaying() const noexcept { return m_playing >= 0; }
    bool IsPlaying(std::string_view name) const noexcept;
    /// The clip playing, empty for none.
    std::string_view PlayingClip() const noexcept;
    /// Seconds since the playing clip started.
    float time() const noexcept { return m_time; }

    void OnDisable() override { Stop(); }
    void Update() override;

private:
    int Find(std::string_view name) const noexcept;

    std::vector<Clip> m_clips;
    int m_playing = -1;
    float m_time = 0;
};

} // namespace engine
