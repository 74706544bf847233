#pragma once

#include "game/foundation/signals/Semaphore.h"

#include <memory>

namespace game {

/// Always complete: what a producer returns when there is nothing to wait for. Writing its state
/// and OnCompleted are ignored (so a continuation registered with OnCompleted never runs, while
/// Listen and co_await go on at once).
class CompletedSemaphore final : public Semaphore {
public:
    /// The one shared instance.
    static const std::shared_ptr<CompletedSemaphore>& Instance();

    bool IsCompleted() const override { return true; }
    void SetCompleted(bool) override {}
    void OnCompleted(std::function<void()>) override {}
};

} // namespace game
