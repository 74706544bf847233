#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/foundation/hub/LogicBase.h"
#include "store/game/Goods.h"
#include "ui/widgets/SwitchImages.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Kelvra {
enum class PurchaseProcessingResult : std::int32_t;
}

namespace game {

/// An offer window's contents: the coins, the comparison coins and the four boosters, each booster
/// object showing "x" and its count in its first child's text, hidden at 0.
class GoogsItemView : public engine::Behaviour {
public:
    engine::Handle<engine::Text> count;
    engine::Handle<engine::Text> originCount;
    engine::Handle<engine::SceneObject> bomb;
    engine::Handle<engine::SceneObject> nectar;
    engine::Handle<engine::SceneObject> laser;
    engine::Handle<engine::SceneObject> rocket;

    void SetData(const Goods& goods);
};

/// What every offer window shares: it shows one good with its price and its "more" text, buys it
/// from the dialog scene (hidden while the purchase runs), comes back when the failure window
/// closes and closes itself after the reward window.
class OfferWindowLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    engine::Handle<engine::Button> btnOk;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Text> txtPrice;
    engine::Handle<engine::Text> txtMore;
    engine::Handle<GoogsItemView> itemView;
    bool isVibrate = false;

    /// The buy button: a light haptic; offline the toast; else the window hides and buys.
    void OnBuy();
    /// The close button.
    virtual void OnClose();

protected:
    OfferWindowLogic(const char* productId, int more) : m_productId(productId), m_more(more) {}
    /// The common steps of a load: buttons, the "more" text, "pd_show_pv", price and contents.
    void ShowGood();
    /// The purchase's answer: nothing by default.
    virtual void OnResult(Kelvra::PurchaseProcessingResult /*result*/) {}
    /// The window that ends the purchase closed: false (failure) shows this window again; true (reward)
    /// closes it through OnClose without a second haptic.
    virtual void OnPurchaseClosed(bool rewarded);
    void ShowAgain();
    const char* ProductId() const noexcept { return m_productId; }

private:
    const char* m_productId;
    int m_more;
};

/// The plain, hard and super versions of the six contents texts of the special offer and the
/// don't-give-up windows.
struct OfferContentTexts {
    /// By text: bomb, rocket, laser, nectar, "250", the discount; each plain, hard, super.
    std::array<std::array<engine::Handle<engine::Text>, 3>, 6> texts;

    /// The plain texts hide, their contents go into both other versions, and the super versions show
    /// for an extra-hard play, the hard ones otherwise.
    void ContentTextChange(bool exHard);
};

/// "UI-NewStarterPackWindow": the starter pack.
class UIStarterPackWindowLogic final : public OfferWindowLogic {
public:
    UIStarterPackWindowLogic() : OfferWindowLogic(PurchaseConfig::StarterPack, 333) {}
    std::function<void(bool)> action;
    void OnClose() override;

protected:
    void OnLoad(LogicData& data) override;
};

/// "UI-SpecialOfferWindow": the special offer before a difficult level.
class UISpecialOfferWindowLogic final : public OfferWindowLogic {
public:
    UISpecialOfferWindowLogic() : OfferWindowLogic(PurchaseConfig::SpecialOffer, 333) {}
    engine::Handle<engine::Text> Title01, Title02, Title03, Descroption01, Descroption02, Descroption03;
    OfferContentTexts contents;
    std::vector<engine::Handle<ui::SwitchesImage>> _switchesImages;

protected:
    void OnLoad(LogicData& data) override;
};

/// "UI-NoAdsWindow": the no-ads good after interstitials and from the icon bar.
class UINoAdsWindowLogic final : public OfferWindowLogic {
public:
    static constexpr const char* KeyNotShowNoADsWindow = "NotShowNoADsWindow";
    static constexpr const char* KeyMainRemoveADIcon = "MainRemoveADIcon";

    UINoAdsWindowLogic() : OfferWindowLogic(PurchaseConfig::RemovePopupAds, 0) {}
    engine::Handle<engine::SceneObject> dontShow;
    engine::Handle<engine::Toggle> toggle;
    /// The ad layer's continuation; run once, when the window closes.
    std::function<void()> action;
    void OnClose() override;

protected:
    void OnLoad(LogicData& data) override;
};

/// "UI_OutBubblesBuy": the revive bundle when the player gives up a difficult level.
class UIDontGiveUpWindowLogic final : public OfferWindowLogic {
public:
    static constexpr int RecoveryBullets = 5;

    UIDontGiveUpWindowLogic() : OfferWindowLogic(PurchaseConfig::DontGiveUp, 300) {}
    engine::Handle<engine::Text> txt01, txt02, txt03, title01, title02, title03;
    OfferContentTexts contents;
    std::vector<engine::Handle<ui::SwitchesImage>> _switchesImages;
    /// A light haptic, then the level-failed window instead of this one.
    void OnClose() override;

protected:
    void OnLoad(LogicData& data) override;
    void OnPurchaseClosed(bool rewarded) override;
};

/// "UI-WeekendSaleWindow": the weekend sale, with its countdown to Monday.
class UIWeekendSaleWindowLogic final : public OfferWindowLogic {
public:
    static constexpr const char* KeyWeekendSaleTime = "WeekendSaleTime";
    static constexpr const char* KeyWeekendSaleTimeBuy = "WeekendSaleTimeBuy";

    UIWeekendSaleWindowLogic() : OfferWindowLogic(PurchaseConfig::WeekendSale, 133) {}
    engine::Handle<engine::Text> txtTime;
    std::int64_t dateTime = 0; ///< end of the sale, local ticks
    std::function<void(bool)> action;
    float time = 0;
    void OnClose() override;
    void UpdateCountdown();

protected:
    void OnLoad(LogicData& data) override;
    void Update() override;
    void OnResult(Kelvra::PurchaseProcessingResult result) override;
    void OnPurchaseClosed(bool rewarded) override;
};

/// The level-clear offer with its three-hour countdown; no window name opens it.
class UILevelClearWindowLogic final : public OfferWindowLogic {
public:
    static constexpr const char* KeyShowLevelClear = "ShowLevelClear";
    static constexpr const char* KeyLevelClearEndTime = "LevelClearEndTime";

    UILevelClearWindowLogic() : OfferWindowLogic(PurchaseConfig::LevelClear, 200) {}
    engine::Handle<engine::Text> txtTime;
    std::int64_t dateTime = 0; ///< end of the countdown, local ticks
    float time = 0;
    void UpdateCountdown();

protected:
    void OnLoad(LogicData& data) override;
    void Update() override;
    void OnResult(Kelvra::PurchaseProcessingResult result) override;
};

/// Registers the layout kinds of the offer windows and of GoogsItemView.
void RegisterOfferLayoutKinds();

} // namespace game
