#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/hub/LogicBase.h"

#include <string>
#include <vector>

namespace game {

struct Goods;

/// The shop window "UI-Shop": the goods of the player's tier as rows with a buy button, in a short and
/// a long list, and the player's coins. Rows are made from their row templates (template keys) under
/// `grid`, before its two fixed trailing children, in catalogue order.
class UIShopLogic final : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    static constexpr const char* WindowName = "UI-Shop";

    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::SceneObject> grid;
    std::string packTemplate;      ///< row template of packs that are not one-time
    std::string packTemplateFirst; ///< row template of one-time packs
    std::string normalTemplate;    ///< plain row template
    engine::Handle<engine::Button> btnSwitch;
    engine::Handle<engine::SceneObject> showLess;
    engine::Handle<engine::SceneObject> showMore;
    engine::Handle<engine::Text> goldCount;
    bool isShrinkType = true;
    std::vector<engine::Handle<engine::SceneObject>> objects;

    void UpdateShow();
    void UpdateGoldCount();
    void OnSwitch();
    void OnClose();
    void OnUnload() override;

    /// Whether the shop lists the good now: shown in the shop, in the short list when that is on, and
    /// not a one-time starter pack or no-ads good already bought.
    static bool IsListed(const Goods& goods, bool shortList);

    /// Registers the layout kind "game::UIShopLogic".
    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    ScopedEventConnection m_refresh;
    ScopedEventConnection m_gold;
};

} // namespace game
