/*
 * Answers requests for levels by number, sending numbers below CoinLevelStart to the shared
 * LevelAssets catalogue and the rest to CoinLevelManager's list. Progress goes through the
 * catalogue: a won level is combined with its stored record and passed to UpdateRecord without
 * waiting for the result. Board cells arrive separately, since LoadPart reads one part asset and
 * moves its cells into levels those two lists already hold, so the lists must be filled first.
 */
#include "game/foundation/levels/LevelResources.h"

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/io/Resources.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/foundation/levels/LevelCatalogueAsset.h"
#include "runtime/archives/ArchiveErrors.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace game {

namespace {

bool IsCoinLevel(int level) noexcept { return level >= LevelResources::CoinLevelStart; }

} // namespace

LevelAssets& LevelResources::Assets() {
    static engine::ProcessState<LevelAssets> assets{"game::LevelResources::Assets"};
    return *assets;
}

Level& LevelResources::GetLevelData(int index) {
    if (index < 0) {
        throw runtime::ArgumentError("level can't <0");
    }
    if (!IsCoinLevel(index)) {
        return Assets()[index];
    }
    auto& coins = CoinLevelManager::Ins().Assets;
    // The index is at least CoinLevelStart here, so the difference cannot be negative and wrap in
    // the cast; 1000002 becomes 2.
    const auto coin = static_cast<std::size_t>(index - CoinLevelStart);
    if (coin >= coins.size()) {
        throw std::out_of_range("no coin level " + std::to_string(index));
    }
    return coins[coin];
}

int LevelResources::LevelCount() { return Assets().Count(); }

std::optional<LevelMeta> LevelResources::SearchLevelInfo(int level) { return Assets().GetRecord(level); }

void LevelResources::SaveLevelInfo(int level, int star, int scores) {
    Quenmark::Log::I(fmt::format("本地关卡触发进度存储：{0},begin", level));
    if (level < 0) {
        Quenmark::Log::I("本地关卡，level<0 不存.");
        return;
    }
    const GameManager* manager = GameManager::Instance();
    const std::int64_t startTime = manager != nullptr ? manager->StartTime : 0;
    // nearbyint in the default rounding mode: halves go to the even neighbour (42.5 -> 42).
    const float playTime = std::nearbyint(manager != nullptr ? manager->RunningTime : 0.0f);
    const std::optional<LevelMeta> existing = Assets().GetRecord(level);
    // Score and stars are maximised separately, so a record can mix two plays: a stored 2 stars
    // with 5000 and a new 3 stars with 4200 give 3 stars with 5000.
    const int bestScore = std::max(existing ? existing->Scores() : 0, scores);
    const int bestStars = std::max(existing ? existing->Star() : 0, star);
    // Packs the star count into two bits, enough for 0 to 3: for 3, bit 0 is 1 and (3 / 2) & 1
    // sets bit 1.
    const auto starBits = static_cast<std::uint8_t>((bestStars & 1) | (((bestStars / 2) & 1) << 1));
    engine::Forget(Assets().UpdateRecord(level, LevelMeta(starBits, bestScore, startTime, playTime)));
}

void LevelResources::FakeInfos(int target) {
    LevelAssets& assets = Assets();
    if (assets.LevelRecord == nullptr) {
        Quenmark::Log::W("BackupManager::level records are not loaded; no records are faked");
        return;
    }
    // Pads a copy and hands it back whole. With 5 records and a target of 8 three are added; a
    // target at or below the count adds none but still saves.
    SavesArchive value =
        assets.LevelRecord->MemoryValue() != nullptr ? *assets.LevelRecord->MemoryValue() : SavesArchive{};
    const std::int64_t now = engine::Engine::HasCurrent() ? engine::Engine::Current().Wall().UtcNowMs() : 0;
    while (value.Count() < target) {
        value.Add(LevelMeta(3, 4000, now, 60.0f));
    }
    assets.LevelRecord->SetValue(std::move(value));
    engine::Forget(assets.LevelRecord->Save());
}

std::string LevelResources::PartAssetName(int level) {
    const bool coin = IsCoinLevel(level);
    const int part = (coin ? level - CoinLevelStart : level) / PartSize;
    return std::string(coin ? CoinPartName : OriginalPartName) + "/level_" + std::to_string(part);
}

int LevelResources::PartFirstLevel(int level) {
    const bool coin = IsCoinLevel(level);
    // Must divide exactly as PartAssetName does, or cells would land on the wrong levels: 1000250
    // gives part 2 and first level 1000200.
    const int part = (coin ? level - CoinLevelStart : level) / PartSize;
    return (coin ? CoinLevelStart : 0) + part * PartSize;
}

bool LevelResources::LoadPart(int level) {
    if (level < 0) {
        throw runtime::ArgumentError("level can't <0");
    }
    const std::string name = PartAssetName(level);
    const int first = PartFirstLevel(level);
    auto json = engine::Resources::LoadJson(name);
    engine::Resources::Unload(name); // the cells stay with the levels
    if (json == nullptr) {
        engine::Console::LogError("the level part " + name + " is missing");
        return false;
    }
    LevelPartAssets part;
    try {
        // Parsing finishes before any level is touched, so a damaged part leaves the existing
        // cells as they were.
        part = LevelPartAssets::FromJson(*json);
    } catch (const std::exception& e) {
        engine::Console::LogError("the level part " + name + " is damaged: " + e.what());
        return false;
    }
    // An exclusive upper bound in the same numbering as the levels: 40 coin levels give 1000040.
    const int available =
        IsCoinLevel(first) ? static_cast<int>(CoinLevelManager::Ins().Assets.size()) + CoinLevelStart : LevelCount();
    for (std::size_t i = 0; i < part.levels.size(); ++i) {
        const int number = first + static_cast<int>(i);
        if (number >= available) {
            engine::Console::LogWarning("the level part " + name + " holds more levels than the catalogue");
            break;
        }
        GetLevelData(number).bubbles = std::move(part.levels[i].bubbles);
    }
    return true;
}

} // namespace game
