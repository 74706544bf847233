#pragma once

namespace game {

class BubbleTable;
class Session;

/// The play the round dispatchers act on: the current session and its table, present only while
/// the play of the level runs (the game manager says so and a level play with a table exists).
struct RoundPlay {
    Session* session = nullptr;
    BubbleTable* table = nullptr;

    /// Empty outside a running play.
    static RoundPlay Current();
    explicit operator bool() const noexcept { return session != nullptr && table != nullptr; }
};

} // namespace game
