#pragma once

#include <string>
#include <string_view>

namespace game {

/// Generated text access: the current language's text of a key. The localisation fills
/// FoundationServices' LocalisedText and InitializeLocale; until then a key reads as itself and
/// the step does nothing. Main thread only.
class Locale {
public:
    static std::string GetProperty(std::string_view key);
    /// Sets the display language from the device, once at start-up.
    static void Initialize();
};

} // namespace game
