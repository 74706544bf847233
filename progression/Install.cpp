#include "progression/Install.h"

#include "progression/rewards/UIGetBoxTaskLogic.h"
#include "progression/rewards/UIGetRewardLogic.h"

namespace game::progression {

void Install() {
    UIGetRewardLogic::RegisterLayoutKind();
    UIGetBoxTaskLogic::RegisterLayoutKind();
}

} // namespace game::progression
