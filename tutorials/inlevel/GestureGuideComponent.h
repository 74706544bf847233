#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "engine/ui/PointerEvents.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Animation;
class SceneObject;
class Text;
} // namespace engine

namespace game {
class BubbleShooter;
}

namespace game::tutorials {

/// The gesture tutorial's overlay (the root of the template "GestureGuide"): a finger drags the
/// aim line across the playfield until the player touches; the player's own drag then aims, and
/// the release completes the guide before the shooter fires. Its full-screen touch area sends
/// the pointer's down, drag and up here. Main thread only.
///
/// An overlay destroyed before the player let go completes its guide false (and hands the
/// shooter back), so the level-start guides never stay on and cancel every later shot.
class GestureGuideComponent final : public engine::Behaviour,
                                    public engine::IPointerDownHandler,
                                    public engine::IDragHandler,
                                    public engine::IPointerUpHandler {
public:
    static constexpr const char* Template = "GestureGuide";
    static constexpr const char* DragClip = "FingerMoveAnimation";
    static constexpr const char* BounceClip = "FingerMoveAnimation2";
    static constexpr const char* FingerChild = "Finger";
    static constexpr const char* HighlightColour = "#00b304";
    static constexpr engine::Vector2 DragHandPosition{-7, -250};
    static constexpr engine::Vector2 BounceHandPosition{-464, -81};
    static constexpr float FadeSeconds = 0.4f;
    /// Game time from the clip's start to the input lock's release.
    static constexpr float UnlockSeconds = 0.15f;
    static constexpr const char* ShooterIsNull = "Shooter is Null";
    static constexpr const char* GuidingStateChanged = "[Gesture Guide]:Guiding State Changed!";

    /// Makes the template under `uiParent`; throws what the loader throws.
    static GestureGuideComponent* FromUIParent(engine::SceneObject* uiParent);

    /// `msg` with every "yellow" turned into the overlay's green.
    void SetText(const std::string& msg);
    /// Starts the tutorial; `onComplete` runs at the player's release, `onAbandoned` when the
    /// overlay goes before that. Throws std::invalid_argument("Shooter is Null") without a shooter.
    void StartGuide(BubbleShooter* shooter, std::string eventName, std::function<void()> onComplete,
                    std::function<void()> onAbandoned = nullptr);

    /// The touch handlers, with the pointer in screen pixels (origin bottom-left).
    void OnInputDown(engine::Vector2 screenPosition);
    void OnInputMove(engine::Vector2 screenPosition);
    void OnInputUp(engine::Vector2 screenPosition);

    void OnPointerDown(engine::PointerEventData& eventData) override { OnInputDown(eventData.position); }
    void OnDrag(engine::PointerEventData& eventData) override { OnInputMove(eventData.position); }
    void OnPointerUp(engine::PointerEventData& eventData) override { OnInputUp(eventData.position); }

    /// The clip the hand plays on this level index, and where the hand starts.
    static const char* ClipFor(int levelIndex) noexcept { return levelIndex == 1 ? BounceClip : DragClip; }
    static engine::Vector2 HandPositionFor(int levelIndex) noexcept {
        return levelIndex == 1 ? BounceHandPosition : DragHandPosition;
    }
    /// Still holding the window manager's input lock.
    bool HoldsLock() const noexcept { return m_holdsLock; }

    engine::Handle<engine::SceneObject> _Hand;
    engine::Handle<engine::Text> _MessageText;
    engine::Handle<engine::SceneObject> _MessageObject;
    engine::Handle<engine::Animation> _handAnimation;
    engine::Handle<BubbleShooter> shooter;
    bool DragStart = false;
    std::function<void()> action;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine GuideImpl(std::string eventName);
    engine::Routine UnlockLater();
    void ReleaseLock();
    /// Writes the pointer's world point into the shooter, which it then reads.
    BubbleShooter* AimShooterAt(engine::Vector2 screenPosition);

    std::function<void()> m_abandoned;
    bool m_holdsLock = false;
    int m_level = 0;
    std::int64_t m_startMs = 0;
};

} // namespace game::tutorials
