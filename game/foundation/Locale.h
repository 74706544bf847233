#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

/// Generated text access: the current language's text of a key. The localisation installs the
/// lookup; until then a key reads as itself. Main thread only.
class Locale {
public:
    using Lookup = std::function<std::string(std::string_view key)>;

    static std::string GetProperty(std::string_view key);
    /// An empty lookup restores the default.
    static void SetLookup(Lookup lookup);
};

} // namespace game
