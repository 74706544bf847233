/*
 * Gives groups and group sources their text form and decides which experiment names are fit for
 * file names.
 */
#include "analytics/experiments/ExperimentTypes.h"

namespace Kelvra {

std::string GroupName(ExperimentGroup group) {
    const int value = static_cast<int>(group);
    if (value == 0) {
        return "Invalidate";
    }
    if (value >= 1 && value <= 26) {
        // 1 gives "A" and 26 gives "Z"; 27 falls through and prints as "27".
        return std::string(1, static_cast<char>('A' + value - 1));
    }
    return std::to_string(value);
}

std::string_view ToString(GroupSource source) noexcept {
    switch (source) {
    case GroupSource::OriginGroup: return "OriginGroup";
    case GroupSource::ForceGroup: return "ForceGroup";
    case GroupSource::DistributeGroup: return "DistributeGroup";
    }
    // Reached only by a number cast to the enum without an enumerator.
    return "?";
}

bool IsSafeExperimentName(std::string_view name) noexcept {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        // Plain ASCII ranges keep the answer independent of the locale, and path separators are
        // refused.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '.' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

} // namespace Kelvra
