#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/hub/GameManager.h"

namespace engine {
class Text;
}

namespace game::ui {

/// The top bar's score label: counts up to the level's score in steps, one step per frame, and
/// rewrites its text only while it counts. Live only while enabled. Main thread only.
class AnimateText : public engine::Behaviour {
public:
    /// The per-frame step for a rise from `current` to `target`.
    static int StepFor(int current, int target) noexcept;

    /// The target becomes the level's score (on ID_SCORE_CHANGED).
    void SetScore();
    /// One frame's step.
    void UpdateScore();
    /// Back to 0 at once (a new level).
    void Reset();

    int CurrentScores() const noexcept { return currentScores; }
    int Scores() const noexcept { return scores; }
    int AnimateStep() const noexcept { return animateStep; }
    bool ShouldInvalidate() const noexcept { return shouldInvalidate; }
    engine::Text* TextComponent() const noexcept { return textComponent.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Handle<engine::Text> textComponent;
    int currentScores = 0;
    int scores = 0;
    int animateStep = 1;
    bool shouldInvalidate = true;
    UpdateCallback m_update;
    EventConnection m_scoreChanged;
};

} // namespace game::ui
