#pragma once

#include <functional>

namespace game {

/// The derived-event reporter as the game hub calls it; the analytics layer installs the commit.
class PutonManager {
public:
    static PutonManager& Instance();

    /// Commits pending derived events when due; nothing until a handler is installed.
    void CheckCommit() {
        if (CheckCommitHandler) {
            CheckCommitHandler();
        }
    }

    std::function<void()> CheckCommitHandler;
};

} // namespace game
