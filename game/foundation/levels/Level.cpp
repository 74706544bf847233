/*
 * Fills a level's cells on first need by loading its whole part, and copies a level with other
 * cells.
 */
#include "game/foundation/levels/Level.h"

#include "game/foundation/levels/LevelResources.h"

namespace game {

void Level::CheckBubbleData(int level) {
    if (!bubbles.empty()) {
        return;
    }
    LevelResources::LoadPart(level);
}

Level Level::Clone(std::vector<BubbleData> bubbleData) const {
    Level copy = *this;
    copy.bubbles = std::move(bubbleData);
    return copy;
}

} // namespace game
