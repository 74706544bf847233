/*
 * Keeps a list of named reset callbacks and runs them in order of registration. Names are unique
 * because Add overwrites an entry that has the same name, and owners take theirs out again through
 * Remove.
 */
#include "engine/core/ResetRegistry.h"

#include "engine/core/Assert.h"

#include <utility>

namespace engine {

namespace {

struct Entry {
    std::string name;
    std::function<void()> reset;
};

// Built on first use, so static initialisers in other source files can register whatever order
// they run in.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

void ResetRegistry::Add(std::string name, std::function<void()> reset) {
    BUBBLE_ASSERT(!name.empty(), "a reset needs a name");
    for (Entry& entry : Entries()) {
        if (entry.name == name) {
            // Replacing in place keeps the entry's original position in the reset order.
            entry.reset = std::move(reset);
            return;
        }
    }
    Entries().push_back({std::move(name), std::move(reset)});
}

void ResetRegistry::AddNew(std::string name, std::function<void()> reset) {
    for (const Entry& entry : Entries()) {
        BUBBLE_ASSERT(entry.name != name, "a reset name is held twice");
    }
    Add(std::move(name), std::move(reset));
}

void ResetRegistry::Remove(const std::string& name) {
    std::erase_if(Entries(), [&](const Entry& entry) { return entry.name == name; });
}

void ResetRegistry::ResetAll() {
    // By index: a reset may touch state that registers itself on first use.
    for (std::size_t i = 0; i < Entries().size(); ++i) {
        // Copied because a reset that registers another may reallocate the list and destroy the
        // function while it runs.
        std::function<void()> reset = Entries()[i].reset;
        if (reset) {
            reset();
        }
    }
}

std::vector<std::string> ResetRegistry::Names() {
    std::vector<std::string> names;
    for (const Entry& entry : Entries()) {
        names.push_back(entry.name);
    }
    return names;
}

} // namespace engine
