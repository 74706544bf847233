/*
 * Plays clips by moving a state's time and turning that time into a pose. Play and PlayFromState
 * choose the state, Update advances it each frame, and Pose writes scale, alpha and path position
 * to the object. Events fire after the pose is applied, so receivers see the object as it is at
 * that moment. The playing state is a pointer into the map of states, so replacing states has to
 * reset it.
 */
#include "engine/media/Animation.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

void Animation::AddClip(const AnimationClip& clip, const std::string& name) {
    m_states[name] = AnimationState{name, clip, 0, 1};
    m_events.erase(name);
    // Stops playback even when another clip was the one playing.
    m_playing = nullptr;
}

// Add the clip first: AddClip drops the events already listed under its name.
void Animation::AddEvent(const std::string& name, AnimationEvent event) { m_events[name].push_back(std::move(event)); }

bool SendAnimationEvent(SceneObject& object, std::string_view functionName) {
    bool any = false;
    // Collected before any call, so a receiver that adds a component does not disturb the walk
    // over the object's components.
    std::vector<IAnimationEventReceiver*> receivers;
    for (const auto& component : object.components()) {
        if (auto* receiver = dynamic_cast<IAnimationEventReceiver*>(component.get());
            receiver != nullptr && !component->IsDestroying()) {
            receivers.push_back(receiver);
        }
    }
    for (IAnimationEventReceiver* receiver : receivers) {
        // The call stands left of the "or", so later receivers are still called after one has
        // answered true.
        any = receiver->OnAnimationEvent(functionName) || any;
    }
    return any;
}

namespace {

/// Fires the clip's events in (from, to]; with `includeStart`, those at `from` too.
void FireEvents(SceneObject* object, const std::vector<AnimationEvent>* events, float from, float to,
                bool includeStart) {
    if (object == nullptr || events == nullptr || events->empty()) {
        return;
    }
    const Handle<SceneObject> alive(object);
    // Copies, because a receiver may change the player's event lists while these are being fired.
    std::vector<AnimationEvent> due;
    for (const AnimationEvent& e : *events) {
        if ((e.time > from || (includeStart && e.time == from)) && e.time <= to) {
            due.push_back(e);
        }
    }
    // Stable, so events with equal times fire in the order they were added.
    std::stable_sort(due.begin(), due.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    for (const AnimationEvent& e : due) {
        if (!alive.IsAlive()) {
            return;
        }
        SendAnimationEvent(*object, e.functionName);
    }
}

} // namespace

bool Animation::Play(const std::string& name) {
    auto it = m_states.find(name);
    if (it == m_states.end()) {
        return false;
    }
    m_playing = &it->second;
    m_playing->time = 0;
    // Must come before Sample, which moves the object by the path's first offset and would shift
    // the origin.
    RememberPathOrigin();
    Sample();
    auto events = m_events.find(name);
    // The range from 0 to 0 with its start included picks just the events at time 0, which
    // Update's ranges leave out.
    FireEvents(gameObject(), events != m_events.end() ? &events->second : nullptr, 0, 0, true);
    return true;
}

bool Animation::PlayFromState(const std::string& name) {
    auto it = m_states.find(name);
    if (it == m_states.end()) {
        return false;
    }
    m_playing = &it->second;
    // Keeps a preset time within the clip; a time equal to the length is the usual start for
    // playing backwards.
    m_playing->time = std::clamp(m_playing->time, 0.0f, m_playing->length());
    RememberPathOrigin();
    Sample();
    return true;
}

void Animation::SampleState(const std::string& name) {
    if (AnimationState* state = (*this)[name]; state != nullptr) {
        Pose(*state);
    }
}

void Animation::Stop() { m_playing = nullptr; }

void Animation::CopyClipsFrom(const Animation& other) {
    playAutomatically = other.playAutomatically;
    m_states = other.m_states;
    for (auto& [name, state] : m_states) {
        state.time = 0;
    }
    m_events = other.m_events;
    m_playing = nullptr;
}

void Animation::Start() {
    if (playAutomatically) {
        PlayFirst();
    }
}

AnimationState* Animation::operator[](const std::string& name) {
    auto it = m_states.find(name);
    return it != m_states.end() ? &it->second : nullptr;
}

void Animation::Sample() {
    if (m_playing != nullptr) {
        Pose(*m_playing);
    }
}

void Animation::Pose(const AnimationState& state) {
    if (gameObject() == nullptr) {
        return;
    }
    const AnimationClip& clip = state.clip;
    // A clip of zero length has normalized time 1, so it is posed at its end values.
    const float t = std::clamp(state.normalizedTime(), 0.0f, 1.0f);
    const float scale = clip.scaleFrom + (clip.scaleTo - clip.scaleFrom) * t;
    gameObject()->localScale = {scale, scale, 1};
    if (auto* group = gameObject()->GetComponent<CanvasGroup>()) {
        group->alpha = clip.alphaFrom + (clip.alphaTo - clip.alphaFrom) * t;
    }
    auto* rect = gameObject()->GetComponent<RectTransform>();
    if (clip.path.empty() || rect == nullptr) {
        return;
    }
    // With five points and t = 0.6, along is 2.4: the object is 0.4 of the way from point 2 to
    // point 3. At t = 1 both indices are clamped to the last point, and a single point stays put.
    const float along = t * static_cast<float>(clip.path.size() - 1);
    const std::size_t from = std::min(static_cast<std::size_t>(along), clip.path.size() - 1);
    const std::size_t to = std::min(from + 1, clip.path.size() - 1);
    const float f = along - static_cast<float>(from);
    const Vector2 a = clip.path[from];
    const Vector2 b = clip.path[to];
    rect->anchoredPosition = {m_pathOrigin.x + a.x + (b.x - a.x) * f, m_pathOrigin.y + a.y + (b.y - a.y) * f};
}

void Animation::RememberPathOrigin() {
    if (gameObject() == nullptr || m_playing == nullptr || m_playing->clip.path.empty()) {
        return;
    }
    if (auto* rect = gameObject()->GetComponent<RectTransform>()) {
        m_pathOrigin = rect->anchoredPosition;
    }
}

void Animation::Update() {
    if (m_playing == nullptr) {
        return;
    }
    const float before = m_playing->time;
    m_playing->time += Time::deltaTime() * m_playing->speed;
    const bool backwards = m_playing->speed < 0;
    const bool ended = backwards ? m_playing->time <= 0 : m_playing->time >= m_playing->length();
    if (ended && m_playing->clip.loop && m_playing->length() > 0) {
        const float length = m_playing->length();
        // The second fmod brings negative times back into range: with length 2, a time of -0.5
        // becomes 1.5, and 2.5 becomes 0.5. The length check above keeps fmod from dividing by
        // zero.
        m_playing->time = std::fmod(std::fmod(m_playing->time, length) + length, length);
        Sample();
        return;
    }
    if (ended) {
        m_playing->time = backwards ? 0.0f : m_playing->length();
    }
    Sample();
    AnimationState* state = m_playing;
    if (ended) {
        // Cleared before the events fire, so a receiver that starts another clip is not undone
        // afterwards.
        m_playing = nullptr;
    }
    // An event may play another clip or destroy the object: the state is read before it runs.
    auto events = m_events.find(state->name);
    // The range excludes the previous time, so an event on a frame boundary fires once: one at 0.5
    // fires going from 0.4 to 0.5, not from 0.5 to 0.6. Playing backwards makes the range empty,
    // so nothing fires.
    FireEvents(gameObject(), events != m_events.end() ? &events->second : nullptr, before, state->time, false);
}

} // namespace engine
