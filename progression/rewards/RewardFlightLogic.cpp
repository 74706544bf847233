/*
 * Ends a reward window and stages the landing of flown icons. IconLanded gives the feedback for
 * one icon, CloseAfterLastFlight waits and then calls Close, and Close lets OnClose through a
 * single time, however many callers ask.
 */
#include "progression/rewards/RewardFlightLogic.h"

#include "engine/io/Layout.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/timers/Handler.h"
#include "ui/sound/AudioManager.h"

namespace game::progression {

void RewardFlightLogic::Close() {
    if (m_closed) {
        return;
    }
    // Set before OnClose, so a report that calls Close again returns at once.
    m_closed = true;
    OnClose();
}

void RewardFlightLogic::OnClose() {
    // A null pointer and an empty function both skip the report; the window still closes.
    if (std::function<void(bool)>* report = CloseReport(); report != nullptr && *report) {
        (*report)(true);
    }
    CloseWindow();
}

void RewardFlightLogic::IconLanded(engine::SceneObject* icon, engine::SceneObject* effect, engine::Vector3 at) {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Medium);
    if (ui::AudioManager* audio = ui::AudioManager::Default()) {
        audio->OnBoxCollect();
    }
    if (icon != nullptr) {
        engine::Object::Destroy(icon);
    }
    if (effect != nullptr) {
        effect->SetPosition(at);
        PlayEffect(effect);
    }
}

void RewardFlightLogic::CloseAfterLastFlight() {
    // Holds a handle instead of this, since the window may be destroyed during the delay.
    Components::Handler::Delay(0.2f, [self = engine::Handle<RewardFlightLogic>(this)] {
        if (RewardFlightLogic* alive = self.Get()) {
            alive->Close();
        }
    });
}

void RewardFlightLogic::PlayEffect(engine::SceneObject* effect) {
    if (effect == nullptr) {
        return;
    }
    effect->SetActive(true);
    for (auto* particles : effect->GetComponents<engine::ParticleSystem>()) {
        particles->Play();
    }
}

} // namespace game::progression
