/*
 * Plays generated sound files through SdlAudio and measures them with Audio::WavLength. WriteWav
 * supplies the good input, and plain text under a .wav name is the bad input.
 */
#include "engine/sdl/SdlAudio.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace engine::sdl {
namespace {

// Writes a 44-byte header and then silence: mono, 16 bits, 22050 samples a second. The first size
// field counts what follows it, so 36 header bytes plus the data. Numbers are copied as they lie
// in memory, so the host must be little-endian.
void WriteWav(const std::filesystem::path& path, std::uint32_t samples) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    out << std::string(samples * 2, '\0');
}

TEST(SdlAudio, PlaysStopsAndReportsAClipThatDoesNotDecode) {
    // Has to be set before SdlAudio is constructed, because SDL picks its driver when audio
    // starts. The inner scope ends the audio before the variable is cleared.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ScopedTempDataDir folder;
    WriteWav(folder.Path() / "a.wav", 22050);
    std::ofstream(folder.Path() / "bad.wav") << "not a sound";
    ConsoleCapture console;
    {
        SdlAudio audio;
        EXPECT_EQ(audio.Driver(), "dummy");
        const AudioClip clip("sound_a", 1.0f, folder.Path() / "a.wav", 1);
        audio.Play(1, clip, false, 1);
        audio.Play(2, clip, true, 0.5f);
        audio.SetVolume(2, 0.25f);
        audio.Stop(1);
        audio.Stop(1);
        const AudioClip bad("sound_bad", 1.0f, folder.Path() / "bad.wav", 2);
        audio.Play(3, bad, false, 1);
        audio.Play(4, bad, false, 1);
        EXPECT_EQ(console.Count(LogType::Warning), 1u) << "a file that does not decode is reported once";
    }
    unsetenv("SDL_AUDIODRIVER");
}

TEST(Audio, WavLengthReadsOnlyPcmWav) {
    ScopedTempDataDir folder;
    WriteWav(folder.Path() / "half.wav", 11025);
    std::ofstream(folder.Path() / "text.wav") << "RIFF....WAVEjunk";
    // 11025 samples at 22050 a second last 0.5 s; the -1 turns a missing length into a plain
    // mismatch.
    EXPECT_FLOAT_EQ(Audio::WavLength(folder.Path() / "half.wav").value_or(-1), 0.5f);
    EXPECT_FALSE(Audio::WavLength(folder.Path() / "text.wav"));
    EXPECT_FALSE(Audio::WavLength(folder.Path() / "none.wav"));
}

} // namespace
} // namespace engine::sdl
