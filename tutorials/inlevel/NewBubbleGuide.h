#pragma once

#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/guides/IGuideAction.h"

#include <string>

namespace game::tutorials {

/// A level-start guide that introduces one board element in "UI_SpecialGuideNew" for its 2 s:
/// the element's picture and the tagged part of its description.
class NewBubbleGuide : public IGuideAction {
public:
    static constexpr const char* Window = "UI_SpecialGuideNew";

    NewBubbleGuide(std::string which, FlagKey key, std::string guideText)
        : _which(std::move(which)), _guideText(std::move(guideText)), Key(std::move(key)) {}

    bool Recursion() override { return true; }
    int Priority() override { return 4; }
    /// Opens the window; its time up closes it and completes the guide (a window that cannot be
    /// made completes it false).
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;

    const std::string _which;     ///< the element's name, kept only
    const std::string _guideText; ///< the text key of its description
    const FlagKey Key;
};

/// The new-element guide of one element: runs while the element is on the board and has not been
/// introduced; introduced once it completes.
class FlagBubbleGuide final : public NewBubbleGuide {
public:
    using NewBubbleGuide::NewBubbleGuide;

    bool ShouldGuide(const GuideArgs& args) override;
    void OnGuideCompleted() override;
};

} // namespace game::tutorials
