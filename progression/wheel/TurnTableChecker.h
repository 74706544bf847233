#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/guides/IGuideAction.h"

#include <memory>

namespace engine {
class Button;
class SceneObject;
} // namespace engine

namespace game::progression {

/// The wheel button of the home icon bar: a tap opens "UI_BigTurnTable" once the wheel is unlocked;
/// the button hides itself when today's spins are used (it never shows itself: the icon bar does).
/// A level-list guide of priority 2 that never wants to run.
class TurnTableChecker : public engine::Behaviour, public IGuideAction {
public:
    static constexpr int GuidePriority = 2;

    engine::Handle<engine::SceneObject> turnTableTipObject;
    engine::Handle<engine::SceneObject> windowParent;
    engine::Handle<engine::SceneObject> tra;
    engine::Handle<engine::Button> _actionButton;

    /// Hides the button's object once two spins are counted today.
    void CheckTurnTable();
    /// Light pulse; opens "UI_BigTurnTable" with no data when the wheel is unlocked.
    void ShowTurnTable();

    bool ShouldGuide(const GuideArgs& /*args*/) override { return false; }
    bool Recursion() override { return true; }
    int Priority() override { return GuidePriority; }
    void StartGuide(std::function<void(bool)> /*completedGuide*/, const GuideArgs& /*args*/) override {}
    void OnGuideCompleted() override {}

    // Hooks the template may call; they do nothing.
    void OnShowCompleted() {}
    void OnScroll_Start() {}
    void OnScroll_End() {}
    void OnScrollEnd_Start() {}
    void OnScrollEnd_End() {}

    /// Registers the layout kind "TurnTableChecker" (fields turnTableTipObject, windowParent, tra).
    static void RegisterLayoutKind();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    /// What the scheduler holds: a guide row that outlives the button safely (a sequence's snapshot
    /// may ask it after the map went).
    std::shared_ptr<IGuideAction> m_guideRow;
    ScopedEventConnection m_stateChanged;
};

} // namespace game::progression
