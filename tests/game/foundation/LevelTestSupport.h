#pragma once

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/io/Resources.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/levels/LevelMeta.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/levels/SavesArchive.h"
#include "runtime/ArchiveTestSupport.h"
#include "runtime/archives/Archives.h"

#include <memory>
#include <string>
#include <vector>

namespace level_test {

using RecordArchive = runtime::IObjectArchive<game::SavesArchive>;

/// The setting every level test needs on top of an archive test: a debug package (so the game's
/// developer log writes), an empty catalogue, no resource cached, the console captured.
template <class Base>
struct LevelFixture : Base {
    engine::ConsoleCapture console;

    void SetUp() override {
        Base::SetUp();
        engine::Application::SetIdentifier("com.bubble.shooter.test");
        Quenmark::Log::Reinitialize();
        engine::Resources::UnloadAll();
    }
    void TearDown() override {
        Base::TearDown();
        engine::Resources::UnloadAll();
    }

    /// The "levelRecord" archive as the registry loads it.
    std::shared_ptr<RecordArchive> OpenRecords() {
        game::SavesArchive::TriggerDelegate();
        return this->Await(runtime::Archives::GetArchiveAsync<RecordArchive>("levelRecord"));
    }

    /// `count` catalogue levels with nothing but a bullet count.
    static void Catalogue(int count) {
        std::vector<game::Level> levels(static_cast<std::size_t>(count));
        for (auto& level : levels) {
            level.bulletCount = 20;
        }
        game::LevelResources::Assets().SetLevels(std::move(levels));
    }
};

inline game::LevelMeta Meta(int stars, int scores, std::int64_t startTime = 0, float costTime = 0) {
    return game::LevelMeta(static_cast<std::uint8_t>(stars), scores, startTime, costTime);
}

inline game::SavesArchive Records(std::initializer_list<game::LevelMeta> metas) {
    game::SavesArchive archive;
    for (const auto& meta : metas) {
        archive.Add(meta);
    }
    return archive;
}

} // namespace level_test
