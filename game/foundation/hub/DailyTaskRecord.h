#pragma once

#include "engine/core/ResetRegistry.h"
#include "game/foundation/hub/EnumTaskType.h"

#include <map>

namespace game {

/// The daily-task user record.
struct TaskUserData {
    int currentDay = 0;
    int rank = 0;
    int taskType = 0;
    int indexTask = 0;
    int count = 0;
    bool isUnLock = false;
    bool isTaskFinish = false;

    friend bool operator==(const TaskUserData&, const TaskUserData&) = default;
};

/// Today's daily task as the windows read it.
struct DailyTaskCategory {
    int category = 0; ///< an EnumTaskType value
};

/// The daily tasks as the core-progress backup and the victory window read them: the record the
/// progression layer's TaskSystemManager loads and saves (FoundationServices::SaveTaskUserData).
/// Main thread only.
class DailyTaskRecord {
public:
    static inline TaskUserData taskUserData;
    /// Whether a record was loaded: without one the windows skip the daily-task hand-over.
    static inline bool hasTaskUserData = false;

    /// Adds to the counter of a task type for the current play.
    static void AddCount(int count, EnumTaskType type) { s_counts[type] += count; }
    /// The counter of a task type for the current play.
    static int GetCurrentCount(EnumTaskType type) {
        const auto it = s_counts.find(type);
        return it != s_counts.end() ? it->second : 0;
    }
    static const DailyTaskCategory& CurrentTaskCategory() { return s_currentTask; }
    static void SetCurrentTaskCategory(DailyTaskCategory task) { s_currentTask = task; }
    /// A new play starts its counters at 0.
    static void ClearCounts() { s_counts.clear(); }

    static void ResetForTests() {
        taskUserData = {};
        hasTaskUserData = false;
        s_counts.clear();
        s_currentTask = {};
    }

private:
    static inline std::map<EnumTaskType, int> s_counts;
    static inline DailyTaskCategory s_currentTask;
};

/// Registered by every file that reads the play's task state, so no test leaves it for the next.
inline const engine::ResetOnce dailyTaskRecordReset{"game::DailyTaskRecord", [] { DailyTaskRecord::ResetForTests(); }};

} // namespace game
