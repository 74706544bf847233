/*
 * Runs the two guides shown when a bomb or a rocket has been charged during play. ShouldGuide
 * checks the play's flag and the charge arguments; StartGuide then readies the shooter, shows a
 * spotlight overlay on the charged prop and waits for a tap. The tap posts the skill event that
 * arms the prop, while an overlay that disappears earlier ends the guide as not completed. Both
 * guides report through the completion callback, which may run long after StartGuide has returned,
 * so their lambdas hold shared state and a handle to the overlay.
 */
#include "tutorials/inlevel/BoosterChargeGuides.h"

#include "engine/core/Console.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/board/ShooterMode.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/guides/GuideController.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"
#include "tutorials/inlevel/InLevelGuide.h"
#include "tutorials/inlevel/SkillGuide.h"
#include "ui/widgets/GameTime.h"
#include "ui/windows/WindowUIManager.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace game::tutorials {

namespace {

using State = BubbleShooter::ShooterState;

/// [prop, a 32-bit count of at least `atLeast`, one more], nothing else.
bool Charged(const GuideArgs& args, LevelProps prop, int atLeast) {
    if (args.size() != 3) {
        return false;
    }
    // The pointer form of any_cast gives null for another type instead of throwing. The match is
    // exact, so a 64-bit count is refused.
    const auto* charged = std::any_cast<LevelProps>(&args[0]);
    const auto* count = std::any_cast<std::int32_t>(&args[1]);
    // For the bomb, a count of 20 passes and 19 does not.
    return charged != nullptr && *charged == prop && count != nullptr && *count >= atLeast;
}

void UnLock() {
    if (ui::WindowUIManager* windows = ui::WindowUIManager::Existing()) {
        windows->UnLock();
    }
}

/// The current play's shooter, or nullptr.
BubbleShooter* PlayShooter() {
    // Null both when there is no session and when the session is of another kind.
    auto* session = dynamic_cast<play::Session*>(GameManager::Session());
    return session != nullptr ? session->Shooter() : nullptr;
}

engine::Vector3 PropPosition(LevelProps prop) {
    return EventBus::Instance().PostCall<engine::Vector3, LevelProps>(Events::GetPropPosition, prop);
}

const char* StateName(State state) {
    switch (state) {
    case State::IDLE: return "IDLE";
    case State::PRODUCT: return "PRODUCT";
    case State::SWITCH: return "SWITCH";
    case State::PREPARED: return "PREPARED";
    case State::TRACK: return "TRACK";
    case State::SHOOTING: return "SHOOTING";
    }
    return "?";
}

} // namespace

// Bomb -------------------------------------------------------------------------------------------

bool BombGuideAction::ShouldGuide(const GuideArgs& args) {
    // The flag and the charge are tested before the tips are hidden, so a refusal has no side
    // effect.
    if (GuideComponent::firstGuideBombCollected || !Charged(args, LevelProps::Bomb, ChargeCount)) {
        return false;
    }
    EventBus::Instance().PostEvent<>(Events::HIDE_TIPS);
    return true;
}

void BombGuideAction::OnGuideCompleted() { GuideComponent::firstGuideBombCollected = true; }

void BombGuideAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) {
    // The tap and onGone share this one callback. finish empties it before calling, so only the
    // first report gets through and a later or nested one does nothing.
    auto done = std::make_shared<std::function<void(bool)>>(std::move(completedGuide));
    auto finish = [done](bool ok) {
        if (std::function<void(bool)> callback = std::exchange(*done, nullptr)) {
            callback(ok);
        }
    };
    BubbleShooter* shooter = PlayShooter();
    if (shooter == nullptr) {
        UnLock();
        finish(false);
        return;
    }
    shooter->OnGestureEnd();
    // Only an aim in progress is reset; other states stay as they are. The log line is built
    // before the change, so it names TRACK.
    if (shooter->State == State::TRACK) {
        std::string line = StateLog;
        line.replace(line.find("{0}"), 3, StateName(shooter->State));
        engine::Console::Log(line);
        shooter->State = State::PREPARED;
    }
    engine::SceneObject* parent = args.size() >= 3 ? InLevelGuide::ParentOf(args[2]) : nullptr;
    if (parent == nullptr) {
        UnLock();
        finish(false);
        return;
    }
    const int level = InLevelGuide::CurrentLevel();
    const std::int64_t startMs = ui::UI::GameTime::GetTimestamps();
    Analytics::Get().StartGuide(level, Name);
    SkillGuideOverlay* overlay =
        SkillGuideOverlay::Show(parent, PropPosition(LevelProps::Bomb), false, GuideController::Center);
    if (overlay == nullptr) {
        UnLock();
        finish(false);
        return;
    }
    // A board cleared behind the overlay takes it away: the sequence must end all the same.
    overlay->onGone = [finish] { finish(false); };
    if (engine::Button* tap = overlay->TapButton()) {
        // The overlay may be gone by the time the listener runs, so it is reached through a handle
        // and checked for null.
        const engine::Handle<SkillGuideOverlay> held(overlay);
        tap->onClick.AddListener([held, level, startMs, finish] {
            SkillGuideOverlay* o = held.Get();
            if (o == nullptr) {
                return;
            }
            // Passes the time since the guide began: a start at 5000 and a tap at 7500 give 2500.
            Analytics::Get().EndGuide(level, Name, ui::UI::GameTime::GetTimestamps() - startMs);
            EventBus::Instance().PostEvent<ShooterMode>(Events::ID_SKILL_EVENT, ShooterMode::Bomb);
            o->Remove();
            finish(true);
        });
    }
    // The input lock is released only once the overlay and its listener are in place.
    UnLock();
}

// Rocket -----------------------------------------------------------------------------------------

bool RocketGuideAction::ShouldGuide(const GuideArgs& args) {
    return !GuideComponent::firstGuideRocketCollected && Charged(args, LevelProps::Rocket, ChargeCount);
}

void RocketGuideAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) {
    BubbleShooter* shooter = PlayShooter();
    if (shooter == nullptr) {
        UnLock();
        if (completedGuide) {
            completedGuide(false);
        }
        return;
    }
    shooter->OnGestureEnd();
    // Unlike the bomb guide, this sets the state whatever it was before; the tap handler below
    // arms the rocket only in PREPARED.
    shooter->State = State::PREPARED;
    engine::SceneObject* parent = args.size() >= 3 ? InLevelGuide::ParentOf(args[2]) : nullptr;
    if (parent == nullptr) {
        if (completedGuide) {
            completedGuide(false);
        }
        return;
    }
    // Set as the guide starts, whereas the bomb's flag waits for OnGuideCompleted.
    GuideComponent::firstGuideRocketCollected = true;
    const int level = InLevelGuide::CurrentLevel();
    const std::int64_t startMs = ui::UI::GameTime::GetTimestamps();
    Analytics::Get().StartGuide(level, Name);
    SkillGuideOverlay* overlay =
        SkillGuideOverlay::Show(parent, PropPosition(LevelProps::Rocket), true, GuideController::Center);
    if (overlay == nullptr) {
        if (completedGuide) {
            completedGuide(false);
        }
        return;
    }
    // Shared by both lambdas, which outlive this call. It keeps onGone from reporting false after
    // a tap has already reported true.
    auto tapped = std::make_shared<bool>(false);
    overlay->onGone = [tapped, completedGuide] {
        if (!*tapped && completedGuide) {
            completedGuide(false);
        }
    };
    engine::Button* tap = overlay->TapButton();
    if (tap == nullptr) {
        return;
    }
    const engine::Handle<SkillGuideOverlay> held(overlay);
    tap->onClick.AddListener([held, tapped, completedGuide, level, startMs] {
        // Every tap completes; the scheduler takes the first and logs the others.
        *tapped = true;
        if (completedGuide) {
            completedGuide(true);
        }
        SkillGuideOverlay* o = held.Get();
        // Looked up again at each tap, because the shooter seen at the start may no longer exist.
        const BubbleShooter* s = PlayShooter();
        if (o == nullptr || s == nullptr || s->State != State::PREPARED) {
            return; // the overlay stays for a tap while the shooter is ready
        }
        Analytics::Get().EndGuide(level, Name, ui::UI::GameTime::GetTimestamps() - startMs);
        o->Remove();
        EventBus::Instance().PostEvent<ShooterMode>(Events::ID_SKILL_EVENT, ShooterMode::Rocket);
    });
}

} // namespace game::tutorials
