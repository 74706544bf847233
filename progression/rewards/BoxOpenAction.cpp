#include "progression/rewards/BoxOpenAction.h"

#include "engine/core/Task.h"
#include "engine/scene/SceneObject.h"
#include "progression/rewards/ShowBoxAction.h"
#include "progression/rewards/UIBoxVictoryLogic.h"
#include "runtime/async/CoroutineAwaiter.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/map/LevelOperators.h"

#include <memory>
#include <utility>

namespace game::progression {

namespace {

/// The once-only form of a completion: the scheduler hears one answer whatever path reaches it.
std::function<void(bool)> Once(std::function<void(bool)> completion) {
    auto pending = std::make_shared<std::function<void(bool)>>(std::move(completion));
    return [pending](bool ok) {
        if (*pending) {
            auto run = std::exchange(*pending, nullptr);
            run(ok);
        }
    };
}

engine::Task<void> OpenAfterFlight(std::function<void(bool)> completed) {
    const engine::Handle<ui::NewLevelOperator> station = ui::BoxOpenAction::LevelOperator;
    std::function<void()> opened;
    if (ui::NewLevelOperator* alive = station.Get()) {
        opened = [station] {
            if (ui::NewLevelOperator* still = station.Get()) {
                still->DestroyBoxIconFly();
            }
        };
        co_await runtime::CoroutineExtensions::GetAwaiter(alive->FlyBoxIcon());
    }
    UIBoxVictoryLogic::OpenBox([completed] { completed(true); }, false, std::move(opened));
}

} // namespace

bool BoxOpenAction::ShouldGuide(const GuideArgs& /*args*/) { return ui::BoxOpenAction::openBoxLevel > 0; }

void BoxOpenAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    // "OpenBoxLevel" is cleared by the box window once it granted the prize, not here: a kill during
    // the flight keeps the box. With no box level left above, nothing is previewed.
    ShowBoxAction::isShow = ui::BoxOpenAction::nextOpenBoxLevel > 0;
    engine::Forget(OpenAfterFlight(Once(std::move(completedGuide))));
}

} // namespace game::progression
