#pragma once

#include "game/foundation/guides/IGuideAction.h"

#include <any>

namespace engine {
class SceneObject;
}

namespace game {
class BubbleShooter;
namespace play {
class Session;
}
} // namespace game

namespace game::tutorials {

/// What the level-start guides start from: the current play, its shooter and the level screen's
/// interface parent (the first argument of PLAY_LEVEL).
struct InLevelGuide {
    play::Session* session = nullptr;
    BubbleShooter* shooter = nullptr;
    engine::SceneObject* uiParent = nullptr;

    /// Nothing is missing.
    explicit operator bool() const noexcept { return session != nullptr && shooter != nullptr && uiParent != nullptr; }

    static InLevelGuide From(const GuideArgs& args);
    /// The interface parent an argument holds (an object or its handle), or nullptr.
    static engine::SceneObject* ParentOf(const std::any& value);
    /// The player's current level index (0 without a player).
    static int CurrentLevel();
};

} // namespace game::tutorials
