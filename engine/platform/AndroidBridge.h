#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

// Our bridge to the Android runtime. No Android runtime exists here: behind the bridge sit stand-ins for the
// Java classes the game names, registered in process (JavaRuntime) and scripted by tests or by the device
// layer. Everything here may be called from any thread.

namespace engine {

class AndroidJavaProxy;
class JavaObjectStandIn;

/// A Java exception crossing the bridge, such as "java.lang.ClassNotFoundException: com.x.Y".
class JavaException : public std::runtime_error {
public:
    JavaException(std::string javaClassName, std::string message);

    const std::string& JavaClassName() const noexcept { return m_javaClassName; }
    const std::string& Message() const noexcept { return m_message; }

private:
    std::string m_javaClassName;
    std::string m_message;
};

namespace detail {
template <class T>
concept JavaInt = std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) <= 4 && !std::is_same_v<T, char>;
template <class T>
concept JavaLong = std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 8;
} // namespace detail

/// One value passed to or returned from Java: none (null), a primitive, a string, a long, int, byte or string array,
/// a Java object, or a proxy (our object seen by Java as an implementation of an interface).
class JavaValue {
public:
    enum class Type {
        None,
        Bool,
        Int,
        Long,
        Float,
        Double,
        String,
        LongArray,
        IntArray,
        ByteArray,
        Object,
        Proxy,
        StringArray
    };

    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(bool value) : m_data(value) {}
    template <detail::JavaInt T>
    JavaValue(T value) : m_data(static_cast<std::int32_t>(value)) {}
    template <detail::JavaLong T>
    JavaValue(T value) : m_data(static_cast<std::int64_t>(value)) {}
    JavaValue(float value) : m_data(value) {}
    JavaValue(double value) : m_data(value) {}
    JavaValue(const char* value) : m_data(std::string(value)) {}
    JavaValue(std::string_view value) : m_data(std::string(value)) {}
    JavaValue(std::string value) : m_data(std::move(value)) {}
    JavaValue(std::vector<std::int64_t> value) : m_data(std::move(value)) {}
    JavaValue(std::vector<std::int32_t> value) : m_data(std::move(value)) {}
    JavaValue(std::vector<std::uint8_t> value) : m_data(std::move(value)) {}
    JavaValue(std::vector<std::string> value) : m_data(std::move(value)) {}
    template <std::derived_from<JavaObjectStandIn> T>
    JavaValue(std::shared_ptr<T> object) {
        if (object) {
            m_data = std::shared_ptr<JavaObjectStandIn>(std::move(object));
        }
    }
    template <std::derived_from<AndroidJavaProxy> T>
    JavaValue(std::shared_ptr<T> proxy) {
        if (proxy) {
            m_data = std::shared_ptr<AndroidJavaProxy>(std::move(proxy));
        }
    }

    Type GetType() const noexcept { return static_cast<Type>(m_data.index()); }
    bool IsNone() const noexcept { return GetType() == Type::None; }

    // Typed reads. The type must match exactly (Java has no implicit conversion across the bridge):
    // a mismatch raises JavaException "java.lang.ClassCastException".
    bool AsBool() const;
    std::int32_t AsInt() const;
    std::int64_t AsLong() const;
    float AsFloat() const;
    double AsDouble() const;
    const std::string& AsString() const;
    const std::vector<std::int64_t>& AsLongArray() const;
    const std::vector<std::int32_t>& AsIntArray() const;
    const std::vector<std::uint8_t>& AsByteArray() const;
    const std::vector<std::string>& AsStringArray() const;
    const std::shared_ptr<JavaObjectStandIn>& AsObject() const;
    const std::shared_ptr<AndroidJavaProxy>& AsProxy() const;

    /// Readable form for call logs and test messages: 5, 5L, 1.5f, "text", long[3]{...}, object(cls), proxy(if).
    std::string ToString() const;

    /// Values compare by content; objects and proxies by identity.
    friend bool operator==(const JavaValue& a, const JavaValue& b) { return a.m_data == b.m_data; }

private:
    template <class T>
    const T& Read(Type wanted) const;
    [[noreturn]] void Mismatch(Type wanted) const;

    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                 std::vector<std::int64_t>, std::vector<std::int32_t>, std::vector<std::uint8_t>,
                 std::shared_ptr<JavaObjectStandIn>, std::shared_ptr<AndroidJavaProxy>, std::vector<std::string>>
        m_data;
};

std::ostream& operator<<(std::ostream& out, const JavaValue& value);

using JavaArgs = std::vector<JavaValue>;

/// The body of a scripted Java method: arguments in, result out (JavaValue{} for void or null).
/// May throw JavaException to act as a failing Java call. Runs on the caller's thread.
using JavaMethod = std::function<JavaValue(const JavaArgs& args)>;

/// The Java side of one object: its class name, methods and fields, scripted by whoever makes it.
class JavaObjectStandIn {
public:
    explicit JavaObjectStandIn(std::string className);
    virtual ~JavaObjectStandIn() = default;

    static std::shared_ptr<JavaObjectStandIn> Make(std::string className);

    JavaObjectStandIn& Method(std::string name, JavaMethod body);
    JavaObjectStandIn& Field(std::string name, JavaValue value);

    const std::string& ClassName() const noexcept { return m_className; }
    std::optional<JavaMethod> FindMethod(std::string_view name) const;
    std::optional<JavaValue> FindField(std::string_view name) const;
    /// False when the object has no such field.
    bool SetField(std::string_view name, JavaValue value);

private:
    std::string m_className;
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, JavaMethod>> m_methods;
    std::vector<std::pair<std::string, JavaValue>> m_fields;
};

/// The Java side of one class: static methods and fields, and how `new` makes an object of it.
class JavaClassStandIn {
public:
    using Constructor = std::function<std::shared_ptr<JavaObjectStandIn>(const JavaArgs& args)>;

    JavaClassStandIn& StaticMethod(std::string name, JavaMethod body);
    JavaClassStandIn& StaticField(std::string name, JavaValue value);
    JavaClassStandIn& OnConstruct(Constructor constructor);

    std::optional<JavaMethod> FindStaticMethod(std::string_view name) const;
    std::optional<JavaValue> FindStaticField(std::string_view name) const;
    bool SetStaticField(std::string_view name, JavaValue value);
    std::optional<Constructor> FindConstructor() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, JavaMethod>> m_methods;
    std::vector<std::pair<std::string, JavaValue>> m_fields;
    std::optional<Constructor> m_constructor;
};

/// One crossing of the bridge, as recorded for tests.
struct JavaCall {
    enum class Kind { StaticMethod, GetStatic, SetStatic, Construct, Method, GetField, SetField, ProxyInvoke };
    Kind kind;
    std::string className; ///< the interface name for ProxyInvoke
    std::string member;    ///< method or field name; "<init>" for Construct
    JavaArgs args;         ///< the value for SetStatic and SetField
    int threadId;          ///< engine::CurrentThreadId() of the caller
};

/// The registry of stand-in classes and the record of every call. Calls into an unknown class, method or
/// field raise JavaException as the real bridge would.
class JavaRuntime {
public:
    static void RegisterClass(std::string className, std::shared_ptr<JavaClassStandIn> standIn);
    /// Registers (or replaces) an empty stand-in and returns it for scripting.
    static std::shared_ptr<JavaClassStandIn> RegisterClass(std::string className);
    static void UnregisterClass(std::string_view className);
    static bool HasClass(std::string_view className);
    /// Drops every class and the call record.
    static void ResetForTests();

    /// The latest calls (up to 10000), oldest first.
    static std::vector<JavaCall> Calls();
    /// The recorded calls of one class member (any kind), in call order.
    static std::vector<JavaCall> CallsTo(std::string_view className, std::string_view member);
    static void ClearCalls();

    // Untyped crossings; AndroidJavaClass and AndroidJavaObject are the typed front.
    static JavaValue CallStatic(std::string_view className, std::string_view method, JavaArgs args);
    static JavaValue GetStatic(std::string_view className, std::string_view field);
    static void SetStatic(std::string_view className, std::string_view field, JavaValue value);
    static std::shared_ptr<JavaObjectStandIn> Construct(std::string_view className, JavaArgs args);
    static JavaValue CallMethod(const std::shared_ptr<JavaObjectStandIn>& object, std::string_view method,
                                JavaArgs args);
    static JavaValue GetField(const std::shared_ptr<JavaObjectStandIn>& object, std::string_view field);
    static void SetField(const std::shared_ptr<JavaObjectStandIn>& object, std::string_view field, JavaValue value);
    /// How a stand-in calls back into one of our proxies (from any thread): recorded, then proxy->Invoke.
    static JavaValue InvokeProxy(const std::shared_ptr<AndroidJavaProxy>& proxy, std::string_view method,
                                 JavaArgs args);
};

/// Our object seen by Java as an implementation of the interface `interfaceName`. Java calls Invoke with the
/// method name, from ANY thread: implementations hop to the main thread before touching game state.
/// Java keeps a reference while it holds the proxy, hence shared ownership: make proxies with make_shared.
class AndroidJavaProxy {
public:
    explicit AndroidJavaProxy(std::string interfaceName);
    virtual ~AndroidJavaProxy() = default;
    AndroidJavaProxy(const AndroidJavaProxy&) = delete;
    AndroidJavaProxy& operator=(const AndroidJavaProxy&) = delete;

    const std::string& InterfaceName() const noexcept { return m_interfaceName; }

    /// Dispatches a Java call by method name. The default knows no method and raises
    /// "java.lang.NoSuchMethodError".
    virtual JavaValue Invoke(const std::string& method, const JavaArgs& args);

private:
    std::string m_interfaceName;
};

class AndroidJavaObject;

namespace detail {

template <class T>
JavaValue ToJava(T&& value);

template <class R>
struct FromJavaImpl;

template <class R>
R FromJava(JavaValue value) {
    return FromJavaImpl<R>::Convert(std::move(value));
}

} // namespace detail

/// A Java object reference; null when default-made or returned as null.
class AndroidJavaObject {
public:
    AndroidJavaObject() = default;
    explicit AndroidJavaObject(std::shared_ptr<JavaObjectStandIn> handle) : m_handle(std::move(handle)) {}
    /// `new className(args...)`: raises JavaException when the class is unknown or has no constructor.
    template <class... Args>
    explicit AndroidJavaObject(std::string_view className, Args&&... args)
        : m_handle(JavaRuntime::Construct(className, JavaArgs{detail::ToJava(std::forward<Args>(args))...})) {}

    bool IsNull() const noexcept { return m_handle == nullptr; }
    explicit operator bool() const noexcept { return !IsNull(); }
    /// Empty for a null object.
    std::string GetClassName() const;
    const std::shared_ptr<JavaObjectStandIn>& Handle() const noexcept { return m_handle; }

    /// Calls an instance method. On a null object it raises "java.lang.NullPointerException".
    template <class R = void, class... Args>
    R Call(std::string_view method, Args&&... args) const {
        return detail::FromJava<R>(
            JavaRuntime::CallMethod(Checked(), method, JavaArgs{detail::ToJava(std::forward<Args>(args))...}));
    }
    template <class R>
    R Get(std::string_view field) const {
        return detail::FromJava<R>(JavaRuntime::GetField(Checked(), field));
    }
    template <class T>
    void Set(std::string_view field, T&& value) const {
        JavaRuntime::SetField(Checked(), field, detail::ToJava(std::forward<T>(value)));
    }

private:
    const std::shared_ptr<JavaObjectStandIn>& Checked() const;

    std::shared_ptr<JavaObjectStandIn> m_handle;
};

/// A Java class by name, for static calls and fields. Raises "java.lang.ClassNotFoundException" when no
/// stand-in of that name is registered; each call looks the class up again, so stand-ins replaced by
/// tests are seen by classes made earlier.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className);

    const std::string& ClassName() const noexcept { return m_className; }

    template <class R, class... Args>
    R CallStatic(std::string_view method, Args&&... args) const {
        return detail::FromJava<R>(
            JavaRuntime::CallStatic(m_className, method, JavaArgs{detail::ToJava(std::forward<Args>(args))...}));
    }
    template <class... Args>
    void CallStaticVoid(std::string_view method, Args&&... args) const {
        CallStatic<void>(method, std::forward<Args>(args)...);
    }
    template <class R>
    R GetStatic(std::string_view field) const {
        return detail::FromJava<R>(JavaRuntime::GetStatic(m_className, field));
    }
    template <class T>
    void SetStatic(std::string_view field, T&& value) const {
        JavaRuntime::SetStatic(m_className, field, detail::ToJava(std::forward<T>(value)));
    }

private:
    std::string m_className;
};

/// Raised when a native library or one of its entries is missing, or is called with another signature.
class NativeLibraryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Stand-ins for native libraries, such as "logger" with "_android_println"(priority, tag, message):
/// each entry is a function of a fixed signature registered under the library and entry names.
class NativeLibraries {
public:
    template <class Sig>
    static void Register(std::string library, std::string entry, std::function<Sig> function) {
        RegisterErased(std::move(library), std::move(entry), typeid(Sig),
                       std::make_shared<std::function<Sig>>(std::move(function)));
    }
    /// The entry as a function of signature Sig; raises NativeLibraryException when it is not there
    /// (the names are reported as the loader would: library, then entry point) or has another signature.
    template <class Sig>
    static std::function<Sig> Find(std::string_view library, std::string_view entry) {
        auto erased = FindErased(library, entry, typeid(Sig));
        return *static_cast<const std::function<Sig>*>(erased.get());
    }
    /// Find, count and call in one step: NativeLibraries::Call<int(int, std::string, std::string)>(...).
    template <class Sig, class... Args>
    static auto Call(std::string_view library, std::string_view entry, Args&&... args) {
        auto function = Find<Sig>(library, entry);
        CountCall(library, entry);
        return function(std::forward<Args>(args)...);
    }
    static void Unregister(std::string_view library, std::string_view entry);
    static bool Has(std::string_view library, std::string_view entry);
    static std::size_t CallCount(std::string_view library, std::string_view entry);
    static void ResetForTests();

private:
    static void RegisterErased(std::string library, std::string entry, std::type_index signature,
                               std::shared_ptr<void> function);
    static std::shared_ptr<void> FindErased(std::string_view library, std::string_view entry,
                                            std::type_index signature);
    static void CountCall(std::string_view library, std::string_view entry);
};

// ---------------------------------------------------------------------------------------------------------

namespace detail {

template <class T>
JavaValue ToJava(T&& value) {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<D, AndroidJavaObject>) {
        return JavaValue(value.Handle());
    } else {
        return JavaValue(std::forward<T>(value));
    }
}

template <class R>
struct FromJavaImpl {
    static R Convert(JavaValue value) {
        if constexpr (std::is_same_v<R, bool>) {
            return value.AsBool();
        } else if constexpr (std::is_same_v<R, std::int32_t>) {
            return value.AsInt();
        } else if constexpr (std::is_same_v<R, std::int64_t>) {
            return value.AsLong();
        } else if constexpr (std::is_same_v<R, float>) {
            return value.AsFloat();
        } else if constexpr (std::is_same_v<R, double>) {
            return value.AsDouble();
        } else if constexpr (std::is_same_v<R, std::string>) {
            // A null Java string reads as empty; ask for std::optional<std::string> to tell them apart.
            return value.IsNone() ? std::string() : value.AsString();
        } else if constexpr (std::is_same_v<R, std::vector<std::int64_t>>) {
            return value.IsNone() ? R() : value.AsLongArray();
        } else if constexpr (std::is_same_v<R, std::vector<std::int32_t>>) {
            return value.IsNone() ? R() : value.AsIntArray();
        } else if constexpr (std::is_same_v<R, std::vector<std::uint8_t>>) {
            return value.IsNone() ? R() : value.AsByteArray();
        } else if constexpr (std::is_same_v<R, std::vector<std::string>>) {
            return value.IsNone() ? R() : value.AsStringArray();
        } else if constexpr (std::is_same_v<R, AndroidJavaObject>) {
            return value.IsNone() ? AndroidJavaObject() : AndroidJavaObject(value.AsObject());
        } else if constexpr (std::is_same_v<R, JavaValue>) {
            return value;
        } else {
            static_assert(sizeof(R) == 0, "no Java type for this result");
        }
    }
};

template <>
struct FromJavaImpl<void> {
    static void Convert(JavaValue) {}
};

template <class T>
struct FromJavaImpl<std::optional<T>> {
    static std::optional<T> Convert(JavaValue value) {
        if (value.IsNone()) {
            return std::nullopt;
        }
        return FromJavaImpl<T>::Convert(std::move(value));
    }
};

} // namespace detail

} // namespace engine
