/*
 * Scales a scene object and fades its CanvasGroup by blending between a clip's start and end
 * values. Play and PlayFromState pick the current state in m_states, Update moves its time on by
 * scaled game time, and Pose turns that time into scale and alpha.
 */
#include "engine/Animation.h"

#include "engine/CanvasGroup.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <algorithm>

namespace engine {

void Animation::AddClip(const AnimationClip& clip, const std::string& name) {
    m_states[name] = AnimationState{name, clip, 0, 1};
    // m_playing points into m_states, and its entry may just have been overwritten, so adding a
    // clip ends playback.
    m_playing = nullptr;
}

bool Animation::Play(const std::string& name) {
    auto it = m_states.find(name);
    if (it == m_states.end()) {
        return false;
    }
    m_playing = &it->second;
    m_playing->time = 0;
    Sample();
    return true;
}

bool Animation::PlayFromState(const std::string& name) {
    auto it = m_states.find(name);
    if (it == m_states.end()) {
        return false;
    }
    m_playing = &it->second;
    // Keeps the time already in the state, brought into the clip's range: with a length of 2, a
    // time of 5 starts at 2.
    m_playing->time = std::clamp(m_playing->time, 0.0f, m_playing->length());
    Sample();
    return true;
}

void Animation::SampleState(const std::string& name) {
    if (AnimationState* state = (*this)[name]; state != nullptr) {
        Pose(*state);
    }
}

void Animation::Stop() { m_playing = nullptr; }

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
    const float t = std::clamp(state.normalizedTime(), 0.0f, 1.0f);
    const float scale = clip.scaleFrom + (clip.scaleTo - clip.scaleFrom) * t;
    gameObject()->localScale = {scale, scale, 1};
    if (auto* group = gameObject()->GetComponent<CanvasGroup>()) {
        group->alpha = clip.alphaFrom + (clip.alphaTo - clip.alphaFrom) * t;
    }
}

void Animation::Update() {
    if (m_playing == nullptr) {
        return;
    }
    m_playing->time += Time::deltaTime() * m_playing->speed;
    const bool backwards = m_playing->speed < 0;
    // Negative speed ends at 0 instead of at the length: from 0.25 at speed -1, a step of 0.5
    // gives -0.25, which is then set to 0.
    const bool ended = backwards ? m_playing->time <= 0 : m_playing->time >= m_playing->length();
    if (ended) {
        m_playing->time = backwards ? 0.0f : m_playing->length();
    }
    // The end pose must be sampled before m_playing is cleared, since Sample does nothing without
    // a playing state.
    Sample();
    if (ended) {
        m_playing = nullptr;
    }
}

} // namespace engine
