/*
 * Maps a bubble colour or a shooter mode to a track look, and any value without a case to
 * Invalidate.
 */
#include "game/play/shooter/TrackMode.h"

namespace game::TrackModeExtension {

TrackMode ToTrackMode(BubbleColor color) noexcept {
    // Colours are matched by name because the two enums number them differently from Pink on,
    // where a cast would pick the wrong look.
    switch (color) {
    case BubbleColor::RED: return TrackMode::Red;
    case BubbleColor::YELLOW: return TrackMode::Yellow;
    case BubbleColor::BLUE: return TrackMode::Blue;
    case BubbleColor::PINK: return TrackMode::Pink;
    case BubbleColor::ORANGE: return TrackMode::Orange;
    case BubbleColor::CYAN: return TrackMode::Cyan;
    case BubbleColor::GREEN: return TrackMode::Green;
    default: return TrackMode::Invalidate;
    }
}

TrackMode ToTrackMode(ShooterMode mode) noexcept {
    switch (mode) {
    case ShooterMode::Bomb:
    case ShooterMode::Nectar:
    case ShooterMode::Laser:
    // A mode numbered 1 becomes 8, which is Bomb.
    case ShooterMode::Rocket: return static_cast<TrackMode>(static_cast<std::int32_t>(mode) + 7);
    default: return TrackMode::Invalidate;
    }
}

} // namespace game::TrackModeExtension
