/*
 * Turns the two difficulty flags in the game data into one of three looks and routes goal messages
 * to that look's text. `OnNewLevel` sets the picture, leaves one text object active and caches its
 * label in `_text`. `SetMessage` writes through that cache and fills it itself when it is empty.
 * `Awake` has to run before a message can animate, because it finds the clip player. The star
 * component at the end shares no state with the banner and only drives its own particle system.
 */
#include "game/effects/hud/PlaygroundTaskBanner.h"

#include "engine/media/Animation.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/effects/hud/SwitchesImage.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/StarBarComponent.h"

namespace game {

void PlaygroundTaskBanner::Awake() {
    if (SwitchImage* bubble = bubbleImage.Get(); bubble != nullptr) {
        bubble->Switch(true); // checked
    }
    const auto& children = gameObject()->children();
    _animation = children.empty() ? nullptr : children.front()->GetComponent<engine::Animation>();
}

// `ExHard` wins over `Difficult`, so a level with both flags gets the super-hard text.
// `OnNewLevel` tests the flags in the same order for the picture; change both together or picture
// and text will disagree.
engine::SceneObject* PlaygroundTaskBanner::CurrentLookText() const {
    const GameData& data = GameManager::GameData();
    if (data.ExHard) {
        return textSuperHard.Get();
    }
    return data.Difficult ? textDifficulty.Get() : textNormal.Get();
}

void PlaygroundTaskBanner::OnNewLevel() {
    const GameData& data = GameManager::GameData();
    SwitchesImage::State state = SwitchesImage::State::DEFAULT;
    if (data.ExHard) {
        state = SwitchesImage::State::HIGHLIGHT;
    } else if (data.Difficult) {
        state = SwitchesImage::State::SKIN;
    }
    if (SwitchesImage* banner = bannerImage.Get(); banner != nullptr) {
        banner->SetState(state);
    }
    engine::SceneObject* shown = CurrentLookText();
    for (engine::SceneObject* text : {textNormal.Get(), textDifficulty.Get(), textSuperHard.Get()}) {
        if (text != nullptr) {
            text->SetActive(text == shown);
        }
    }
    // Overwritten even when there is no text for this look, so messages cannot keep going to the
    // previous level's label.
    _text = shown != nullptr ? shown->GetComponent<engine::Text>() : nullptr;

    // The cast gives null when there is no session or it is of another type, and then nothing is
    // scheduled.
    if (auto* session = dynamic_cast<play::Session*>(GameManager::Session()); session != nullptr) {
        // The play may be gone when the delay ends: then there is no wall to show.
        engine::Handle<play::Session> held(session);
        Components::Handler::Delay(WallSpriteDelay, [held] {
            if (play::Session* current = held.Get(); current != nullptr) {
                current->ShowWallSprite();
            }
        });
    }
}

void PlaygroundTaskBanner::SetMessage(const std::string& message) {
    if (_text.Get() == nullptr) {
        engine::SceneObject* shown = CurrentLookText();
        _text = shown != nullptr ? shown->GetComponent<engine::Text>() : nullptr;
    }
    if (engine::Text* text = _text.Get(); text != nullptr) {
        text->text = message;
    }
    if (engine::Animation* animation = _animation.Get(); animation != nullptr) {
        animation->Play(std::string(DefaultClip));
    }
}

float TaskBannerStarComponent::Time() const {
    const engine::ParticleSystem* system = _particleSystem.Get();
    return system != nullptr ? system->time() : 0;
}

// Without a system this reports finished at once, so code waiting for the end is not held up.
bool TaskBannerStarComponent::End() const {
    const engine::ParticleSystem* system = _particleSystem.Get();
    return system == nullptr || system->isStopped();
}

void TaskBannerStarComponent::Play() {
    if (!gameObject()->activeSelf()) {
        gameObject()->SetActive(true);
    }
    if (engine::ParticleSystem* system = _particleSystem.Get(); system != nullptr) {
        system->Play();
    }
}

void TaskBannerStarComponent::Hide() {
    if (gameObject()->activeSelf()) {
        gameObject()->SetActive(false);
    }
}

} // namespace game
