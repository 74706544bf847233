/*
 * Writes a number or a string into the label, then waits for the length of the label's clip in a
 * coroutine and hands the object back. `Awake` measures that length, so it has to run before the
 * first show.
 */
#include "game/effects/hud/ScoreUI.h"

#include "engine/core/Routine.h"
#include "engine/media/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/foundation/hub/GameManager.h"

namespace game {

namespace {

engine::Routine RecycleAfter(ScoreUI* label, float seconds) {
    co_yield engine::WaitForSeconds{seconds};
    label->RecycleScoreUI();
}

} // namespace

void ScoreUI::Awake() {
    if (textMesh.Get() == nullptr) {
        textMesh = gameObject()->GetComponentInChildren<engine::Text>();
    }
    const engine::Animator* animator =
        textMesh.Get() != nullptr ? textMesh->gameObject()->GetComponent<engine::Animator>() : nullptr;
    // Only the first clip counts. With no label, animator or clip the duration is 0, and the label
    // is recycled after a zero-second wait.
    _textAnimatorDuration = animator != nullptr && !animator->clipLengths.empty() ? animator->clipLengths.front() : 0;
}

void ScoreUI::ShowScore(int score) {
    if (engine::Text* label = textMesh.Get()) {
        label->text = std::to_string(score);
    }
    if (!gameObject()->activeSelf()) {
        gameObject()->SetActive(true);
    }
    RecycleLater();
}

void ScoreUI::ShowText(const std::string& text) {
    if (engine::Text* label = textMesh.Get()) {
        label->text = text;
    }
    gameObject()->SetActive(true);
    RecycleLater();
}

void ScoreUI::RecycleLater() { StartCoroutine(RecycleAfter(this, _textAnimatorDuration)); }

void ScoreUI::RecycleScoreUI() {
    // The pool is asked for only while a session exists; a missing session and a missing pool both
    // end in destroying the object.
    ObjectPoolManager* pool = GameManager::Session() != nullptr ? EffectsContext::PoolManager() : nullptr;
    if (pool == nullptr) {
        engine::Object::Destroy(gameObject());
        return;
    }
    pool->RecycleScore(this);
}

} // namespace game
