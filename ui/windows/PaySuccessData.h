#pragma once

#include "game/field/board/Node.h"
#include "game/foundation/hub/LogicData.h"
#include "game/foundation/hub/TaskRewards.h"

#include <functional>
#include <memory>
#include <string>

namespace game::ui {

/// The data of the common reward window "UI_CommonGet".
struct PaySuccessData : LogicData {
    std::function<void(bool)> OnClose;
    bool isPay = false;
    std::string productID;
    std::shared_ptr<const Algorithm::Node<Rewards::TaskRewards>> taskRewards; ///< the head of the rewards' list
};

} // namespace game::ui
