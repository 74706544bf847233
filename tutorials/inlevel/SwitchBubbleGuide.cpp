/*
 * Runs one spotlight lesson on an overlay and reports to its caller through a single callback.
 * StartGuide takes the window manager's input lock and waits; Guide then builds the overlay,
 * narrows the spotlight and wires the tap. The tween's end, the tap and the overlay's destruction
 * can come in different orders, so they share two one-shot closures: `release` gives the lock back
 * once and `finish` answers the callback once. A path that ends the guide has to see to both, or
 * input stays locked or the caller keeps waiting.
 */
#include "tutorials/inlevel/SwitchBubbleGuide.h"

#include "engine/core/Console.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/field/board/BubbleScreen.h"
#include "game/foundation/board/ShooterMode.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/Language.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/BulletComponent.h"
#include "tutorials/inlevel/GuideScreen.h"
#include "tutorials/inlevel/InLevelGuide.h"
#include "tutorials/scheduler/LevelGuideData.h"
#include "ui/widgets/GameTime.h"
#include "ui/windows/ResourceLoad.h"
#include "ui/windows/WindowUIManager.h"

#include <exception>
#include <memory>
#include <utility>

namespace game::tutorials {

namespace {

/// Completes the guide false when the overlay goes before the tap.
class OverlayGuard final : public engine::Behaviour {
public:
    // Empty means disarmed: the tap's handler clears it before removing the overlay, so that
    // removal reports nothing.
    std::function<void()> onGone;

protected:
    void OnDestroy() override {
        // Taken out of the member before the call, so `gone` runs at most once even if it touches
        // this component again.
        if (std::function<void()> gone = std::exchange(onGone, nullptr)) {
            gone();
        }
    }
};

// Asks for the existing manager and skips the call when there is none, because the overlay's
// destruction also leads here.
void UnLock() {
    if (ui::WindowUIManager* windows = ui::WindowUIManager::Existing()) {
        windows->UnLock();
    }
}

/// The overlay's veil as a spotlight, wide open, centred on `at`; none when the overlay has no veil.
std::shared_ptr<engine::Material> SpotlightAt(engine::SceneObject& overlay, engine::Vector3 at) {
    auto* veil = overlay.GetComponent<engine::RawImage>();
    if (veil != nullptr && veil->material == nullptr) {
        veil->material = std::make_shared<engine::Material>(engine::Spotlight::ShaderName);
    }
    const std::shared_ptr<engine::Material> material = veil != nullptr ? veil->material : nullptr;
    if (material != nullptr) {
        material->SetVector(LevelGuideData::Center,
                            {BubbleScreen::PhysicSize2Dimension(at.x), BubbleScreen::PhysicSize2Dimension(at.y), 0, 0});
        // Same value as the tween's start, so the first step does not jump.
        material->SetInt(LevelGuideData::Radius, SwitchBubbleGuide::RadiusFrom);
    }
    return material;
}

/// The spotlight closes in on the bullet; at its end the input lock goes and the hand shows.
void NarrowSpotlight(engine::SceneObject& overlay, const std::shared_ptr<engine::Material>& material,
                     engine::SceneObject* hand, std::function<void()> release) {
    using Guide = SwitchBubbleGuide;
    if (hand != nullptr) {
        hand->SetActive(false);
    }
    // The tween outlasts this call, so the hand is held by a handle and looked up again at the
    // end.
    const engine::Handle<engine::SceneObject> heldHand(hand);
    // The tween's getter and setter share this value, which the shared pointer keeps alive after
    // the call. It runs from 3000 to 279 in half a second, and does so even without a material,
    // since the lock and the hidden hand wait for its completion.
    auto radius = std::make_shared<int>(Guide::RadiusFrom);
    engine::Tweens::To([radius] { return *radius; },
                       [radius, material](int value) {
                           *radius = value;
                           if (material != nullptr) {
                               material->SetInt(LevelGuideData::Radius, value);
                           }
                       },
                       Guide::RadiusTo, Guide::RadiusSeconds)
        .SetTarget(&overlay)
        .OnComplete([heldHand, release] {
            release();
            if (engine::SceneObject* h = heldHand.Get()) {
                h->SetActive(true);
            }
        });
}

} // namespace

bool SwitchBubbleGuide::ShouldGuide(const GuideArgs& /*args*/) { return InLevelGuide::CurrentLevel() == 2; }

void SwitchBubbleGuide::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) {
    const InLevelGuide play = InLevelGuide::From(args);
    if (!play) {
        if (completedGuide) {
            completedGuide(false);
        }
        return;
    }
    // Locked before the delay so that input is held during the wait; from here each way out has to
    // unlock, either directly or through Guide's `release`.
    ui::WindowUIManager::Instance().Lock();
    const engine::Handle<engine::SceneObject> parent(play.uiParent);
    const engine::Handle<BubbleShooter> shooter(play.shooter);
    Components::Handler::Delay(DelaySeconds, [parent, shooter, completedGuide] {
        if (parent.Get() == nullptr || shooter.Get() == nullptr) {
            // The play went during the wait.
            UnLock();
            if (completedGuide) {
                completedGuide(false);
            }
            return;
        }
        Guide(parent.Get(), shooter.Get(), completedGuide);
    });
}

void SwitchBubbleGuide::Guide(engine::SceneObject* uiParent, BubbleShooter* shooter,
                              std::function<void(bool)> completedGuide) {
    // The guard and the tap handler hold copies of `finish` that share this one slot; the first to
    // call empties it, so a later call does nothing. A null callback is accepted the same way.
    auto done = std::make_shared<std::function<void(bool)>>(std::move(completedGuide));
    auto finish = [done](bool ok) {
        if (std::function<void(bool)> callback = std::exchange(*done, nullptr)) {
            callback(ok);
        }
    };
    engine::SceneObject* overlay = nullptr;
    try {
        overlay = ui::ResourceLoad::Instance().Instantiate(Template, uiParent);
    } catch (const std::exception& error) {
        engine::Console::LogError(std::string("[Switch Guide] no overlay: ") + error.what());
    }
    if (overlay == nullptr) {
        UnLock();
        finish(false);
        return;
    }
    // This guide's lock goes once: a later release would free a lock another holder took since.
    auto locked = std::make_shared<bool>(true);
    auto release = [locked] {
        if (std::exchange(*locked, false)) {
            UnLock();
        }
    };
    // Unlocks before answering, so the callback does not run under this guide's lock.
    overlay->AddComponent<OverlayGuard>()->onGone = [finish, release] {
        release();
        finish(false);
    };
    engine::SceneObject* hand = GuideScreen::Find(*overlay, HandPath);
    const BulletComponent* next = shooter->NextBullet();
    // One point serves the spotlight, the hand and the tap area; with no next bullet it falls back
    // to the shooter's own position.
    const engine::Vector3 p = next != nullptr ? next->gameObject()->position() : shooter->gameObject()->position();

    const std::shared_ptr<engine::Material> material = SpotlightAt(*overlay, p);
    NarrowSpotlight(*overlay, material, hand, release);

    // Level and start time are read once and captured, so the end report names the same level as
    // the start report; a tap at 12500 after a start at 10000 reports 2500.
    const int level = InLevelGuide::CurrentLevel();
    const std::int64_t startMs = ui::UI::GameTime::GetTimestamps();
    if (engine::SceneObject* textObject = GuideScreen::Find(*overlay, TextPath)) {
        if (auto* text = textObject->GetComponent<engine::Text>()) {
            text->text = Language::Playground_Prompt_Switch();
        }
    }
    engine::SceneObject* buttonObject = GuideScreen::Find(*overlay, ButtonPath);
    if (hand != nullptr) {
        GuideScreen::MoveTo(*hand, p);
    }
    if (buttonObject != nullptr) {
        GuideScreen::MoveTo(*buttonObject, p);
    }
    auto* button = buttonObject != nullptr ? buttonObject->GetComponent<engine::Button>() : nullptr;
    if (button != nullptr) {
        const engine::Handle<engine::SceneObject> heldOverlay(overlay);
        const engine::Handle<BubbleShooter> heldShooter(shooter);
        button->onClick.AddListener([heldOverlay, heldShooter, material, finish, release, level, startMs] {
            BubbleShooter* s = heldShooter.Get();
            engine::SceneObject* o = heldOverlay.Get();
            // A tap while the shooter is not PREPARED is dropped without using anything up:
            // overlay, guard and callback stay, and a later tap can still succeed.
            if (s == nullptr || o == nullptr || s->State != BubbleShooter::ShooterState::PREPARED) {
                return;
            }
            if (material != nullptr) {
                material->SetInt(LevelGuideData::Radius, RadiusFrom);
            }
            release(); // a tap before the tween's end kills it with the overlay
            Analytics::Get().EndGuide(level, EventName, ui::UI::GameTime::GetTimestamps() - startMs);
            // Disarmed before the removal: otherwise OnDestroy could call finish(false) first and
            // the finish(true) below would find the slot empty.
            if (auto* guard = o->GetComponent<OverlayGuard>()) {
                guard->onGone = nullptr;
            }
            ui::ResourceLoad::RemoveSceneObject(o);
            EventBus::Instance().PostEvent<ShooterMode>(Events::ID_SKILL_EVENT, ShooterMode::Bubble);
            finish(true);
        });
    }
    GuideComponent::SwitchBulletGuide(true);
    Analytics::Get().StartGuide(level, EventName);
}

} // namespace game::tutorials
