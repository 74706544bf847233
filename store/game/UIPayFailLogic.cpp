/*
 * Runs the failed payment window: both of its buttons lead to OnClose, which reports false to the
 * buy flow's callback and then closes the window.
 */
#include "store/game/UIPayFailLogic.h"

#include "game/foundation/hub/VibratorHelper.h"
#include "ui/windows/LayoutNodes.h"

namespace game {

void UIPayFailLogic::OnLoad(LogicData& data) {
    action = data.actionBool;
    engine::Handle<UIPayFailLogic> self(this);
    // One listener body serves both buttons; a button absent from the layout is skipped.
    for (const auto& button : {btnOk, closeButton}) {
        if (button) {
            button->onClick.AddListener([self] {
                if (self.IsAlive()) {
                    self->OnClose();
                }
            });
        }
    }
}

void UIPayFailLogic::OnClose() {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    if (action) {
        // Called through a local copy, so the function stays valid while it runs even if the call
        // changes or destroys this window's own action.
        auto callback = action;
        callback(false);
    }
    CloseWindow();
}

void UIPayFailLogic::RegisterLayoutKinds() {
    engine::ComponentRegistry::Register<UIWaitingPayLogic>("game::UIWaitingPayLogic");
    engine::ComponentRegistry::Register<UIPayFailLogic>(
        "game::UIPayFailLogic", [](UIPayFailLogic& logic, engine::LayoutFields& f) {
            game::ui::LayoutNodes::Bind(logic, f,
                                        {
                                            {"btnOk", &UIPayFailLogic::btnOk},
                                            {"closeButton", &UIPayFailLogic::closeButton},
                                        });
        });
}

LogicBase::Answer UIPayFailLogic::PayingNothingAnswer() { return AnswerBy(AnswerKind::Decline, closeButton.Get()); }

} // namespace game
