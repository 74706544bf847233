#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/BaseBehaviour.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {
class Image;
class Material;
class SceneObject;
} // namespace engine

namespace game {

/// The play screen's gift widget: a spotlight opens while an icon grows, flies on a curve to its
/// destination and bursts. `StartGiven` presents five bullets landing at the gun, `StartProps` a
/// booster landing in its bottom-bar button. It only presents; granting is the caller's work.
/// Nothing in the game starts a gift yet. Main thread only.
class BulletGiftComponent : public BaseBehaviour {
public:
    using Callback = std::function<void()>;

    static constexpr std::string_view Center = "_Center"; ///< 4 components: x, y in canvas units, 0, 0
    static constexpr std::string_view Radius = "_Radius"; ///< canvas units
    static constexpr float SpotlightSeconds = 0.3f;
    /// Below the gun, where the bullets land.
    static constexpr float BulletDrop = 0.72f;
    static constexpr int GivenRadius = 160;
    static constexpr int PropsRadius = 118;
    /// Game time the burst shows before the widget hides.
    static constexpr float BurstSeconds = 0.5f;
    static constexpr std::string_view GivenStatus = "+5";

    /// The five-bullet gift; `callback` once it has finished.
    void StartGiven(Callback callback);
    /// The booster gift for a booster's `LevelProps` value; any other value has no picture and no button.
    void StartProps(LevelProps mode, Callback callback);

    void ResetState();
    /// Centres the spotlight at the world point and opens it to `radius` over 0.3 s.
    void Circle(float x, float y, int radius);
    void SetRadius(int radius);
    /// start + (end − start) × ratio, truncated towards zero.
    static int LinearInterpolator(int start, int end, float ratio);
    void OpenDoor() {}
    /// After `delay` of game time: hides the burst and the widget, then runs `action`.
    void HideIt(float delay, Callback action);
    /// The booster gift's ending; the same steps.
    void HideIt2(float delay, Callback action) { HideIt(delay, std::move(action)); }
    /// The `sprites` entry of a booster's picture, or −1.
    static int SpriteIndex(LevelProps mode) noexcept;

    std::shared_ptr<engine::Material> _material;
    engine::Handle<engine::SceneObject> _Target;
    engine::Handle<engine::SceneObject> _Icon;
    engine::Handle<engine::SceneObject> _SunShine;
    engine::Handle<engine::SceneObject> _Particles;
    engine::Handle<engine::Image> _SkillSprite;
    /// Booster pictures: 0 bomb, 1 rainbow, 2 laser, 3 rocket.
    std::array<std::string, 4> sprites;
};

} // namespace game
