#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Vector.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/BaseBehaviour.h"

#include <array>
#include <functional>
#include <string>

namespace game {

/// The flight of a booster bought during play: it shows in the middle of the screen, swings out to
/// one side and drops into its button in the bottom bar, whose count badge stays hidden meanwhile.
/// One component per flight: the pool hands out a fresh one and releases it afterwards.
class BuyPropFlyComponent : public BaseBehaviour {
public:
    static constexpr const char* ArrivalName = "FXProp_Click_Common";
    static constexpr float ShowSeconds = 0.75f; ///< real time, the first child's animation
    static constexpr float GrowSeconds = 0.6f;  ///< the scale to 0.4
    static constexpr float PauseSeconds = 0.2f;
    static constexpr float FlySeconds = 0.6f;     ///< the curve into the button, ease InCubic
    static constexpr float ShrinkSeconds = 0.5f;  ///< the scale to 0.2, with the curve
    static constexpr float SettleSeconds = 0.6f;  ///< real time after the flight, before the count shows
    static constexpr float ArrivalSeconds = 1.3f; ///< game time from the grow to the arrival particles

    /// The flying sprite and the curve's two control points (world x, y) of a booster.
    struct Flight {
        int sprite = -1; ///< index into _Sprites; -1 leaves the sprite as it is
        engine::Vector2 control1;
        engine::Vector2 control2;
    };
    /// Laser, rocket, bomb and rainbow; any other value flies through the origin.
    static Flight FlightOf(LevelProps mode) noexcept;

    /// Flies the booster of `mode` (one LevelProps value) into its button, then calls back and goes
    /// back to the pool.
    void PlayBuyPropFlayAnimation(int mode, std::function<void()> callback);

    /// Booster sprites: 0 bomb, 1 rainbow, 2 laser, 3 rocket.
    std::array<std::string, 4> _Sprites;
    /// The object that flies; it carries the sprite renderer.
    engine::Handle<engine::SceneObject> _SkillSprite;

private:
    engine::Routine Fly(LevelProps mode, std::function<void()> callback);
    engine::Routine Arrive(engine::Vector3 end);
    void Finish(LevelProps mode, std::function<void()> callback);
};

} // namespace game
