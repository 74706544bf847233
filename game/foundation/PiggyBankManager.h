#pragma once

#include <functional>

namespace game {

/// The piggy bank as the core-progress backup reads and restores it; the store layer installs the
/// bank. Until then it holds nothing and a restore changes nothing.
class PiggyBankManager {
public:
    static PiggyBankManager& Instance() {
        static PiggyBankManager manager;
        return manager;
    }

    /// The coins saved in the bank.
    int GoldCount() const { return GoldCountGetter ? GoldCountGetter() : 0; }
    void SetGoldCount(int value) {
        if (GoldCountSetter) {
            GoldCountSetter(value);
        }
    }

    std::function<int()> GoldCountGetter;
    std::function<void(int)> GoldCountSetter;
};

} // namespace game
