// The season's record at start-up in the game booted through the composition root: a "season.save"
// made by the record's own writer is what the season holds once the first scene is up, and a damaged
// one leaves the default record in memory while the file stays as it was.
#include "app/GameRoot.h"
#include "app/PlayScene.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacing.h"
#include "engine/core/ResetRegistry.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "progression/season/SeasonData.h"
#include "progression/season/SeasonManager.h"
#include "runtime/core/StartupRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace game::app::test {
namespace {

using progression::SeasonData;
using progression::SeasonManager;

struct SeasonBoot : ::testing::Test {
    engine::ScopedTempDataDir dataDir;
    engine::ConsoleCapture console;
    std::unique_ptr<engine::Engine> owned;
    runtime::StartupRegistry registry;

    void TearDown() override {
        if (owned) {
            GameRoot::Shutdown(*owned);
        }
        owned.reset();
        engine::ResetRegistry::ResetAll();
    }
    void Write(const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(engine::WriteFileAtomic(SeasonManager::SavePath(), std::span<const std::uint8_t>(bytes)));
    }
    /// Boots as the executable does and steps until the first scene is up (at most a minute of frames).
    void BootToFirstScene() {
        owned = std::make_unique<engine::Engine>();
        GameRoot::Boot(*owned, registry);
        engine::PlayerPrefs::SetInt("Privacy", 1);
        owned->Boot("Splash");
        for (int i = 0; i < 3600 && PlayScene::Current() == nullptr; ++i) {
            engine::StepAlongsideWorkers(*owned, 1.0 / 60);
            std::this_thread::yield();
        }
        ASSERT_NE(PlayScene::Current(), nullptr) << "the first scene never came up";
        // A few seconds of the level on top.
        for (int i = 0; i < 300; ++i) {
            engine::StepAlongsideWorkers(*owned, 1.0 / 60);
        }
    }
};

TEST_F(SeasonBoot, ARecordFromTheWriterIsLoadedAtStartUp) {
    const SeasonData written{42, 77, std::vector<std::int32_t>{2, 2, 1, 0, 0}};
    Write(written.Encode());
    BootToFirstScene();
    SeasonManager& season = SeasonManager::Instance();
    ASSERT_TRUE(season.Loaded());
    EXPECT_EQ(season.SeasonInfo(), written);
    EXPECT_EQ(season.Task(2).GetStatus(), progression::TaskStatus::CompletedNotGet);
    EXPECT_EQ(season.Task(3).GetStatus(), progression::TaskStatus::NotCompleted);
}

TEST_F(SeasonBoot, ADamagedRecordLoadsAsTheDefaultAndStaysUntouched) {
    const std::vector<std::uint8_t> damaged{0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x42};
    Write(damaged);
    BootToFirstScene();
    SeasonManager& season = SeasonManager::Instance();
    ASSERT_TRUE(season.Loaded());
    EXPECT_EQ(season.SeasonInfo(), SeasonManager::CreateDefaultSeasonData());
    EXPECT_EQ(engine::FileSystem::Default().ReadAll(SeasonManager::SavePath()), damaged);
}

} // namespace
} // namespace game::app::test
