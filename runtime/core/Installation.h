#pragma once

#include "runtime/core/Hooks.h"

#include <utility>
#include <vector>

namespace hooks {

/// The seams one library's Install fills, so that its Uninstall empties those and no others. The
/// library runs its filling through Fill and its Uninstall calls Clear. Only a seam that was empty
/// before a filling counts as the library's: one filled already (by a library installed before,
/// or a test's fake) stays with whoever filled it. A second filling adds to what the first
/// recorded. Held in an engine::ProcessState, so what it recorded goes with the rest of the
/// process state. Main thread only.
class Installation {
public:
    template <typename F>
    void Fill(F&& fill) {
        const std::vector<const SeamBase*> before = FilledNow();
        std::forward<F>(fill)();
        Note(before);
    }

    /// Empties every recorded seam whose set still lives, and forgets them.
    void Clear() noexcept;
    /// The recorded seams, in the order they were found filled.
    const std::vector<const SeamBase*>& Seams() const noexcept { return m_seams; }

private:
    static std::vector<const SeamBase*> FilledNow();
    void Note(const std::vector<const SeamBase*>& before);

    std::vector<const SeamBase*> m_seams;
};

} // namespace hooks
