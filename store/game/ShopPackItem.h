#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "store/game/Goods.h"

namespace game {

/// Shows a booster object with "x" + count in its first child's text when count is positive, else hides it.
void ShowBoosterCount(const engine::Handle<engine::SceneObject>& booster, int count);

/// The shop's pack row (bundles): the starter pack on its own background.
class ShopPackItem : public engine::Behaviour {
public:
    engine::Handle<engine::SceneObject> bg1;
    engine::Handle<engine::SceneObject> bg2;
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> count;
    engine::Handle<engine::SceneObject> bomb;
    engine::Handle<engine::SceneObject> nectar;
    engine::Handle<engine::SceneObject> laser;
    engine::Handle<engine::SceneObject> rocket;
    engine::Handle<engine::SceneObject> publicitynode;
    engine::Handle<engine::SceneObject> promotionnode;
    engine::Handle<engine::Text> txtName1;
    engine::Handle<engine::Text> txtName2;
    engine::Handle<engine::Button> btnBuy;
    engine::Handle<engine::Text> txtPrice;
    Goods goods;

    void Awake() override;
    void SetData(const Goods& data);
    void OnBuy();

    /// Registers the layout kind "game::ShopPackItem".
    static void RegisterLayoutKind();
};

} // namespace game
