#include "analytics/framework/FacebookService.h"

#include "analytics/framework/AnalysisSetting.h"
#include "engine/core/Time.h"
#include "engine/platform/SdkStandIns.h"
#include "runtime/core/K.h"

#include <algorithm>
#include <cctype>

namespace Kelvra::Analysis::Service {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

/// Query decoding: "+" is a blank, "%XY" a byte; a malformed escape stays as written.
std::string Decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

FacebookService::FacebookService() {
    if (const auto* setting = K::ResolveSetting<AnalysisSetting>()) {
        m_setting = &setting->FacebookSetting;
    }
}

FacebookService::~FacebookService() { *m_alive = false; }

void FacebookService::Init() {
    if (InitSucceed()) {
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    engine::SocialSdk::Init(
        [this, alive] {
            if (!alive.lock()) {
                return;
            }
            if (engine::SocialSdk::IsInitialized()) {
                engine::SocialSdk::ActivateApp();
                SetStatus(ServiceStatus::Initialized);
            } else {
                SetStatus(ServiceStatus::InitializeFailed);
            }
        },
        [](bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); });
}

void FacebookService::OnInitSucceed() {
    AnalysisServiceBase::OnInitSucceed();
    DeepLinkInit();
}

std::optional<std::map<std::string, std::string>> FacebookService::CampaignQuery(std::string_view targetUrl) {
    const std::size_t schemeEnd = targetUrl.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) {
        return std::nullopt;
    }
    const std::string scheme = Lower(targetUrl.substr(0, schemeEnd));
    if (!std::isalpha(static_cast<unsigned char>(scheme[0])) ||
        scheme.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789+.-") != std::string::npos) {
        return std::nullopt;
    }
    std::string_view rest = targetUrl.substr(schemeEnd + 3);
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    if (auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    if (auto colon = authority.find(':'); colon != std::string_view::npos) {
        authority = authority.substr(0, colon);
    }
    if (scheme != "analysis" || Lower(authority) != "authority") {
        return std::nullopt;
    }
    std::map<std::string, std::string> query;
    const std::size_t question = rest.find('?');
    if (question == std::string_view::npos) {
        return query;
    }
    std::string_view text = rest.substr(question + 1);
    text = text.substr(0, text.find('#'));
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        std::string_view pair = text.substr(0, amp);
        const std::size_t equals = pair.find('=');
        std::string name = Decode(pair.substr(0, equals));
        std::string value = equals == std::string_view::npos ? std::string() : Decode(pair.substr(equals + 1));
        if (!name.empty()) {
            query.emplace(std::move(name), std::move(value)); // the first of repeated names counts
        }
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    }
    return query;
}

void FacebookService::DeepLinkInit() {
    std::weak_ptr<bool> alive = m_alive;
    engine::SocialSdk::FetchDeferredAppLinkData([this, alive](const engine::SocialSdk::AppLinkResult& result) {
        if (!alive.lock()) {
            return;
        }
        m_logger.Log("Fetch DeferredAppLink Data [Url]" + result.Url, LogLevel::Info);
        m_logger.Log("Fetch DeferredAppLink Data [TargetUrl]" + result.TargetUrl, LogLevel::Info);
        if (result.TargetUrl.empty()) {
            return;
        }
        auto query = CampaignQuery(result.TargetUrl);
        if (!query || Module == nullptr) {
            return;
        }
        auto value = [&](const char* name) {
            auto it = query->find(name);
            return it != query->end() ? it->second : std::string("null");
        };
        Module->SendEvent("trafficsource", false,
                          {{"campaign", value("campaign")}, {"adset", value("adset")}, {"ad", value("ad")}});
    });
}

void FacebookService::OnSendEvent(const std::string& eventName, bool, const std::vector<EventParameter>& parameters) {
    engine::SdkParameters map;
    map.reserve(parameters.size());
    std::optional<float> valueToSum;
    std::optional<std::string> currency;
    for (const EventParameter& parameter : parameters) {
        // An event has a handful of parameters: the keys so far are searched, nothing is allocated.
        const bool repeated =
            std::any_of(map.begin(), map.end(), [&](const auto& pair) { return pair.first == parameter.Key; });
        if (repeated) {
            // The SDK takes a map: a repeated key would break it, so the event does not go.
            m_logger.Log("The event[" + eventName + "] repeats the parameter " + parameter.Key + ": not sent",
                         LogLevel::Warn);
            return;
        }
        std::visit([&](const auto& value) { map.emplace_back(parameter.Key, value); }, parameter.Value);
    }
    for (const char* key : {"value", "valueToSum"}) {
        for (const EventParameter& parameter : parameters) {
            if (parameter.Key == key) {
                if (const auto* number = std::get_if<double>(&parameter.Value)) {
                    valueToSum = static_cast<float>(*number);
                    m_logger.Log("The event[" + eventName + "] contains a parameter named " + key +
                                     ", valueToSum has been added",
                                 LogLevel::Info);
                }
            }
        }
    }
    if (eventName == "fb_mobile_purchase") {
        for (const EventParameter& parameter : parameters) {
            if (parameter.Key == "currency") {
                if (const auto* text = std::get_if<std::string>(&parameter.Value)) {
                    currency = *text;
                }
            }
        }
        engine::SocialSdk::LogPurchase(valueToSum.value_or(0.0f), currency, map);
        return;
    }
    engine::SocialSdk::LogAppEvent(eventName, valueToSum, std::move(map));
}

void FacebookService::OnSetUserProperty(const std::string&, const std::string&) {}

} // namespace Kelvra::Analysis::Service
