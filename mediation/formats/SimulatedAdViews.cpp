/*
 * Drives the views of simulated ads: a banner tinted at random, and a full-screen page whose
 * countdown and buttons raise the events a real ad would. RegisterComponents gives the layout
 * reader the class names and fills the page's control pointers, which Awake needs to attach its
 * button listeners. A banner takes its size first and its position second, since the position is
 * worked out from the height. A page takes OnAttachParams before StartCounter, because the
 * countdown reads the style and platform.
 */
#include "mediation/formats/SimulatedAdViews.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/ProcessState.h"
#include "engine/io/Layout.h"
#include "engine/scene/Color.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/hub/GameManager.h"
#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/core/Utils.h"
#include "mediation/formats/PluginAds.h"
#include "mediation/formats/PluginManager.h"

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>

namespace OrvanMediation {

namespace {

bool PadDevice() { return DefaultDeviceRecognizer().IsPadDevice(); }

float Canvas(float dp) { return Utils::Utils::Dp2CanvasDimension(dp, PadDevice()); }

} // namespace

namespace {

// The language is compared with the part of the device locale before its first separator, so it
// must be a bare code such as pt. Both id and in are Indonesian, the second being the older code.
struct PageWords {
    const char* language;
    const char* advertisement;
    const char* close;
    const char* reward;     ///< before the seconds left to the reward
    const char* failToShow; ///< the test button that makes the page fail to show
    const char* click;      ///< the test button that clicks the ad
};

// The page's own words, by the device language's code; English for any other.
constexpr std::array<PageWords, 15> kPageWords{{
    {"en", "Advertisement", "Close", "Reward in", "Fail to show", "Click the ad"},
    {"de", "Werbung", "Schließen", "Belohnung in", "Nicht anzeigbar", "Anzeige klicken"},
    {"es", "Anuncio", "Cerrar", "Recompensa en", "Fallo al mostrar", "Pulsar anuncio"},
    {"fr", "Publicité", "Fermer", "Récompense dans", "Échec d'affichage", "Cliquer l'annonce"},
    {"id", "Iklan", "Tutup", "Hadiah dalam", "Gagal tampil", "Klik iklan"},
    {"in", "Iklan", "Tutup", "Hadiah dalam", "Gagal tampil", "Klik iklan"},
    {"it", "Pubblicità", "Chiudi", "Premio tra", "Mostra fallita", "Clic sull'annuncio"},
    {"ja", "広告", "閉じる", "報酬まで", "表示に失敗", "広告をクリック"},
    {"ko", "광고", "닫기", "보상까지", "표시 실패", "광고 클릭"},
    {"ms", "Iklan", "Tutup", "Ganjaran dalam", "Gagal dipapar", "Klik iklan"},
    {"pt", "Anúncio", "Fechar", "Recompensa em", "Falha ao exibir", "Clicar no anúncio"},
    {"ru", "Реклама", "Закрыть", "Награда через", "Сбой показа", "Нажать рекламу"},
    {"th", "โฆษณา", "ปิด", "รางวัลใน", "แสดงไม่สำเร็จ", "คลิกโฆษณา"},
    {"vi", "Quảng cáo", "Đóng", "Phần thưởng sau", "Lỗi hiển thị", "Nhấp quảng cáo"},
    {"zh", "廣告", "關閉", "獎勵倒數", "展示失敗", "點擊廣告"},
}};

/// Scales the canvas above the object to a design size, matching a phone's width or a pad's
/// height, so what is laid out on it stays on a tall screen.
void FollowDesignSize(engine::SceneObject& object, engine::Vector2 reference) {
    // The search starts at the object itself and stops at the nearest canvas, so an outer canvas
    // keeps its scale. With no canvas on the way up nothing changes.
    for (engine::SceneObject* o = &object; o != nullptr; o = o->parent()) {
        if (o->GetComponent<engine::Canvas>() != nullptr) {
            auto* scaler = o->GetComponent<engine::CanvasScaler>();
            scaler = scaler != nullptr ? scaler : o->AddComponent<engine::CanvasScaler>();
            scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
            scaler->referenceResolution = reference;
            // At 1 the scale follows the screen's height, at 0 its width: a 1080 wide design on a
            // 720 wide phone is drawn at 720 / 1080, about 0.67.
            scaler->matchWidthOrHeight = PadDevice() ? 1.0f : 0.0f;
            return;
        }
    }
}

const PageWords& Words() {
    const std::string locale = engine::Application::deviceLocale();
    // Both pt_BR and pt-BR give pt. With no separator find_first_of returns npos, which min cuts
    // down to the whole length, so en stays en.
    const std::string code = locale.substr(0, std::min(locale.find_first_of("_-."), locale.size()));
    for (const PageWords& words : kPageWords) {
        if (code == words.language) {
            return words;
        }
    }
    // The English row must stay first: an empty or unlisted code ends here.
    return kPageWords[0];
}

} // namespace

// ---- BannerComponent ----

void BannerComponent::Awake() {
    static constexpr std::array<engine::Color, 6> kColours{{
        {1, 0, 0, 1},                        // red
        {1, 0.921568632f, 0.0156862754f, 1}, // yellow
        {0, 0, 1, 1},                        // blue
        {0, 1, 0, 1},                        // green
        {0.5f, 0.5f, 0.5f, 1},               // gray
        {0, 0, 0, 1},                        // black
    }};
    // Its sizes and margins are in the design canvas's units (1452 wide on a phone, 2581 high on a
    // pad): its canvas is scaled to them, so the banner fits the screen as the network's would.
    FollowDesignSize(*gameObject(), {1452, 2581});
    if (engine::SceneObject* label = gameObject()->FindChild("Label")) {
        if (auto* text = label->GetComponent<engine::Text>()) {
            text->text = Words().advertisement;
        }
    }
    thread_local std::mt19937 random{std::random_device{}()};
    if (auto* image = gameObject()->GetComponent<engine::Image>()) {
        // The distribution includes both ends, so the upper bound is the last index, 5 for six
        // colours.
        image->color = kColours[std::uniform_int_distribution<std::size_t>(0, kColours.size() - 1)(random)];
    }
}

void BannerComponent::SetADSize(const ADSize& adSize) {
    // Both tests must hold for the fixed width of 1080; otherwise the size's own width is used.
    // The height is the size's in either case.
    const bool wide = Utils::Utils::BannerOrLeaderBoard(adSize) && PluginManagerHelper::AdaptiveBanner();
    const float width = Canvas(static_cast<float>(wide ? 1080 : adSize.Width));
    const float height = Canvas(static_cast<float>(adSize.Height));
    if (auto* rect = gameObject()->GetComponent<engine::RectTransform>()) {
        rect->sizeDelta = {width, height};
    }
}

// The sign follows the upward y axis: a top margin pushes down, a bottom margin up. Margins of 30
// and 10 canvas units give -30 for Top, 10 for Bottom and 10 - 30 = -20 for Center.
float BannerComponent::GetAdVerticalMargins(const ADSize& adSize, ADPosition position) {
    auto [topDp, bottomDp] = PluginManagerHelper::GetVerticalMargins(adSize);
    const float top = Canvas(static_cast<float>(topDp));
    const float bottom = Canvas(static_cast<float>(bottomDp));
    switch (position) {
    case ADPosition::Top: return -top;
    case ADPosition::Bottom: return bottom;
    case ADPosition::Center: return bottom - top;
    }
    throw std::out_of_range("position");
}

void BannerComponent::SetAdPosition(const ADSize& adSize, ADPosition position) {
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    // Read from the rect, not from adSize, so SetADSize must have run first; adSize serves only
    // for the margins here.
    const float h = rect->height();
    switch (position) {
    case ADPosition::Top:
        rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
        // The offsets fit a view whose pivot is on its bottom edge. With a top margin of 30 and a
        // height of 150, y is -30 - 150 = -180, which leaves the upper edge 30 below the anchor.
        rect->anchoredPosition = {0, GetAdVerticalMargins(adSize, ADPosition::Top) - h};
        return;
    case ADPosition::Center:
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        // Half the height is taken off so that the banner's middle, not its bottom edge, lies at
        // the centre plus the margin shift.
        rect->anchoredPosition = {0, GetAdVerticalMargins(adSize, ADPosition::Center) - h / 2};
        return;
    case ADPosition::Bottom:
        rect->anchorMin = rect->anchorMax = {0.5f, 0.0f};
        rect->anchoredPosition = {0, GetAdVerticalMargins(adSize, ADPosition::Bottom)};
        return;
    }
    throw std::out_of_range("position");
}

// ---- FullScreenComponent ----

namespace {
// The live pages in the order they were made; a page leaves the list as it is freed.
std::vector<FullScreenComponent*>& LivePages() {
    static std::vector<FullScreenComponent*> pages;
    return pages;
}
} // namespace

FullScreenComponent::FullScreenComponent() { LivePages().push_back(this); }

FullScreenComponent::~FullScreenComponent() { std::erase(LivePages(), this); }

FullScreenComponent* FullScreenComponent::FirstLive() noexcept {
    for (FullScreenComponent* page : LivePages()) {
        // A page that is being destroyed stays listed until its destructor runs; skipping it lets
        // a newer page be found meanwhile.
        if (!page->IsDestroying()) {
            return page;
        }
    }
    return nullptr;
}

void FullScreenComponent::Awake() {
    // Laid out on the reference screen: a taller phone keeps its width, so the controls stay on it.
    FollowDesignSize(*gameObject(), {1080, 1920});
    // The control pointers must be set by now, since the listeners are attached here and a null
    // button is left out.
    if (triggerFailToShowButton != nullptr) {
        triggerFailToShowButton->onClick.AddListener([this] {
            // Stopped first, so no impression, payment or reward can follow the failure. The page
            // is destroyed last, after the listeners have been told.
            StopCounter();
            OnAdFailedToShowEvent.Raise(std::make_shared<SimpleErrorClient>(-1, "Monitor click fail to show"));
            engine::Object::Destroy(gameObject());
        });
    }
    if (triggerClickButton != nullptr) {
        triggerClickButton->onClick.AddListener([this] { OnAdClickEvent.Raise(); });
    }
    if (closeButton != nullptr) {
        closeButton->onClick.AddListener([this] {
            // Closing early forfeits what the countdown has not yet raised: a rewarded page on the
            // 7 s countdown, closed at 5 s, has reported its impression but gives neither payment
            // nor reward.
            StopCounter();
            OnAdClosedEvent.Raise();
            engine::Object::Destroy(gameObject());
        });
    }
}

void FullScreenComponent::OnEnable() {
    // The page lies over the game: the back key is the page's while it shows.
    if (!_holdsBackKey) {
        // Saved only while the key is not already held; a second enable would otherwise save the
        // page's own false and lose the game's setting.
        _gameBackKey = game::GameManager::EnableQuit;
        _holdsBackKey = true;
        game::GameManager::EnableQuit = false;
    }
}

void FullScreenComponent::OnDisable() {
    if (_holdsBackKey) {
        _holdsBackKey = false;
        game::GameManager::EnableQuit = _gameBackKey;
    }
}

void FullScreenComponent::Update() {
    // The key goes through the button's own click, so it takes the same path as a tap: countdown
    // stopped, closed event raised, page destroyed. Without a close button it does nothing here.
    if (closeButton != nullptr && (engine::Input::GetKeyUp(engine::KeyCode::Escape))) {
        closeButton->Click();
    }
}

void FullScreenComponent::ShowCountdown(int seconds) {
    if (adCountdown != nullptr) {
        // Empty for an interstitial and at zero, which also wipes the last number; a rewarded page
        // in English starts at "Reward in 7 s", or 4 s on Facebook.
        adCountdown->text = _adStyle == ADStyle::Reward && seconds > 0
                                ? std::string(Words().reward) + " " + std::to_string(seconds) + " s"
                                : "";
    }
}

void FullScreenComponent::OnAttachParams(const std::string& sdkUnitId, ADStyle adStyle, Core::Platform platform) {
    _adStyle = adStyle;
    _platform = platform;
    if (adTitle != nullptr) {
        adTitle->text = std::string(Words().advertisement) + "\n" + OrvanMediation::ToString(platform) + " · " +
                        (adStyle == ADStyle::Reward ? "Rewarded" : "Interstitial");
    }
    if (closeCaption != nullptr) {
        closeCaption->text = Words().close;
    }
    if (failToShowCaption != nullptr) {
        failToShowCaption->text = Words().failToShow;
    }
    if (clickCaption != nullptr) {
        clickCaption->text = Words().click;
    }
    if (adContent != nullptr) {
        adContent->text = std::string(adStyle == ADStyle::Reward ? "激励视频广告" : "插屏广告") + "\n广告平台：" +
                          OrvanMediation::ToString(platform) + "\n广告单元：" + sdkUnitId;
    }
}

void FullScreenComponent::StartCounter() { _counterCoroutine = StartCoroutine(CountToTip()); }

void FullScreenComponent::StopCounter() {
    if (_counterCoroutine.IsRunning()) {
        StopCoroutine(_counterCoroutine);
    }
    _counterCoroutine = {};
}

void FullScreenComponent::SetDescription(const char* text) {
    if (adDescription != nullptr) {
        adDescription->text = text;
    }
}

// Plays the page's script, one step a second. A rewarded page shows 7, 6, 5 and 4; the impression
// comes at 4 s, as the count goes to 3, and at 7 s the payment, the cleared count and the reward
// come in one step. On Facebook it shows 4, 3, 2 and 1, and the impression and reward both come at
// 4 s. Stopping it at a wait drops all later steps.
engine::Routine FullScreenComponent::CountToTip() {
    // The bidding network reports no payment of its own, so its reward comes 3 s sooner.
    const int total = _platform != Core::Platform::Facebook ? 7 : 4;
    ShowCountdown(total);
    co_yield engine::WaitForSecondsRealtime{1};
    SetDescription("3秒后回调展示记录");
    ShowCountdown(total - 1);
    co_yield engine::WaitForSecondsRealtime{1};
    SetDescription("2秒后回调展示记录");
    ShowCountdown(total - 2);
    co_yield engine::WaitForSecondsRealtime{1};
    SetDescription("1秒后回调展示记录");
    ShowCountdown(total - 3);
    co_yield engine::WaitForSecondsRealtime{1};
    OnAdImpressionEvent.Raise();
    if (_platform != Core::Platform::Facebook) {
        // This notice now counts down to the payment. It follows the impression without a wait, so
        // 3 seconds from 4 s gives 7 s.
        SetDescription("3秒后回调赚调预估");
        ShowCountdown(3);
        co_yield engine::WaitForSecondsRealtime{1};
        SetDescription("2秒后回调赚调预估");
        ShowCountdown(2);
        co_yield engine::WaitForSecondsRealtime{1};
        SetDescription("1秒后回调赚调预估");
        ShowCountdown(1);
        co_yield engine::WaitForSecondsRealtime{1};
        AdValue value;
        value.Value = 200;
        value.CurrencyCode = "USD";
        OnAdPaidEvent.Raise(value);
    }
    ShowCountdown(0);
    if (_adStyle == ADStyle::Reward) {
        OnUserEarnedReward.Raise(Reward::KReward());
    }
    // Tells the user to close at the top right: the page stays open when the countdown ends.
    SetDescription("点击右上角关闭");
}

// ---- templates ----

std::filesystem::path SimulatedAdTemplates::PathOf(const char* name) {
    // The name comes without its extension and may hold a folder: Prefabs/BannerView becomes
    // Prefabs/BannerView.json under the resources path.
    return engine::Application::resourcesPath() / (std::string(name) + ".json");
}

void SimulatedAdTemplates::RegisterComponents() {
    static engine::ProcessState<bool> registered{"OrvanMediation::SimulatedAdTemplates::Registered"};
    if (registered) {
        return;
    }
    registered = true;
    engine::ComponentRegistry::Register<BannerComponent>("OrvanMediation::BannerComponent");
    engine::ComponentRegistry::Register<FullScreenComponent>(
        "OrvanMediation::FullScreenComponent", [](FullScreenComponent& page, engine::LayoutFields& fields) {
            // A field missing from the layout gives null instead of a lookup. The page tests each
            // control pointer before use, so a template may leave a control out.
            auto object = [&](const char* field) -> engine::SceneObject* {
                return fields.Has(field) ? &fields.ObjectAt(fields.String(field, ""), field) : nullptr;
            };
            auto text = [&](const char* field) {
                auto* found = object(field);
                return found != nullptr ? found->GetComponent<engine::Text>() : nullptr;
            };
            auto button = [&](const char* field) {
                auto* found = object(field);
                return found != nullptr ? found->GetComponent<engine::Button>() : nullptr;
            };
            page.adTitle = text("adTitle");
            page.adCountdown = text("adCountdown");
            page.closeCaption = text("closeCaption");
            page.failToShowCaption = text("failToShowCaption");
            page.clickCaption = text("clickCaption");
            page.adContent = text("adContent");
            page.adDescription = text("adDescription");
            page.triggerFailToShowButton = button("triggerFailToShowButton");
            page.triggerClickButton = button("triggerClickButton");
            page.closeButton = button("closeButton");
        });
}

} // namespace OrvanMediation
