#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Vector.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A call a clip makes when its playback passes `time`: the public operation `functionName` of the
/// components on the clip player's object (see IAnimationEventReceiver).
struct AnimationEvent {
    float time = 0; ///< seconds into the clip
    std::string functionName;
};

/// A component whose public operations animation events may call by name. Each receiver answers
/// from its own fixed table of names (no general reflection); false for a name it does not have.
struct IAnimationEventReceiver {
    virtual ~IAnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(std::string_view functionName) = 0;
};

/// Calls `functionName` on every receiver on the object, in component order; whether any had it.
bool SendAnimationEvent(SceneObject& object, std::string_view functionName);

/// A clip of the legacy clip player. Our clips animate the object's uniform scale and, when the
/// object has a canvas group, its alpha, each linearly from its start to its end value; a clip with
/// a path also moves a user-interface object through the path's points.
struct AnimationClip {
    float length = 0; ///< seconds
    float scaleFrom = 1;
    float scaleTo = 1;
    float alphaFrom = 1;
    float alphaTo = 1;
    /// Offsets from the anchored position the object had when the clip started, passed at even
    /// steps of time from the first to the last (canvas units).
    std::vector<Vector2> path{};
    /// Starts over at its end instead of stopping (its events fire on the first pass only).
    bool loop = false;
};

/// A clip's playback state in its player.
struct AnimationState {
    std::string name;
    AnimationClip clip;
    float time = 0; ///< seconds into the clip
    float speed = 1;
    float length() const noexcept { return clip.length; }
    float normalizedTime() const noexcept { return clip.length > 0 ? time / clip.length : 1; }
    void SetNormalizedTime(float t) noexcept { time = t * clip.length; }
};

/// The legacy clip player: clips by name, one playing at a time, advanced by the scaled frame time
/// (so it stands still while the time scale is 0 unless someone samples it by hand).
class Animation : public Behaviour {
public:
    /// Plays the first clip by name when the object starts (a template's show animation).
    bool playAutomatically = false;

    /// Adding a clip under a name already taken replaces it and drops its events.
    void AddClip(const AnimationClip& clip, const std::string& name);
    /// An event of the clip `name`: fired in time order as playback passes it (one at time 0 fires
    /// when the clip starts, one at its length when it ends).
    void AddEvent(const std::string& name, AnimationEvent event);
    /// Plays the clip from its start, stopping every other; false when there is no such clip.
    bool Play(const std::string& name);
    /// Plays the clip from its state's time as it was set, at its speed (a negative speed plays it
    /// backwards to its start); false when there is no such clip.
    bool PlayFromState(const std::string& name);
    /// Poses the object as the clip is at its state's time, without playing it.
    void SampleState(const std::string& name);
    /// Plays the first clip by name from its start (the player's default clip); false without clips.
    bool PlayFirst() { return !m_states.empty() && Play(m_states.begin()->first); }
    void Stop();
    bool isPlaying() const noexcept { return m_playing != nullptr; }
    /// That clip is the one playing.
    bool IsPlaying(const std::string& name) const noexcept { return m_playing != nullptr && m_playing->name == name; }
    /// The state of a clip, or nullptr.
    AnimationState* operator[](const std::string& name);
    /// Applies the playing state's pose now.
    void Sample();

    /// The other player's clips, events and settings, none playing (a copy of a template's player).
    void CopyClipsFrom(const Animation& other);

    void Start() override;
    void Update() override;

private:
    void Pose(const AnimationState& state);
    void RememberPathOrigin();

    std::map<std::string, AnimationState> m_states;
    std::map<std::string, std::vector<AnimationEvent>> m_events;
    AnimationState* m_playing = nullptr;
    Vector2 m_pathOrigin{}; ///< where a path clip started from
};

} // namespace engine
