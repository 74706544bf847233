/*
 * Stamps the time in Start and writes the time elapsed since then in Update, both only with a
 * material at hand.
 */
#include "game/effects/follow/EffectShaderClock.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"

namespace game {

void EffectShaderClock::Awake() {
    if (material == nullptr) {
        if (const auto* renderer = gameObject()->GetComponent<engine::SpriteRenderer>(); renderer != nullptr) {
            material = renderer->material;
        }
    }
}

void EffectShaderClock::Start() {
    if (material != nullptr) {
        m_startTime = engine::Time::time();
    }
}

void EffectShaderClock::Update() {
    if (material != nullptr) {
        // An effect started at 12.0 s reads 0.5 at 12.5 s.
        material->SetFloat(PastTime, engine::Time::time() - m_startTime);
    }
}

} // namespace game
