#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

/// Generated text access: the current language's text of a key. The localisation installs the
/// lookup and the start-up step that sets the display language; until then a key reads as itself
/// and the step does nothing. Main thread only.
class Locale {
public:
    using Lookup = std::function<std::string(std::string_view key)>;

    /// What the localisation fills in.
    struct Services {
        Lookup lookup;
        std::function<void()> initialize; ///< the last step of GameManager::InitializeGame
    };

    static std::string GetProperty(std::string_view key);
    /// Sets the display language from the device, once at start-up.
    static void Initialize();

    /// Empty members restore the defaults.
    static void Install(Services services);
    /// Replaces only the lookup; an empty one restores the default.
    static void SetLookup(Lookup lookup);
};

} // namespace game
