/*
 * Opens modules one after another and remembers the ones left behind, so that GoBack can return to
 * them. OpenModule gives the window manager a callback that makes the new window current and files
 * the previous one. GoBack pops the newest entry and either shows the hidden window again or opens
 * it anew from its data. The two stacks are pushed, erased and popped together, so one index means
 * the same module in both.
 */
#include "ui/windows/ModuleManager.h"

#include "engine/core/ProcessState.h"
#include "engine/scene/SceneObject.h"
#include "ui/windows/WindowUIManager.h"

namespace game::ui {

namespace {
std::unique_ptr<ModuleManager>& Slot() {
    static engine::ProcessState<std::unique_ptr<ModuleManager>> manager{"game::ui::ModuleManager"};
    return *manager;
}
} // namespace

ModuleManager& ModuleManager::Instance() {
    if (!Slot()) {
        Slot() = std::make_unique<ModuleManager>();
    }
    return *Slot();
}

void ModuleManager::OpenModule(const std::string& name, bool isJump, bool isClose,
                               std::shared_ptr<LogicData> logicData) {
    // The callback overwrites the current members before it deals with the previous window, so it
    // works on these copies.
    engine::Handle<LogicBase> previousLogic = currentLogicBase;
    std::shared_ptr<LogicData> previousData = currentLogicData;
    if (!logicData) {
        logicData = std::make_shared<LogicData>();
    }
    logicData->uiName = name;
    // An entry of the same name leaves the history, and its hidden window is closed. With history
    // A, B and C current, opening A leaves B here; the callback then adds C, giving B, C.
    for (std::size_t i = 0; i < ModuleHistoryStack.size(); ++i) {
        if (ModuleHistoryStack[i]->uiName == name) {
            engine::Handle<LogicBase> removed = modulebaseStack[i];
            ModuleHistoryStack.erase(ModuleHistoryStack.begin() + static_cast<std::ptrdiff_t>(i));
            modulebaseStack.erase(modulebaseStack.begin() + static_cast<std::ptrdiff_t>(i));
            if (LogicBase* logic = removed.Get()) {
                logic->CloseWindow();
            }
            break;
        }
    }
    WindowUIManager::Instance().OpenWindow(
        name, logicData, [this, previousLogic, previousData, logicData, isJump, isClose](LogicBase* logic) {
            currentLogicBase = logic;
            currentLogicData = logicData;
            LogicBase* previous = previousLogic.Get();
            if (previous == nullptr) {
                return;
            }
            // A jump adds no history entry: after jumping from B to C with A in the history,
            // GoBack returns to A.
            if (isJump) {
                previous->CloseWindow();
                return;
            }
            ModuleHistoryStack.push_back(previousData);
            if (isClose) {
                previous->CloseWindow();
                // The empty handle keeps both stacks the same length and makes GoBack reopen the
                // window from its data.
                modulebaseStack.emplace_back();
            } else {
                previous->gameObject()->SetActive(false);
                modulebaseStack.push_back(previousLogic);
            }
        });
}

// Returns true when it goes back to an earlier module. False means that nothing was current, or
// that the history was empty and the current window was closed and forgotten.
bool ModuleManager::GoBack() {
    if (!currentLogicBase.Get() && !currentLogicData) {
        return false;
    }
    if (ModuleHistoryStack.empty()) {
        if (LogicBase* current = currentLogicBase.Get()) {
            current->CloseWindow();
        }
        currentLogicBase.Reset();
        currentLogicData.reset();
        return false;
    }
    engine::Handle<LogicBase> logic = modulebaseStack.back();
    std::shared_ptr<LogicData> data = ModuleHistoryStack.back();
    modulebaseStack.pop_back();
    ModuleHistoryStack.pop_back();
    if (LogicBase* back = logic.Get()) {
        back->gameObject()->SetActive(true);
        back->OnGoBack();
        if (LogicBase* current = currentLogicBase.Get()) {
            current->CloseWindow();
        }
        currentLogicBase = logic;
        currentLogicData = data;
    } else {
        WindowUIManager::Instance().OpenWindow(data->uiName, data, [this, data](LogicBase* reopened) {
            // The current window stays until the reopened one is there, then both current members
            // change together.
            if (LogicBase* current = currentLogicBase.Get()) {
                current->CloseWindow();
            }
            currentLogicBase = reopened;
            currentLogicData = data;
        });
    }
    return true;
}

} // namespace game::ui
