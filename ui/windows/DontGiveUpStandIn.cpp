/*
 * Gives the window a single button that closes it and opens the failure window in its place.
 */
#include "ui/windows/DontGiveUpStandIn.h"

#include "engine/Button.h"
#include "engine/Layout.h"
#include "game/foundation/VibratorHelper.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

namespace game::ui {

void DontGiveUpStandInLogic::OnLoad(LogicData& /*data*/) {
    if (engine::Button* button = closeBtn.Get()) {
        button->onClick.AddListener([this] { Close(); });
    }
}

void DontGiveUpStandInLogic::Close() {
    if (m_left) {
        return;
    }
    // Raised before anything else happens, so a second tap cannot open UI_FailedDialog twice.
    m_left = true;
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    CloseWindow();
    WindowUIManager::Instance().OpenWindow(WindowUIConfig::UI_FailedDialog);
}

void DontGiveUpStandInLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<DontGiveUpStandInLogic>(
        "DontGiveUpStandInLogic", [](DontGiveUpStandInLogic& l, engine::LayoutFields& f) {
            // An absent or empty field leaves the handle empty, and OnLoad then wires no button.
            l.closeBtn = LayoutNodes::Component<engine::Button>(f, "closeBtn");
        });
}

} // namespace game::ui
