/*
 * Holds the single FoundationServices instance and routes window requests through its OpenWindow
 * seam, reporting failure when that is unfilled.
 */
#include "game/foundation/FoundationServices.h"

#include "game/foundation/hub/LogicData.h"

#include <utility>

namespace game {

FoundationServices& FoundationServices::Get() {
    static FoundationServices services;
    return services;
}

void OpenWindow(const std::string& name, std::shared_ptr<LogicData> data, std::function<void(LogicBase*)> loaded) {
    if (!data) {
        data = std::make_shared<LogicData>();
    }
    // Written before the seam is checked, so loadFailed can already read the name.
    data->uiName = name;
    const auto& open = FoundationServices::Get().OpenWindow;
    if (!open) {
        // No window layer: the window can never load.
        if (data->loadFailed) {
            data->loadFailed();
        }
        // On this path loaded is never called.
        return;
    }
    hooks::Call(open, name, std::move(data), std::move(loaded));
}

} // namespace game
