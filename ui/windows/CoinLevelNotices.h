#pragma once

#include "engine/scene/Object.h"
#include "game/foundation/hub/LogicBase.h"

#include <functional>

namespace engine {
class Button;
}

namespace game::ui {

/// A coin-level notice: its button closes the window, then runs the opener's action (once).
/// No window name is bound to it; a caller opens a template carrying it.
class UICoinLevelDialogLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    engine::Handle<engine::Button> okBtn;

    void Close();
    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    std::function<void()> action;
    bool m_closed = false;
};

/// The coin-level guide notice: either button runs the opener's action first, then closes (once).
class UICoinLevelGuideLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    engine::Handle<engine::Button> btnOk;
    engine::Handle<engine::Button> btnClose;

    void OnClose();
    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    std::function<void()> action;
    bool m_closed = false;
};

} // namespace game::ui
