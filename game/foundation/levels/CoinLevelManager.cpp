/*
 * Tells coin levels from ordinary ones by the player's current level id, forwards the coin-state
 * questions to the foundation hooks, and fills the coin catalogue from its asset.
 */
#include "game/foundation/levels/CoinLevelManager.h"

#include "engine/io/Resources.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/LevelCatalogueAsset.h"
#include "game/foundation/settings/ResourceLoader.h"

#include <string>

namespace game {

bool CoinLevelManager::isCoinLevel() const {
    const RoleComponent* role = GameManager::Role();
    // Without a role the answer is false. Id 999999 is still an ordinary level; 1000000 is the
    // first coin level, catalogue index 0.
    return role != nullptr && role->CurrentLevel > CoinLevelExAddIndex - 1;
}

bool CoinLevelManager::IsCoinLevelEnd() const { return hooks::Ask(FoundationServices::Get().IsCoinLevelEnd); }

bool CoinLevelManager::IsCoinExploding() const { return hooks::Ask(FoundationServices::Get().IsCoinExploding); }

engine::Routine CoinLevelManager::LoadLevelAsync() {
    // The levels are moved into Assets before the asset is unloaded.
    co_yield ResourceLoader::LoadScriptAssetAsync<LevelCatalogueAsset>(
        std::string(CoinAssetName), [this](LevelCatalogueAsset asset) { Assets = std::move(asset.levels); });
    engine::Resources::Unload(CoinAssetName);
}

} // namespace game
