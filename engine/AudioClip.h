#pragma once

#include <memory>
#include <string>

namespace engine {

/// A sound asset as game code references it. The headless backend plays nothing; the name and
/// length are what tests and logs see.
struct AudioClip {
    std::string name;
    float length = 0; ///< seconds
};

/// A reference to a clip; nullptr when none is set.
using AudioClipRef = std::shared_ptr<const AudioClip>;

} // namespace engine
