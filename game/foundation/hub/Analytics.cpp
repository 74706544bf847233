#include "game/foundation/hub/Analytics.h"

#include <utility>

namespace game {

namespace {

std::unique_ptr<IGameAnalytics>& Implementation() {
    static std::unique_ptr<IGameAnalytics> implementation;
    return implementation;
}

} // namespace

void Analytics::Install(std::unique_ptr<IGameAnalytics> implementation) {
    Implementation() = std::move(implementation);
}

IGameAnalytics* Analytics::Current() noexcept { return Implementation().get(); }

IGameAnalytics& Analytics::Get() noexcept {
    static IGameAnalytics nothing;
    IGameAnalytics* installed = Current();
    return installed != nullptr ? *installed : nothing;
}

} // namespace game
