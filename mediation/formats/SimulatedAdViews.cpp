#include "mediation/formats/SimulatedAdViews.h"

#include "engine/core/Application.h"
#include "engine/io/Layout.h"
#include "engine/scene/Color.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/core/Utils.h"
#include "mediation/formats/PluginAds.h"
#include "mediation/formats/PluginManager.h"

#include <array>
#include <random>
#include <stdexcept>

namespace OrvanMediation {

namespace {

bool PadDevice() { return DefaultDeviceRecognizer().IsPadDevice(); }

float Canvas(float dp) { return Utils::Utils::Dp2CanvasDimension(dp, PadDevice()); }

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
    thread_local std::mt19937 random{std::random_device{}()};
    if (auto* image = gameObject()->GetComponent<engine::Image>()) {
        image->color = kColours[std::uniform_int_distribution<std::size_t>(0, kColours.size() - 1)(random)];
    }
}

void BannerComponent::SetADSize(const ADSize& adSize) {
    const bool wide = Utils::Utils::BannerOrLeaderBoard(adSize) && PluginManagerHelper::AdaptiveBanner();
    const float width = Canvas(static_cast<float>(wide ? 1080 : adSize.Width));
    const float height = Canvas(static_cast<float>(adSize.Height));
    if (auto* rect = gameObject()->GetComponent<engine::RectTransform>()) {
        rect->sizeDelta = {width, height};
    }
}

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
    const float h = rect->height();
    switch (position) {
    case ADPosition::Top:
        rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
        rect->anchoredPosition = {0, GetAdVerticalMargins(adSize, ADPosition::Top) - h};
        return;
    case ADPosition::Center:
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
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
        if (!page->IsDestroying()) {
            return page;
        }
    }
    return nullptr;
}

void FullScreenComponent::Awake() {
    if (triggerFailToShowButton != nullptr) {
        triggerFailToShowButton->onClick.AddListener([this] {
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
            StopCounter();
            OnAdClosedEvent.Raise();
            engine::Object::Destroy(gameObject());
        });
    }
}

void FullScreenComponent::OnAttachParams(const std::string& sdkUnitId, ADStyle adStyle, Core::Platform platform) {
    _adStyle = adStyle;
    _platform = platform;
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

engine::Routine FullScreenComponent::CountToTip() {
    co_yield engine::WaitForSecondsRealtime{1};
    SetDescription("3秒后回调展示记录");
    co_yield engine::WaitForSecondsRealtime{1};
    SetDescription("2秒后回调展示记录");
    co_yield engine::WaitForSecondsRealtime{1};
    SetDescription("1秒后回调展示记录");
    co_yield engine::WaitForSecondsRealtime{1};
    OnAdImpressionEvent.Raise();
    // The bidding network reports no payment of its own.
    if (_platform != Core::Platform::Facebook) {
        SetDescription("3秒后回调赚调预估");
        co_yield engine::WaitForSecondsRealtime{1};
        SetDescription("2秒后回调赚调预估");
        co_yield engine::WaitForSecondsRealtime{1};
        SetDescription("1秒后回调赚调预估");
        co_yield engine::WaitForSecondsRealtime{1};
        AdValue value;
        value.Value = 200;
        value.CurrencyCode = "USD";
        OnAdPaidEvent.Raise(value);
    }
    if (_adStyle == ADStyle::Reward) {
        OnUserEarnedReward.Raise(Reward::KReward());
    }
    SetDescription("点击右上角关闭");
}

// ---- templates ----

std::filesystem::path SimulatedAdTemplates::PathOf(const char* name) {
    return engine::Application::resourcesPath() / (std::string(name) + ".json");
}

void SimulatedAdTemplates::RegisterComponents() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    engine::ComponentRegistry::Register<BannerComponent>("OrvanMediation::BannerComponent");
    engine::ComponentRegistry::Register<FullScreenComponent>(
        "OrvanMediation::FullScreenComponent", [](FullScreenComponent& page, engine::LayoutFields& fields) {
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
            page.adContent = text("adContent");
            page.adDescription = text("adDescription");
            page.triggerFailToShowButton = button("triggerFailToShowButton");
            page.triggerClickButton = button("triggerClickButton");
            page.closeButton = button("closeButton");
        });
}

} // namespace OrvanMediation
