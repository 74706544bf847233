#pragma once

#include "engine/core/Input.h"
#include "engine/scene/Vector.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class SceneObject;
}

namespace game::app {

// The scripted player taps only what a player could tap: a control drawn on the screen, inside its
// clipping masks, with nothing over it. A control it means to tap and cannot see is waited for a
// while, as a finger waits out a window's show clip; past that the run fails with one line:
// "the player cannot see CONTROL in WINDOW (reason: off screen | not drawn | covered by OTHER)".

/// Frames a control may stay unseen while the player waits for it.
constexpr int UnseenGraceFrames = 120;

/// Where the scripted player's touches go: into the input for the next frame, or, once a window
/// sets a sink, through it (a window played by the script turns them into mouse events).
void FeedPlayerTouch(const engine::Touch& touch);
void SetPlayerTouchSink(std::function<void(const engine::Touch&)> sink);
bool HasPlayerTouchSink();

/// The line of the first tap the player could not make, or empty.
const std::string& UnseenFailure();
/// Fails the run with that line now (the first failure stays).
void FailUnseen(std::string_view control, std::string_view window, const std::string& reason);

/// Forgets the failure and the waits (a new play in the same process).
void ClearUnseenTaps();

/// The open window an object belongs to, else the name of the object's root.
std::string WindowOf(const engine::SceneObject* object);

/// Where a player would tap the object now; nothing when it cannot be seen (the wait counted, and
/// past the grace the run failed).
/// `window` names where it is for the failure line (empty: WindowOf the object).
std::optional<engine::Vector2> SeenTapPoint(const engine::SceneObject* object, std::string_view window = {});

/// Whether a touch going down at `point` would reach `control` (nullptr: the play area, which
/// takes touches no interface target catches). Past the grace the run failed, naming `control`.
bool TouchReaches(engine::Vector2 point, const engine::SceneObject* control, std::string_view name,
                  std::string_view window);

/// Where the button named `button` of the open window `window` would be tapped: as SeenTapPoint.
/// Nothing when the window is not open or has no such button.
std::optional<engine::Vector2> WindowButtonCentre(const std::string& window, const std::string& button);

/// Taps that object as a finger does (a touch down and up where it is seen, for the next frame);
/// false, with nothing fed, when a player cannot see it.
bool TapObject(const engine::SceneObject* object, std::string_view window = {});

/// Taps that button as a finger does; false (and nothing fed) when there is no such button on
/// screen or a player cannot see it.
bool TapWindowButton(const std::string& window, const std::string& button);

} // namespace game::app
