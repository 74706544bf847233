#pragma once

namespace game::play {
class Session;
}

namespace game {

/// The level play the operators act in: the game manager's current play when it is a level play,
/// else nullptr ("no session": operators then do nothing).
play::Session* FollowSession();

} // namespace game
