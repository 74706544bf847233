/*
 * Keeps the factories of the marked panels in one process-wide table behind a mutex, and hands out
 * copies sorted by type name.
 */
#include "devtools/overlay/DebugInjector.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace devtools {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<int, DebugInjector::Entry> entries;
    int next = 1;
};

// Built on first use, so registration from static initialisers works in whatever order the source
// files are initialised.
Registry& R() {
    static Registry registry;
    return registry;
}

} // namespace

int DebugInjector::Register(std::string typeName, std::function<std::unique_ptr<IDebugPanel>()> create) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    const int id = r.next++;
    r.entries.emplace(id, Entry{std::move(typeName), std::move(create)});
    return id;
}

void DebugInjector::Unregister(int id) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    // An unknown id changes nothing.
    r.entries.erase(id);
}

std::vector<DebugInjector::Entry> DebugInjector::Entries() {
    std::vector<Entry> entries;
    {
        auto& r = R();
        // Held only while copying; callers run the factories without the lock.
        std::lock_guard lock(r.mutex);
        for (const auto& [id, entry] : r.entries) {
            entries.push_back(entry);
        }
    }
    // Entries with equal names stay in order of registration, because the map is walked by id.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.typeName < b.typeName; });
    return entries;
}

} // namespace devtools
