/*
 * Runs the bullet offer from its showing to the start of the reward. Awake wires the bag button to
 * the request and the loading button to the cancel. A request sets _waiting, clears
 * _mCancelCounter and hands the reward service two callbacks, which find the component again
 * through a handle. OnResult ends the wait, then drops a cancelled answer, shows a toast, or hides
 * the bag and starts the session's bullet animation.
 */
#include "ui/hud/BulletADComponent.h"

#include "engine/platform/NetworkReachability.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/play/session/Session.h"
#include "ui/UiServices.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/windows/WindowUIManager.h"

#include <string>

namespace game::ui {

namespace {

// Turns the stored level into the one reported: CurrentLevel 11 gives 12. Without a role the
// answer is 1.
int LevelNumber() {
    RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->CurrentLevel + 1 : 1;
}

} // namespace

void BulletADComponent::Awake() {
    if (SwitchImage* image = _BubbleImage.Get(); image != nullptr) {
        image->SetChecked(true);
    }
    if (engine::SceneObject* bag = _BagObject.Get(); bag != nullptr) {
        if (auto* button = bag->GetComponent<engine::Button>(); button != nullptr) {
            button->onClick.AddListener([this] { ClickBulletReward(); });
        }
    }
    if (engine::SceneObject* loading = _Loading.Get(); loading != nullptr) {
        if (auto* button = loading->GetComponent<engine::Button>(); button != nullptr) {
            button->onClick.AddListener([this] { CancelAds(); });
        }
    }
    m_hide = EventBus::Instance().Register<>(Events::ID_HIDE_BULLET_ADS, EventCallback<>::From([this] { Hide(); }));
}

void BulletADComponent::OnDestroy() { EventBus::Instance().Unregister(Events::ID_HIDE_BULLET_ADS); }

void BulletADComponent::Shown() {
    gameObject()->SetActive(true);
    Analytics::Get().RewardBulletShown(LevelNumber());
    if (engine::SceneObject* bag = _BagObject.Get(); bag != nullptr) {
        bag->SetActive(true);
    }
}

// Switches off the bag alone; the component's own object stays active and the loading object is
// not touched.
void BulletADComponent::Hide() {
    if (engine::SceneObject* bag = _BagObject.Get(); bag != nullptr) {
        bag->SetActive(false);
    }
}

void BulletADComponent::ClickBulletReward() {
    // _waiting stays set until OnResult runs, even after a cancel, so presses are ignored while an
    // old answer is still due.
    if (_waiting || GameManager::GameData().BulletCount == 0) {
        return;
    }
    _waiting = true;
    const int level = LevelNumber();
    Analytics::Get().RewardBulletAction(level);
    // A mark left by an earlier cancel would make this request's progress and result be dropped.
    _mCancelCounter = false;
    if (engine::SceneObject* loading = _Loading.Get(); loading != nullptr) {
        loading->SetActive(true);
    }
    if (engine::Image* progress = _ProgressImage.Get(); progress != nullptr) {
        progress->fillAmount = 1;
    }
    UiServices& services = UiServices::Get();
    hooks::Call(services.RewardWithExtraLocalParams, "rid_" + std::to_string(level));
    // The answers may come after the offer is gone: they hold a handle, not the component.
    engine::Handle<BulletADComponent> self(this);
    auto progress = [self](float value) {
        BulletADComponent* offer = self.Get();
        if (offer == nullptr || offer->_mCancelCounter) {
            return;
        }
        if (engine::Image* image = offer->_ProgressImage.Get(); image != nullptr) {
            image->fillAmount = value;
        }
    };
    auto result = [self](bool success) {
        if (BulletADComponent* offer = self.Get(); offer != nullptr) {
            offer->OnResult(success);
        }
    };
    if (!services.RewardProgress) {
        // No rewarded advertisements in this build: the request fails at once.
        result(false);
        return;
    }
    hooks::Call(services.RewardProgress, std::string(Scene), LoadSeconds,
                std::function<void(float)>(std::move(progress)), std::function<void(bool)>(std::move(result)), Where,
                level);
}

void BulletADComponent::OnResult(bool success) {
    _waiting = false;
    // After a cancel even a success pays nothing; CancelAds has already hidden the loading object.
    if (_mCancelCounter) {
        return;
    }
    if (engine::SceneObject* loading = _Loading.Get(); loading != nullptr) {
        loading->SetActive(false);
    }
    if (!success) {
        ++netErrorCount;
        // The first failure counts 1 and ends in the toast, with the bag left up. A second counts
        // 2 and, if the network is reachable, goes on to the reward below; an unreachable network
        // ends in the toast at any count.
        if (netErrorCount < 2 || engine::Network::internetReachability() == engine::NetworkReachability::NotReachable) {
            WindowUIManager::Instance().ShowToast();
            return;
        }
    }
    Hide();
    // The cast gives null for no session and for another kind of session; the bag is then hidden
    // without an animation.
    if (auto* session = dynamic_cast<play::Session*>(GameManager::Session()); session != nullptr) {
        session->RewardBulletAnimation();
    }
}

void BulletADComponent::CancelAds() {
    if (engine::SceneObject* loading = _Loading.Get(); loading != nullptr) {
        loading->SetActive(false);
    }
    _mCancelCounter = true;
}

} // namespace game::ui
