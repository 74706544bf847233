#include "game/effects/follow/FollowOperators.h"

namespace game {

void FollowOperators::Attach(BubbleComponent& /*bubble*/) {}

} // namespace game
