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

void SetStoreFlag(std::string_view key, bool on) {
    const auto& services = StoreServices::Get();
    if (services.ToggleFlag) {
        hooks::Call(services.ToggleFlag, key, on);
        return;
    }
    if (on) {
        engine::PlayerPrefs::SetInt(key, 1);
    } else {
        engine::PlayerPrefs::DeleteKey(key);
    }
}

} // namespace game
