/*
 * Sends each play, stop and volume request two ways: into a capped record first, then to the
 * output if one is set. Both live in a single State with no lock around it. WavLength stands apart
 * from that path: it walks a file's chunks and works out the length from header fields alone.
 */
#include "engine/media/Audio.h"

#include "engine/core/ResetRegistry.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

struct State {
    std::unique_ptr<AudioOutput> output;
    std::deque<Audio::Event> record;
};

// Built on first use, so code that runs during static initialisation can already call it.
State& S() {
    static State state;
    return state;
}

const ResetOnce resetAudio{"engine::Audio", [] { Audio::ResetForTests(); }};

void Record(Audio::Event event) {
    auto& record = S().record;
    // Dropping the oldest event before the push keeps the record at 4096 entries or fewer.
    if (record.size() >= Audio::RecordCap) {
        record.pop_front();
    }
    record.push_back(std::move(event));
}

// Little-endian whatever the host's byte order: 10 B1 02 00 gives 176400. Widening each byte
// before the shift keeps a high top byte out of the sign bit.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

} // namespace

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) { S().output = std::move(output); }
// Borrowed: the pointer dies with the next SetOutput or ResetForTests.
AudioOutput* Audio::Output() noexcept { return S().output.get(); }
const std::deque<Audio::Event>& Audio::Recorded() noexcept { return S().record; }
void Audio::ClearRecord() noexcept { S().record.clear(); }

void Audio::Play(std::uint64_t source, const AudioClip& clip, bool loop, float volume) {
    Record({Kind::Play, source, clip.name, volume, loop});
    if (S().output) {
        S().output->Play(source, clip, loop, volume);
    }
}

void Audio::Stop(std::uint64_t source) {
    Record({Kind::Stop, source, {}, 0, false});
    if (S().output) {
        S().output->Stop(source);
    }
}

void Audio::SetVolume(std::uint64_t source, float volume) {
    Record({Kind::Volume, source, {}, volume, false});
    if (S().output) {
        S().output->SetVolume(source, volume);
    }
}

std::optional<float> Audio::WavLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
        std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    std::uint32_t byteRate = 0;
    std::uint16_t bits = 0;
    for (int chunks = 0; chunks < 64; ++chunks) {
        std::array<unsigned char, 8> header{};
        if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
            return std::nullopt;
        }
        const std::uint32_t size = U32(header.data() + 4);
        if (std::memcmp(header.data(), "fmt ", 4) == 0) {
            // Under 16 bytes the bit depth at offset 14 would be missing; over 64 the read would
            // overrun the buffer.
            if (size < 16 || size > 64) {
                return std::nullopt;
            }
            std::array<unsigned char, 64> fmt{};
            if (!in.read(reinterpret_cast<char*>(fmt.data()), size)) {
                return std::nullopt;
            }
            if (U16(fmt.data()) != 1) { // PCM only
                return std::nullopt;
            }
            byteRate = U32(fmt.data() + 8);
            bits = U16(fmt.data() + 14);
        } else if (std::memcmp(header.data(), "data", 4) == 0) {
            // A zero rate also means that no format chunk came before the data, and it must not
            // reach the division.
            if (byteRate == 0 || bits != 16) {
                return std::nullopt;
            }
            // The samples are not read: 176400 bytes at 88200 bytes a second give 2 seconds.
            return static_cast<float>(static_cast<double>(size) / byteRate);
        } else {
            // RIFF pads chunks to an even length, so a chunk of 5 bytes is skipped as 6.
            in.seekg(size + (size & 1u), std::ios::cur);
        }
    }
    return std::nullopt;
}

void Audio::ResetForTests() {
    S().output.reset();
    S().record.clear();
}

} // namespace engine
