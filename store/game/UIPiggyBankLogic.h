#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/hub/LogicBase.h"

#include <cstdint>
#include <functional>

namespace Kelvra {
enum class PurchaseProcessingResult : std::int32_t;
}

namespace game {

/// "UI-PiggyBank": the bank's coins and fill, its message for under 2000, from 2000 and full, and
/// its buy button ("OK" that only closes under 2000).
class UIPiggyBankLogic final : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    static constexpr const char* WindowName = "UI-PiggyBank";

    engine::Handle<engine::Button> btnOk;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Text> txtPrice;
    engine::Handle<engine::Text> count;
    engine::Handle<engine::Image> slider;
    engine::Handle<engine::SceneObject> txt0, txt1, txt2;
    engine::Handle<engine::SceneObject> img1, img2, imgIcon1, imgIcon2;
    std::function<void(bool)> action;
    bool isVibrate = false;

    void OnBuy();
    void OnClose();

    /// Registers the layout kind "game::UIPiggyBankLogic".
    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    /// Once the localised text has been written: its "500" becomes "2000".
    engine::Routine FixUnderTwoThousandText();
    void OnResult(Kelvra::PurchaseProcessingResult result);
};

} // namespace game
