#pragma once

#include "engine/media/AudioClip.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// What an audio source asks of the device. The sources keep their own state (playing, volume);
/// an output only makes it heard. Main thread only.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Play(std::uint64_t source, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(std::uint64_t source) = 0;
    virtual void SetVolume(std::uint64_t source, float volume) = 0;
};

/// The process's audio: every source's play, stop and volume change is recorded (the headless game
/// plays nothing, so tests and logs read the record) and handed to the output when one is set (the
/// SDL mixer in window and offscreen modes). Main thread only.
class Audio {
public:
    enum class Kind { Play, Stop, Volume };
    struct Event {
        Kind kind;
        std::uint64_t source;
        std::string clip; ///< the clip's name (Play)
        float volume = 1;
        bool loop = false;
    };
    /// The record keeps the newest events only, so a long headless run does not grow without bound.
    static constexpr std::size_t RecordCap = 4096;

    /// Replaces the output; nullptr leaves only the record.
    static void SetOutput(std::unique_ptr<AudioOutput> output);
    static AudioOutput* Output() noexcept;
    static const std::deque<Event>& Recorded() noexcept;
    static void ClearRecord() noexcept;

    // The sources' side.
    static void Play(std::uint64_t source, const AudioClip& clip, bool loop, float volume);
    static void Stop(std::uint64_t source);
    static void SetVolume(std::uint64_t source, float volume);

    /// Reads a 16-bit PCM WAV file's length in seconds; nothing when it is not such a file.
    static std::optional<float> WavLength(const std::filesystem::path& file);
    static void ResetForTests();
};

} // namespace engine
