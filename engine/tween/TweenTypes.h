#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace engine {

/// What a looping tween does at the end of each loop.
enum class LoopType {
    Restart,     ///< jumps back to the start
    Yoyo,        ///< plays back and forth
    Incremental, ///< each loop continues from where the last ended (value tweens only; sequences restart)
};

/// How a z rotation tween reaches its end angle.
enum class RotateMode {
    Fast, ///< from the current angle taken in [0, 360), by the short way (a change beyond ±180 is folded once)
    FastBeyond360, ///< from the current angle to the end angle exactly, full turns included
};

enum class PathType {
    Linear,     ///< straight segments between the waypoints
    CatmullRom, ///< a smooth curve through every waypoint
};

enum class LogBehaviour { Verbose, Default, ErrorsOnly };

using TweenCallback = std::function<void()>;

/// An id given with SetId, for killing groups of tweens: none, a number or a text.
using TweenId = std::variant<std::monostate, std::int64_t, std::string>;

class TweenBase;
class Tween;
class Tweener;
class Sequence;
class TweenManager;

} // namespace engine
