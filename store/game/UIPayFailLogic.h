#pragma once

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/foundation/hub/LogicBase.h"

#include <functional>

namespace game {

/// The waiting window "UI-WaitingPay": no controls; only the buy flow closes it.
class UIWaitingPayLogic final : public LogicBase {
public:
    Answer PayingNothingAnswer() override { return {AnswerKind::ClosesItself}; }
};

/// The failure window "UI-PayFail": OK and close both answer the flow's close callback with false.
class UIPayFailLogic final : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    engine::Handle<engine::Button> btnOk;
    engine::Handle<engine::Button> closeButton;
    std::function<void(bool)> action;

    void OnClose();

    /// Registers the layout kinds "game::UIPayFailLogic" and "game::UIWaitingPayLogic".
    static void RegisterLayoutKinds();

protected:
    void OnLoad(LogicData& data) override;
};

} // namespace game
