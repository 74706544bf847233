#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace OrvanMediation {

/// A value crossing the debug tools' reflection: none, or one of the plain kinds the reachable
/// members take and give.
using ReflectedValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string>;

/// Which members a lookup takes, as the runtime's binding flags: a member is found when its kind
/// (instance or static) and its visibility (public or not) are both asked for.
enum class BindingFlags : std::int32_t { Default = 0, Instance = 4, Static = 8, Public = 16, NonPublic = 32 };
constexpr BindingFlags operator|(BindingFlags a, BindingFlags b) noexcept {
    return static_cast<BindingFlags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasFlag(BindingFlags flags, BindingFlags flag) noexcept {
    return (static_cast<std::int32_t>(flags) & static_cast<std::int32_t>(flag)) != 0;
}

/// A "not found" of the toolkit, with its fixed message.
class MissingMemberError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReflectedType;

/// An instance handed to the toolkit: its registered type and the object its accessors read.
struct ReflectedObject {
    const ReflectedType* type = nullptr;
    std::any instance;
};

struct ReflectedField {
    std::string name;
    bool isStatic = true;
    bool isPublic = true;
    std::function<ReflectedValue(const std::any& instance)> get;
};

struct ReflectedParameter {
    std::string name;
    std::size_t kind = 0;                       ///< the ReflectedValue alternative it takes
    std::optional<ReflectedValue> defaultValue; ///< a parameter that may be left out
};

struct ReflectedMethod {
    std::string name;
    bool isStatic = true;
    bool isPublic = true;
    std::vector<ReflectedParameter> parameters;
    std::function<ReflectedValue(const std::any& instance, const std::vector<ReflectedValue>& arguments)> invoke;
};

/// A type the debug tools may reach, with exactly the fields and methods they may use. C++ has no
/// reflection: this registry is all the toolkit can find, so a name from outside never reaches
/// anything else.
struct ReflectedType {
    std::string name;     ///< "PlacementRequestStateControl"
    std::string fullName; ///< "OrvanMediation.MediationDebugger+PlacementRequestStateControl"
    std::string assembly; ///< the simple name of the assembly it belongs to
    std::vector<ReflectedField> fields;
    std::vector<ReflectedMethod> methods;
};

/// The type lookup of the debug tools over the registry. Any thread.
class TypeHandler {
public:
    /// The class name alone, or with the assembly's simple name: the first registered type of that
    /// full name (in that assembly); nullptr when there is none. Found types are cached under the
    /// lookup name ("class" or "class, assembly"); a miss is not.
    static const ReflectedType* FindClass(const std::string& assemblyName, const std::string& className);
    /// The lookup names found so far.
    static std::map<std::string, const ReflectedType*> TypeCache();
    /// The registered types, in registration order (the debug tools' own first).
    static std::vector<const ReflectedType*> Types();
    static void ResetForTests();
};

/// Field reads. A missing field throws MissingMemberError "Field " + type + "." + field + " not found".
class FieldHandler {
public:
    static ReflectedValue GetInstanceField(const ReflectedObject& object, const std::string& fieldName,
                                           BindingFlags bindingFlags);
    static ReflectedValue GetStaticField(const ReflectedType& type, const std::string& fieldName,
                                         BindingFlags bindingFlags);
    /// `object` is none for a static field; an instance field without one throws std::invalid_argument.
    static ReflectedValue GetField(const ReflectedType& type, const ReflectedObject* object,
                                   const std::string& fieldName, BindingFlags bindingFlags);
};

/// Method calls: the first method of that name whose parameters take the arguments (positional ones
/// by position, none or of the parameter's kind; later parameters their named argument or their
/// default), with every argument used. No such method throws MissingMemberError "Method " + type +
/// "." + method + " not found"; what the method throws reaches the caller. The registered methods
/// touch main-thread state: call them there.
class MethodHandler {
public:
    using NamedArguments = std::map<std::string, ReflectedValue>;

    static ReflectedValue InvokeInstanceMethod(const ReflectedObject& object, const std::string& methodName,
                                               const std::vector<ReflectedValue>& args, const NamedArguments& namedArgs,
                                               BindingFlags bindingFlags);
    static ReflectedValue InvokeStaticMethod(const ReflectedType& type, const std::string& methodName,
                                             const std::vector<ReflectedValue>& args, const NamedArguments& namedArgs,
                                             BindingFlags bindingFlags);
    static ReflectedValue InvokeMethod(const ReflectedType& type, const ReflectedObject* object,
                                       const std::string& methodName, const std::vector<ReflectedValue>& args,
                                       const NamedArguments& namedArgs, BindingFlags bindingFlags);
};

} // namespace OrvanMediation
