#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// The process-wide state that must go back to its start between tests (and between two boots of
/// the game in one process). Each owner registers its reset once, the first time its state is
/// made; fixtures call ResetAll in their set-up and tear-down instead of resetting by hand.
/// Main thread only.
class ResetRegistry {
public:
    /// Adds a reset; a name already registered is replaced, so registering twice is harmless.
    static void Add(std::string name, std::function<void()> reset);
    /// Adds a reset under a name nobody holds yet; a second holder of the name is a programming error.
    static void AddNew(std::string name, std::function<void()> reset);
    /// Forgets a reset (its state is gone).
    static void Remove(const std::string& name);
    /// Runs every reset in the order of registration. A reset may register further ones; they
    /// run in the same pass.
    static void ResetAll();
    /// The registered names, in order (for the tests of the registry itself).
    static std::vector<std::string> Names();
};

/// Registers a reset from a static initialiser: `static const engine::ResetOnce once{"name", fn};`.
struct ResetOnce {
    ResetOnce(std::string name, std::function<void()> reset) { ResetRegistry::Add(std::move(name), std::move(reset)); }
};

} // namespace engine
