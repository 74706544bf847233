/*
 * Looks up types, fields and methods by name in a fixed table of lambdas, in place of runtime
 * reflection. A caller gets a ReflectedType from TypeHandler, then passes it, alone or inside a
 * ReflectedObject, to FieldHandler or MethodHandler, which match name and binding flags and run
 * the stored lambda. Method arguments are checked and put in order first, so the lambdas index
 * them without testing the count. The table is built on first use and not changed afterwards; the
 * lookup cache beside it does change, and a mutex guards it.
 */
#include "mediation/engine/config/Reflection.h"

#include "engine/core/ResetRegistry.h"
#include "mediation/engine/config/AdPrefs.h"
#include "mediation/engine/config/MediationDebugger.h"
#include "mediation/engine/core/L.h"

#include <memory>
#include <mutex>

namespace OrvanMediation {

namespace {

constexpr const char* Assembly = "OrvanMediation";

constexpr std::size_t KindOf(const ReflectedValue& value) noexcept { return value.index(); }
// These numbers are positions in the ReflectedValue variant: none is 0, bool 1, int32 2, int64 3,
// double 4 and string 5. If the variant is reordered they must follow, or Fits accepts the wrong
// type.
constexpr std::size_t BoolKind = 1;
constexpr std::size_t IntKind = 2;
constexpr std::size_t TextKind = 5;

/// An argument of the kind its parameter declared: a plain value cannot be none.
template <typename T>
T Argument(const ReflectedValue& value, const char* parameter) {
    // Fits lets none through whatever the parameter's kind, so a bool or an int can still arrive
    // here as none.
    if (const T* typed = std::get_if<T>(&value)) {
        return *typed;
    }
    throw std::invalid_argument(std::string("the parameter ") + parameter + " takes no none");
}

// Unlike Argument, this turns none into an empty string, so a placement method called with none
// runs with an empty id.
std::string Text(const ReflectedValue& value) {
    const std::string* text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : std::string();
}

// Without byDefault the parameter is required, and Assemble then takes it by position only.
ReflectedParameter Parameter(std::string name, std::size_t kind, std::optional<ReflectedValue> byDefault = {}) {
    return {std::move(name), kind, std::move(byDefault)};
}

/// One of the pause control's questions about a placement.
ReflectedMethod PlacementQuery(std::string name, bool (*query)(const std::string&)) {
    // The two trues are isStatic and isPublic. The values are matched to ReflectedMethod's members
    // by position, so a member added or moved there changes what they mean here.
    return {std::move(name),
            true,
            true,
            {Parameter("placementId", TextKind)},
            [query](const std::any&, const std::vector<ReflectedValue>& args) -> ReflectedValue {
                return query(Text(args[0]));
            }};
}

/// The debug tools' own types and the members they may use: all that a lookup can reach.
std::vector<std::unique_ptr<ReflectedType>> BuildRegistry() {
    using Control = MediationDebugger::PlacementRequestStateControl;
    std::vector<std::unique_ptr<ReflectedType>> types;
    // Each type gets its own heap object, so the addresses FindClass hands out do not depend on
    // how the vector grows.
    auto add = [&types](ReflectedType type) { types.push_back(std::make_unique<ReflectedType>(std::move(type))); };

    add({"MediationDebugger",
         "OrvanMediation.MediationDebugger",
         Assembly,
         {},
         {{"ForceShowLog",
           true,
           true,
           {},
           [](const std::any&, const std::vector<ReflectedValue>&) -> ReflectedValue {
               MediationDebugger::ForceShowLog();
               return {};
           }},
          {"ReadMediationConfig",
           true,
           true,
           {},
           [](const std::any&, const std::vector<ReflectedValue>&) -> ReflectedValue {
               return MediationDebugger::ReadMediationConfig();
           }},
          {"ChangeAdMonitorMode",
           true,
           true,
           {Parameter("mode", IntKind)},
           [](const std::any&, const std::vector<ReflectedValue>& args) -> ReflectedValue {
               const auto mode = Argument<std::int32_t>(args[0], "mode");
               // The number comes from the caller, so its range is checked before the cast: 0 up
               // to and including NormalAd passes, while -1 or anything larger throws. A mode
               // placed after NormalAd in the enum would need this bound moved.
               if (mode < 0 || mode > static_cast<std::int32_t>(AdMonitorMode::NormalAd)) {
                   throw std::invalid_argument("no ad-monitor mode " + std::to_string(mode));
               }
               MediationDebugger::ChangeAdMonitorMode(static_cast<AdMonitorMode>(mode));
               return {};
           }}}});
    // The full name carries the + of a nested class. FindClass compares it exactly, so the short
    // name on its own finds nothing.
    add({"PlacementRequestStateControl",
         "OrvanMediation.MediationDebugger+PlacementRequestStateControl",
         Assembly,
         {},
         {PlacementQuery("IsPauseState", &Control::IsPauseState),
          PlacementQuery("IsResumeState", &Control::IsResumeState),
          PlacementQuery("IsResumeOnceState", &Control::IsResumeOnceState),
          {"ChangeToPauseState",
           true,
           true,
           {Parameter("placementId", TextKind)},
           [](const std::any&, const std::vector<ReflectedValue>& args) -> ReflectedValue {
               Control::ChangeToPauseState(Text(args[0]));
               return {};
           }},
          {"ChangeToResumeState",
           true,
           true,
           {Parameter("placementId", TextKind), Parameter("forever", BoolKind)},
           [](const std::any&, const std::vector<ReflectedValue>& args) -> ReflectedValue {
               Control::ChangeToResumeState(Text(args[0]), Argument<bool>(args[1], "forever"));
               return {};
           }}}});
    add({"AdMonitorHelper",
         "OrvanMediation.AdMonitorHelper",
         Assembly,
         {{"MonitorMode", true, true,
           [](const std::any&) -> ReflectedValue {
               // Cast to int32 because ReflectedValue has no alternative for an enum.
               return static_cast<std::int32_t>(AdMonitorHelper::MonitorMode());
           }}},
         {{"IsMonitorAdOn",
           true,
           true,
           {},
           [](const std::any&, const std::vector<ReflectedValue>&) -> ReflectedValue {
               return AdMonitorHelper::IsMonitorAdOn();
           }},
          {"UsePrefabAd", true, true, {}, [](const std::any&, const std::vector<ReflectedValue>&) -> ReflectedValue {
               return AdMonitorHelper::UsePrefabAd();
           }}}});
    add({"L",
         "OrvanMediation.L",
         Assembly,
         {},
         {{"ShowLog", true, true, {}, [](const std::any&, const std::vector<ReflectedValue>&) -> ReflectedValue {
               return L::ShowLog();
           }}}});
    // The report's record: its instances are the values MediationDebugger::DebuggerInfo gives.
    auto info = [](const std::any& instance) -> const MediationDebuggerInfo& {
        // The cast matches the exact type: the any must hold a const MediationDebuggerInfo*. A
        // non-const pointer or a copy of the record is refused just as a null pointer is. Only the
        // pointer is held, so the record must outlive the read.
        const auto* const* held = std::any_cast<const MediationDebuggerInfo*>(&instance);
        if (held == nullptr || *held == nullptr) {
            throw std::invalid_argument("the object is not a MediationDebuggerInfo");
        }
        return **held;
    };
    // These are instance fields, so reading log_on takes a ReflectedObject and Instance | Public,
    // 4 | 16 = 20. With Static | Public, 24, GetField reports it as not found.
    add({"MediationDebuggerInfo",
         "OrvanMediation.MediationDebuggerInfo",
         Assembly,
         {{"log_on", false, true, [info](const std::any& o) -> ReflectedValue { return info(o).log_on; }},
          {"ads_app_id", false, true, [info](const std::any& o) -> ReflectedValue { return info(o).ads_app_id; }},
          {"ad_monitor_mode", false, true,
           [info](const std::any& o) -> ReflectedValue { return info(o).ad_monitor_mode; }},
          {"version_code", false, true, [info](const std::any& o) -> ReflectedValue { return info(o).version_code; }},
          {"version_name", false, true, [info](const std::any& o) -> ReflectedValue { return info(o).version_name; }}},
         {}});
    return types;
}

// The cache holds plain pointers into types, which stays unchanged after construction; that is why
// reading a type's fields or methods later needs no lock.
struct Registry {
    std::mutex mutex;
    std::vector<std::unique_ptr<ReflectedType>> types = BuildRegistry();
    std::map<std::string, const ReflectedType*> cache;
};

Registry& TheRegistry() {
    // Built by the first caller; C++ makes other threads wait for that to finish. Being a local
    // static, it also does not depend on the initialisation order of other source files.
    static Registry registry;
    return registry;
}

const engine::ResetOnce resetCache{"OrvanMediation::TypeHandler", [] { TypeHandler::ResetForTests(); }};

// One flag of each pair is needed, so Default, or Public alone, matches nothing. A public static
// member needs 8 and 16, together 24; further bits only widen the match.
bool Takes(BindingFlags flags, bool isStatic, bool isPublic) {
    return HasFlag(flags, isStatic ? BindingFlags::Static : BindingFlags::Instance) &&
           HasFlag(flags, isPublic ? BindingFlags::Public : BindingFlags::NonPublic);
}

// Kinds are not converted: an int64 or a double is refused for an int32 parameter even when its
// value would fit.
bool Fits(const ReflectedValue& value, const ReflectedParameter& parameter) {
    return std::holds_alternative<std::monostate>(value) || KindOf(value) == parameter.kind;
}

/// The arguments in parameter order when the method takes the call as given, else nothing.
std::optional<std::vector<ReflectedValue>> Assemble(const ReflectedMethod& method,
                                                    const std::vector<ReflectedValue>& args,
                                                    const MethodHandler::NamedArguments& namedArgs) {
    if (args.size() > method.parameters.size()) {
        return std::nullopt;
    }
    std::vector<ReflectedValue> assembled;
    std::size_t namedUsed = 0;
    for (std::size_t i = 0; i < method.parameters.size(); ++i) {
        const ReflectedParameter& parameter = method.parameters[i];
        if (i < args.size()) {
            if (!Fits(args[i], parameter)) {
                return std::nullopt;
            }
            assembled.push_back(args[i]);
            continue;
        }
        // Named arguments only replace defaults. ChangeToResumeState given one positional id and a
        // named "forever" is refused here, because "forever" has no default.
        if (!parameter.defaultValue) {
            return std::nullopt;
        }
        if (auto named = namedArgs.find(parameter.name); named != namedArgs.end()) {
            if (!Fits(named->second, parameter)) {
                return std::nullopt;
            }
            assembled.push_back(named->second);
            ++namedUsed;
        } else {
            assembled.push_back(*parameter.defaultValue);
        }
    }
    // A named argument left over is either an unknown name or one already given by position. With
    // two positional arguments and a named "forever", namedUsed is 0 against a size of 1, so the
    // call is refused and nothing is silently dropped.
    if (namedUsed != namedArgs.size()) {
        return std::nullopt;
    }
    return assembled;
}

} // namespace

const ReflectedType* TypeHandler::FindClass(const std::string& assemblyName, const std::string& className) {
    // An empty assembly name matches any assembly. The same type can therefore be cached twice, as
    // "OrvanMediation.L" and as "OrvanMediation.L, OrvanMediation".
    const std::string lookup = assemblyName.empty() ? className : className + ", " + assemblyName;
    Registry& registry = TheRegistry();
    // Held over both the search and the insertion, since another thread may be changing the map.
    std::lock_guard lock(registry.mutex);
    if (auto cached = registry.cache.find(lookup); cached != registry.cache.end()) {
        return cached->second;
    }
    for (const auto& type : registry.types) {
        if (type->fullName == className && (assemblyName.empty() || type->assembly == assemblyName)) {
            registry.cache[lookup] = type.get();
            return type.get();
        }
    }
    // Leaving misses out keeps arbitrary outside names from growing the cache.
    return nullptr;
}

std::map<std::string, const ReflectedType*> TypeHandler::TypeCache() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Returns a copy made under the lock, so the caller can walk it while other lookups go on.
    return registry.cache;
}

std::vector<const ReflectedType*> TypeHandler::Types() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<const ReflectedType*> types;
    for (const auto& type : registry.types) {
        types.push_back(type.get());
    }
    return types;
}

void TypeHandler::ResetForTests() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Only the cache is emptied. The types stay, so pointers from earlier lookups remain valid.
    registry.cache.clear();
}

ReflectedValue FieldHandler::GetInstanceField(const ReflectedObject& object, const std::string& fieldName,
                                              BindingFlags bindingFlags) {
    if (object.type == nullptr) {
        throw std::invalid_argument("the object has no type");
    }
    // The object goes along even though the field may turn out to be static; GetField ignores it
    // in that case.
    return GetField(*object.type, &object, fieldName, bindingFlags);
}

ReflectedValue FieldHandler::GetStaticField(const ReflectedType& type, const std::string& fieldName,
                                            BindingFlags bindingFlags) {
    return GetField(type, nullptr, fieldName, bindingFlags);
}

ReflectedValue FieldHandler::GetField(const ReflectedType& type, const ReflectedObject* object,
                                      const std::string& fieldName, BindingFlags bindingFlags) {
    for (const ReflectedField& field : type.fields) {
        // A field hidden by the flags is passed over like one with another name, so both end in
        // the same "not found" error.
        if (field.name != fieldName || !Takes(bindingFlags, field.isStatic, field.isPublic)) {
            continue;
        }
        if (field.isStatic) {
            return field.get(std::any());
        }
        // Reached only after name and flags have matched: a missing field is reported as missing
        // even when there is no object either.
        if (object == nullptr) {
            throw std::invalid_argument("Non-static field requires a target.");
        }
        return field.get(object->instance);
    }
    throw MissingMemberError("Field " + type.name + "." + fieldName + " not found");
}

ReflectedValue MethodHandler::InvokeInstanceMethod(const ReflectedObject& object, const std::string& methodName,
                                                   const std::vector<ReflectedValue>& args,
                                                   const NamedArguments& namedArgs, BindingFlags bindingFlags) {
    if (object.type == nullptr) {
        throw std::invalid_argument("the object has no type");
    }
    return InvokeMethod(*object.type, &object, methodName, args, namedArgs, bindingFlags);
}

ReflectedValue MethodHandler::InvokeStaticMethod(const ReflectedType& type, const std::string& methodName,
                                                 const std::vector<ReflectedValue>& args,
                                                 const NamedArguments& namedArgs, BindingFlags bindingFlags) {
    return InvokeMethod(type, nullptr, methodName, args, namedArgs, bindingFlags);
}

ReflectedValue MethodHandler::InvokeMethod(const ReflectedType& type, const ReflectedObject* object,
                                           const std::string& methodName, const std::vector<ReflectedValue>& args,
                                           const NamedArguments& namedArgs, BindingFlags bindingFlags) {
    for (const ReflectedMethod& method : type.methods) {
        if (method.name != methodName || !Takes(bindingFlags, method.isStatic, method.isPublic)) {
            continue;
        }
        // Arguments that do not fit move the search on to the next method of the same name, so the
        // order of registration decides between overloads. If none fits, the error is the same
        // "not found" as for an unknown name.
        if (auto assembled = Assemble(method, args, namedArgs)) {
            if (!method.isStatic && object == nullptr) {
                throw std::invalid_argument("Non-static method requires a target.");
            }
            // The registry's mutex is not held during the call, so the method may itself use
            // TypeHandler without deadlock. Whatever it throws passes straight through.
            return method.invoke(method.isStatic || object == nullptr ? std::any() : object->instance, *assembled);
        }
    }
    throw MissingMemberError("Method " + type.name + "." + methodName + " not found");
}

} // namespace OrvanMediation
