#pragma once

namespace game {

/// Interface constants of the user interface's item groups.
struct Arguments {
    static constexpr int TYPE_UI_GROUP = 0;
    static constexpr int TYPE_UI_GOLD = 5;
};

} // namespace game
