// The all-levels-cleared window in the composed game: when it is due, and the road from the
// catalogue's last win back to the map, where the scripted player closes it once.
#include "PlayFixture.h"
#include "app/HeadlessPlayer.h"
#include "engine/core/FramePacing.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/IGameAnalytics.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/LevelMeta.h"
#include "game/foundation/startup/GameStartup.h"
#include "game/foundation/startup/Scenes.h"
#include "ui/map/ClearGameAction.h"
#include "ui/map/LevelLoader.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game::app::test {
namespace {

constexpr int R = 1; // red
// The catalogue's length, from which the tests derive the last index, 239, and the reported
// level_id, 240.
constexpr int CatalogueSize = 240;

/// Keeps the congratulation events the game sends.
struct ClearShows final : IGameAnalytics {
    std::vector<std::pair<std::string, int>> shown;
    // The version arrives as a view, so it is stored as a string of its own that stays valid after
    // the call.
    void ClearGameDialogShow(std::string_view version, int level) override { shown.emplace_back(version, level); }
};

struct ClearGameRoad : PlayTest {
    // Borrowed: Analytics owns the object once it is installed, so this pointer must not be used
    // after TearDown installs null.
    ClearShows* analytics = nullptr;

    void SetUp() override {
        PlayTest::SetUp();
        // A debug package, so the game's developer log writes.
        engine::Application::SetIdentifier("com.bubble.shooter.test");
        // Runs after the identifier has changed, so that the log takes up the new package name;
        // the play test below looks for one of its lines.
        Quenmark::Log::Reinitialize();
        // A clear marker left over in the stored preferences would keep the window from being due.
        engine::PlayerPrefs::DeleteAll();
        auto sink = std::make_unique<ClearShows>();
        // Taken before the move, which leaves sink empty.
        analytics = sink.get();
        Analytics::Install(std::move(sink));
    }
    // Undoes SetUp's changes before the base fixture closes. The identifier is put back before the
    // log is reinitialised, so that the log starts again from the normal package name.
    void TearDown() override {
        Analytics::Install(nullptr);
        engine::PlayerPrefs::DeleteAll();
        engine::Application::SetIdentifier("com.bubble.shooter");
        Quenmark::Log::Reinitialize();
        PlayTest::TearDown();
    }
    /// `count` records, played (start time 1 and on) unless `lastStart` says otherwise for the last.
    void Records(int count, std::int64_t lastStart = 1) {
        SavesArchive archive;
        for (int i = 0; i < count; ++i) {
            // Start times run 1, 2, 3 and so on, except for the last record. Records(3, 5) gives
            // 1, 2, 5, and Records(3, 0) gives 1, 2, 0, where 0 stands for a level that was never
            // played.
            archive.Add(LevelMeta(3, 100, i == count - 1 ? lastStart : 1 + i, 1));
        }
        records->SetValue(std::move(archive));
        LevelResources::Assets().LoadLevelRecord(records);
    }
    /// Opens the level map as a return from a level leaves it and runs it until its guides are done.
    bool ReturnToMap() {
        // Steps the game for at most 600 frames of 1/60 s, ten seconds of game time, and returns
        // false if the map has not settled by then.
        ScenesExtension::OpenScene(Scenes::Level_B, nullptr, true);
        for (int i = 0; i < 600; ++i) {
            engine::StepAlongsideWorkers(engine, 1.0 / 60);
            const ui::LevelLoader* map = ui::LevelLoader::Current();
            // Not guiding is also true before the guides have begun, so the first 61 frames do not
            // count and the map must have been built at least once. Without these conditions the
            // method could return before a window had its chance to open.
            if (i > 60 && map != nullptr && map->Builds() > 0 &&
                !GuideManager::Instance().Guiding(GuideTrigger::LEVEL_LIST)) {
                return true;
            }
        }
        return false;
    }
    // Counts openings from the console log, so a window that has been closed again still counts.
    // Shown() tells only whether it is open at this moment.
    int Opened() const {
        int count = 0;
        for (const auto& line : console.Lines()) {
            count += line.text.find("[WindowUIManager] opened UI-ClearGameDialog") != std::string::npos ? 1 : 0;
        }
        return count;
    }
    static bool Shown() { return ui::WindowUIManager::Instance().IsShow(ui::WindowUIConfig::UI_ClearGameDialog); }
};

TEST_F(ClearGameRoad, TheWindowIsDueOnlyForAPlayedLastLevelNotShownYet) {
    // The top is an index from 0, so with the three levels of this test the last level is 2. The
    // first case has three records, the last started at 5, top 2 and no stored marker, hence due;
    // each of the negative cases changes one condition.
    struct Case {
        const char* name;
        int records;
        std::int64_t lastStart;
        int top;
        int key; ///< "ID_LEVEL_CLEAR", -1 for absent
        bool due;
    };
    const Case cases[] = {
        {"played last level, never congratulated", 3, 5, 2, -1, true},
        {"reset by a victory that raised the top", 3, 5, 2, 0, true},
        {"already shown", 3, 5, 2, 1, false},
        {"the last level was never played", 3, 0, 2, -1, false},
        {"the top is not the last level", 3, 5, 1, -1, false},
        {"no record for the top", 2, 5, 2, -1, false},
    };
    Catalogue({Level{}, Level{}, Level{}});
    ui::ClearGameAction action;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's marker. A key of -1 then leaves it absent, which is a
        // different state from a stored 0, although both leave the window due.
        engine::PlayerPrefs::DeleteAll();
        if (c.key >= 0) {
            engine::PlayerPrefs::SetInt(ui::ClearGameAction::KeyLevelClear, c.key);
        }
        Records(c.records, c.lastStart);
        // Set after the records, because loading them moves the top by itself: in the next test
        // 239 records alone put it at 239.
        GameManager::Role()->SetTopestLevel(c.top);
        EXPECT_EQ(action.ShouldGuide({}), c.due);
    }
}

// Starts one win short of the end: levels 0 to 238 have records and level 239 is the one to play.
// The scripted player wins it, returns to the map and closes the window there.
TEST_F(ClearGameRoad, ThePlayerAtTheLastLevelIsCongratulatedOnceAndTheScriptedPlayerClosesIt) {
    std::vector<Level> levels(CatalogueSize);
    // Only the last level is played, so only it needs a board, a row of five reds with red bubbles
    // to shoot; the others stay empty.
    levels.back() = MakeLevel({{R, R, R, R, R}}, {R, R, R}, 3);
    Catalogue(std::move(levels));
    Records(CatalogueSize - 1);
    ASSERT_EQ(GameManager::Role()->TopestLevel(), CatalogueSize - 1) << "seeded at the last level";
    OpenPlay();

    const HeadlessPlayer::Outcome outcome = Player().Play(engine, 5, HeadlessPlayer::Continue::NextOrRetry);

    ASSERT_TRUE(outcome.Finished()) << outcome.error;
    EXPECT_TRUE(outcome.catalogueEnd);
    ASSERT_EQ(outcome.results.size(), 1u);
    EXPECT_TRUE(outcome.results[0].victory);
    EXPECT_EQ(Opened(), 1);
    EXPECT_TRUE(console.Contains("[WindowUIManager] closed UI-ClearGameDialog")) << "declined by its close control";
    // A line of the developer log, which depends on the debug package name set in SetUp.
    EXPECT_TRUE(console.Contains("[v1.2.1ClearGame]:已经通关，展示弹窗并更新通关标记"));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ID_LEVEL_CLEAR", 0), 1);
    // Must be fatal, as the next two lines index the first entry.
    ASSERT_EQ(analytics->shown.size(), 1u);
    EXPECT_EQ(analytics->shown[0].first, VersionHandler::VersionDescription());
    EXPECT_EQ(analytics->shown[0].second, CatalogueSize) << "level_id is the top index + 1";
    EXPECT_FALSE(GuideManager::Instance().Guiding(GuideTrigger::LEVEL_LIST)) << "the sequence went on past it";

    // Another return to the map shows nothing.
    ASSERT_TRUE(ReturnToMap()) << "the map did not come up again";
    EXPECT_FALSE(Shown());
    // Both counts run over the whole test, so staying at 1 shows that the second return neither
    // opened the window briefly nor sent another event.
    EXPECT_EQ(Opened(), 1);
    EXPECT_EQ(analytics->shown.size(), 1u);
}

} // namespace
} // namespace game::app::test
