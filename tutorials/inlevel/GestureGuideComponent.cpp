/*
 * Runs one gesture tutorial from the making of the overlay to the player's shot. A coroutine takes
 * the window lock, fades the finger in and then feeds the hand's world position to the shooter
 * frame by frame, until a touch clears DragStart. From then on the pointer handlers steer the same
 * shooter with the player's position. The stored callbacks action and m_abandoned also record the
 * state: the release uses up the first, and destruction before that uses up the second.
 */
#include "tutorials/inlevel/GestureGuideComponent.h"

#include "engine/media/Animation.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Locale.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/play/shooter/BubbleShooter.h"
#include "tutorials/inlevel/GuideScreen.h"
#include "ui/hud/TopUIComponent.h"
#include "ui/widgets/GameTime.h"
#include "ui/windows/ResourceLoad.h"
#include "ui/windows/WindowUIManager.h"

#include <stdexcept>
#include <utility>

namespace game::tutorials {

namespace {

std::string Coloured(std::string text) {
    static constexpr std::string_view yellow = "yellow";
    const std::string green = GestureGuideComponent::HighlightColour;
    // The search resumes behind the inserted colour. In "<color=yellow>" the match is at 7, the
    // seven-character replacement fills 7 to 13, and the next search starts at 14.
    for (std::size_t at = text.find(yellow); at != std::string::npos; at = text.find(yellow, at + green.size())) {
        text.replace(at, yellow.size(), green);
    }
    return text;
}

int CurrentLevelIndex() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->CurrentLevel : 0;
}

void Show(const engine::Handle<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

} // namespace

GestureGuideComponent* GestureGuideComponent::FromUIParent(engine::SceneObject* uiParent) {
    engine::SceneObject* made = ui::ResourceLoad::Instance().Instantiate(Template, uiParent);
    return made != nullptr ? made->GetComponent<GestureGuideComponent>() : nullptr;
}

// Sets the default prompt and keeps the hand and message hidden until GuideImpl shows them.
void GestureGuideComponent::Awake() {
    SetText(Locale::GetProperty("PlaygroundPromptDrag"));
    Show(_Hand, false);
    Show(_MessageObject, false);
    if (engine::SceneObject* hand = _Hand.Get()) {
        _handAnimation = hand->GetComponent<engine::Animation>();
    }
}

void GestureGuideComponent::SetText(const std::string& msg) {
    if (engine::Text* text = _MessageText.Get()) {
        text->text = Coloured(msg);
    }
}

void GestureGuideComponent::StartGuide(BubbleShooter* target, std::string eventName, std::function<void()> onComplete,
                                       std::function<void()> onAbandoned) {
    Show(_MessageObject, false);
    // Thrown before the callbacks are stored or the lock is taken, so a refused start leaves
    // nothing to undo.
    if (target == nullptr) {
        throw std::invalid_argument(ShooterIsNull);
    }
    shooter = target;
    target->guiding = true;
    action = std::move(onComplete);
    m_abandoned = std::move(onAbandoned);
    StartCoroutine(GuideImpl(std::move(eventName)));
}

engine::Routine GestureGuideComponent::GuideImpl(std::string eventName) {
    ui::WindowUIManager::Instance().Lock();
    // Remembers that one Lock is owed an UnLock; UnlockLater and OnDestroy both settle it through
    // ReleaseLock.
    m_holdsLock = true;
    Show(_MessageObject, true);
    m_level = CurrentLevelIndex();
    m_startMs = ui::UI::GameTime::GetTimestamps();
    Analytics::Get().StartGuide(m_level, eventName);

    Show(_Hand, true);
    engine::SceneObject* hand = _Hand.Get();
    engine::SceneObject* fingerObject = hand != nullptr ? hand->FindChild(FingerChild) : nullptr;
    engine::Image* finger = fingerObject != nullptr ? fingerObject->GetComponent<engine::Image>() : nullptr;
    if (hand != nullptr) {
        if (auto* rect = hand->GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition = HandPositionFor(m_level);
        }
    }
    const std::string clip = ClipFor(m_level);
    if (finger != nullptr) {
        finger->color = {1, 1, 1, 0};
        // The tween's lambdas reach the image through a handle, because the overlay can be
        // destroyed during the fade. The getter then falls back to opaque white and the setter
        // does nothing.
        const engine::Handle<engine::Image> held(finger);
        engine::Tweens::To(
            [held] {
                return held.Get() != nullptr ? held->color : engine::Color{1, 1, 1, 1};
            },
            [held](engine::Color c) {
                if (engine::Image* image = held.Get()) {
                    image->color = c;
                }
            },
            engine::Color{1, 1, 1, 1}, FadeSeconds)
            .SetTarget(finger);
    }
    // Waits as long as the fade lasts, so the clip starts on a fully visible finger.
    co_yield engine::WaitForSeconds{FadeSeconds};

    if (engine::Animation* animation = _handAnimation.Get()) {
        animation->Play(clip);
    }
    // Runs beside the loop below: the lock goes 0.15 s after the clip starts, about 0.55 s after
    // the fade began.
    StartCoroutine(UnlockLater());
    DragStart = true;
    if (BubbleShooter* s = shooter.Get()) {
        s->guiding = true;
        s->BeginTrack();
    }
    while (DragStart) {
        co_yield engine::WaitForEndOfFrame{};
        BubbleShooter* s = shooter.Get();
        // A touch may have cleared DragStart during the wait. Checking again here keeps the hand's
        // position from reaching the shooter after the player has taken over the aim.
        if (!DragStart || s == nullptr) {
            break;
        }
        if (engine::SceneObject* h = _Hand.Get()) {
            if (const auto world = GuideScreen::WorldOf(*h)) {
                s->TrackFinger(*world);
            }
        }
    }
    // The loop ends at the touch or when the shooter is gone, so the reported duration does not
    // include the player's own aiming.
    Analytics::Get().EndGuide(m_level, eventName, ui::UI::GameTime::GetTimestamps() - m_startMs);
    Show(_Hand, false);
    Show(_MessageObject, false);
    if (BubbleShooter* s = shooter.Get()) {
        s->StopFingerTrack();
    }
}

engine::Routine GestureGuideComponent::UnlockLater() {
    co_yield engine::WaitForSeconds{UnlockSeconds};
    ReleaseLock();
}

void GestureGuideComponent::ReleaseLock() {
    // Clearing the flag first makes a second call do nothing, so the timer and OnDestroy cannot
    // unlock twice. Existing() may give null, in which case there is no manager left to unlock.
    if (m_holdsLock) {
        m_holdsLock = false;
        if (ui::WindowUIManager* windows = ui::WindowUIManager::Existing()) {
            windows->UnLock();
        }
    }
}

// Returns null once the shooter is gone, which makes the touch handlers skip their input calls.
BubbleShooter* GestureGuideComponent::AimShooterAt(engine::Vector2 screenPosition) {
    BubbleShooter* s = shooter.Get();
    if (s != nullptr) {
        s->position = GuideScreen::ScreenToWorld(screenPosition);
    }
    return s;
}

void GestureGuideComponent::OnInputDown(engine::Vector2 screenPosition) {
    Quenmark::Log::I(GuidingStateChanged);
    // Ends the tracking loop in GuideImpl; the flag on the shooter is cleared before InputDown so
    // that the touch arrives as the player's own.
    DragStart = false;
    if (BubbleShooter* s = shooter.Get()) {
        s->guiding = false;
    }
    if (BubbleShooter* s = AimShooterAt(screenPosition)) {
        s->InputDown();
        if (ui::TopUIComponent* top = ui::TopUIComponent::Current()) {
            top->OnUserInputDown();
        }
    }
}

void GestureGuideComponent::OnInputMove(engine::Vector2 screenPosition) {
    if (BubbleShooter* s = AimShooterAt(screenPosition)) {
        s->InputMove();
    }
}

void GestureGuideComponent::OnInputUp(engine::Vector2 screenPosition) {
    // A local copy of the handle, since the overlay and its members may go with the removal below;
    // the code after it uses only locals and the argument.
    const engine::Handle<BubbleShooter> held = shooter;
    // Must be emptied before the overlay is removed, or OnDestroy could still see an unfinished
    // guide.
    m_abandoned = nullptr;
    // Taking the callback out of the member lets it run once only, and it runs before InputUp so
    // that the guide is complete when the shot is released.
    if (std::function<void()> done = std::exchange(action, nullptr)) {
        done();
    }
    ui::ResourceLoad::RemoveSceneObject(gameObject());
    if (held.Get() != nullptr) {
        BubbleShooter* s = held.Get();
        s->position = GuideScreen::ScreenToWorld(screenPosition);
        s->InputUp();
        if (ui::TopUIComponent* top = ui::TopUIComponent::Current()) {
            top->OnUserInputUp();
        }
    }
}

void GestureGuideComponent::OnDestroy() {
    ReleaseLock();
    std::function<void()> abandoned = std::exchange(m_abandoned, nullptr);
    // Both callbacks are set only between StartGuide and the release. An overlay that was never
    // started, or was already released, leaves here without reporting.
    if (!abandoned || !action) {
        return;
    }
    action = nullptr;
    // The shooter, if it stays, takes its own touches again.
    if (BubbleShooter* s = shooter.Get()) {
        s->guiding = false;
        s->OnGestureEnd();
        // A shooter left in TRACK goes back to PREPARED before the abandoned callback runs, so the
        // callback's code finds it already handed back.
        if (s->State == BubbleShooter::ShooterState::TRACK) {
            s->State = BubbleShooter::ShooterState::PREPARED;
        }
    }
    abandoned();
}

} // namespace game::tutorials
