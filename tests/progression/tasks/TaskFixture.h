/*
 * Gives the daily-task tests a fixed clock, a small schedule and a recorder for what gets
 * reported. The fixture brings up its base first, then installs the recorder and indexes the
 * schedule, so a test body only has to set the record and call the manager. Reports travel through
 * the installed analytics object into two members of the fixture, where the tests read them back
 * as text. Teardown runs in the opposite direction: pending pool work is drained, the recorder is
 * taken out, and the base goes last.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/FramePacing.h"
#include "engine/core/ThreadPool.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/IGameAnalytics.h"
#include "game/foundation/settings/GameSettings.h"
#include "progression/tasks/TaskSystemManager.h"
#include "tests/progression/ProgressionFixture.h"
#include "tests/runtime/RecordingAnalysis.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace game::progression::test {

// The hour defaults to noon, so a call with only a date lands twelve hours from either midnight.
inline std::int64_t UtcMs(int y, unsigned m, unsigned d, int h = 12, int min = 0, int s = 0) {
    using namespace std::chrono;
    const sys_days date{year{y} / month{m} / day{d}};
    // The time of day is plain arithmetic on top of the date: 23:59:59 adds 86,399,000 ms, and an
    // hour of 24 would roll into the next day.
    return duration_cast<milliseconds>(date.time_since_epoch()).count() + ((h * 60 + min) * 60 + s) * 1000LL;
}

/// The whole days from 1970-01-01 to a calendar date.
inline int DaysOf(int y, unsigned m, unsigned d) {
    using namespace std::chrono;
    return static_cast<int>(sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count());
}

/// The coin and booster reports as lines, and the framework events whole.
struct TaskRecorder final : IGameAnalytics {
    // Both pointers are borrowed from the fixture, so the recorder must be uninstalled before
    // those members are destroyed.
    std::vector<std::string>* lines;
    RecordingAnalysis* analysis;
    TaskRecorder(std::vector<std::string>* l, RecordingAnalysis* a) : lines(l), analysis(a) {}
    Kelvra::IAnalysis* GetAnalysis() override { return analysis; }
    void SendCoinGet(std::string_view from, int count, int all) override {
        // The total follows the amount: 20 coins on top of 100 read "coin_get daily_task 20 120".
        lines->push_back("coin_get " + std::string(from) + " " + std::to_string(count) + " " + std::to_string(all));
    }
    void SendToolGet(std::string_view from, int type, int count, int all) override {
        lines->push_back("tool_get " + std::string(from) + " " + std::to_string(type) + " " + std::to_string(count) +
                         " " + std::to_string(all));
    }
};

/// A small schedule: A1 days 1 and 2, A2 and B2 day 8, each day seven tasks and the big prize.
/// Day 1 of A1: elim10 (paid c20,bomb), lvl3, drop5, elim10, lvl3, drop5, elim10, then the big prize
/// "c20,bomb,c20,rock".
inline nlohmann::json SmallSchedule() {
    using nlohmann::json;
    // The "zero" task and the "odd" reward stand in no day below; tests put them in by hand to
    // reach a target of 0 and a category outside the table.
    json tasks = json::array({{{"id", "elim10"}, {"category", 1}, {"number", 10}},
                              {{"id", "lvl3"}, {"category", 4}, {"number", 3}},
                              {{"id", "drop5"}, {"category", 2}, {"number", 5}},
                              {{"id", "zero"}, {"category", 3}, {"number", 0}}});
    json rewards = json::array({{{"id", "c20"}, {"category", 1}, {"number", 20}},
                                {{"id", "bomb"}, {"category", 2}, {"number", 1}},
                                {{"id", "rock"}, {"category", 3}, {"number", 1}},
                                {{"id", "odd"}, {"category", 7}, {"number", 5}}});
    auto day = [](int d, int base) {
        json entries = json::array();
        const char* ladder[] = {"elim10", "lvl3", "drop5", "elim10", "lvl3", "drop5", "elim10"};
        for (int i = 0; i < 7; ++i) {
            // Ids stay distinct across days and groups: day 1 at base 1000 gives 1011 to 1017 here
            // and 1018 for the prize, day 8 at base 2000 starts at 2081.
            entries.push_back({{"id", base + d * 10 + i + 1},
                               {"day", d},
                               {"number", 0},
                               {"task_id", ladder[i]},
                               {"reward_id", i == 0 ? "c20,bomb" : "c20"}});
        }
        // The eighth entry, index 7, has rewards but an empty task id, which is how the big prize
        // differs from a task.
        entries.push_back({{"id", base + d * 10 + 8},
                           {"day", d},
                           {"number", 0},
                           {"task_id", ""},
                           {"reward_id", "c20,bomb,c20,rock"}});
        return entries;
    };
    json a1 = day(1, 1000);
    for (auto& e : day(2, 1000)) {
        a1.push_back(e);
    }
    // A1 comes first, so ["datas"][0]["datas"][0] is the first entry of its day 1; tests rewrite
    // that path. A3 and B3 are absent, which gives the tests a group the schedule lacks.
    json datas = json::array({{{"id", "A1"}, {"datas", a1}},
                              {{"id", "A2"}, {"datas", day(8, 2000)}},
                              {{"id", "B2"}, {"datas", day(8, 4000)}}});
    return {{"tasks", tasks}, {"rewards", rewards}, {"datas", datas}};
}

struct TaskTest : ProgressionTest {
    std::vector<std::string> lines;
    RecordingAnalysis analysis;

    void SetUp() override {
        ProgressionTest::SetUp();
        Analytics::Install(std::make_unique<TaskRecorder>(&lines, &analysis));
        SetSchedule(SmallSchedule());
    }
    void TearDown() override {
        // The record's saves run on the pool: they land before the engine goes.
        for (int i = 0, quiet = 0; i < 2000 && quiet < 3; ++i) {
            const bool idle = engine::ThreadPool::Shared().Idle() && engine.MainQueue().Pending() == 0;
            quiet = idle ? quiet + 1 : 0;
            engine::StepAlongsideWorkers(engine, 1.0 / 60.0);
        }
        Analytics::Install(nullptr);
        ProgressionTest::TearDown();
    }
    void SetSchedule(const nlohmann::json& schedule) {
        // The settings object dies when this returns, so later lookups have to stand on what the
        // manager indexed during the call.
        GameSettings settings;
        settings.taskConfigSettings = schedule;
        TaskSystemManager::SaveSettings(&settings);
    }
    void SetLocal(int y, unsigned m, unsigned d, int h = 12, int min = 0, int s = 0) {
        // The values are taken as UTC, which equals local time here because the tests' engine runs
        // in UTC.
        engine.ManualWall()->Set(UtcMs(y, m, d, h, min, s));
    }
    /// The "daily_task_pv" events sent so far, each as its parameters' text.
    std::vector<std::string> PageViews() const { return Sent("daily_task_pv"); }
    /// The events of that name sent so far, each as its parameters' text.
    std::vector<std::string> Sent(const std::string& name) const {
        std::vector<std::string> views;
        for (const auto& sent : analysis.Sent()) {
            if (sent.event.EventName != name) {
                continue;
            }
            std::string text;
            for (const auto& p : sent.event.Parameters) {
                // Parameters are joined in the order they were sent, so comparing the text also
                // checks their order.
                text += (text.empty() ? "" : " ") + p.ToString();
            }
            views.push_back(text);
        }
        return views;
    }
};

} // namespace game::progression::test
