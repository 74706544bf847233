#pragma once

namespace Languages {

/// The library's start-up hook; the game calls it before it sets the language.
class LocalizeHandler {
public:
    static void Initialize() {}
};

} // namespace Languages
