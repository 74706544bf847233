// The scripted player's answers to the level-start guides that hold the shooter.
#include "app/HeadlessPlayer.h"
#include "app/WindowTaps.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacing.h"
#include "engine/core/Input.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"
#include "tutorials/inlevel/GestureGuideComponent.h"
#include "tutorials/inlevel/GuideScreen.h"
#include "tutorials/inlevel/SkillGuide.h"
#include "tutorials/inlevel/SwitchBubbleGuide.h"
#include "tutorials/inlevel/TreasureLevelGuide.h"
#include "ui/windows/WindowUIManager.h"

#include <fmt/format.h>

namespace game::app {

namespace {

bool Locked() {
    const ui::WindowUIManager* windows = ui::WindowUIManager::Existing();
    return windows != nullptr && windows->isLock;
}

bool ShooterReady(const BubbleShooter& shooter) {
    return shooter.State == BubbleShooter::ShooterState::PREPARED && !Locked();
}

} // namespace

bool HeadlessPlayer::BoosterGuideUp(const play::Session& session) {
    const engine::SceneObject* parent = session.UIParent();
    return GuideManager::Instance().Guiding(GuideTrigger::PROP_COLLECTED) ||
           (parent != nullptr && parent->FindChild(tutorials::SkillGuideOverlay::Template) != nullptr);
}

int HeadlessPlayer::AnswerTutorial(engine::Engine& engine, play::Session& session) {
    engine::SceneObject* parent = session.UIParent();
    BubbleShooter* shooter = session.Shooter();
    if (parent == nullptr || shooter == nullptr) {
        return 0;
    }
    if (engine::SceneObject* overlay = parent->FindChild(tutorials::GestureGuideComponent::Template)) {
        auto* gesture = overlay->GetComponent<tutorials::GestureGuideComponent>();
        // The finger fades in behind the input lock; the player waits for it to go.
        if (!HeldReady(gesture != nullptr && gesture->DragStart && !gesture->HoldsLock() && !Locked())) {
            return 0;
        }
        const std::optional<Aim> aim = ChooseAim(*shooter, session.DataSet());
        const float angle = aim ? aim->angle : 0.0f;
        const engine::Vector3 target = AimPoint(*shooter, angle);
        const engine::Vector3 gun = shooter->gameObject()->position();
        // The finger goes down on the overlay's touch area, where the player sees the guide.
        if (!TouchReaches(ScreenOf(gun + (target - gun) * 0.1f), overlay, overlay->name(), WindowOf(overlay))) {
            return 0;
        }
        Print("  tutorial GestureGuide: drag and release");
        m_lastShot = fmt::format("the tutorial's drag ({:.1f} degrees)", angle);
        // Down near the gun, up at the aim.
        Drag(engine, ScreenOf(gun + (target - gun) * 0.1f), ScreenOf(target));
        return 1;
    }
    if (engine::SceneObject* overlay = parent->FindChild(tutorials::SwitchBubbleGuide::Template)) {
        if (!TapGuideButton(engine, *overlay, tutorials::SwitchBubbleGuide::ButtonPath,
                            "  tutorial SwitchBulletGuide: tap the next bullet", ShooterReady(*shooter))) {
            return 0;
        }
    }
    if (engine::SceneObject* overlay = parent->FindChild(tutorials::SkillGuideOverlay::Template)) {
        // A booster's spotlight takes its tap once the shooter is ready (the laser's and the
        // rocket's only then) and the falling's hold is gone.
        TapGuideButton(engine, *overlay, tutorials::SkillGuideOverlay::ButtonPath,
                       "  tutorial SkillGuide: tap the booster", ShooterReady(*shooter));
        return 0;
    }
    if (engine::SceneObject* overlay = parent->FindChild(tutorials::TreasureLevelGuide::Template)) {
        TapGuideButton(engine, *overlay, tutorials::TreasureLevelGuide::ButtonPath, "  tutorial UIMask: tap the button",
                       true);
    }
    return 0;
}

bool HeadlessPlayer::HeldReady(bool ready) {
    if (!ready) {
        m_tutorialReadyFrames = 0;
        return false;
    }
    if (m_tutorialReadyFrames++ < m_options.aimHoldFrames) {
        return false;
    }
    m_tutorialReadyFrames = 0;
    return true;
}

bool HeadlessPlayer::TapGuideButton(engine::Engine& engine, engine::SceneObject& overlay, std::string_view path,
                                    const std::string& line, bool ready) {
    if (!HeldReady(ready)) {
        return false;
    }
    if (TapObject(tutorials::GuideScreen::Find(overlay, path), overlay.name())) {
        Print(line);
        // The tap lands in the next frame; the overlay is gone the frame after.
        engine::StepAlongsideWorkers(engine, FrameSeconds);
    }
    return true;
}

} // namespace game::app
