#include "game/foundation/CoinLevelManager.h"

#include "game/foundation/LevelCatalogueAsset.h"
#include "game/foundation/ResourceLoader.h"

#include "engine/Resources.h"

#include <string>

namespace game {

engine::Routine CoinLevelManager::LoadLevelAsync() {
    co_yield ResourceLoader::LoadScriptAssetAsync<LevelCatalogueAsset>(
        std::string(CoinAssetName), [this](LevelCatalogueAsset asset) { Assets = std::move(asset.levels); });
    engine::Resources::Unload(CoinAssetName);
}

} // namespace game
