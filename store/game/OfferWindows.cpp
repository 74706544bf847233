/*
 * Runs the offer windows from load to close, and registers how their fields are filled from
 * layouts. A load binds the buttons, reports the view and fills in price and contents; buying
 * hides the window and hands two callbacks to PurchaseManager. The closing callback either shows
 * the window again or ends it, and the windows that were given a continuation run it on the way
 * out. The two timed offers keep their end in the preferences, so a later load can pick up the
 * same countdown. Optional parts are reached through handles that are checked first, so a layout
 * may leave them out.
 */
#include "store/game/OfferWindows.h"

#include "engine/core/Time.h"
#include "engine/io/Layout.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/NetworkReachability.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/play/session/Session.h"
#include "localisation/generated/Locale.h"
#include "store/game/OfferTime.h"
#include "store/game/PurchaseManager.h"
#include "store/game/StoreServices.h"
#include "store/purchasing/PurchasingModule.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <fmt/format.h>

namespace game {

namespace {

// A handle that no longer resolves to an object is passed over, so callers need not check it
// first.
void Show(const engine::Handle<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* alive = object.Get()) {
        alive->SetActive(shown);
    }
}

template <typename T>
void ShowOf(const engine::Handle<T>& component, bool shown) {
    if (T* alive = component.Get()) {
        alive->gameObject()->SetActive(shown);
    }
}

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (text) {
        text->text = value;
    }
}

/// Binds a button to a member of the logic, through a handle: a tap after the window went does nothing.
template <typename L>
void Bind(const engine::Handle<engine::Button>& button, L* logic, void (L::*member)()) {
    if (!button) {
        return;
    }
    // The listener holds a handle rather than the raw pointer, because the button may outlive the
    // logic. Calling through the member pointer still dispatches virtually, so binding
    // OfferWindowLogic::OnClose reaches a subclass's own OnClose.
    engine::Handle<L> self(logic);
    button->onClick.AddListener([self, member] {
        if (self.IsAlive()) {
            (self.Get()->*member)();
        }
    });
}

void SetSwitches(const std::vector<engine::Handle<ui::SwitchesImage>>& images, ui::SwitchesImage::SwitchState state) {
    for (const auto& image : images) {
        if (image) {
            image->SetState(state);
        }
    }
}

/// Booster objects show "x" and the count in their first child's text.
void SetBooster(const engine::Handle<engine::SceneObject>& object, int count) {
    engine::SceneObject* alive = object.Get();
    if (alive == nullptr) {
        return;
    }
    // A count of 0 hides the object and leaves its old text alone; 3 shows it with "x3".
    alive->SetActive(count > 0);
    if (count > 0 && !alive->children().empty()) {
        if (auto* text = alive->children().front()->GetComponent<engine::Text>()) {
            text->text = "x" + std::to_string(count);
        }
    }
}

} // namespace

void GoogsItemView::SetData(const Goods& goods) {
    SetText(count, std::to_string(goods.coinCount));
    SetText(originCount, fmt::format("{}", goods.originCoinCount));
    SetBooster(bomb, goods.bombCount);
    SetBooster(nectar, goods.nectarCount);
    SetBooster(laser, goods.laserCount);
    SetBooster(rocket, goods.rocketCount);
}

// Meant to be called from a subclass's OnLoad, after the base load. It adds listeners to both
// buttons, so it belongs in a load once.
void OfferWindowLogic::ShowGood() {
    Bind(closeButton, this, &OfferWindowLogic::OnClose);
    Bind(btnOk, this, &OfferWindowLogic::OnBuy);
    // A count of 0 means the offer has no such text, and whatever the layout holds stays.
    if (m_more > 0) {
        SetText(txtMore, Languages::Generated::Locale::More(m_more));
    }
    // Reported before the good is looked up, so a view counts even when no price can be shown.
    Analytics::Get().ShowPurchaseWindow(m_productId);
    const Goods* goods = PurchaseManager::Instance().GetGoodsById(m_productId);
    if (goods == nullptr) {
        // The offers assume their good is in the player's tier; without it the window shows no price.
        return;
    }
    SetText(txtPrice, goods->GetPrice());
    if (itemView) {
        itemView->SetData(*goods);
    }
}

void OfferWindowLogic::OnBuy() {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    // Tested before the window hides: offline, the player keeps the window and sees just the
    // toast.
    if (engine::Network::internetReachability() == engine::NetworkReachability::NotReachable) {
        ui::WindowUIManager::Instance().ShowToast();
        return;
    }
    // Hidden, not closed, so that this object can still receive the outcome and be shown again
    // after a failure.
    gameObject()->SetActive(false);
    // The purchase runs on its own and may finish after the window is gone; both callbacks check
    // this handle before they touch the logic.
    engine::Handle<OfferWindowLogic> self(this);
    auto result = [self](Kelvra::PurchaseProcessingResult answer) {
        if (self.IsAlive()) {
            self->OnResult(answer);
        }
    };
    // Kept apart from the result callback: that one records the answer, this one decides what
    // becomes of the window.
    auto closed = [self](bool rewarded) {
        if (self.IsAlive()) {
            self->OnPurchaseClosed(rewarded);
        }
    };
    // Nothing waits for the purchase here; its outcome arrives solely through the two callbacks.
    engine::Forget(PurchaseManager::Instance().PurchaseItem(m_productId, result, closed, false));
}

void OfferWindowLogic::ShowAgain() { gameObject()->SetActive(true); }

void OfferWindowLogic::OnPurchaseClosed(bool rewarded) {
    if (!rewarded) {
        ShowAgain();
        return;
    }
    // Set before OnClose, which reads it to tell this automatic close from a tap. The call is
    // virtual, so the starter pack and no-ads windows also run their continuations on this path.
    isVibrate = true;
    OnClose();
}

void OfferWindowLogic::OnClose() {
    if (!isVibrate) {
        VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    }
    CloseWindow();
}

void OfferContentTexts::ContentTextChange(bool exHard) {
    // Each row is plain, hard, super. The plain text serves as the source for the other two, so a
    // row without it is skipped whole and its other versions keep their state.
    for (auto& [plain, hard, super] : texts) {
        if (!plain) {
            continue;
        }
        plain->gameObject()->SetActive(false);
        // Reading from the plain text still works after its object is hidden, since hiding does
        // not change the string.
        SetText(hard, plain->text);
        SetText(super, plain->text);
        ShowOf(super, exHard);
        ShowOf(hard, !exHard);
    }
}

// Starter pack.

void UIStarterPackWindowLogic::OnLoad(LogicData& data) {
    LogicBase::OnLoad(data);
    action = data.actionBool;
    // PurchaseManager::ShowStarterPack reads this flag to offer the pack on level 11 once. Setting
    // it on load also covers the window being opened some other way.
    GuideComponent::ToggleFlag("ShowStarterPack", true);
    PurchaseManager::Instance().OnShowStarterPackBtn.Invoke();
    ShowGood();
}

void UIStarterPackWindowLogic::OnClose() {
    if (!isVibrate) {
        VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    }
    // The member is emptied before the call, so a second close, even one started from inside the
    // callback, finds nothing left to run.
    if (auto callback = std::exchange(action, nullptr)) {
        callback(true);
    }
    CloseWindow();
}

// Special offer.

void UISpecialOfferWindowLogic::OnLoad(LogicData& data) {
    LogicBase::OnLoad(data);
    ShowGood();
    // The first title and description are hidden for both difficulties; the choice is between the
    // second pair and the third, which is for extra-hard play.
    ShowOf(Title01, false);
    ShowOf(Descroption01, false);
    const bool exHard = GameManager::GameData().ExHard;
    contents.ContentTextChange(exHard);
    ShowOf(Title03, exHard);
    ShowOf(Descroption03, exHard);
    ShowOf(Title02, !exHard);
    ShowOf(Descroption02, !exHard);
    SetSwitches(_switchesImages,
                exHard ? ui::SwitchesImage::SwitchState::HIGHLIGHT : ui::SwitchesImage::SwitchState::SKIN);
}

// No ads.

void UINoAdsWindowLogic::OnLoad(LogicData& data) {
    // ShowGood is not used here, so this load does its own binding, view report and price, and
    // leaves the item view and the "more" text alone.
    LogicBase::OnLoad(data);
    // The ad loading dialog is closed first so that it does not stay up together with this window.
    ui::WindowUIManager::Instance().CloseWindow(ui::WindowUIConfig::UiADLoadingDialog);
    Analytics::Get().ShowPurchaseWindow(PurchaseConfig::RemovePopupAds);
    action = data.action;
    // The cast makes both arguments name the same class, which Bind needs to deduce its type; the
    // virtual call still ends in this window's OnClose.
    Bind(closeButton, static_cast<OfferWindowLogic*>(this), &OfferWindowLogic::OnClose);
    // OnCloseInterAD stores 2 or 4 before it opens this window, so the "don't show" choice appears
    // with the fourth ad of a day and not with the second.
    Show(dontShow, PurchaseManager::Instance().closeInterADCount == 4);
    if (toggle) {
        toggle->onValueChanged.AddListener(
            [](bool ticked) { engine::PlayerPrefs::SetInt(KeyNotShowNoADsWindow, ticked ? 1 : 0); });
    }
    Bind(btnOk, static_cast<OfferWindowLogic*>(this), &OfferWindowLogic::OnBuy);
    engine::PlayerPrefs::SetInt(KeyMainRemoveADIcon, 1);
    if (const Goods* goods = PurchaseManager::Instance().GetGoodsById(PurchaseConfig::RemovePopupAds)) {
        SetText(txtPrice, goods->GetPrice());
    }
}

// Reached from the close button and, through the base OnPurchaseClosed, after a reward, so the
// ads' continuation follows in both cases.
void UINoAdsWindowLogic::OnClose() {
    if (!isVibrate) {
        VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    }
    // Taken before it runs: the ad layer's continuation must run once, however the window closes.
    if (auto callback = std::exchange(action, nullptr)) {
        callback();
    }
    CloseWindow();
}

// Don't give up.

void UIDontGiveUpWindowLogic::OnLoad(LogicData& data) {
    LogicBase::OnLoad(data);
    ShowGood();
    const GameData& play = GameManager::GameData();
    contents.ContentTextChange(play.ExHard);
    // Extra-hard is tested first and wins if both flags are set: 2 for extra-hard, 1 for
    // difficult, 0 otherwise.
    const int variant = play.ExHard ? 2 : play.Difficult ? 1 : 0;
    const engine::Handle<engine::Text> titles[] = {title01, title02, title03};
    const engine::Handle<engine::Text> texts[] = {txt01, txt02, txt03};
    for (int i = 0; i < 3; ++i) {
        // One title and one text stay visible: variant 1 shows title02 and txt02 and hides the
        // other four.
        ShowOf(titles[i], i == variant);
        ShowOf(texts[i], i == variant);
    }
    // The variant doubles as the switch state, so the numbers 0 to 2 above depend on the order of
    // the SwitchState values; reordering that enum would change the images.
    SetSwitches(_switchesImages, static_cast<ui::SwitchesImage::SwitchState>(variant));
}

// Does not go through OnClose as the base version does, because OnClose here opens the
// level-failed window, and a player who has just paid is to play on.
void UIDontGiveUpWindowLogic::OnPurchaseClosed(bool rewarded) {
    if (!rewarded) {
        ShowAgain();
        return;
    }
    CloseWindow();
    // The cast gives null both when there is no session and when the session is of another kind;
    // the window has closed by then and no recovery takes place.
    if (auto* session = dynamic_cast<play::Session*>(GameManager::Session())) {
        session->Recovery(RecoveryBullets);
    }
}

void UIDontGiveUpWindowLogic::OnClose() {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    // Declining the bundle accepts the loss, so the failed window takes over from this one.
    OpenWindow(ui::WindowUIConfig::UI_FailedDialog);
    CloseWindow();
}

// Weekend sale.

void UIWeekendSaleWindowLogic::OnLoad(LogicData& data) {
    // Does the steps of ShowGood itself, with the sale's end settled between the view report and
    // the price.
    LogicBase::OnLoad(data);
    action = data.actionBool;
    Bind(closeButton, static_cast<OfferWindowLogic*>(this), &OfferWindowLogic::OnClose);
    Bind(btnOk, static_cast<OfferWindowLogic*>(this), &OfferWindowLogic::OnBuy);
    SetText(txtMore, Languages::Generated::Locale::More(133));
    PurchaseManager::Instance().OnShowWeekendSaleBtn.Invoke();
    Analytics::Get().ShowPurchaseWindow(PurchaseConfig::WeekendSale);
    // A stored end is kept, so opening the window again during one weekend counts down to the same
    // Monday.
    if (auto stored = OfferTime::ReadTicks(KeyWeekendSaleTime)) {
        dateTime = *stored;
    } else {
        // Opened on Saturday at 15:00, the sale ends at Monday 00:00, and the countdown starts at
        // 33:00:00.
        dateTime = OfferTime::ComingMonday(OfferTime::NowTicks());
        OfferTime::WriteTicks(KeyWeekendSaleTime, dateTime);
    }
    // Drawn at once, as Update would otherwise leave the layout's text in place for the first
    // second.
    UpdateCountdown();
    if (const Goods* goods = PurchaseManager::Instance().GetGoodsById(PurchaseConfig::WeekendSale)) {
        SetText(txtPrice, goods->GetPrice());
        if (itemView) {
            itemView->SetData(*goods);
        }
    }
}

void UIWeekendSaleWindowLogic::UpdateCountdown() {
    // Uses the form with total hours, since the time left to Monday can pass 24 hours.
    SetText(txtTime, OfferTime::Countdown(dateTime - OfferTime::NowTicks()));
}

void UIWeekendSaleWindowLogic::Update() {
    time += engine::Time::deltaTime();
    // The timer only sets how often the text is redrawn. The remaining time is taken afresh from
    // the wall clock each time, so uneven frames add no error to the countdown.
    if (time >= 1.0f) {
        time = 0;
        UpdateCountdown();
    }
}

void UIWeekendSaleWindowLogic::OnResult(Kelvra::PurchaseProcessingResult result) {
    if (result == Kelvra::PurchaseProcessingResult::Complete) {
        // The end time serves as the mark of which sale was bought: copying the stored text ties
        // the purchase to this weekend, and a later sale with another end will not match it.
        engine::PlayerPrefs::SetString(KeyWeekendSaleTimeBuy, engine::PlayerPrefs::GetString(KeyWeekendSaleTime));
    }
}

// Runs the continuation here instead of through OnClose, whose haptic is unconditional in this
// window.
void UIWeekendSaleWindowLogic::OnPurchaseClosed(bool rewarded) {
    if (!rewarded) {
        ShowAgain();
        return;
    }
    if (auto callback = std::exchange(action, nullptr)) {
        callback(true);
    }
    CloseWindow();
}

void UIWeekendSaleWindowLogic::OnClose() {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    if (auto callback = std::exchange(action, nullptr)) {
        // The guide that opened the window is told true here as well, so declining the sale
        // completes it just as buying does.
        callback(true);
    }
    CloseWindow();
}

// Level clear.

void UILevelClearWindowLogic::OnLoad(LogicData& data) {
    LogicBase::OnLoad(data);
    ShowGood();
    std::optional<std::int64_t> end;
    // The stored end counts only while the flag is set. With the flag cleared, an old end left in
    // the preferences is ignored and a new countdown begins.
    if (engine::PlayerPrefs::GetInt(KeyShowLevelClear, 0) != 0) {
        end = OfferTime::ReadTicks(KeyLevelClearEndTime);
    }
    if (!end) {
        // Three hours are 10,800 seconds, or 108,000,000,000 ticks. The last factor is 64-bit,
        // which keeps the product from overflowing an int.
        end = OfferTime::NowTicks() + 3 * 3600 * OfferTime::TicksPerSecond;
        engine::PlayerPrefs::SetInt(KeyShowLevelClear, 1);
        OfferTime::WriteTicks(KeyLevelClearEndTime, *end);
    }
    // An end that has already passed is taken over as well, and then shows as 00:00:00.
    dateTime = *end;
    UpdateCountdown();
}

void UILevelClearWindowLogic::UpdateCountdown() {
    SetText(txtTime, OfferTime::ClockCountdown(dateTime - OfferTime::NowTicks()));
}

void UILevelClearWindowLogic::Update() {
    time += engine::Time::deltaTime();
    if (time >= 1.0f) {
        time = 0;
        UpdateCountdown();
    }
}

void UILevelClearWindowLogic::OnResult(Kelvra::PurchaseProcessingResult result) {
    if (result == Kelvra::PurchaseProcessingResult::Complete) {
        // Clearing the flag on a completed purchase makes the next load start a fresh three hours.
        engine::PlayerPrefs::SetInt(KeyShowLevelClear, 0);
    }
}

// Layout kinds.

namespace {

using game::ui::LayoutNodes::Component;

// Reads the fields common to the offers. Every offer kind below calls it first and then adds its
// own, so a shared field is added here once.
void ReadOffer(OfferWindowLogic& logic, engine::LayoutFields& f) {
    game::ui::LayoutNodes::Bind(logic, f,
                                {
                                    {"btnOk", &OfferWindowLogic::btnOk},
                                    {"closeButton", &OfferWindowLogic::closeButton},
                                    {"txtPrice", &OfferWindowLogic::txtPrice},
                                    {"txtMore", &OfferWindowLogic::txtMore},
                                    {"itemView", &OfferWindowLogic::itemView},
                                });
}

void ReadContents(OfferContentTexts& contents, engine::LayoutFields& f) {
    // Rows and columns must keep the order of OfferContentTexts::texts: the row picks the content,
    // the column plain, hard or super. ContentTextChange relies on the column order, so a swapped
    // pair would show the wrong version.
    static const char* const names[6][3] = {
        {"BombText", "BombHardText", "BombSuperText"},    {"RocketText", "RocketHardText", "RocketSuperText"},
        {"LaserText", "LaserHardText", "LaserSuperText"}, {"NectarText", "NectarHardText", "NectarSuperText"},
        {"Text250", "HardText250", "SuperText250"},       {"TextDazhe", "HardTextDazhe", "SuperTextDazhe"},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        for (std::size_t v = 0; v < 3; ++v) {
            contents.texts[i][v] = Component<engine::Text>(f, names[i][v]);
        }
    }
}

std::vector<engine::Handle<ui::SwitchesImage>> ReadSwitches(engine::LayoutFields& f) {
    return ui::LayoutNodes::Components<ui::SwitchesImage>(f, "_switchesImages");
}

} // namespace

// Each kind pairs a name with a function that fills a component from layout fields. The quoted
// names have to match the layouts exactly, and the compiler cannot check them, so renaming a
// member here does not rename its field.
void RegisterOfferLayoutKinds() {
    // The item view is a kind of its own because the windows refer to it as a separate component
    // through their itemView handle.
    engine::ComponentRegistry::Register<GoogsItemView>(
        "game::GoogsItemView", [](GoogsItemView& view, engine::LayoutFields& f) {
            game::ui::LayoutNodes::Bind(view, f,
                                        {
                                            {"count", &GoogsItemView::count},
                                            {"originCount", &GoogsItemView::originCount},
                                            {"bomb", &GoogsItemView::bomb},
                                            {"nectar", &GoogsItemView::nectar},
                                            {"laser", &GoogsItemView::laser},
                                            {"rocket", &GoogsItemView::rocket},
                                        });
        });
    engine::ComponentRegistry::Register<UIStarterPackWindowLogic>(
        "game::UIStarterPackWindowLogic",
        [](UIStarterPackWindowLogic& logic, engine::LayoutFields& f) { ReadOffer(logic, f); });
    engine::ComponentRegistry::Register<UISpecialOfferWindowLogic>(
        "game::UISpecialOfferWindowLogic", [](UISpecialOfferWindowLogic& logic, engine::LayoutFields& f) {
            ReadOffer(logic, f);
            game::ui::LayoutNodes::Bind(logic, f,
                                        {
                                            {"Title01", &UISpecialOfferWindowLogic::Title01},
                                            {"Title02", &UISpecialOfferWindowLogic::Title02},
                                            {"Title03", &UISpecialOfferWindowLogic::Title03},
                                            {"Descroption01", &UISpecialOfferWindowLogic::Descroption01},
                                            {"Descroption02", &UISpecialOfferWindowLogic::Descroption02},
                                            {"Descroption03", &UISpecialOfferWindowLogic::Descroption03},
                                        });
            ReadContents(logic.contents, f);
            logic._switchesImages = ReadSwitches(f);
        });
    engine::ComponentRegistry::Register<UINoAdsWindowLogic>(
        "game::UINoAdsWindowLogic", [](UINoAdsWindowLogic& logic, engine::LayoutFields& f) {
            ReadOffer(logic, f);
            game::ui::LayoutNodes::Bind(logic, f,
                                        {
                                            {"dontShow", &UINoAdsWindowLogic::dontShow},
                                            {"toggle", &UINoAdsWindowLogic::toggle},
                                        });
        });
    engine::ComponentRegistry::Register<UIDontGiveUpWindowLogic>(
        "game::UIDontGiveUpWindowLogic", [](UIDontGiveUpWindowLogic& logic, engine::LayoutFields& f) {
            ReadOffer(logic, f);
            game::ui::LayoutNodes::Bind(logic, f,
                                        {
                                            {"txt01", &UIDontGiveUpWindowLogic::txt01},
                                            {"txt02", &UIDontGiveUpWindowLogic::txt02},
                                            {"txt03", &UIDontGiveUpWindowLogic::txt03},
                                            {"title01", &UIDontGiveUpWindowLogic::title01},
                                            {"title02", &UIDontGiveUpWindowLogic::title02},
                                            {"title03", &UIDontGiveUpWindowLogic::title03},
                                        });
            ReadContents(logic.contents, f);
            logic._switchesImages = ReadSwitches(f);
        });
    engine::ComponentRegistry::Register<UIWeekendSaleWindowLogic>(
        "game::UIWeekendSaleWindowLogic", [](UIWeekendSaleWindowLogic& logic, engine::LayoutFields& f) {
            ReadOffer(logic, f);
            game::ui::LayoutNodes::Bind(logic, f, {{"txtTime", &UIWeekendSaleWindowLogic::txtTime}});
        });
    engine::ComponentRegistry::Register<UILevelClearWindowLogic>(
        "game::UILevelClearWindowLogic", [](UILevelClearWindowLogic& logic, engine::LayoutFields& f) {
            ReadOffer(logic, f);
            game::ui::LayoutNodes::Bind(logic, f, {{"txtTime", &UILevelClearWindowLogic::txtTime}});
        });
}

// Names the close button as the way to decline, so an answer that must not spend money takes the
// same route as a player's tap.
LogicBase::Answer OfferWindowLogic::PayingNothingAnswer() { return AnswerBy(AnswerKind::Decline, closeButton.Get()); }

} // namespace game
