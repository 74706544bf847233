#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Vector.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/board/ShooterMode.h"
#include "game/foundation/guides/IGuideAction.h"
#include "game/foundation/guides/SkillGuide.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class SceneObject;
} // namespace engine

namespace game::tutorials {

/// The booster guides' overlay "SkillGuide" (a spotlight veil, the hand "Hand_1" with its picture
/// "c1", the tap area "exBtn" and the message box "Image/MessageBox"), on the overlay's root. It
/// answers for its guide when the overlay goes before the guide's tap: `onGone` runs then.
class SkillGuideOverlay final : public engine::Behaviour {
public:
    static constexpr const char* Template = "SkillGuide";
    static constexpr const char* ButtonPath = "exBtn";
    static constexpr const char* HandPath = "Hand_1";
    static constexpr const char* PicturePath = "Hand_1/c1";
    static constexpr const char* MessagePath = "Image/MessageBox";
    static constexpr const char* TextPath = "Image/MessageBox/Text";
    /// The colour of the guide texts' highlighted words.
    static constexpr const char* HighlightColour = "#00b304";
    static constexpr float HandScale = 1.5f;

    /// Makes the overlay under the parent, its spot (the material's `centre` property), hand and
    /// tap area on the world point, the hand mirrored for a button on the right; nullptr when the
    /// template cannot be made.
    static SkillGuideOverlay* Show(engine::SceneObject* parent, engine::Vector3 at, bool mirrored,
                                   const std::string& centre);
    /// The text with "yellow" made the highlight colour.
    static std::string Coloured(std::string text);

    /// The tap area's button, or nullptr.
    engine::Button* TapButton() const;
    /// Shows the message box with the text.
    void SetMessage(const std::string& text);
    /// The guide has its answer: removes the overlay without `onGone`.
    void Remove();

    std::function<void()> onGone;

protected:
    void OnDestroy() override;
};

/// A booster button's level-start guide: on its level (not a boss level) it spotlights the
/// button, waits for a tap while the shooter is ready, arms the booster and leaves it free for the
/// rest of the play (`SkillGuideType`). One instance per booster kind; only the nectar (level
/// index 13) and laser (18) ones ever want to run.
class SkillGuide final : public game::SkillGuide, public IGuideAction {
public:
    static constexpr int NectarLevel = 13;
    static constexpr int LaserLevel = 18;
    static constexpr const char* NectarName = "tool_rainbow";
    static constexpr const char* LaserName = "tool_lightning";

    explicit SkillGuide(ShooterMode mode) : _mode(mode) {}

    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return true; }
    int Priority() override { return 3; }
    /// Empty arguments: completedGuide(false). A booster other than nectar or laser throws
    /// std::logic_error "UnSupport mode". An overlay gone before the tap completes false.
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    /// Sets the booster's one-time flag (nothing reads it).
    void OnGuideCompleted() override;

    const ShooterMode _mode;
};

} // namespace game::tutorials
