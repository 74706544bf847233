#include "runtime/core/Hooks.h"

#include "engine/core/Assert.h"
#include "engine/core/ResetRegistry.h"

#include <algorithm>
#include <string>

namespace hooks {

namespace {
std::vector<SeamSet*>& Sets() {
    static std::vector<SeamSet*> sets;
    return sets;
}
} // namespace

SeamBase::SeamBase(SeamSet& owner, std::string_view name) : m_name(name) {
    BUBBLE_ASSERT(!name.empty(), "a seam needs a name");
    owner.m_seams.push_back(this);
}

SeamSet::SeamSet(std::string_view name) : m_name(name) {
    Sets().push_back(this);
    engine::ResetRegistry::Add("seams " + std::string(name), [this] { Clear(); });
}

SeamSet::~SeamSet() {
    engine::ResetRegistry::Add("seams " + std::string(m_name), nullptr);
    auto& sets = Sets();
    sets.erase(std::remove(sets.begin(), sets.end(), this), sets.end());
}

void SeamSet::Clear() noexcept {
    for (SeamBase* seam : m_seams) {
        seam->Clear();
    }
}

const std::vector<SeamSet*>& SeamSet::All() noexcept { return Sets(); }

} // namespace hooks
