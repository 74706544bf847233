/*
 * Fills the shop's two kinds of row from a good and starts the buy flow when a row's button is
 * tapped. Awake hooks the button and SetData stores a copy of the good and paints it. A tap
 * reaches ShopBuy through the row's OnBuy with the good held at that moment, so refilling a row
 * also changes what it sells. Controls missing from a layout are skipped, so a partly built row
 * still shows the rest.
 */
#include "engine/io/Addressables.h"
#include "engine/platform/NetworkReachability.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/Locale.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "store/game/PurchaseManager.h"
#include "store/game/ShopNormalItem.h"
#include "store/game/ShopPackItem.h"
#include "store/purchasing/PurchasingModule.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/WindowUIManager.h"

#include <fmt/format.h>

namespace game {

namespace {

// Shared by both row classes, which need only a btnBuy and an OnBuy. The listener holds a handle
// instead of a plain pointer and checks it on every click, so a click that arrives after the row
// is gone does nothing. A row without a button gets no listener.
template <typename Row>
void BindBuy(Row& row) {
    if (!row.btnBuy) {
        return;
    }
    engine::Handle<Row> self(&row);
    row.btnBuy->onClick.AddListener([self] {
        if (self.IsAlive()) {
            self->OnBuy();
        }
    });
}

// Puts a copy of the asset named by key under parent, at the parent's origin. An empty key or a
// missing parent means the good has no such decoration and is not an error.
void PlaceCopy(const std::string& key, const engine::Handle<engine::SceneObject>& parent) {
    if (key.empty() || !parent) {
        return;
    }
    // A decoration that throws a standard exception while being made is logged and left out, so
    // the rest of the row still fills.
    try {
        engine::SceneObject* copy = engine::Addressables::Instantiate(key, parent.Get()).object;
        copy->localPosition = {};
        copy->SetActive(true);
    } catch (const std::exception& e) {
        Quenmark::Log::E(fmt::format("shop row decoration {0} : {1}", key, e.what()));
    }
}

// An empty sprite name keeps the picture the image already has instead of blanking it.
void SetSprite(const engine::Handle<engine::Image>& image, const std::string& sprite) {
    if (image && !sprite.empty()) {
        image->sprite = sprite;
    }
}

} // namespace

void ShopBuy(const Goods& goods) {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    if (engine::Network::internetReachability() == engine::NetworkReachability::NotReachable) {
        ui::WindowUIManager::Instance().ShowToast();
        return;
    }
    // Copied out because the callback runs later in the flow, when the row that owns this good may
    // already be gone; the callback must not hold the reference.
    const bool isOnce = goods.isOnce;
    // The task is not awaited, so the tap returns at once and the outcome comes only through the
    // callback. Failed and Pending leave the rows as they are, and so does a completed good that
    // can be bought again. The final true marks the purchase as made from the shop.
    engine::Forget(PurchaseManager::Instance().PurchaseItem(
        goods.id,
        [isOnce](Kelvra::PurchaseProcessingResult result) {
            if (result == Kelvra::PurchaseProcessingResult::Complete && isOnce) {
                EventBus::Instance().PostEvent<>(Events::ID_SHOP_REFRESH);
            }
        },
        [](bool) {}, true));
}

void ShopNormalItem::Awake() { BindBuy(*this); }

// Both branches set the visibility of the icon, the count and the no-ads object, so the same row
// can be refilled from a no-ads good to a coin pack and back without keeping the earlier look.
void ShopNormalItem::SetData(const Goods& data) {
    goods = data;
    if (goods.freeAD) {
        if (count) {
            count->gameObject()->SetActive(false);
        }
        // The icon's sprite is not touched here, since the no-ads object stands in for both
        // picture and number.
        if (icon) {
            icon->gameObject()->SetActive(false);
        }
        if (freeAD) {
            freeAD->SetActive(true);
        }
    } else {
        SetSprite(icon, goods.icon);
        if (icon) {
            icon->gameObject()->SetActive(true);
        }
        if (count) {
            count->gameObject()->SetActive(true);
            count->text = std::to_string(goods.coinCount);
        }
        if (freeAD) {
            freeAD->SetActive(false);
        }
    }
    if (txtPrice) {
        txtPrice->text = goods.GetPrice();
    }
}

// Each name must match the field name in the layout, while the kind string is what layouts refer
// to; renaming a member alone does not require a change to the string.
void ShopNormalItem::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<ShopNormalItem>(
        "game::ShopNormalItem", [](ShopNormalItem& row, engine::LayoutFields& f) {
            game::ui::LayoutNodes::Bind(row, f,
                                        {
                                            {"icon", &ShopNormalItem::icon},
                                            {"count", &ShopNormalItem::count},
                                            {"freeAD", &ShopNormalItem::freeAD},
                                            {"btnBuy", &ShopNormalItem::btnBuy},
                                            {"txtPrice", &ShopNormalItem::txtPrice},
                                        });
        });
}

void ShowBoosterCount(const engine::Handle<engine::SceneObject>& booster, int count) {
    if (!booster) {
        return;
    }
    if (count <= 0) {
        booster->SetActive(false);
        return;
    }
    booster->SetActive(true);
    // The check for children comes first because front() on an empty list is undefined. A booster
    // without a child text is still shown, only without its number.
    if (!booster->children().empty()) {
        if (auto* text = booster->children().front()->GetComponent<engine::Text>()) {
            text->text = "x" + std::to_string(count);
        }
    }
}

void ShopPackItem::Awake() { BindBuy(*this); }

void ShopPackItem::OnBuy() { ShopBuy(goods); }

// The good's id alone decides between the two looks: the starter pack shows bg1 and txtName1,
// every other pack bg2 and txtName2.
void ShopPackItem::SetData(const Goods& data) {
    goods = data;
    const bool starter = goods.id == PurchaseConfig::StarterPack;
    for (const auto& [object, shown] : {std::pair{bg1, starter}, std::pair{bg2, !starter}}) {
        if (object) {
            object->SetActive(shown);
        }
    }
    if (txtName1) {
        txtName1->gameObject()->SetActive(starter);
    }
    if (txtName2) {
        txtName2->gameObject()->SetActive(!starter);
    }
    const std::string name = Locale::GetProperty(goods.name);
    // Both texts get the translated name, though only one is visible.
    for (const auto& text : {txtName1, txtName2}) {
        if (text) {
            text->text = name;
        }
    }
    if (txtPrice) {
        txtPrice->text = goods.GetPrice();
    }
    SetSprite(icon, goods.icon);
    if (count) {
        count->text = std::to_string(goods.coinCount);
    }
    // A pack with 3 bombs and no laser shows "x3" on the bomb and hides the laser object, so one
    // layout serves packs of different contents.
    ShowBoosterCount(bomb, goods.bombCount);
    ShowBoosterCount(nectar, goods.nectarCount);
    ShowBoosterCount(laser, goods.laserCount);
    ShowBoosterCount(rocket, goods.rocketCount);
    PlaceCopy(goods.publicityMap, publicitynode);
    PlaceCopy(goods.promotion, promotionnode);
}

void ShopPackItem::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<ShopPackItem>(
        "game::ShopPackItem", [](ShopPackItem& row, engine::LayoutFields& f) {
            game::ui::LayoutNodes::Bind(row, f,
                                        {
                                            {"bg1", &ShopPackItem::bg1},
                                            {"bg2", &ShopPackItem::bg2},
                                            {"icon", &ShopPackItem::icon},
                                            {"count", &ShopPackItem::count},
                                            {"bomb", &ShopPackItem::bomb},
                                            {"nectar", &ShopPackItem::nectar},
                                            {"laser", &ShopPackItem::laser},
                                            {"rocket", &ShopPackItem::rocket},
                                            {"publicitynode", &ShopPackItem::publicitynode},
                                            {"promotionnode", &ShopPackItem::promotionnode},
                                            {"txtName1", &ShopPackItem::txtName1},
                                            {"txtName2", &ShopPackItem::txtName2},
                                            {"btnBuy", &ShopPackItem::btnBuy},
                                            {"txtPrice", &ShopPackItem::txtPrice},
                                        });
        });
}

} // namespace game
