#include "tutorials/Install.h"

#include "tutorials/scheduler/LevelGuideData.h"
#include "tutorials/scheduler/LevelGuideRegistry.h"

namespace game::tutorials {

void Install() {
    LevelGuideData::InstallSeams();
    LevelGuideRegistry::RegisterLevelGuide();
}

} // namespace game::tutorials
