/*
 * Runs a reward panel that adds up rewards by type, shows each type in its own row and closes on a
 * tap or the back key. Start launches a coroutine that allows closing after a short wait; until
 * then both routes into Close are ignored. The panel is registered with the back dispatchers only
 * while it is enabled.
 */
#include "ui/windows/ConfirmComponent.h"

#include "engine/media/Animation.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/SceneObjectRelease.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "ui/sound/AudioManager.h"

#include <fmt/format.h>

namespace Confirm {

namespace {

// Expects the running total, not the increment: two bombs and then three leave the label at X5. An
// inactive row is switched on by its first reward.
void ShowRow(const engine::Handle<engine::SceneObject>& row, const engine::Handle<engine::Text>& label, int total) {
    if (engine::SceneObject* object = row.Get(); object != nullptr && !object->activeSelf()) {
        object->SetActive(true);
    }
    if (engine::Text* text = label.Get()) {
        text->text = fmt::format("X{0}", total);
    }
}

} // namespace

void ConfirmComponent::Awake() {
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        button->onClick.AddListener([this] { Close(); });
    }
    if (game::ui::AudioManager* audio = game::ui::AudioManager::Default()) {
        audio->OnRewardGet();
    }
}

void ConfirmComponent::OnEnable() { game::BackDispatchers::Instance().RegisterDispatcher(this); }

void ConfirmComponent::OnDisable() { game::BackDispatchers::Instance().UnregisterDispatcher(this); }

void ConfirmComponent::Start() { StartCoroutine(WaitShown()); }

engine::Routine ConfirmComponent::WaitShown() {
    co_yield engine::WaitForSeconds{ShownDelaySeconds};
    _shown = true;
    // Checked once, when the wait ends, so gold has to be added before then for the change event
    // to go out.
    if (_goldCount > 0) {
        game::EventBus::Instance().PostEvent<>(game::Events::ID_GOLD_CHANGED);
    }
}

void ConfirmComponent::Show() {
    if (auto* animation = gameObject()->GetComponent<engine::Animation>()) {
        animation->PlayFirst();
    }
}

// The bounds are inclusive: 10 gives 0, 11 gives 1, 80 gives 4 and 81 gives 5. Zero and negative
// counts give 0 too, so the index always fits the six entries of goldSprites.
int ConfirmComponent::GoldImageIndex(int count) {
    if (count <= 10) {
        return 0;
    }
    if (count <= 15) {
        return 1;
    }
    if (count <= 25) {
        return 2;
    }
    if (count <= 40) {
        return 3;
    }
    return count <= 80 ? 4 : 5;
}

void ConfirmComponent::SetRewards(game::Rewards::RewardType type, int count) {
    using game::Rewards::RewardType;
    switch (type) {
    case RewardType::GOLD:
        // The label shows the total while the picture follows this call's count alone: 10 and then
        // 20 gives X30 with picture 2.
        ShowRow(goldObject, goldCountTex, _goldCount += count);
        if (engine::SceneObject* gold = goldObject.Get()) {
            if (auto* image = gold->GetComponent<engine::Image>()) {
                image->sprite = GetGoldImages(count);
            }
        }
        break;
    case RewardType::NECTAR: ShowRow(rainbowObject, rainbowTex, _rainbowCount += count); break;
    case RewardType::BOMB: ShowRow(bombObject, bombCountTex, _bombCount += count); break;
    case RewardType::H_LASER: ShowRow(hLaserObject, hLaserCountTex, _hLaserCount += count); break;
    case RewardType::ROCKET: ShowRow(rocketObject, rocketTex, _vLaserCount += count); break;
    default: throw game::ArgumentOutOfRangeError("type");
    }
}

void ConfirmComponent::Close() {
    if (!_shown || m_closed) {
        return;
    }
    // Set ahead of the release and the event, so a second tap or a listener calling Close again is
    // turned away.
    m_closed = true;
    game::VibratorHelper::Haptic(game::VibratorHelper::HapticMode::Light);
    game::SceneObjectRelease::RemoveSceneObject(gameObject());
    if (CloseEvent.HasListeners()) {
        CloseEvent.Invoke();
    }
}

bool ConfirmComponent::HandleBackDispatch() {
    // The result is true whether or not Close acted, so a press during the wait is used up as
    // well.
    Close();
    return true;
}

} // namespace Confirm
