/*
 * Two notice windows that take the opener's action from LogicData, wire their buttons on load and
 * run that action at most once. They differ in order: the dialog closes before acting, the guide
 * acts before closing.
 */
#include "ui/windows/CoinLevelNotices.h"

#include "engine/io/Layout.h"
#include "engine/ui/Button.h"
#include "ui/windows/LayoutNodes.h"

namespace game::ui {

void UICoinLevelDialogLogic::OnLoad(LogicData& data) {
    action = data.action;
    if (engine::Button* button = okBtn.Get()) {
        button->onClick.AddListener([this] { Close(); });
    }
}

void UICoinLevelDialogLogic::Close() {
    if (m_closed) {
        return;
    }
    // Set before CloseWindow and the action, so a call that leads back here from either one
    // returns at the check above.
    m_closed = true;
    auto then = action; // the window may be gone once it has closed
    CloseWindow();
    if (then) {
        then();
    }
}

void UICoinLevelDialogLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UICoinLevelDialogLogic>(
        "UICoinLevelDialogLogic", [](UICoinLevelDialogLogic& l, engine::LayoutFields& f) {
            LayoutNodes::Bind(l, f, {{"okBtn", &UICoinLevelDialogLogic::okBtn}});
        });
}

void UICoinLevelGuideLogic::OnLoad(LogicData& data) {
    action = data.action;
    // One handler serves both buttons, and a handle left empty by the layout is skipped.
    for (const auto& handle : {btnOk, btnClose}) {
        if (engine::Button* button = handle.Get()) {
            button->onClick.AddListener([this] { OnClose(); });
        }
    }
}

void UICoinLevelGuideLogic::OnClose() {
    if (m_closed) {
        return;
    }
    // Raised before the action runs, so an action that ends up here again does not start itself a
    // second time.
    m_closed = true;
    if (action) {
        action();
    }
    CloseWindow();
}

void UICoinLevelGuideLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UICoinLevelGuideLogic>(
        "UICoinLevelGuideLogic", [](UICoinLevelGuideLogic& l, engine::LayoutFields& f) {
            LayoutNodes::Bind(l, f,
                              {
                                  {"btnOk", &UICoinLevelGuideLogic::btnOk},
                                  {"btnClose", &UICoinLevelGuideLogic::btnClose},
                              });
        });
}

// The dialog has only okBtn to decline with; the guide names btnClose, though both of its buttons
// run the same handler.
LogicBase::Answer UICoinLevelDialogLogic::PayingNothingAnswer() { return AnswerBy(AnswerKind::Decline, okBtn.Get()); }

LogicBase::Answer UICoinLevelGuideLogic::PayingNothingAnswer() { return AnswerBy(AnswerKind::Decline, btnClose.Get()); }

} // namespace game::ui
