#include "runtime/core/Installation.h"

#include <algorithm>

namespace hooks {

namespace {
bool Holds(const std::vector<const SeamBase*>& seams, const SeamBase* seam) {
    return std::find(seams.begin(), seams.end(), seam) != seams.end();
}
} // namespace

std::vector<const SeamBase*> Installation::FilledNow() {
    std::vector<const SeamBase*> filled;
    for (const SeamSet* set : SeamSet::All()) {
        for (const SeamBase* seam : set->Seams()) {
            if (seam->Filled()) {
                filled.push_back(seam);
            }
        }
    }
    return filled;
}

void Installation::Note(const std::vector<const SeamBase*>& before) {
    for (const SeamBase* seam : FilledNow()) {
        if (!Holds(before, seam) && !Holds(m_seams, seam)) {
            m_seams.push_back(seam);
        }
    }
}

void Installation::Clear() noexcept {
    // A set made by a test may be gone: only the seams of the live sets are reached.
    for (SeamSet* set : SeamSet::All()) {
        for (SeamBase* seam : set->Seams()) {
            if (Holds(m_seams, seam)) {
                seam->Clear();
            }
        }
    }
    m_seams.clear();
}

} // namespace hooks
