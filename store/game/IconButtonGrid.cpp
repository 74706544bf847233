/*
 * Decides which feature buttons the level map shows, and runs the piggy bank's feeding animation
 * and the weekend sale's countdown. Awake wires the clicks; OnEnable subscribes to the store's
 * events, hides the buttons whose setters may return without touching them, and runs the full
 * refresh, which later events repeat in whole or in part. OnDisable has to undo each subscription.
 * Delayed and tweened work reaches the bar through handles, because the bar can be destroyed
 * before that work ends.
 */
#include "store/game/IconButtonGrid.h"

#include "engine/io/Addressables.h"
#include "engine/io/Layout.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/timers/Handler.h"
#include "localisation/generated/Locale.h"
#include "store/game/OfferTime.h"
#include "store/game/OfferWindows.h"
#include "store/game/PiggyBankManager.h"
#include "store/game/PurchaseManager.h"
#include "store/game/SignWeek.h"
#include "store/game/StoreServices.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/WindowUIConfig.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace game {

namespace {

constexpr const char* ClipDefault = "Default";
constexpr const char* ClipPlay = "play";
constexpr const char* ClipFull = "full";

// Switches the object that carries a component. An empty or dead handle is passed over, so a
// layout may leave out a button and the setters need no check of their own.
template <typename T>
void ShowOf(const engine::Handle<T>& component, bool shown) {
    if (T* alive = component.Get()) {
        alive->gameObject()->SetActive(shown);
    }
}

void Show(const engine::Handle<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* alive = object.Get()) {
        alive->SetActive(shown);
    }
}

template <typename T>
bool Shown(const engine::Handle<T>& component) {
    T* alive = component.Get();
    return alive != nullptr && alive->gameObject()->activeSelf();
}

// Without a role the level counts as -1, which is below each unlock level used here (8, 13, 15 and
// 20), so the level-bound buttons stay locked.
int TopestLevel() {
    RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->TopestLevel() : -1;
}

void Open(const char* window) {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    OpenWindow(window);
}

} // namespace

IconButtonGrid* IconButtonGrid::Attach(engine::SceneObject* parent) {
    try {
        engine::SceneObject* object = engine::Addressables::Instantiate(TemplateKey, parent).object;
        object->SetActive(true);
        return object->GetComponent<IconButtonGrid>();
    } catch (const std::exception& e) {
        Quenmark::Log::E(std::string("IconButtonGrid : ") + e.what());
        return nullptr;
    }
}

// The cast keeps the division from truncating to 0. Examples: 0 stays 0, 500 gives 0.125 and is
// raised to 0.25, 3000 gives 0.75, and anything from 4000 up gives 1.
float IconButtonGrid::PiggyFill(int content) {
    const float fill = static_cast<float>(content) / PiggyBankManager::GOLD4000;
    return fill > 0 && fill < 0.25f ? 0.25f : std::min(fill, 1.0f);
}

void IconButtonGrid::Awake() {
    const std::pair<engine::Handle<engine::Button>*, void (IconButtonGrid::*)()> bindings[] = {
        {&dailyChallenge, &IconButtonGrid::OpenDailyChallenge},
        {&piggyBankBtn, &IconButtonGrid::OpenPiggyBank},
        {&starterPackBtn, &IconButtonGrid::OpenStarterPack},
        {&weekendSaleBtn, &IconButtonGrid::OpenWeekendSale},
        {&signInBtn, &IconButtonGrid::OpenSignIn},
        {&ADBtn, &IconButtonGrid::OpenRemoveAd},
    };
    // The listeners hold a handle and not a raw pointer, so a click arriving after the bar is
    // destroyed does nothing.
    engine::Handle<IconButtonGrid> self(this);
    for (const auto& binding : bindings) {
        const auto button = binding.first; // named, not bound: the lambda captures them (clang 14 cannot)
        const auto member = binding.second;
        if (*button) {
            (*button)->onClick.AddListener([self, member] {
                if (self.IsAlive()) {
                    (self.Get()->*member)();
                }
            });
        }
    }
    // The bank button's clips, where its template brings none of its own.
    if (piggyBankBtn) {
        auto* clips = piggyBankBtn->gameObject()->GetComponent<engine::Animation>();
        if (clips == nullptr) {
            clips = piggyBankBtn->gameObject()->AddComponent<engine::Animation>();
        }
        // Each clip is looked up by name first, so a clip the template brings under the same name
        // is kept and only the missing ones are added.
        if ((*clips)[ClipDefault] == nullptr) {
            clips->AddClip({1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, ClipDefault);
        }
        if ((*clips)[ClipPlay] == nullptr) {
            clips->AddClip({0.8f, 1.0f, 1.15f, 1.0f, 1.0f}, ClipPlay);
        }
        if ((*clips)[ClipFull] == nullptr) {
            clips->AddClip({1.0f, 1.1f, 1.1f, 1.0f, 1.0f}, ClipFull);
        }
    }
}

// Subscribes before the first refresh, so a configuration that finishes loading later still
// reaches the bar. Each Add here needs its Remove in OnDisable.
void IconButtonGrid::OnEnable() {
    auto& store = PurchaseManager::Instance();
    store.OnBuySuccess.Add(EventCallback<std::string>::Bind<&IconButtonGrid::OnBuySuccess>(*this));
    store.OnShowStarterPackBtn.Add(EventCallback<>::Bind<&IconButtonGrid::SetStarterPack>(*this));
    store.OnShowWeekendSaleBtn.Add(EventCallback<>::Bind<&IconButtonGrid::SetWeekendSale>(*this));
    store.OnLoadConfigEnd.Add(EventCallback<>::Bind<&IconButtonGrid::OnLoadConfigEnd>(*this));
    store.OnSigned.Add(EventCallback<>::Bind<&IconButtonGrid::SetSignIn>(*this));
    m_refresh = EventBus::Instance().Register<>(Events::ID_REFRESH_LEVEL_BUTTON,
                                                EventCallback<>::Bind<&IconButtonGrid::OnLoadConfigEnd>(*this));
    // These five are hidden first because their setters can return early and leave a button as it
    // was; without this, a button from the last showing could survive. The lucky wheel and the
    // daily challenge are missing here because their setters switch them both ways.
    ShowOf(piggyBankBtn, false);
    ShowOf(starterPackBtn, false);
    ShowOf(weekendSaleBtn, false);
    ShowOf(signInBtn, false);
    ShowOf(ADBtn, false);
    // The configuration may have loaded before the bar was shown, in which case no event would
    // come, so the refresh is run once directly.
    OnLoadConfigEnd();
}

// Binding the same method and object again yields an equal callback, which is how Remove finds the
// one added in OnEnable. A pair missed here would leave the store calling a hidden or destroyed
// bar.
void IconButtonGrid::OnDisable() {
    auto& store = PurchaseManager::Instance();
    store.OnBuySuccess.Remove(EventCallback<std::string>::Bind<&IconButtonGrid::OnBuySuccess>(*this));
    store.OnShowStarterPackBtn.Remove(EventCallback<>::Bind<&IconButtonGrid::SetStarterPack>(*this));
    store.OnShowWeekendSaleBtn.Remove(EventCallback<>::Bind<&IconButtonGrid::SetWeekendSale>(*this));
    store.OnLoadConfigEnd.Remove(EventCallback<>::Bind<&IconButtonGrid::OnLoadConfigEnd>(*this));
    store.OnSigned.Remove(EventCallback<>::Bind<&IconButtonGrid::SetSignIn>(*this));
    // Only the bar's own listener: the same as dropping the id while the bar is its only listener.
    m_refresh.Disconnect();
    // A hidden bar plays no feeding (a newer bar's listener stays).
    m_feed.Disconnect();
}

// Also serves as the listener for ID_REFRESH_LEVEL_BUTTON. While the shop is inactive the four
// sale buttons are not touched, so after OnEnable they stay hidden; sign-in, wheel and daily
// challenge do not depend on the shop.
void IconButtonGrid::OnLoadConfigEnd() {
    if (PurchaseManager::Instance().IsActive) {
        SetPiggyBank();
        SetStarterPack();
        SetWeekendSale();
        SetRemoveAD();
    }
    SetSignIn();
    SetTurnTable();
    SetDailyChallenge();
}

void IconButtonGrid::SetPiggyBank() {
    if (TopestLevel() < 15) {
        return;
    }
    ShowOf(piggyBankBtn, true);
    const int content = PiggyBankManager::Instance().GoldCount();
    // Remembered for Feed, which runs after the guide has already added the amount to the bank.
    // Counting up from the live GoldCount there would add the amount twice.
    m_piggyContent = content;
    if (fillAmount) {
        fillAmount->fillAmount = PiggyFill(content);
    }
    // A content of 3999 still takes this branch and 4000 takes the other. Each branch sets the
    // shared isfull flag, the count, the full label and the clip together, so they agree.
    if (content < PiggyBankManager::GOLD4000) {
        PiggyBankLevelAction::isfull = false;
        SetPiggyCount(content);
        ShowOf(txtPiggyBankCount, true);
        Show(txtFull, false);
        PlayPiggyClip(ClipDefault);
        // The newest bar showing the bank plays the feeding.
        EventBus& bus = EventBus::Instance();
        // The id is cleared before registering; the other way round, the bar would drop its own
        // new listener. The callback holds a raw this, which relies on OnDisable disconnecting
        // m_feed.
        bus.Unregister(Events::ID_PIGGY_FEED);
        m_feed = bus.Register<int, std::function<void(bool)>>(
            Events::ID_PIGGY_FEED,
            EventCallback<int, std::function<void(bool)>>::From(
                [this](int amount, std::function<void(bool)> done) { Feed(amount, std::move(done)); }));
    } else {
        PiggyBankLevelAction::isfull = true;
        ShowOf(txtPiggyBankCount, false);
        Show(txtFull, true);
        PlayPiggyClip(ClipFull);
    }
}

void IconButtonGrid::SetPiggyCount(int value) {
    if (txtPiggyBankCount) {
        txtPiggyBankCount->text = std::to_string(value);
    }
}

void IconButtonGrid::PlayPiggyClip(const char* clip) {
    if (!piggyBankBtn) {
        return;
    }
    if (auto* clips = piggyBankBtn->gameObject()->GetComponent<engine::Animation>()) {
        clips->Play(clip);
    }
}

void IconButtonGrid::Feed(int amount, std::function<void(bool)> done) {
    const int start = m_piggyContent;
    // Cuts the amount to the room left, so the count never passes the limit: from 3900, feeding
    // 300 becomes 100 and ends on exactly 4000, the value the count tween tests for.
    amount = std::clamp(amount, 0, PiggyBankManager::GOLD4000 - start);
    PlayPiggyClip(ClipPlay);
    engine::Handle<IconButtonGrid> self(this);
    Components::Handler::Delay(0.2f, [self, start, amount] {
        IconButtonGrid* bar = self.Get();
        if (bar == nullptr) {
            return;
        }
        const float from = PiggyFill(start);
        // The amount is added to the raised starting fill so that small feedings still move the
        // bar. From 400 with 200 added it goes from 0.25 to 0.30, whereas PiggyFill(600) would be
        // 0.25 again and show no movement.
        const float to = std::min(1.0f, PiggyFill(start) + static_cast<float>(amount) / PiggyBankManager::GOLD4000);
        if (engine::Image* fill = bar->fillAmount.Get()) {
            // The tween can outlive the image, so its getter and setter check this handle at every
            // step.
            engine::Handle<engine::Image> image(fill);
            fill->fillAmount = from;
            engine::Tweens::To([image] { return image ? image->fillAmount : 0.0f; },
                               [image](float value) {
                                   if (image) {
                                       image->fillAmount = value;
                                   }
                               },
                               to, 0.4f)
                .SetTarget(fill);
        }
        // The running count lives on the heap because both tween lambdas share it after this
        // delayed call has returned.
        auto shown = std::make_shared<int>(start);
        engine::Tweens::To([shown] { return *shown; },
                           [self, shown](int value) {
                               *shown = value;
                               IconButtonGrid* alive = self.Get();
                               if (alive == nullptr) {
                                   return;
                               }
                               alive->SetPiggyCount(value);
                               // Reaching the limit swaps the count for the full label during the
                               // tween itself; the clip follows in the last step.
                               if (value == PiggyBankManager::GOLD4000) {
                                   PiggyBankLevelAction::isfull = true;
                                   ShowOf(alive->txtPiggyBankCount, false);
                                   Show(alive->txtFull, true);
                               }
                           },
                           start + amount, 0.4f)
            .SetTarget(bar);
    });
    // Scheduled apart from the tweens, so done does not depend on the bar or its image still being
    // there. A null done is skipped.
    Components::Handler::Delay(0.8f, [self, start, amount, done = std::move(done)] {
        if (IconButtonGrid* bar = self.Get()) {
            bar->PlayPiggyClip(start + amount >= PiggyBankManager::GOLD4000 ? ClipFull : ClipDefault);
        }
        // The guide holds the input lock until this: it must come even when the bar went.
        if (done) {
            done(true);
        }
    });
}

// Shows the button once the offer has been presented and until it is bought. It never hides it:
// that is left to OnBuySuccess and OnEnable.
void IconButtonGrid::SetStarterPack() {
    if (GuideComponent::HasFlag("ShowStarterPack") && !GuideComponent::HasFlag("purchaseIDstarterpack")) {
        ShowOf(starterPackBtn, true);
    }
}

void IconButtonGrid::SetWeekendSale() {
    if (TopestLevel() < 20 || !OfferTime::IsWeekend()) {
        return;
    }
    // The time is read once, so the purchase test, the end of the sale and the first countdown
    // text all refer to the same moment.
    const std::int64_t now = OfferTime::NowTicks();
    // The stored ticks work as an end time: while they lie at or after now the sale counts as
    // bought and stays hidden. A missing or past value lets it show.
    if (auto bought = OfferTime::ReadTicks(UIWeekendSaleWindowLogic::KeyWeekendSaleTimeBuy); bought && *bought >= now) {
        return;
    }
    weekendSaleDateTime = OfferTime::ComingMonday(now);
    ShowOf(weekendSaleBtn, true);
    if (txtWeekendSaleTime) {
        txtWeekendSaleTime->text = OfferTime::Countdown(weekendSaleDateTime - now);
    }
    if (weekendSaleMore) {
        weekendSaleMore->text = Languages::Generated::Locale::More(133);
    }
}

// Runs the countdown only while the sale button is switched on. At zero it hides the button, so
// the following frames stop at the first test until SetWeekendSale shows it again.
void IconButtonGrid::Update() {
    if (!Shown(weekendSaleBtn)) {
        return;
    }
    const std::int64_t remaining = weekendSaleDateTime - OfferTime::NowTicks();
    if (remaining <= 0) {
        ShowOf(weekendSaleBtn, false);
        return;
    }
    if (txtWeekendSaleTime) {
        txtWeekendSaleTime->text = OfferTime::Countdown(remaining);
    }
}

void IconButtonGrid::SetRemoveAD() {
    // The preference defaults to 0, which leaves the button hidden as OnEnable set it. Once it is
    // 1, the button follows haveFreeAD in both directions.
    if (engine::PlayerPrefs::GetInt(UINoAdsWindowLogic::KeyMainRemoveADIcon, 0) == 1) {
        ShowOf(ADBtn, !PurchaseManager::Instance().haveFreeAD);
    }
}

void IconButtonGrid::SetSignIn() {
    if (TopestLevel() < 8) {
        return;
    }
    // The week is checked before SignedToday is asked, so that a new week's reset is already in
    // place when the answer decides the button.
    SignWeek::CheckWeek();
    ShowOf(signInBtn, !hooks::Ask(StoreServices::Get().SignedToday));
}

void IconButtonGrid::SetTurnTable() {
    const auto& services = StoreServices::Get();
    // The wheel needs both answers, and the count is asked only when the wheel is unlocked. The
    // result switches the button on or off, so no earlier hiding is needed.
    ShowOf(turnTableBtn, hooks::Ask(services.UnlockedTurnTable) && hooks::Ask(services.HaveTurnTableCount));
}

void IconButtonGrid::SetDailyChallenge() {
    // Needs both the experiment switch and level 13, and hides the button outright when either
    // fails.
    if (!ExperimentModule::isDailyChallenge || TopestLevel() < 13) {
        ShowOf(dailyChallenge, false);
        return;
    }
    ShowOf(dailyChallenge, true);
    // The marker on the button stays visible until today's challenge is complete.
    Show(dailyChallengeDian, !hooks::Ask(StoreServices::Get().IsCompleteToday));
}

// Applies a purchase to the one button it concerns and ignores other product ids. The piggy bank
// button is refreshed and not hidden, because the bank remains in use and its content has to be
// read again.
void IconButtonGrid::OnBuySuccess(const std::string& id) {
    if (id == PurchaseConfig::StarterPack) {
        ShowOf(starterPackBtn, false);
    } else if (id == PurchaseConfig::WeekendSale) {
        ShowOf(weekendSaleBtn, false);
    } else if (id == PurchaseConfig::RemovePopupAds) {
        ShowOf(ADBtn, false);
    } else if (id == PurchaseConfig::PiggyBank) {
        SetPiggyBank();
    }
}

void IconButtonGrid::OpenDailyChallenge() {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    hooks::Call(StoreServices::Get().SendDailyChallenge_home_touch);
    OpenWindow(ui::WindowUIConfig::UI_DailyChallenge);
}

void IconButtonGrid::OpenPiggyBank() { Open(ui::WindowUIConfig::UI_PiggyBank); }

void IconButtonGrid::OpenStarterPack() { Open(ui::WindowUIConfig::UI_StarterPackWindow); }

void IconButtonGrid::OpenWeekendSale() { Open(ui::WindowUIConfig::UI_WeekendSaleWindow); }

void IconButtonGrid::OpenSignIn() { Open(ui::WindowUIConfig::UI_WeeklySignInDialog); }

// Does not go through Open, since the counter is reset between the haptic and the window: opening
// the offer from this button starts closeInterADCount from 0 again.
void IconButtonGrid::OpenRemoveAd() {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    PurchaseManager::Instance().closeInterADCount = 0;
    OpenWindow(ui::WindowUIConfig::UI_NoAdsWindow);
}

void IconButtonGrid::RegisterLayoutKind() {
    // The strings are the field names looked up in the layout data, so renaming a member does not
    // require renaming its string. A field left out here keeps an empty handle, for which Awake
    // adds no listener and ShowOf does nothing.
    engine::ComponentRegistry::Register<IconButtonGrid>(
        "game::IconButtonGrid", [](IconButtonGrid& bar, engine::LayoutFields& f) {
            game::ui::LayoutNodes::Bind(bar, f,
                                        {
                                            {"turnTableBtn", &IconButtonGrid::turnTableBtn},
                                            {"piggyBankBtn", &IconButtonGrid::piggyBankBtn},
                                            {"txtPiggyBankCount", &IconButtonGrid::txtPiggyBankCount},
                                            {"txtFull", &IconButtonGrid::txtFull},
                                            {"starterPackBtn", &IconButtonGrid::starterPackBtn},
                                            {"dailyChallenge", &IconButtonGrid::dailyChallenge},
                                            {"dailyChallengeDian", &IconButtonGrid::dailyChallengeDian},
                                            {"ADBtn", &IconButtonGrid::ADBtn},
                                            {"weekendSaleBtn", &IconButtonGrid::weekendSaleBtn},
                                            {"txtWeekendSaleTime", &IconButtonGrid::txtWeekendSaleTime},
                                            {"weekendSaleMore", &IconButtonGrid::weekendSaleMore},
                                            {"fillAmount", &IconButtonGrid::fillAmount},
                                            {"signInBtn", &IconButtonGrid::signInBtn},
                                        });
        });
}

} // namespace game
