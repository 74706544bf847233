#pragma once

#include "engine/scene/Object.h"
#include "game/foundation/hub/LogicBase.h"
#include "game/foundation/hub/LogicData.h"

#include <memory>
#include <string>
#include <vector>

namespace game::ui {

/// A history stack of full-screen windows on the window manager: opening a module remembers the
/// one shown, GoBack returns to it. Nothing in the game uses it at present. Main thread only.
class ModuleManager {
public:
    static ModuleManager& Instance();

    std::vector<std::shared_ptr<LogicData>> ModuleHistoryStack; ///< oldest first
    std::vector<engine::Handle<LogicBase>> modulebaseStack;     ///< parallel; empty: open it again
    engine::Handle<LogicBase> currentLogicBase;
    std::shared_ptr<LogicData> currentLogicData;

    void OpenModule(const std::string& name, bool isJump, bool isClose, std::shared_ptr<LogicData> logicData = nullptr);
    bool GoBack();
};

} // namespace game::ui
