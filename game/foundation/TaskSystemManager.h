#pragma once

#include "engine/Task.h"

#include <functional>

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

/// The daily tasks as the core-progress backup reads and restores them; the progression layer
/// installs the saving of the record. Main thread only.
class TaskSystemManager {
public:
    static inline TaskUserData taskUserData;

    /// Stores taskUserData; completes at once until a saver is installed.
    static engine::Task<void> SaveUserData() {
        if (SaveUserDataHandler) {
            return SaveUserDataHandler();
        }
        return engine::CompletedTask();
    }

    static inline std::function<engine::Task<void>()> SaveUserDataHandler;
};

} // namespace game
