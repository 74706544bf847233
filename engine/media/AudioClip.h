#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace engine {

/// A sound asset as game code references it: what the store loaded for a key ("sound_dialog"),
/// with the file the mixer plays and the clip's length. Settings may name a clip by key only (no
/// file, no id); the sound layer loads such a clip by its name.
struct AudioClip {
    AudioClip() = default;
    AudioClip(std::string name_, float length_, std::filesystem::path file_ = {}, std::int32_t id_ = 0)
        : name(std::move(name_)), length(length_), file(std::move(file_)), id(id_) {}

    std::string name;
    float length = 0;           ///< seconds
    std::filesystem::path file; ///< a 16-bit PCM WAV file; empty for a clip named only
    std::int32_t id = 0;        ///< unique per loaded clip; 0 for a clip named only
};

/// A reference to a clip; nullptr when none is set.
using AudioClipRef = std::shared_ptr<const AudioClip>;

} // namespace engine
