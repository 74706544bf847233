/*
 * Keeps one process-wide map from file to the reason its latest write failed. Failed adds or
 * replaces an entry, Saved removes it, and both queries read what is left, all under one mutex.
 */
#include "engine/io/SaveFailures.h"

#include <map>
#include <mutex>

namespace engine {

namespace {
struct State {
    std::mutex mutex;
    std::map<std::filesystem::path, std::string> failed;
};

// Never destroyed: a background write may still report after main returns, and the exit-time
// destructor would race it.
State& TheState() {
    static State* const state = new State;
    return *state;
}
} // namespace

void SaveFailures::Failed(const std::filesystem::path& file, std::string reason) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    // Normalizing makes "a/./b" and "a/b" one key without touching the disk; Saved and Outstanding
    // must do the same to find the entry.
    state.failed[file.lexically_normal()] = std::move(reason);
}

void SaveFailures::Saved(const std::filesystem::path& file) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.failed.erase(file.lexically_normal());
}

bool SaveFailures::Outstanding(const std::filesystem::path& file) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.failed.contains(file.lexically_normal());
}

std::vector<std::pair<std::filesystem::path, std::string>> SaveFailures::Outstanding() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    // Copied under the lock, so the caller can walk the list while writers go on reporting.
    return {state.failed.begin(), state.failed.end()};
}

void SaveFailures::Clear() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.failed.clear();
}

} // namespace engine
