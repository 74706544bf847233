#pragma once

#include "game/foundation/Hooks.h"

#include <string_view>

namespace game {

/// What the game store asks of the layers above it: the tutorials' one-time flag store, which keeps
/// the bought marks of the one-time goods and "IsPurchased". Unfilled, a flag is kept as the stored
/// integer of the same name, the legacy form that the start-up's preference migration moves into the
/// flag store once there is one. Main thread only.
struct StoreServices final : hooks::SeamSet {
    static StoreServices& Get();

    template <typename F>
    using Seam = hooks::Seam<F>;

    Seam<bool(std::string_view key)> GetFlag{*this, "GetFlag"};
    /// Switches the flag on.
    Seam<void(std::string_view key)> ToggleFlag{*this, "ToggleFlag"};

private:
    StoreServices() : SeamSet("StoreServices") {}
};

/// The flag through the flag store, or its stored integer while there is none.
bool GetStoreFlag(std::string_view key);
void SetStoreFlag(std::string_view key);

} // namespace game
