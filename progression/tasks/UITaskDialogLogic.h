#pragma once

#include "engine/core/ProcessState.h"
#include "engine/scene/Object.h"
#include "game/foundation/hub/LogicBase.h"
#include "progression/tasks/TaskCard.h"

#include <functional>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace game::progression {

/// "UI-TaskDialog": the current daily task in detail, the day's seven slots, how many tasks are left
/// before the big prize and the time left in the day. Close reports true to the opener, start
/// reports false and opens the level-start window of the next level. The back key leaves it open.
class UITaskDialogLogic : public LogicBase, public TaskCard {
public:
    /// The window while it is open.
    static inline engine::ProcessState<engine::Handle<UITaskDialogLogic>> ins{"progression::UITaskDialogLogic::ins"};

    engine::Handle<engine::Button> closeBtn, startBtn;
    engine::Handle<engine::Text> txtTaskIndex;
    std::function<void(bool)> action;
    float time = 0;

    /// Fills the window from the record; false (the window left as it was) when the schedule has no
    /// current task.
    bool InitTask();
    void OnCloseBtn();
    void OnStartBtn();
    Answer PayingNothingAnswer() override;

    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The first button's answer: the buzz, the instance let go and the opener told; false after it.
    bool Finish(bool closed);

    bool m_done = false;
};

} // namespace game::progression
