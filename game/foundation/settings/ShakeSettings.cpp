/*
 * Finds a shake level by its index, treating a missing list or a level outside it as an error but
 * an empty entry as a valid answer.
 */
#include "game/foundation/settings/ShakeSettings.h"

#include "game/foundation/common/ArgumentOutOfRangeError.h"
#include "game/foundation/common/MissingReferenceError.h"

#include <fmt/format.h>

namespace game {

const ShakeConfig* ShakeSettings::GetConfig(int level) const {
    if (!shakeConfigs) {
        throw MissingReferenceError("未配置ShakeConfigs");
    }
    const auto count = static_cast<int>(shakeConfigs->size());
    if (level < 0 || level >= count) {
        throw ArgumentOutOfRangeError(fmt::format("level[${}] out of range[0,{}].", level, count));
    }
    const auto& entry = (*shakeConfigs)[static_cast<std::size_t>(level)];
    // The pointer leads into shakeConfigs itself, so it holds only as long as that list is left
    // unchanged.
    return entry ? &*entry : nullptr;
}

} // namespace game
