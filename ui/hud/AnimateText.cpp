/*
 * Counts a displayed score towards the game's score from the manager's update event. SetScore sets
 * the target and step, and UpdateScore moves the shown number and writes the label until the two
 * agree. OnEnable subscribes to both events and OnDisable must undo it, since the callbacks
 * capture this object.
 */
#include "ui/hud/AnimateText.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/GameData.h"
#include "ui/windows/Util.h"

#include <algorithm>
#include <string>

namespace game::ui {

int AnimateText::StepFor(int current, int target) noexcept {
    // A target of 5000 or more takes the large step whatever the gap. Below that, going from 0 to
    // 250 gives step 10 and takes 25 frames.
    if (target >= 5000) {
        return 500;
    }
    const long long gap = static_cast<long long>(target) - current;
    if (gap >= 1000) {
        return 100;
    }
    return gap >= 100 ? 10 : 1;
}

void AnimateText::Awake() { textComponent = gameObject()->GetComponent<engine::Text>(); }

void AnimateText::OnEnable() {
    if (GameManager* manager = GameManager::Instance(); manager != nullptr) {
        m_update = UpdateCallback::From([this] { UpdateScore(); });
        manager->UpdateEvent.Add(m_update);
    }
    m_scoreChanged =
        EventBus::Instance().Register<>(Events::ID_SCORE_CHANGED, EventCallback<>::From([this] { SetScore(); }));
}

void AnimateText::OnDisable() {
    if (GameManager* manager = GameManager::Instance(); manager != nullptr && m_update) {
        manager->UpdateEvent.Remove(m_update);
    }
    m_update = {};
    m_scoreChanged.Disconnect();
}

void AnimateText::SetScore() {
    const int target = GameManager::GameData().Scores;
    // A lower score is not counted down: the label changes now and currentScores follows in the
    // next UpdateScore.
    if (target < currentScores) {
        scores = target;
        if (engine::Text* text = textComponent.Get(); text != nullptr) {
            text->text = std::to_string(target);
        }
        return;
    }
    scores = target;
    shouldInvalidate = true;
    animateStep = StepFor(currentScores, target);
}

void AnimateText::UpdateScore() {
    if (currentScores < scores) {
        // The sum is widened against overflow and capped at the target: 1000 plus 100 stops at
        // 1005.
        currentScores =
            static_cast<int>(std::min<long long>(static_cast<long long>(currentScores) + animateStep, scores));
    } else if (currentScores > scores) {
        currentScores = scores;
    }
    if (shouldInvalidate) {
        if (engine::Text* text = textComponent.Get(); text != nullptr) {
            text->text = Util::FormatN0(currentScores);
        }
    }
    // Cleared after the text is written, so the final value is shown.
    if (currentScores == scores) {
        shouldInvalidate = false;
    }
}

void AnimateText::Reset() {
    scores = 0;
    if (engine::Text* text = textComponent.Get(); text != nullptr) {
        text->text = "0";
    }
}

} // namespace game::ui
