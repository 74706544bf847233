/*
 * Plays clips through SDL_mixer, with at most one sound per source. m_channels leads from a source
 * to its channel and m_owners from a channel back to its source, 0 meaning none. No callback
 * reports the end of a sound, so both can still name a finished one until the channel is used
 * again or the source is stopped. Decoded files stay in m_chunks until the destructor.
 */
#include "engine/sdl/SdlAudio.h"

#include "engine/core/Console.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <stdexcept>

namespace engine::sdl {

namespace {

constexpr int Channels = 48;

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // Undoing the init lets the second attempt in the constructor start the subsystem anew
        // with another driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Adding 0.5 rounds to the nearest step: with a maximum of 128, volume 0.7 gives 89.6 and becomes
// 90.
int MixVolume(float volume) { return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f); }

} // namespace

SdlAudio::SdlAudio() {
    if (!OpenMixer()) {
        // Kept now because the second attempt can overwrite SDL's error text. The dummy driver
        // discards the sound but lets the mixer run on a machine without an audio device.
        const std::string first = SDL_GetError();
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (!OpenMixer()) {
            throw std::runtime_error("the audio mixer did not start: " + first + "; " + SDL_GetError());
        }
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver != nullptr ? driver : "";
    Mix_AllocateChannels(Channels);
    m_owners.assign(Channels, 0);
}

SdlAudio::~SdlAudio() {
    // Playing channels read from the chunks, so they are halted before the chunks are freed, and
    // the mixer closes after that.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : m_chunks) {
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit(); // the last subsystem gone: SDL's own tables too
    }
}

Mix_Chunk* SdlAudio::ChunkOf(const AudioClip& clip) {
    if (clip.file.empty()) {
        return nullptr;
    }
    auto it = m_chunks.find(clip.file);
    if (it != m_chunks.end()) {
        return it->second;
    }
    // The mixer's own file form leaks its reader when a file does not decode: we close it ourselves.
    Mix_Chunk* chunk = nullptr;
    if (SDL_RWops* file = SDL_RWFromFile(clip.file.string().c_str(), "rb")) {
        // The 0 tells the mixer to leave the reader open, so the close below is the single one.
        chunk = Mix_LoadWAV_RW(file, 0);
        SDL_RWclose(file);
    }
    if (chunk == nullptr) {
        Console::LogWarning("[Audio] " + clip.file.string() + " does not play: " + Mix_GetError());
    }
    m_chunks.emplace(clip.file, chunk); // a file that does not decode is not tried again
    return chunk;
}

void SdlAudio::Play(std::uint64_t source, const AudioClip& clip, bool loop, float volume) {
    // Replaying a source cuts off its earlier sound, even when the new clip turns out not to play.
    Stop(source);
    Mix_Chunk* chunk = ChunkOf(clip);
    if (chunk == nullptr) {
        return;
    }
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= Channels) {
        return; // every channel busy: the sound is dropped, as a device out of voices does
    }
    // The mixer hands out channels whose sound has ended. If source 7 finished on channel 3 and
    // source 9 now gets it, the entry for 7 must go, or it would still point at 9's channel.
    if (m_owners[channel] != 0) {
        m_channels.erase(m_owners[channel]);
    }
    m_owners[channel] = source;
    m_channels[source] = channel;
    // A channel keeps the volume of its previous sound, so it is set at each start.
    Mix_Volume(channel, MixVolume(volume));
}

void SdlAudio::Stop(std::uint64_t source) {
    auto it = m_channels.find(source);
    if (it == m_channels.end()) {
        return;
    }
    const int channel = it->second;
    m_channels.erase(it);
    // Halting depends on ownership, so a source cannot silence a channel that has passed to
    // another.
    if (m_owners[channel] == source) {
        m_owners[channel] = 0;
        Mix_HaltChannel(channel);
    }
}

void SdlAudio::SetVolume(std::uint64_t source, float volume) {
    auto it = m_channels.find(source);
    if (it != m_channels.end() && m_owners[it->second] == source) {
        Mix_Volume(it->second, MixVolume(volume));
    }
}

void SdlAudio::Install() {
    try {
        auto output = std::make_unique<SdlAudio>();
        // The driver name is read before the move, which leaves output empty. If construction
        // throws, SetOutput is not reached.
        Console::Log("[Audio] the mixer plays through the \"" + output->Driver() + "\" driver");
        Audio::SetOutput(std::move(output));
    } catch (const std::exception& error) {
        Console::LogWarning(std::string("[Audio] ") + error.what() + "; the game plays silently");
    }
}

} // namespace engine::sdl
