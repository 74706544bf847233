#include "engine/Animation.h"

#include "engine/Time.h"

namespace engine {

void Animation::AddClip(std::string name, float length, bool loop) {
    if (const int found = Find(name); found >= 0) {
        m_clips[static_cast<std::size_t>(found)] = Clip{std::move(name), length, loop};
        return;
    }
    m_clips.push_back(Clip{std::move(name), length, loop});
}

bool Animation::HasClip(std::string_view name) const noexcept { return Find(name) >= 0; }

bool Animation::Play(std::string_view name) {
    const int found = Find(name);
    if (found < 0 || !isActiveAndEnabled()) {
        return false;
    }
    m_playing = found;
    m_time = 0;
    return true;
}

void Animation::Stop() noexcept {
    m_playing = -1;
    m_time = 0;
}

bool Animation::IsPlaying(std::string_view name) const noexcept {
    return m_playing >= 0 && m_clips[static_cast<std::size_t>(m_playing)].name == name;
}

std::string_view Animation::PlayingClip() const noexcept {
    return m_playing >= 0 ? std::string_view(m_clips[static_cast<std::size_t>(m_playing)].name) : std::string_view();
}

void Animation::Update() {
    if (m_playing < 0) {
        return;
    }
    m_time += Time::deltaTime();
    const Clip& clip = m_clips[static_cast<std::size_t>(m_playing)];
    if (!clip.loop && m_time >= clip.length) {
        Stop();
    }
}

int Animation::Find(std::string_view name) const noexcept {
    for (std::size_t i = 0; i < m_clips.size(); ++i) {
        if (m_clips[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace engine
