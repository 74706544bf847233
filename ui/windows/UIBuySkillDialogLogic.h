#pragma once

#include "engine/scene/Object.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/board/ShooterMode.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/hub/LogicBase.h"
#include "game/foundation/hub/LogicData.h"
#include "ui/windows/UIBuySkillDialogData.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game::ui {

class SwitchesImage;

/// "UI_BuyProp" (opened by the bottom bar with a UIBuySkillDialogData): sells three of one booster for coins during a
/// level. A purchase takes the coins, closes the window, flies the booster to its button and then adds the three;
/// without enough coins the store opens instead (or ID_MONEY_LESS is posted while there is no store).
///
/// A purchase is made once: from the start of the close no tap buys again.
class UIBuySkillDialogLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    static constexpr int BoughtCount = 3;
    static constexpr const char* DescriptionColour = "#E78C15";

    /// One booster of the catalogue.
    struct Offer {
        ShooterMode mode = ShooterMode::Default;
        int sprite = -1; ///< index into `sprites`
        int price = 0;
        const char* nameKey = "";
        const char* descriptionKey = "";
        const char* which = "";
        const char* coinUseScene = "";
        LevelProps prop = LevelProps::None;
    };
    /// The catalogue's entry of a mode; a mode outside it has price 0 and no "which".
    static Offer OfferOf(ShooterMode mode);

    engine::Handle<engine::Button> closeBtn;
    engine::Handle<engine::Button> okBtn;
    engine::Handle<engine::Image> _SkillImage;
    engine::Handle<engine::Text> _SkillDescription;
    engine::Handle<engine::Text> _SkillDescriptionHard;
    engine::Handle<engine::Text> _SkillDescroptionSuper;
    engine::Handle<engine::Text> _Title;
    engine::Handle<engine::Text> _TitleHard;
    engine::Handle<engine::Text> _TitleSuper;
    engine::Handle<engine::Text> goldCount;
    engine::Handle<engine::Button> goldBtn;
    engine::Handle<engine::SceneObject> skillCount;
    engine::Handle<engine::SceneObject> skillCountHard;
    engine::Handle<engine::SceneObject> skillCountSuper;
    ShooterMode _mode = ShooterMode::Default;
    engine::Handle<engine::Text> _GoldText;
    std::vector<engine::Handle<SwitchesImage>> _switchesImage;
    std::array<std::string, 4> sprites;
    std::string _tool;
    bool _outCoin = false;
    bool isVirate = false;
    int skillGold = 0;

    void OnUnload() override;
    void SetSkill(ShooterMode mode);
    void BuySkill();
    void Close();
    void OpenShop();
    void UpdateGoldCount();

    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    void Granted(const Offer& offer);

    ScopedEventConnection m_gold;
    bool m_closed = false;
};

} // namespace game::ui
