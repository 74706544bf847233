#include "runtime/core/K.h"

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "runtime/log/CoreLogger.h"

#include <optional>
#include <string>

namespace Kelvra {

namespace {

struct Facade {
    std::unique_ptr<Kelvra::KContainer> container;
    std::optional<bool> innerDebug;
};

Facade& State() {
    static engine::ProcessState<Facade> facade{"Kelvra::K::Facade"};
    return *facade;
}

} // namespace

KContainer& K::KContainer() {
    Facade& facade = State();
    if (!facade.container) {
        facade.container = std::make_unique<Kelvra::KContainer>(KTypeTable::Framework());
    }
    return *facade.container;
}

void K::Log(std::string_view message, LogLevel level) {
    CoreLogger logger;
    logger.Log(message, level);
}

bool K::IsInnerDebug() {
    Facade& facade = State();
    if (!facade.innerDebug) {
        std::string id = engine::Application::identifier();
        facade.innerDebug = id.ends_with("inner");
    }
    return *facade.innerDebug;
}

void K::Reset(KTypeTable table) {
    Facade& facade = State();
    // Destroy the old container before making the new one, so no two sets of modules coexist.
    facade.container.reset();
    facade.container = std::make_unique<Kelvra::KContainer>(std::move(table));
    facade.innerDebug.reset();
}

} // namespace Kelvra
