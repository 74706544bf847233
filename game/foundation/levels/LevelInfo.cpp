/*
 * Builds a map entry from a level without its cells; the box test takes the 1-based level number.
 */
#include "game/foundation/levels/LevelInfo.h"

#include "game/foundation/hub/GameManager.h"

namespace game {

LevelInfo::LevelInfo(int index, const Level& level, std::optional<LevelMeta> meta)
    : _levelIndex(index), _level(level.Clone(std::vector<BubbleData>{})), _meta(meta),
      _hasBox(GameManager::IsBoxLevel(index + 1)) {}

} // namespace game
