/*
 * Turns an arrow bubble one step per call and animates the turn in the bubble's own sense of
 * rotation. The Clockwise flag decides which marker child is shown, which way the angle table is
 * walked and to which side the tween's end value is moved. Angle changes at once, while the drawn
 * rotation follows over TurnSeconds. Enabling and disabling keep one start and one stop on the
 * shared dispatcher in balance.
 */
#include "game/effects/follow/SwitchArrowComponent.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/field/rounds/SwitchArrowDispatcher.h"

#include <cmath>

namespace game {

void SwitchArrowComponent::Awake() {
    DirectionArrowComponent::Awake();
    if (engine::SceneObject* object = gameObject(); object != nullptr) {
        clockWiseTarget = object->FindChild(ClockwiseName);
        counterClockWiseTarget = object->FindChild(CounterClockwiseName);
    }
}

void SwitchArrowComponent::OnEnable() {
    DirectionArrowComponent::OnEnable();
    // The flag pairs one Start with one Stop, so a repeated enable does not take a second
    // reference.
    if (!_holdsDispatcher) {
        _holdsDispatcher = true;
        SwitchArrowDispatcher::Instance().Start();
    }
}

void SwitchArrowComponent::OnDisable() {
    if (_holdsDispatcher) {
        _holdsDispatcher = false;
        SwitchArrowDispatcher::Instance().Stop();
    }
    DirectionArrowComponent::OnDisable();
}

void SwitchArrowComponent::OnInitialized(IBubblePools* pool) {
    DirectionArrowComponent::OnInitialized(pool);
    const bool clockwise = HasFlag(BubbleFlags::Clockwise);
    if (engine::SceneObject* marker = clockWiseTarget.Get(); marker != nullptr) {
        marker->SetActive(clockwise);
    }
    if (engine::SceneObject* marker = counterClockWiseTarget.Get(); marker != nullptr) {
        marker->SetActive(!clockwise);
    }
}

void SwitchArrowComponent::RecycleBubble() {
    // The tween writes to the arrow as long as its handle resolves, so it is stopped before the
    // base class recycles the bubble.
    _rotation.Kill(false);
    DirectionArrowComponent::RecycleBubble();
}

HitAngle SwitchArrowComponent::GetNextAngle() const noexcept {
    const auto& angles = SwitchArrowDispatcher::ArrowAngles;
    // An Angle that is not in the table leaves 0 here, and the step is then taken from the first
    // entry.
    int index = 0;
    for (std::size_t i = 0; i < angles.size(); ++i) {
        if (angles[i] == Angle) {
            index = static_cast<int>(i);
        }
    }
    const int count = static_cast<int>(angles.size());
    const int step = HasFlag(BubbleFlags::Clockwise) ? 1 : -1;
    // The remainder keeps its sign in C++, so count is added before the second one: stepping back
    // from index 0 gives -1, then count - 1, the last entry.
    return angles[static_cast<std::size_t>(((index + step) % count + count) % count)];
}

void SwitchArrowComponent::SwitchAngle() {
    const float from = RotationAngle(Angle);
    Angle = GetNextAngle();
    float to = RotationAngle(Angle);
    // Clockwise means a falling rotation. If the new value lies on the wrong side, the end is
    // mirrored around the start: clockwise from -90 to 90 has d = 180 and ends at -270, the same
    // direction.
    const float d = std::fabs(from - to);
    const bool clockwise = HasFlag(BubbleFlags::Clockwise);
    if (clockwise && from < to) {
        to = from - d;
    } else if (!clockwise && from > to) {
        to = from + d;
    }
    engine::SceneObject* arrow = arrowTarget.Get();
    if (arrow == nullptr) {
        return;
    }
    _rotation.Kill(false);
    arrow->localRotationZ = from;
    engine::Handle<engine::SceneObject> held(arrow);
    // A plain value tween: the rotation tween would take the short way round.
    _rotation = engine::Tweens::To(
                    [held] {
                        engine::SceneObject* a = held.Get();
                        return a != nullptr ? a->localRotationZ : 0.0f;
                    },
                    [held](float degrees) {
                        if (engine::SceneObject* a = held.Get(); a != nullptr) {
                            a->localRotationZ = degrees;
                        }
                    },
                    to, TurnSeconds)
                    .SetTarget(arrow);
}

float SwitchArrowComponent::ArrowRotation() const noexcept {
    const engine::SceneObject* arrow = arrowTarget.Get();
    return arrow != nullptr ? arrow->localRotationZ : 0.0f;
}

} // namespace game
