#pragma once

namespace game {

/// The store's switches the profile reads; the store layer sets them.
class PurchaseManager {
public:
    static PurchaseManager& Instance() {
        static PurchaseManager manager;
        return manager;
    }

    /// Shop features are on.
    bool IsActive = false;
    /// The player bought ad removal; the stored preference "haveFreeAD" (1 = bought) mirrors it.
    bool haveFreeAD = false;
};

} // namespace game
