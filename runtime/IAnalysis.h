#pragma once

#include "runtime/ModuleBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Kelvra {

namespace Service {
/// The analytics backends.
enum class Platform { Firebase = 1, Facebook = 2 };
} // namespace Service

/// One parameter of an analytics event: an integer, a floating value or a text.
struct EventParameter {
    using Value = std::variant<std::int64_t, double, std::string>;

    std::string Key;
    Value Data;

    EventParameter(std::string key, int value) : Key(std::move(key)), Data(std::int64_t{value}) {}
    EventParameter(std::string key, std::int64_t value) : Key(std::move(key)), Data(value) {}
    EventParameter(std::string key, float value) : Key(std::move(key)), Data(double{value}) {}
    EventParameter(std::string key, double value) : Key(std::move(key)), Data(value) {}
    EventParameter(std::string key, std::string value) : Key(std::move(key)), Data(std::move(value)) {}
    /// An absent text is sent as "null".
    EventParameter(std::string key, const char* value)
        : Key(std::move(key)), Data(std::string(value != nullptr ? value : "null")) {}
    EventParameter(std::string key, std::nullptr_t) : Key(std::move(key)), Data(std::string("null")) {}
    /// Any other value goes as its text form: a bool is "True" or "False".
    EventParameter(std::string key, bool value) : Key(std::move(key)), Data(std::string(value ? "True" : "False")) {}

    bool operator==(const EventParameter&) const = default;
};

struct EventInfo {
    std::string Name;
    std::vector<EventParameter> Parameters;
    bool Sensitive = false;
};

/// A sender of analytics events. Implementations accept calls from any thread.
class ICondition {
public:
    virtual ~ICondition() = default;
    virtual void LogEvent(EventInfo event) = 0;
};

/// Decides per backend whether an event goes there.
using ConditionFilter = std::function<bool(Service::Platform)>;

/// The framework's analytics.
class IAnalysis : public IAPI, public ICondition {
public:
    /// A sender that passes each event only to the backends the filter accepts; with no filter, the
    /// analysis itself (not owned by the returned pointer).
    virtual std::shared_ptr<ICondition> CreateCondition(ConditionFilter filter) = 0;
};

namespace AnalysisExtension {
/// Sends the event as non-sensitive through the sender.
inline void SendEvent(ICondition& sender, std::string name, std::vector<EventParameter> parameters = {}) {
    sender.LogEvent(EventInfo{std::move(name), std::move(parameters), false});
}
} // namespace AnalysisExtension

} // namespace Kelvra
