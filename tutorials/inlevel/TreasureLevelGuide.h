#pragma once

#include "game/foundation/guides/IGuideAction.h"

namespace game {
class BubbleTable;
class BubbleComponent;
} // namespace game

namespace game::tutorials {

/// The first gem-collection level's guide: a spotlight on a treasure bubble with its explanation
/// and a button; introduced once it completes. An overlay that goes before the button's press
/// completes the guide false, so the next gem level tries again.
class TreasureLevelGuide final : public IGuideAction {
public:
    static constexpr const char* Template = "UIMask";
    static constexpr const char* TextPath = "Image/MessageBox/Text";
    static constexpr const char* ButtonPath = "Image/MessageBox/Button";
    static constexpr const char* HighlightColour = "#E78C15";
    static constexpr int SpotRadius = 56;

    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return true; }
    int Priority() override { return 5; }
    /// Without arguments or a treasure bubble on the board: completedGuide(false), nothing shown.
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override;

    /// The first bubble carrying a treasure, from the last row up and along each row; nullptr for none.
    static BubbleComponent* FindTreasure(const BubbleTable& table);
};

} // namespace game::tutorials
