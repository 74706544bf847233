#pragma once

// The end-of-play tests' scene: the session fixture with level records kept in memory, falling
// settings so that dropped bubbles fall and score, a level-end bullet show, and the ids and values
// the end of a play posts.

#include "SessionFixture.h"
#include "engine/core/Time.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/motion/BubbleFallingAnimator.h"
#include "game/field/motion/FallingSettings.h"
#include "game/foundation/backup/BackupManager.h"
#include "game/foundation/levels/LevelMeta.h"
#include "game/foundation/levels/SavesArchive.h"
#include "game/foundation/startup/Scenes.h"
#include "game/play/PlayAnalytics.h"
#include "game/play/shooter/LevelEndController.h"
#include "runtime/archives/ArchiveTypes.h"

#include <optional>

namespace game::play::test {

/// Level records that live in memory only; every save succeeds at once.
class MemoryRecords final : public runtime::IObjectArchive<SavesArchive> {
public:
    void Dispose() override {}
    std::string FilePath() const override { return "levelRecord"; }
    std::string ArchiveName() const override { return "levelRecord"; }
    engine::Task<void> WriteAllAsync(runtime::Bytes) override { co_return; }
    engine::Task<runtime::Bytes> ReadAllAsync() override { co_return runtime::Bytes{}; }
    engine::Task<bool> Save() override {
        ++saves;
        co_return true;
    }
    void Clear() override { m_value.reset(); }
    std::optional<SavesArchive> Value() const override { return m_value; }
    void SetValue(std::optional<SavesArchive> value) override { m_value = std::move(value); }
    SavesArchive* MemoryValue() override { return m_value ? &*m_value : nullptr; }
    bool IsTempFileExist() const override { return false; }
    std::optional<std::string> LastSaveError() const override { return std::nullopt; }

    int saves = 0;

private:
    std::optional<SavesArchive> m_value;
};

struct EndTest : SessionTest {
    std::vector<bool> skipPanel;        ///< the values of ID_UI_SKIP_PANEL, in order
    PlayAnalytics* analytics = nullptr; ///< the victory's analytics events
    engine::SceneObject* endObject = nullptr;
    LevelEndController* levelEnd = nullptr;

    void SetUp() override {
        SessionTest::SetUp();
        analytics = &PlayAnalytics::Install();
        FallingSettings falling;
        falling.startXSpeed = {2, 2};
        falling.startYSpeed = {1, 1};
        falling.topG = {-20, -20};
        falling.middleG = {20, 20};
        falling.bottomG = {20, 20};
        falling.lifeKill = {0.5f, 0.5f};
        falling.speedYLeast = {0.5f, 0.5f};
        falling.speedXLeast = {0.5f, 0.5f};
        falling.delayDead = {0.25f, 0.25f};
        falling.horizonOffset = -1;
        FallingManager::SetSettings(falling);
        BubbleFallingAnimator::ResetOnFallingOnceTime();
        BackupManager::SetBackupServiceForTests(nullptr); // a defeat's backup has nowhere to go
        EventBus& bus = EventBus::Instance();
        for (int id : {Events::ID_UI_VICTOTY, Events::ID_SHOW_DEFEAT, Events::ID_GAME_OVER, Events::ID_HIDE_BULLET_ADS,
                       Events::ID_TOGGLE_BOTTOM_UI}) {
            bus.Unregister(id);
        }
        for (int id :
             {Events::ID_UI_VICTOTY, Events::ID_SHOW_DEFEAT, Events::ID_GAME_OVER, Events::ID_HIDE_BULLET_ADS}) {
            m_end.push_back(bus.Register<>(id, EventCallback<>::From([this, id] { posted.push_back(id); })));
        }
        Listen<bool>(Events::ID_TOGGLE_BOTTOM_UI);
        m_end.push_back(
            bus.Register<bool>(Events::ID_UI_SKIP_PANEL,
                               EventCallback<bool>::From([this](const bool& shown) { skipPanel.push_back(shown); })));
    }
    void TearDown() override {
        m_end.clear();
        SessionTest::TearDown();
        PlayAnalytics::Uninstall();
        FallingManager::SetSettings(std::nullopt);
        BubbleFallingAnimator::ResetOnFallingOnceTime();
    }

    /// Keeps `count` level records (so the topmost level is `count` when the catalogue is longer).
    std::shared_ptr<MemoryRecords> Records(int count) {
        auto records = std::make_shared<MemoryRecords>();
        SavesArchive value;
        for (int i = 0; i < count; ++i) {
            value.Add(LevelMeta(1, 100, 0, 10));
        }
        records->SetValue(std::move(value));
        LevelResources::Assets().LoadLevelRecord(records);
        return records;
    }

    /// Starts a play of the level and steps until the player may shoot; the play's cascade is set up.
    void Play(int level, bool withLevelEnd = true) {
        StartLevel(level);
        if (withLevelEnd) {
            endObject = engine::SceneObject::Create("LevelEndController");
            levelEnd = endObject->AddComponent<LevelEndController>();
            session->levelEndController = levelEnd;
        }
        ASSERT_TRUE(StepUntil([&] { return manager->State == GameState::STARTED; }));
        LoopManager::Instance().SaveLoopSession(); // as the first shot does
        posted.clear();
        skipPanel.clear();
    }

    /// The goal is met as the round ends.
    void Win() {
        Data().SetBubblesCount(0);
        EventBus::Instance().PostEvent<>(Events::ID_CHECK_GAME_STATE);
    }
    /// The last bullet was shot and bubbles are left.
    void Lose() {
        Data().BulletCount = 0;
        EventBus::Instance().PostEvent<>(Events::ID_CHECK_GAME_STATE);
    }

    bool Posted(int id) const { return std::find(posted.begin(), posted.end(), id) != posted.end(); }

private:
    std::vector<ScopedEventConnection> m_end;
};

} // namespace game::play::test
