#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "store/game/Goods.h"

namespace game {

/// A shop row's buy button: a light haptic, then the toast when the device is offline, else the buy flow
/// from the shop; a bought one-time good makes the open shop rebuild its rows (ID_SHOP_REFRESH).
void ShopBuy(const Goods& goods);

/// The shop's plain row (coin packs, the no-ads good).
class ShopNormalItem : public engine::Behaviour {
public:
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> count;
    engine::Handle<engine::SceneObject> freeAD;
    engine::Handle<engine::Button> btnBuy;
    engine::Handle<engine::Text> txtPrice;
    Goods goods;

    void Awake() override;
    void SetData(const Goods& data);
    void OnBuy() { ShopBuy(goods); }

    /// Registers the layout kind "game::ShopNormalItem".
    static void RegisterLayoutKind();
};

} // namespace game
