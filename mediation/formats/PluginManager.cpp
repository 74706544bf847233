/*
 * Keeps one plug-in manager and one set of device facts for the whole process and turns the
 * manager's stored text into typed values. A helper call goes through the manager slot to the
 * manager in use, which either calls static Java methods or works on an in-process map; the
 * setters encode a value as text and the matching getters decode it. A start report travels the
 * other way: Java calls a proxy by method name, and the proxy hands the result to its handlers.
 * Both the manager and the device mirror default to the Android kind on first use, so a
 * replacement has to be installed before then.
 */
#include "mediation/formats/PluginManager.h"

#include "engine/core/ResetRegistry.h"
#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/core/L.h"
#include "mediation/engine/core/Utils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <vector>

namespace OrvanMediation {

namespace {

// Keeps empty pieces, so positions stay fixed: "0,12,0,34" gives four pieces, "a," gives "a" and
// "", and an empty text gives one empty piece.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    while (true) {
        auto at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            return pieces;
        }
        start = at + 1;
    }
}

// Accepts only a whole decimal number that fits 64 bits. from_chars skips no blanks and takes no
// plus sign, so " 12" and "+12" fail at once, "12a" fails because parsing stops before the end,
// and an overflowing number fails through the error code.
std::optional<std::int64_t> ParseInteger(std::string_view text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::string Trimmed(std::string text) {
    // isspace needs a value in the unsigned char range; a plain char could be negative for
    // non-ASCII bytes, which is undefined behaviour.
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    // base() of the reverse iterator points just past the last non-blank character, so the erase
    // takes only the trailing blanks. An all-blank text is already empty here.
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    return text;
}

// A function-local static is built on the first call, so the slot can be used even while other
// files' static objects are still being constructed.
std::unique_ptr<IPluginManager>& ManagerSlot() {
    static std::unique_ptr<IPluginManager> manager;
    return manager;
}

// The cached answers together with the mirror they came from, so assigning a new Facts drops both
// at once. An empty deviceId or adId, or a time of -1, counts as not yet known and is asked for
// again by its getter.
struct Facts {
    std::unique_ptr<IDeviceMirror> mirror;
    bool loaded = false;
    std::string deviceVersionName;
    std::int32_t deviceVersionCode = 0;
    std::int32_t appVersionCode = 0;
    std::string deviceBrand;
    std::string deviceModel;
    std::string deviceId;
    std::string adId;
    std::string firebaseId;
    std::string firebaseDeviceId;
    std::int64_t appFirstInstallTime = 0;
    std::int64_t appLastUpdateTime = 0;
};

Facts& TheFacts() {
    static Facts facts;
    return facts;
}

/// The facts, asked of the mirror in the fixed order on first use.
Facts& LoadedFacts() {
    Facts& facts = TheFacts();
    if (facts.loaded) {
        return facts;
    }
    IDeviceMirror& mirror = AppInfo::DeviceMirror();
    facts.deviceVersionName = mirror.GetDeviceVName();
    facts.deviceVersionCode = mirror.GetDeviceVCode();
    facts.appVersionCode = mirror.GetAppVCode();
    facts.deviceBrand = mirror.GetDeviceBrand();
    facts.deviceModel = mirror.GetDeviceModel();
    facts.deviceId = mirror.GetDeviceID();
    facts.adId = mirror.GetAdID();
    facts.firebaseId = mirror.GetFirebaseID();
    facts.firebaseDeviceId = mirror.GetFirebaseDeviceID();
    facts.appFirstInstallTime = mirror.GetAppFirstInstallTime();
    facts.appLastUpdateTime = mirror.GetAppLastUpdateTime();
    // Set last, so if a mirror call throws, the facts stay unloaded and the next use asks for all
    // of them again.
    facts.loaded = true;
    return facts;
}

} // namespace

// ---- Android ----

Android::PluginManager::PluginManager() : _pluginManager(ClassName) {}

// The cast goes sideways from the callback interface to the proxy base, which works only for an
// object deriving from both, as Android::InitializedCallback does. A null callback is allowed and
// reaches the call as a null proxy; a wrong kind throws before Java is called.
void Android::PluginManager::Initialize(bool debugMode, std::shared_ptr<IInitializedCallback> initializedCallback) {
    auto proxy = std::dynamic_pointer_cast<engine::AndroidJavaProxy>(initializedCallback);
    if (initializedCallback && !proxy) {
        throw std::invalid_argument("The plug-in's callback must be a Java interface proxy.");
    }
    _pluginManager.CallStaticVoid("Initialized", debugMode, engine::JavaValue(proxy));
}

void Android::PluginManager::SetExtraParameter(const std::string& groupId, const std::string& key,
                                               const std::string& value) {
    _pluginManager.CallStaticVoid("SetExtraParameter", groupId, key, value);
}

// An absent value comes back as nullopt, which callers keep apart from a stored empty string.
std::optional<std::string> Android::PluginManager::GetExtraParameter(const std::string& groupId,
                                                                     const std::string& key) {
    return _pluginManager.CallStatic<std::optional<std::string>>("GetExtraParameter", groupId, key);
}

std::int32_t Android::PluginManager::GetAdaptiveBannerHeightInPx(const std::string&, const std::string&) {
    return _pluginManager.CallStatic<std::int32_t>("GetAdaptiveBannerHeightInPx");
}

// Turns the Java call into the C++ one. Name and argument count must both match; anything else
// falls through to the base proxy.
engine::JavaValue Android::InitializedCallback::Invoke(const std::string& method, const engine::JavaArgs& args) {
    if (method == "OnInitialized" && args.size() == 1) {
        OnInitialized(args[0].AsBool());
        return {};
    }
    return AndroidJavaProxy::Invoke(method, args);
}

void AndroidJavaInitializeCallback::OnInitialized(bool succeed) {
    L::I("平台" + ToString(_platform) + "初始化回调完成，结果为：" + (succeed ? "True" : "False"));
    // An empty std::function would throw when called, so a missing delegate leaves just the log
    // line.
    if (_delegate) {
        _delegate(succeed);
    }
}

// Implements the same Java interface as Android::InitializedCallback but ends in one fixed
// delegate instead of an event list.
engine::JavaValue AndroidJavaInitializeCallback::Invoke(const std::string& method, const engine::JavaArgs& args) {
    if (method == "OnInitialized" && args.size() == 1) {
        OnInitialized(args[0].AsBool());
        return {};
    }
    return AndroidJavaProxy::Invoke(method, args);
}

// ---- engine-side twins ----

void Orvan::PluginManager::Initialize(bool, std::shared_ptr<IInitializedCallback> initializedCallback) {
    // The report is raised before Initialize returns, so handlers have to be added to the callback
    // beforehand.
    if (initializedCallback) {
        initializedCallback->OnInitialized(true);
    }
}

void Orvan::PluginManager::SetExtraParameter(const std::string& groupId, const std::string& key,
                                             const std::string& value) {
    // operator[] creates the group on its first write, and a repeated key overwrites the earlier
    // value.
    _dictionary[groupId][key] = value;
}

std::optional<std::string> Orvan::PluginManager::GetExtraParameter(const std::string& groupId, const std::string& key) {
    // Uses find rather than operator[], so asking for an unknown group or key does not add an
    // empty entry to the store.
    auto group = _dictionary.find(groupId);
    if (group == _dictionary.end()) {
        return std::nullopt;
    }
    auto value = group->second.find(key);
    if (value == group->second.end()) {
        return std::nullopt;
    }
    return value->second;
}

std::int32_t Orvan::PluginManager::GetAdaptiveBannerHeightInPx(const std::string&, const std::string&) {
    const bool pad = DefaultDeviceRecognizer().IsPadDevice();
    // Adding 0.5 before the truncating cast rounds to the nearest whole number: 83.3 becomes 83
    // and 83.6 becomes 84.
    return static_cast<std::int32_t>(Utils::Utils::Dp2CanvasDimension(static_cast<float>(ADSize::Banner.Height), pad) +
                                     0.5f);
}

// ---- PluginManagerHelper ----

IPluginManager& PluginManagerHelper::PluginManager() {
    // The returned reference lasts until UsePluginManager or ResetForTests empties or refills the
    // slot, so don't hold on to it.
    auto& manager = ManagerSlot();
    if (!manager) {
        manager = std::make_unique<Android::PluginManager>();
    }
    return *manager;
}

void PluginManagerHelper::UsePluginManager(std::unique_ptr<IPluginManager> manager) {
    // Destroys the previous manager, and with it whatever an in-process store held. Passing null
    // leaves the slot empty, so the next use creates the Android manager.
    ManagerSlot() = std::move(manager);
}

void PluginManagerHelper::Initialize(bool debugMode, std::shared_ptr<IInitializedCallback> initializedCallback) {
    PluginManager().Initialize(debugMode, std::move(initializedCallback));
}

// Writer and reader of the margins both build their key here, so they must keep sharing it. The
// underscore keeps sizes apart: without it 12x3 and 1x23 would both give "123".
std::string PluginManagerHelper::BuildKey4BannerMargins(const ADSize& adSize) {
    return std::to_string(adSize.Width) + "_" + std::to_string(adSize.Height);
}

bool PluginManagerHelper::AdaptiveBanner() {
    auto value = PluginManager().GetExtraParameter(GroupId4Configuration, KeyAdaptiveBanner);
    if (!value) {
        return false;
    }
    std::string text = Trimmed(*value);
    // Lower-casing makes the check accept the "True" that SetAdaptiveBanner writes as well as
    // "true". Any other text counts as off.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "true";
}

void PluginManagerHelper::SetAdaptiveBanner(bool adaptive) {
    PluginManager().SetExtraParameter(GroupId4Configuration, KeyAdaptiveBanner, adaptive ? "True" : "False");
}

void PluginManagerHelper::SetVerticalMargins(const ADSize& adSize, std::int32_t top, std::int32_t bottom) {
    // The order must match GetVerticalMargins, which reads pieces 1 and 3: margins 12 and 34 are
    // stored as "0,12,0,34".
    PluginManager().SetExtraParameter(GroupId4BannerMargins, BuildKey4BannerMargins(adSize),
                                      "0," + std::to_string(top) + ",0," + std::to_string(bottom));
}

std::pair<std::int32_t, std::int32_t> PluginManagerHelper::GetVerticalMargins(const ADSize& adSize) {
    auto value = PluginManager().GetExtraParameter(GroupId4BannerMargins, BuildKey4BannerMargins(adSize));
    if (!value) {
        return {0, 0};
    }
    auto pieces = Split(*value, ',');
    // Fewer than four pieces would put index 3 out of range. Extra pieces are ignored.
    if (pieces.size() < 4) {
        return {0, 0};
    }
    auto top = ParseInteger(pieces[1]);
    auto bottom = ParseInteger(pieces[3]);
    // One unreadable side discards both, so a caller never gets half a pair. The pieces aren't
    // trimmed, so "0, 12,0,34" also gives (0, 0).
    if (!top || !bottom) {
        return {0, 0};
    }
    return {static_cast<std::int32_t>(*top), static_cast<std::int32_t>(*bottom)};
}

std::int32_t PluginManagerHelper::GetAdaptiveBannerHeightInPx() {
    return PluginManager().GetAdaptiveBannerHeightInPx(GroupId4Configuration, KeyAdaptiveBannerHeightInPx);
}

std::optional<std::string> PluginManagerHelper::GetDeviceInfo() {
    return PluginManager().GetExtraParameter(GroupIdDeviceInfo, KeyDeviceInfo);
}

std::int64_t PluginManagerHelper::GetAppResumedTime() {
    // A missing or unreadable time counts as no recent resume, so the trigger check still answers.
    auto value = PluginManager().GetExtraParameter(GroupId4Configuration, KeyAppResumedTime);
    if (!value) {
        return 0;
    }
    // The stored value is in milliseconds, and the integer division drops the rest: "5999" gives
    // 5.
    auto ms = ParseInteger(Trimmed(*value));
    return ms ? *ms / 1000 : 0;
}

void PluginManagerHelper::ResetForTests() { ManagerSlot().reset(); }

namespace {
const engine::ResetOnce resetPluginManagerHelper{"OrvanMediation::PluginManagerHelper",
                                                 [] { PluginManagerHelper::ResetForTests(); }};
} // namespace

// ---- AppInfo ----

IDeviceMirror& AppInfo::DeviceMirror() {
    // Shares the Facts object with the cached answers. LoadedFacts calls this while holding a
    // reference to that object, which stays valid because only the mirror member is filled.
    auto& mirror = TheFacts().mirror;
    if (!mirror) {
        mirror = std::make_unique<Android::DeviceMirror>();
    }
    return *mirror;
}

void AppInfo::UseDeviceMirror(std::unique_ptr<IDeviceMirror> mirror) {
    Facts& facts = TheFacts();
    // Clears the cached answers and the old mirror first, so facts read from one mirror are never
    // served as those of another. The next getter loads afresh.
    facts = Facts{};
    facts.mirror = std::move(mirror);
}

// These getters return what the first load read, unchanged, until the facts are reset.
std::string AppInfo::GetDeviceVersionName() { return LoadedFacts().deviceVersionName; }
std::int32_t AppInfo::GetDeviceVersionCode() { return LoadedFacts().deviceVersionCode; }
std::int32_t AppInfo::GetAppVersionCode() { return LoadedFacts().appVersionCode; }
std::string AppInfo::GetDeviceBrand() { return LoadedFacts().deviceBrand; }
std::string AppInfo::GetDeviceModel() { return LoadedFacts().deviceModel; }
std::string AppInfo::GetFirebaseID() { return LoadedFacts().firebaseId; }
std::string AppInfo::GetFirebaseDeviceID() { return LoadedFacts().firebaseDeviceId; }

std::string AppInfo::GetDeviceId() {
    Facts& facts = LoadedFacts();
    // An empty id is asked for again on each call until the mirror gives one, which is then kept.
    // On the very first use that can mean two requests in one call.
    if (facts.deviceId.empty()) {
        facts.deviceId = DeviceMirror().GetDeviceID();
    }
    return facts.deviceId;
}

std::string AppInfo::GetAdID() {
    Facts& facts = LoadedFacts();
    if (facts.adId.empty()) {
        facts.adId = DeviceMirror().GetAdID();
    }
    return facts.adId;
}

std::int64_t AppInfo::GetAppFirstInstallTime() {
    Facts& facts = LoadedFacts();
    // Only -1 triggers another request; 0, which the engine-side mirror returns, is kept as an
    // answer.
    if (facts.appFirstInstallTime == -1) {
        facts.appFirstInstallTime = DeviceMirror().GetAppFirstInstallTime();
    }
    return facts.appFirstInstallTime;
}

std::int64_t AppInfo::GetAppLastUpdateTime() {
    Facts& facts = LoadedFacts();
    if (facts.appLastUpdateTime == -1) {
        facts.appLastUpdateTime = DeviceMirror().GetAppLastUpdateTime();
    }
    return facts.appLastUpdateTime;
}

void AppInfo::ResetForTests() { TheFacts() = Facts{}; }

namespace {
const engine::ResetOnce resetAppInfo{"OrvanMediation::AppInfo", [] { AppInfo::ResetForTests(); }};
} // namespace

} // namespace OrvanMediation
