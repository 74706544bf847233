/*
 * Builds a level's entry from its 0-based index; the box check takes the 1-based number, so index
 * 4 asks about level 5.
 */
#include "game/foundation/LevelInfo.h"

#include "game/foundation/GameManager.h"

namespace game {

LevelInfo::LevelInfo(int index, const Level& level, std::optional<LevelMeta> meta)
    : _levelIndex(index), _level(level.Clone(std::vector<BubbleData>{})), _meta(meta),
      _hasBox(GameManager::IsBoxLevel(index + 1)) {}

} // namespace game
