#pragma once

#include "engine/media/Audio.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine::sdl {

/// The audio sources heard through SDL_mixer: each playing source holds one mixer channel; clips
/// are decoded once per file and kept. Main thread only.
class SdlAudio final : public AudioOutput {
public:
    /// Opens the mixer on SDL's audio device. Without a device (no sound card, a container) it falls
    /// back to SDL's dummy driver, which plays into nothing at the same pace. Throws
    /// std::runtime_error with SDL's message when neither opens.
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Play(std::uint64_t source, const AudioClip& clip, bool loop, float volume) override;
    void Stop(std::uint64_t source) override;
    void SetVolume(std::uint64_t source, float volume) override;

    /// The driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& Driver() const noexcept { return m_driver; }

    /// Makes the mixer the process's audio output; on failure logs why and leaves the record only.
    static void Install();

private:
    Mix_Chunk* ChunkOf(const AudioClip& clip);

    std::map<std::filesystem::path, Mix_Chunk*> m_chunks;
    std::map<std::uint64_t, int> m_channels; ///< source to channel
    std::vector<std::uint64_t> m_owners;     ///< channel to source, 0 for none
    std::string m_driver;
};

} // namespace engine::sdl
