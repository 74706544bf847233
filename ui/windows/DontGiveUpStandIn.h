#pragma once

#include "engine/Object.h"
#include "game/foundation/LogicBase.h"

namespace engine {
class Button;
}

namespace game::ui {

/// "UI_OutBubblesBuy" until the store's don't-give-up offer is there: it offers nothing, and its
/// close goes on to "UI-FailedDialog" as declining the offer does.
class DontGiveUpStandInLogic : public LogicBase {
public:
    engine::Handle<engine::Button> closeBtn;

    void Close();

    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    bool m_left = false;
};

} // namespace game::ui
