/*
 * Runs season tests on the progression fixture with a hand-set clock, an unlocked player and
 * analytics recorded as text lines. A test usually writes a record to disk and loads it through
 * the real decoder, acts on the shared season manager, then reads back the file, the events or the
 * console. Loading and saving run on workers, so the helpers step frames until that work settles.
 * SetUp changes process-wide state, which TearDown puts back once pending saves have finished.
 */
#pragma once

#include "engine/core/Application.h"
#include "engine/core/FramePacing.h"
#include "engine/io/Files.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/IGameAnalytics.h"
#include "game/foundation/hub/RoleComponent.h"
#include "progression/season/SeasonManager.h"
#include "tests/progression/ProgressionFixture.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace game::progression::test {

// The time of day is added in 64-bit arithmetic, which 60LL forces from the first product on. For
// 23:59:59.500 it adds ((23 * 60 + 59) * 60 + 59) * 1000 + 500 = 86399500 ms to the date's
// midnight.
inline std::int64_t UtcMs(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0, int ms = 0) {
    using namespace std::chrono;
    const sys_days date{year{y} / month{m} / day{d}};
    return duration_cast<milliseconds>(date.time_since_epoch()).count() + ((h * 60LL + min) * 60 + s) * 1000 + ms;
}

/// The season's analytics as lines ("done 5 3", "got 3", "end 2", "pv", "dialog_pv", "enter").
struct SeasonEvents final : IGameAnalytics {
    // Borrowed, not owned: the vector must outlive the installed analytics. The fixture keeps it
    // as a member and uninstalls this object in TearDown.
    std::vector<std::string>* lines;
    explicit SeasonEvents(std::vector<std::string>* l) : lines(l) {}
    void OnSeasonTaskCompleted(int hours, int index) override {
        lines->push_back("done " + std::to_string(hours) + " " + std::to_string(index));
    }
    void OnSeasonTaskGotten(int index) override { lines->push_back("got " + std::to_string(index)); }
    void OnSeasonEnd(int count) override { lines->push_back("end " + std::to_string(count)); }
    void OnSeasonPv() override { lines->push_back("pv"); }
    void OnNewSeasonDialogShown() override { lines->push_back("dialog_pv"); }
    void OnSeasonDialogEnter() override { lines->push_back("enter"); }
};

/// The progression over the shipped layouts with the daily-task switch off, the clock in season
/// 100 (its first Tuesday, 2023-06-27, 12:00 UTC) and an unlocked player.
struct SeasonTest : ProgressionTest {
    // Season 0 begins on 2021-07-27, and 100 weeks, or 700 days, later is 2023-06-27.
    static constexpr int Season = 100;
    std::vector<std::string> events;
    // The application identifier found at SetUp, kept so that TearDown can restore it.
    std::string identifier;

    void SetUp() override {
        ProgressionTest::SetUp();
        // A test package: the debug log lines are written.
        identifier = engine::Application::identifier();
        engine::Application::SetIdentifier("com.bubble.shooter.test");
        // Comes after the identifier is set, since the log's setup depends on the package. Saves
        // and Logged search the lines this turns on.
        Quenmark::Log::Reinitialize();
        ExperimentModule::isDailyTask = false;
        Analytics::Install(std::make_unique<SeasonEvents>(&events));
        SetNow(UtcMs(2023, 6, 27, 12));
        // Level 30 is the lowest that unlocks the season; at 29 banking is declined.
        GameManager::Role()->SetTopestLevel(30);
    }
    void TearDown() override {
        // Goes first, so that no worker is still saving while the analytics, the identifier and
        // the base fixture are taken down.
        AwaitSaves();
        ExperimentModule::isDailyTask = true;
        Analytics::Install(nullptr);
        engine::Application::SetIdentifier(identifier);
        Quenmark::Log::Reinitialize();
        ProgressionTest::TearDown();
    }
    void SetNow(std::int64_t ms) { engine.ManualWall()->Set(ms); }
    SeasonManager& Season_() { return SeasonManager::Instance(); }
    /// Frames alongside the workers until the task ends.
    template <typename T>
    void Await(engine::Task<T>& task) {
        // Limited to 600 frames, ten seconds of game time, so a stuck task fails the test instead
        // of hanging it.
        for (int i = 0; i < 600 && !task.IsDone(); ++i) {
            engine::StepAlongsideWorkers(engine, 1.0 / 60.0);
        }
        ASSERT_TRUE(task.IsDone());
    }
    void Load() {
        engine::Task<void> load = Season_().LoadSeasonData();
        Await(load);
    }
    void AwaitSaves() {
        for (int i = 0; i < 600 && SeasonManager::SavesInFlight() > 0; ++i) {
            engine::StepAlongsideWorkers(engine, 1.0 / 60.0);
        }
    }
    /// A record on disk, then loaded: `season`, `bubbles`, statuses by index.
    void LoadRecord(int season, int bubbles, std::vector<std::int32_t> statuses) {
        // Passes through Encode and the file, so the manager receives the record the way a real
        // start would. The season's own save path is not used, and Saves does not count this
        // write.
        SeasonData data;
        data.seasonIndex = season;
        data.bubbles = bubbles;
        data.records = std::move(statuses);
        WriteFile(data.Encode());
        Load();
    }
    void WriteFile(const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(engine::WriteFileAtomic(SeasonManager::SavePath(), std::span<const std::uint8_t>(bytes)));
    }
    std::optional<SeasonData> OnDisk() {
        // A save still in flight would make the file look old or absent. A missing file and one
        // that cannot be decoded both come back as nullopt.
        AwaitSaves();
        auto bytes = engine::FileSystem::Default().ReadAll(SeasonManager::SavePath());
        return bytes ? SeasonData::Decode(*bytes) : std::nullopt;
    }
    /// Statuses 0..n-1 Got, then the rest NotCompleted (25 in all).
    static std::vector<std::int32_t> GotUpTo(int n) {
        std::vector<std::int32_t> statuses(25, 0);
        for (int i = 0; i < n; ++i) {
            // Stored numbers: 2 reads back as Got, 1 as CompletedNotGet and 0 as NotCompleted.
            // GotUpTo(3) therefore leaves task 3 as the next open one.
            statuses[static_cast<std::size_t>(i)] = 2;
        }
        return statuses;
    }
    /// Writes reported done.
    int Saves() {
        // Counts over the whole console so far; to measure one step, take the count before it and
        // subtract.
        int count = 0;
        for (const auto& line : console.Lines()) {
            count += line.text.find("Save seasonData succeed") != std::string::npos ? 1 : 0;
        }
        return count;
    }
    bool Logged(const std::string& fragment) {
        for (const auto& line : console.Lines()) {
            if (line.text.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

} // namespace game::progression::test
