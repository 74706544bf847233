#include "store/game/StoreServices.h"

#include "engine/PlayerPrefs.h"

namespace game {

StoreServices& StoreServices::Get() {
    static StoreServices services;
    return services;
}

bool GetStoreFlag(std::string_view key) {
    const auto& services = StoreServices::Get();
    if (services.GetFlag) {
        return hooks::Ask(services.GetFlag, key);
    }
    return engine::PlayerPrefs::GetInt(key, 0) == 1;
}

void SetStoreFlag(std::string_view key) {
    const auto& services = StoreServices::Get();
    if (services.ToggleFlag) {
        hooks::Call(services.ToggleFlag, key);
        return;
    }
    engine::PlayerPrefs::SetInt(key, 1);
}

} // namespace game
