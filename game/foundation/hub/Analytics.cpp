/*
 * Keeps the process's one analytics implementation behind a function-local pointer, so Install,
 * Get and the registered reset all act on the same object.
 */
#include "game/foundation/hub/Analytics.h"

#include "engine/core/ResetRegistry.h"

#include <utility>

namespace game {

namespace {

std::unique_ptr<IGameAnalytics>& Implementation() {
    static std::unique_ptr<IGameAnalytics> implementation;
    return implementation;
}

const engine::ResetOnce resetAnalytics{"game::Analytics", [] { Implementation().reset(); }};

} // namespace

// Destroys the previous implementation, so a reference to it obtained from Get ends with this
// call.
void Analytics::Install(std::unique_ptr<IGameAnalytics> implementation) {
    Implementation() = std::move(implementation);
}

IGameAnalytics& Analytics::Get() noexcept {
    static IGameAnalytics nothing;
    IGameAnalytics* installed = Implementation().get();
    return installed != nullptr ? *installed : nothing;
}

} // namespace game
