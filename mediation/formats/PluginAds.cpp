/*
 * Reads the JSON text of the network side into plug-in ads and paid-callback parameters, and
 * settles which value a loaded ad reports. Both kinds of text pass through one size-checked parse
 * that does not throw; the ad factory turns a failure into a logged null, while the constructors
 * that read text turn it into an exception. Ad values come from GetRevenue, whose answer depends
 * on test mode and the simulated bridges, with the eCPM of the ad's medium as the fallback. The
 * hooks table at the end is one process-wide object that the value logic consults.
 */
#include "mediation/formats/PluginAds.h"

#include "engine/core/ResetRegistry.h"
#include "mediation/engine/FormatServices.h"
#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/core/L.h"
#include "mediation/engine/core/MediationSwitches.h"
#include "mediation/engine/core/NumberText.h"
#include "mediation/engine/requests/LoadInterfaces.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <random>
#include <stdexcept>

namespace OrvanMediation {

std::string ADStyleName::StyleName(ADStyle style) {
    switch (style) {
    case ADStyle::Banner: return "banner";
    case ADStyle::Interstitial: return "interstitial";
    case ADStyle::Reward: return "reward";
    }
    return "";
}

// Built with new because make_shared cannot reach the private constructor.
const PluginAdPtr& EmptyPluginAd::Instance() {
    static const PluginAdPtr instance(new EmptyPluginAd());
    return instance;
}

namespace {

/// A JSON object read from outside, or nothing.
std::optional<nlohmann::json> ReadObject(std::string_view text) {
    // Checked before parsing, so an oversized text costs no parse; exactly 65536 bytes still
    // passes.
    if (text.size() > MaxNetworkJsonBytes) {
        return std::nullopt;
    }
    // The false turns exceptions off: malformed text comes back as a discarded value, which the
    // next test catches together with arrays and bare scalars.
    auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    return json;
}

void TakeText(const nlohmann::json& object, const char* key, std::string& field) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return;
    }
    if (found->is_string()) {
        field = found->get<std::string>();
    } else {
        L::W(std::string("plugin ad key ") + key + " is not a text, ignored.");
    }
}

} // namespace

std::shared_ptr<PluginAd> PluginAd::FromJson(std::string_view text) { return RevenuePluginAd::FromJson(text); }

RevenuePluginAd::RevenuePluginAd(double value) : revenue(value) {}

RevenuePluginAd::RevenuePluginAd(const std::any& source) {
    // any_cast matches the exact type only, so a std::string works but a string literal or
    // string_view does not. A null ad pointer falls through and ends in the invalid_argument
    // below.
    if (const auto* ad = std::any_cast<std::shared_ptr<RevenuePluginAd>>(&source); ad != nullptr && *ad) {
        CopyFrom(**ad);
        return;
    }
    const std::string* text = std::any_cast<std::string>(&source);
    if (text == nullptr) {
        throw std::invalid_argument("RevenuePluginAd needs a RevenuePluginAd or its JSON text.");
    }
    auto read = FromJson(*text);
    if (!read) {
        throw std::runtime_error("RevenuePluginAd: the text is not a JSON object.");
    }
    CopyFrom(*read);
}

std::shared_ptr<RevenuePluginAd> RevenuePluginAd::FromJson(std::string_view text) {
    auto object = ReadObject(text);
    if (!object) {
        L::E("plugin ad text is not a JSON object of at most 64 KiB.");
        return nullptr;
    }
    std::shared_ptr<RevenuePluginAd> ad(new RevenuePluginAd());
    TakeText(*object, "id", ad->id);
    if (auto found = object->find("revenue"); found != object->end() && !found->is_null()) {
        if (found->is_number()) {
            ad->revenue = found->get<double>();
        } else {
            L::W("plugin ad key revenue is not a number, ignored.");
        }
    }
    TakeText(*object, "network_id", ad->network_id);
    TakeText(*object, "network_name", ad->network_name);
    TakeText(*object, "network_placement", ad->network_placement);
    return ad;
}

// Copies the five described fields only; the used mark, dispatch source and drawn value stay this
// object's own.
void RevenuePluginAd::CopyFrom(const RevenuePluginAd& other) {
    id = other.id;
    revenue = other.revenue;
    network_id = other.network_id;
    network_name = other.network_name;
    network_placement = other.network_placement;
}

double RevenuePluginAd::GetRevenue() {
    if (!MediationSwitches::TestMode()) {
        return revenue;
    }
    if (FormatHooks::Get().SimulatedBridges()) {
        L::I("Call method GetRevenue().Real value is " + FormatNumber(revenue));
        return revenue;
    }
    // -1 marks "not drawn yet". A value given through SetRandomValue, such as 42 or even 0, is
    // above it and is returned without a draw.
    if (_randomValue <= -1) {
        thread_local std::mt19937 random{std::random_device{}()};
        _randomValue = std::uniform_int_distribution<int>(1, 99)(random);
    }
    L::I("Call method GetRevenue().Real value is " + FormatNumber(revenue) + ",random value is " +
         FormatNumber(_randomValue));
    return _randomValue;
}

void RevenuePluginAd::OverrideData(RevenuePluginAd& newPluginAd) {
    id = newPluginAd.id;
    // Read through GetRevenue, so in test mode the other ad's drawn value is what gets stored:
    // with a real 0.02 and a draw of 57, this revenue becomes 57.
    revenue = newPluginAd.GetRevenue();
    network_id = newPluginAd.network_id;
    network_name = newPluginAd.network_name;
    network_placement = newPluginAd.network_placement;
    _dispatchSource = OrvanMediation::DispatchSource::Unknown;
    // Forgets the draw made for the previous ad; without this, test mode would go on reporting it
    // for the new one.
    _randomValue = -1;
}

std::string RevenuePluginAd::ToString() const { return "id: " + id + ", revenue: " + FormatNumber(revenue); }

double AdValueTransformer::Transform(const PluginAdPtr& pluginAd, const AdParameter& adParam) {
    // A null ad also fails this cast and falls to the eCPM. A revenue of 0 is returned as it is
    // and does not trigger the fallback.
    if (auto* revenue = dynamic_cast<IRevenuePluginAd*>(pluginAd.get()); revenue != nullptr) {
        return revenue->GetRevenue();
    }
    if (hooks::Ask(FormatServices::Get().IsMonitorAdOn)) {
        return static_cast<double>(adParam.Medium().extra_data.returnECpm);
    }
    return static_cast<double>(adParam.Medium().extra_data.ecpm);
}

void ExtraLocalParams::AttachAd(const std::shared_ptr<IMediationAd>& ad,
                                std::shared_ptr<ExtraLocalParams> extraLocalParams) {
    if (!ad || !ad->ReqParam()) {
        return;
    }
    ad->ReqParam()->ExtraLocalParams = std::move(extraLocalParams);
}

ExtraParams::ExtraParams(std::string_view json) {
    auto object = ReadObject(json);
    if (!object) {
        throw std::runtime_error("extra params are not a JSON object of at most 64 KiB.");
    }
    // Numbers and booleans keep their JSON spelling, so 12 becomes "12" and true becomes "true".
    // Strings skip dump, which would add quotes; nulls, arrays and nested objects are dropped and
    // later read as missing.
    for (const auto& [key, value] : object->items()) {
        if (value.is_string()) {
            _dictionary[key] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            _dictionary[key] = value.dump();
        }
    }
}

std::optional<std::string> ExtraParams::Text(const std::string& key) const {
    auto found = _dictionary.find(key);
    if (found == _dictionary.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::int32_t ExtraParams::NetworkId() const {
    auto text = Text("network_id");
    if (!text || text->empty()) {
        return -1;
    }
    std::int32_t value = 0;
    const char* end = text->data() + text->size();
    auto [ptr, ec] = std::from_chars(text->data(), end, value);
    // The whole text must be consumed: "12" gives 12, but "12.0" stops at the point and gives -1,
    // as does 3000000000, which overflows 32 bits.
    if (ec != std::errc() || ptr != end) {
        return -1;
    }
    return value;
}

const std::shared_ptr<const Reward>& Reward::KReward() {
    static const std::shared_ptr<const Reward> instance = std::make_shared<const Reward>();
    return instance;
}

FormatHooks& FormatHooks::Get() noexcept {
    static FormatHooks hooks;
    return hooks;
}

// Assigns over the one instance, so every hook becomes empty at once while references obtained
// from Get stay valid.
void FormatHooks::ResetForTests() { Get() = FormatHooks{}; }

namespace {
const engine::ResetOnce resetFormatHooks{"OrvanMediation::FormatHooks", [] { FormatHooks::ResetForTests(); }};
} // namespace

bool FormatHooks::NoAndroidHalf() { return hooks::Ask(FormatServices::Get().WithoutAndroidHalf); }

} // namespace OrvanMediation
