#pragma once

#include "localisation/LocalLanguage.h"

namespace Languages {

/// The language the device asks for, decided once at start-up.
class GetLocaleLanguage {
public:
    /// The engine's system language when it knows the device's one; else the device locale's
    /// language code read through the Android bridge (how Malay and Hindi are recognised). Never
    /// fails: any failure is logged and gives English.
    static LocalLanguage GetCurrentLocaleLanguage();
};

} // namespace Languages
