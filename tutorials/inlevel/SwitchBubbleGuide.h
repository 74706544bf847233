#pragma once

#include "game/foundation/guides/IGuideAction.h"

namespace engine {
class SceneObject;
}

namespace game {
class BubbleShooter;
}

namespace game::tutorials {

/// The third level's guide: a spotlight on the shooter's next bullet and a hand pointing at it;
/// a tap there while the shooter is ready swaps the two bullets. Runs on every play of level
/// index 2. An overlay that goes before the tap completes the guide false.
class SwitchBubbleGuide final : public IGuideAction {
public:
    static constexpr const char* EventName = "core_switch";
    static constexpr const char* Template = "SwitchBulletGuide";
    static constexpr const char* HandPath = "Image/Hand_2";
    static constexpr const char* TextPath = "Image/MessageBox/Text";
    static constexpr const char* ButtonPath = "Image/Button";
    /// Real time between the lock and the overlay.
    static constexpr float DelaySeconds = 0.25f;
    static constexpr int RadiusFrom = 3000;
    static constexpr int RadiusTo = 279;
    static constexpr float RadiusSeconds = 0.5f;

    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return true; }
    int Priority() override { return 0; }
    /// Without a play, its shooter or the interface parent: completedGuide(false) at once.
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}

    /// Builds the overlay under the parent over the shooter's next bullet.
    static void Guide(engine::SceneObject* uiParent, BubbleShooter* shooter, std::function<void(bool)> completedGuide);
};

} // namespace game::tutorials
