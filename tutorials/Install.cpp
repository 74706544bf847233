#include "tutorials/Install.h"

#include "tutorials/scheduler/LevelGuideRegistry.h"

namespace game::tutorials {

void Install() { LevelGuideRegistry::RegisterLevelGuide(); }

} // namespace game::tutorials
