#pragma once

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
/// saves the record (FoundationServices::SaveTaskUserData). Main thread only.
class TaskSystemManager {
public:
    static inline TaskUserData taskUserData;
};

} // namespace game
