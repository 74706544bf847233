#pragma once

#include "game/foundation/settings/ElementSettings.h"

#include <map>

namespace game {

struct GameSettings;

/// The decorator kinds' templates and effects, filled once from the settings asset.
class DecoratorsManager {
public:
    /// Throws ArgumentError naming the first missing piece; the list must not be empty.
    static void SaveSettings(const GameSettings* settings);
    /// The kind's record, or nothing.
    static const DecoratorObject* Config(int decorator);
    static const std::map<BubbleDecorator, DecoratorObject>& Decorators() noexcept;
    static void ResetForTests();
};

} // namespace game
