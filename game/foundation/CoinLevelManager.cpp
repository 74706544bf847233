/*
 * Tells whether the current level is a coin level and loads the coin levels' catalogue into
 * Assets.
 */
#include "game/foundation/CoinLevelManager.h"

#include "game/foundation/GameManager.h"
#include "game/foundation/LevelCatalogueAsset.h"
#include "game/foundation/ResourceLoader.h"
#include "game/foundation/RoleComponent.h"

#include "engine/Resources.h"

#include <string>

namespace game {

bool CoinLevelManager::isCoinLevel() const {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr && role->CurrentLevel > CoinLevelExAddIndex - 1;
}

engine::Routine CoinLevelManager::LoadLevelAsync() {
    // The callback writes through this, so the manager must outlive the load.
    co_yield ResourceLoader::LoadScriptAssetAsync<LevelCatalogueAsset>(
        std::string(CoinAssetName), [this](LevelCatalogueAsset asset) { Assets = std::move(asset.levels); });
    // Unloaded only after the yield, once the load has been waited for.
    engine::Resources::Unload(CoinAssetName);
}

} // namespace game
