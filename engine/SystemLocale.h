#pragma once

#include <string>

namespace engine {

/// The device's language and region as the engine reports them. Any thread.
class SystemLocale {
public:
    /// The engine's system-language number: Afrikaans 0 ... English 10 ... ChineseTraditional 41,
    /// Unknown 42. English unless set.
    static int Language() noexcept;
    static void SetLanguage(int language) noexcept;
    /// The two-letter ISO code of the current region, such as "TH"; empty when unknown (the default).
    static std::string Region();
    static void SetRegion(std::string region);
    /// English and no region again.
    static void ResetForTests();
};

} // namespace engine
