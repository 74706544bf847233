/*
 * Fills the shop window from the purchase catalogue and keeps it current while it is open. Loading
 * subscribes to the refresh and gold events, hooks up the buttons, then draws the coins and rows
 * once. A refresh event or the switch button leads to UpdateShow, which throws away the old rows
 * and builds new ones from the goods that IsListed lets through. The choice of list sits in
 * isShrinkType, so it has to be set before UpdateShow runs.
 */
#include "store/game/UIShopLogic.h"

#include "engine/io/Addressables.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "store/game/PurchaseManager.h"
#include "store/game/ShopNormalItem.h"
#include "store/game/ShopPackItem.h"
#include "store/game/StoreServices.h"
#include "ui/sound/AudioManager.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/Util.h"

#include <fmt/format.h>

namespace game {

// With showShop on and ShopShrinkShow off, a good is left out of the short list but still passes
// for the long one. The purchase flags are read for just two one-time ids, so another one-time
// good stays listed after it is bought.
bool UIShopLogic::IsListed(const Goods& goods, bool shortList) {
    if (!goods.showShop || (shortList && !goods.ShopShrinkShow)) {
        return false;
    }
    if (goods.isOnce) {
        if (goods.id == PurchaseConfig::StarterPack && GuideComponent::HasFlag("purchaseIDstarterpack")) {
            return false;
        }
        if (goods.id == PurchaseConfig::RemovePopupAds && GuideComponent::HasFlag("purchaseIDremovepopupads")) {
            return false;
        }
    }
    return true;
}

void UIShopLogic::OnLoad(LogicData& data) {
    LogicBase::OnLoad(data);
    // The listeners below capture this handle instead of a bare pointer and test it on each call,
    // so a callback that arrives after the window is destroyed does nothing.
    engine::Handle<UIShopLogic> self(this);
    auto& bus = EventBus::Instance();
    m_refresh = bus.Register<>(Events::ID_SHOP_REFRESH, EventCallback<>::From([self] {
                                   if (self.IsAlive()) {
                                       self->UpdateShow();
                                   }
                               }));
    m_gold = bus.Register<>(Events::ID_GOLD_CHANGED, EventCallback<>::From([self] {
                                if (self.IsAlive()) {
                                    self->UpdateGoldCount();
                                }
                            }));
    if (closeButton) {
        closeButton->onClick.AddListener([self] {
            if (self.IsAlive()) {
                self->OnClose();
            }
        });
    }
    if (btnSwitch) {
        btnSwitch->onClick.AddListener([self] {
            if (self.IsAlive()) {
                self->OnSwitch();
            }
        });
    }
    // Set before UpdateShow reads it, so each load starts with the short list.
    isShrinkType = true;
    UpdateGoldCount();
    UpdateShow();
    Analytics::Get().OpenStore(PurchaseManager::Instance().valueRank);
}

void UIShopLogic::UpdateGoldCount() {
    RoleComponent* role = GameManager::Role();
    if (goldCount && role != nullptr) {
        goldCount->text = ui::Util::GetCoinStr(role->GoldAmount());
    }
}

void UIShopLogic::UpdateShow() {
    if (showLess) {
        showLess->SetActive(!isShrinkType);
    }
    if (showMore) {
        showMore->SetActive(isShrinkType);
    }
    // Rows are rebuilt from scratch, not patched. A handle whose object is already gone yields
    // null and is skipped.
    for (auto& row : objects) {
        if (engine::SceneObject* object = row.Get()) {
            // Out of the grid at once, so the rebuild below counts only what stays.
            object->SetParent(nullptr);
            engine::Object::Destroy(object);
        }
    }
    objects.clear();
    if (!grid) {
        return;
    }
    PurchaseManager& store = PurchaseManager::Instance();
    for (const auto& id : store.GetAllGoods()) {
        const Goods* goods = store.GetGoodsById(id);
        if (goods == nullptr || !IsListed(*goods, isShrinkType)) {
            continue;
        }
        // For goods that are not packs, isOnce makes no difference to the template.
        const std::string& key = goods->isPack ? (goods->isOnce ? packTemplateFirst : packTemplate) : normalTemplate;
        engine::SceneObject* row = nullptr;
        try {
            row = engine::Addressables::Instantiate(key, grid.Get()).object;
        } catch (const std::exception& e) {
            Quenmark::Log::E(fmt::format("UI-Shop row {0} : {1}", key, e.what()));
            // A template that fails to load costs just its own row; the goods after it are still
            // built.
            continue;
        }
        row->SetActive(true);
        if (goods->isPack) {
            if (auto* item = row->GetComponent<ShopPackItem>()) {
                item->SetData(*goods);
            }
        } else if (auto* item = row->GetComponent<ShopNormalItem>()) {
            item->SetData(*goods);
        }
        objects.emplace_back(row);
        // The new row already counts as a child here. With the two fixed children, the first row
        // makes the count 3 and the index 0, the second 4 and 1, so rows keep their order and the
        // fixed pair stays last. Adding or removing a fixed child in the layout means changing the
        // 3.
        row->SetSiblingIndex(static_cast<int>(grid->children().size()) - 3);
    }
    // The rows placed now, and the list back at its top, as a scroll view's content is moved.
    if (auto* layout = grid->GetComponent<engine::VerticalLayoutGroup>()) {
        layout->SetLayoutVertical();
    }
    if (auto* rect = grid->GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition.y = 0.0f;
    }
}

void UIShopLogic::OnSwitch() {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    if (ui::AudioManager* audio = ui::AudioManager::Default()) {
        audio->OnDialogShowOrNot();
    }
    // The flip has to come before the rebuild, which picks both the rows and the showLess or
    // showMore marker from it.
    isShrinkType = !isShrinkType;
    UpdateShow();
}

void UIShopLogic::OnClose() {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    CloseWindow();
}

void UIShopLogic::OnUnload() {
    LogicBase::OnUnload();
    // Events stop reaching the window at unload, even if the object itself lives on for a while.
    m_refresh.Disconnect();
    m_gold.Disconnect();
}

void UIShopLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIShopLogic>(
        "game::UIShopLogic", [](UIShopLogic& shop, engine::LayoutFields& f) {
            game::ui::LayoutNodes::Bind(shop, f,
                                        {
                                            {"closeButton", &UIShopLogic::closeButton},
                                            {"grid", &UIShopLogic::grid},
                                        });
            shop.packTemplate = f.String("packTemplate", "");
            shop.packTemplateFirst = f.String("packTemplateFirst", "");
            shop.normalTemplate = f.String("normalTemplate", "");
            game::ui::LayoutNodes::Bind(shop, f,
                                        {
                                            {"btnSwitch", &UIShopLogic::btnSwitch},
                                            {"showLess", &UIShopLogic::showLess},
                                            {"showMore", &UIShopLogic::showMore},
                                            {"goldCount", &UIShopLogic::goldCount},
                                        });
        });
}

LogicBase::Answer UIShopLogic::PayingNothingAnswer() { return AnswerBy(AnswerKind::Decline, closeButton.Get()); }

} // namespace game
