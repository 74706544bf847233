#pragma once

#include "engine/platform/AttributionAdRevenue.h"
#include "runtime/core/ModuleBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Kelvra {

namespace Service {
/// The analytics backends a filter can name; the attribution backend has none.
enum class Platform { Firebase = 1, Facebook = 2 };
} // namespace Service

/// A number already written with a fixed count of decimals ("f{n}", a point as separator); it travels
/// in an event as text.
class FormatDecimal {
public:
    FormatDecimal(float value, int decimalCount);
    FormatDecimal(double value, int decimalCount);
    const std::string& ToString() const noexcept { return _value; }
    bool operator==(const FormatDecimal&) const = default;

private:
    std::string _value;
};

namespace FormatDecimalExtension {
inline FormatDecimal ToFormatDecimal(float value, int decimalCount) { return FormatDecimal(value, decimalCount); }
inline FormatDecimal ToFormatDecimal(double value, int decimalCount) { return FormatDecimal(value, decimalCount); }
} // namespace FormatDecimalExtension

/// One parameter of an analytics event: a 64-bit integer, a double or a text.
struct EventParameter {
    using Variant = std::variant<std::int64_t, double, std::string>;

    std::string Key;
    Variant Value;

    EventParameter(std::string key, int value) : Key(std::move(key)), Value(std::int64_t{value}) {}
    EventParameter(std::string key, long value) : Key(std::move(key)), Value(static_cast<std::int64_t>(value)) {}
    EventParameter(std::string key, long long value) : Key(std::move(key)), Value(static_cast<std::int64_t>(value)) {}
    EventParameter(std::string key, float value) : Key(std::move(key)), Value(double{value}) {}
    EventParameter(std::string key, double value) : Key(std::move(key)), Value(value) {}
    EventParameter(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {}
    /// An absent text is sent as "null".
    EventParameter(std::string key, const char* value)
        : Key(std::move(key)), Value(std::string(value != nullptr ? value : "null")) {}
    EventParameter(std::string key, std::nullptr_t) : Key(std::move(key)), Value(std::string("null")) {}
    EventParameter(std::string key, const FormatDecimal& value) : Key(std::move(key)), Value(value.ToString()) {}
    /// Any other value goes as its text form: a bool is "True" or "False".
    EventParameter(std::string key, bool value) : Key(std::move(key)), Value(std::string(value ? "True" : "False")) {}
    /// "key:value", the value in its plain text form.
    std::string ToString() const;

    bool operator==(const EventParameter&) const = default;
};

/// An event as the module delivers it: the caller's parameters, then the two standard ones.
struct EventInfo {
    std::string EventName;
    bool IsSensitivity = false;
    std::vector<EventParameter> Parameters;

    /// "name => {k:v,...}", for log lines.
    std::string ToString() const;
};

struct PropertyInfo {
    std::string Key;
    std::string Value;
};

struct EventToken {
    std::string Token;
    std::string ToString() const { return "[Token:" + Token + "]"; }
};

struct RevenueEvent {
    std::string EventToken;
    double Value = 0.0;
    std::string Currency;
    std::string ToString() const;
};

namespace Analysis {
struct Transaction {
    std::string TransactionId;
    std::string EventToken;
    double Revenue = 0.0;
    std::string Currency;
    std::string ToString() const;
};
} // namespace Analysis

struct CrashKey {
    std::string Key;
    std::string Value;
};

/// A sender of analytics events. Main thread; a call made elsewhere is posted to the main thread.
class ICondition {
public:
    /// Decides per backend whether an event or property goes there.
    using ConditionFilter = std::function<bool(Service::Platform)>;

    virtual ~ICondition() = default;
    virtual void SendEvent(std::string eventName, bool isSensitivity, std::vector<EventParameter> parameters) = 0;
    virtual void SetUserProperty(std::string key, std::string value) = 0;
};

using ConditionFilter = ICondition::ConditionFilter;

class IAnalysis;
class IAttribution;
class ICrash;

using SendEventHandler = std::function<void(IAnalysis& sender, const EventInfo&)>;
using UserPropertyHandler = std::function<void(IAnalysis& sender, const PropertyInfo&)>;

/// The framework's analytics.
class IAnalysis : public IAPI, public ICondition, public IStatus<ModuleStatus>, public IAwaitInit {
public:
    /// A sender that passes each event only to the backends the filter accepts (a new object on every
    /// call); with no filter, the analysis itself, not owned by the returned pointer.
    virtual std::shared_ptr<ICondition> CreateCondition(ConditionFilter filter) = 0;
    /// Observers of every delivered event; the ids are for the matching Remove. Any thread.
    virtual int AddOnSendEvent(SendEventHandler handler) = 0;
    virtual void RemoveOnSendEvent(int id) = 0;
    virtual int AddOnSetUserProperty(UserPropertyHandler handler) = 0;
    virtual void RemoveOnSetUserProperty(int id) = 0;
};

/// Attribution calls, raised as events the attribution service listens to.
class IAttribution : public IAPI, public IStatus<ModuleStatus> {
public:
    virtual void TrackEvent(std::string eventToken) = 0;
    virtual void TrackTransaction(std::string transactionId, std::string eventToken, double revenue,
                                  std::string currency) = 0;
    virtual void TrackRevenue(std::string eventToken, double revenue, std::string currency) = 0;
    virtual void TrackAdRevenue(engine::AttributionAdRevenue adRevenue) = 0;

    virtual int AddOnTrackEvent(std::function<void(IAttribution&, const EventToken&)> handler) = 0;
    virtual void RemoveOnTrackEvent(int id) = 0;
    virtual int AddOnTrackTransaction(std::function<void(IAttribution&, const Analysis::Transaction&)> handler) = 0;
    virtual void RemoveOnTrackTransaction(int id) = 0;
    virtual int AddOnTrackRevenueEvent(std::function<void(IAttribution&, const RevenueEvent&)> handler) = 0;
    virtual void RemoveOnTrackRevenueEvent(int id) = 0;
    virtual int
    AddOnTrackAdRevenue(std::function<void(IAttribution&, const engine::AttributionAdRevenue&)> handler) = 0;
    virtual void RemoveOnTrackAdRevenue(int id) = 0;
};

/// Crash-reporter calls.
class ICrash : public IAPI, public IStatus<ModuleStatus>, public IAwaitInit {
public:
    virtual void SetCrashKey(std::string key, std::string value) = 0;
    virtual void SetUserId(std::string identifier) = 0;
    virtual int AddOnSetCrashKey(std::function<void(ICrash&, const CrashKey&)> handler) = 0;
    virtual void RemoveOnSetCrashKey(int id) = 0;
};

enum class PrivacyAgreementType { TermsOfService = 0, PrivacyPolicy = 1 };

/// The privacy panel's events, raised by its buttons on the main thread.
class IPrivacyWeb {
public:
    using Handler = std::function<void()>;
    virtual ~IPrivacyWeb() = default;
    virtual int AddOnCloseEvent(Handler handler) = 0;
    virtual void RemoveOnCloseEvent(int id) = 0;
    virtual int AddOnAgreeEvent(Handler handler) = 0;
    virtual void RemoveOnAgreeEvent(int id) = 0;
    virtual int AddOnRefuseEvent(Handler handler) = 0;
    virtual void RemoveOnRefuseEvent(int id) = 0;
};

/// The player's privacy decision and the privacy pages. Main thread only.
class IPrivacy : public IAPI {
public:
    virtual bool PrivacyIsRefused() const = 0;
    /// Stores the decision together with the terms' version now in force.
    virtual void SetPrivacyIsRefused(bool value) = 0;
    virtual float PrivacyAgreedVersion() const = 0;
    virtual float PrivacyVersion() const = 0;
    /// The one panel, made on first use; nullptr when the template has no panel component.
    virtual IPrivacyWeb* LoadPrivacyWeb() = 0;
    /// Shows the page in the in-app web view above the panel's buttons. Throws std::runtime_error when
    /// there is no panel, std::out_of_range for an undefined type.
    virtual IPrivacyWeb* OpenPrivacyWeb(PrivacyAgreementType privacyAgreementType) = 0;
    virtual void ReleasePrivacyWeb() = 0;
};

namespace AnalysisExtension {
/// Sends the event as not sensitive; no parameters give an empty list.
inline void SendEvent(ICondition& source, std::string eventName, std::vector<EventParameter> parameters = {}) {
    source.SendEvent(std::move(eventName), false, std::move(parameters));
}
/// Whether the player decided on the terms now in force.
inline bool PrivacyIsProcessed(const IPrivacy& privacy) {
    return privacy.PrivacyAgreedVersion() >= privacy.PrivacyVersion();
}
} // namespace AnalysisExtension

} // namespace Kelvra
