/*
 * Runs Java and native-library calls against tables held in the process. JavaRuntime records a
 * crossing, finds the registered class or uses the given object, copies the wanted method or field
 * out of its table and works with the copy; failures are thrown as JavaException under Java class
 * names. The class table and the call record share one mutex, while each class or object guards
 * its own members, so members can be added while other threads call. NativeLibraries keeps a
 * separate table of type-erased functions and checks their signature at lookup.
 */
#include "engine/platform/AndroidBridge.h"

#include "engine/core/Dispatch.h"
#include "engine/core/ResetRegistry.h"

#include <algorithm>
#include <deque>
#include <map>
#include <ostream>
#include <sstream>

namespace engine {

namespace {

// There is no default label, so a compiler can point out a new Type that has no name here. The
// names end up in the texts of cast errors.
const char* TypeName(JavaValue::Type type) {
    switch (type) {
    case JavaValue::Type::None: return "null";
    case JavaValue::Type::Bool: return "boolean";
    case JavaValue::Type::Int: return "int";
    case JavaValue::Type::Long: return "long";
    case JavaValue::Type::Float: return "float";
    case JavaValue::Type::Double: return "double";
    case JavaValue::Type::String: return "java.lang.String";
    case JavaValue::Type::LongArray: return "long[]";
    case JavaValue::Type::IntArray: return "int[]";
    case JavaValue::Type::ByteArray: return "byte[]";
    case JavaValue::Type::Object: return "java.lang.Object";
    case JavaValue::Type::Proxy: return "java.lang.reflect.Proxy";
    case JavaValue::Type::StringArray: return "java.lang.String[]";
    }
    return "?";
}

// Searches linearly and returns a copy, not a reference, so callers can go on using the result
// after they release the lock that guards the entries.
template <class Map>
auto FindIn(const Map& entries, std::string_view name) -> std::optional<typename Map::value_type::second_type> {
    for (const auto& [key, value] : entries) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

/// Moves `value` into the entry of that name; leaves it untouched and returns false when there is none.
template <class Map, class T>
bool Replace(Map& entries, std::string_view name, T& value) {
    for (auto& [key, old] : entries) {
        if (key == name) {
            old = std::move(value);
            return true;
        }
    }
    return false;
}

// Keeps one entry per name: registering a method again replaces the first body in place. Replace
// moves from value only on a match, so value is still whole when emplace_back needs it.
template <class Map, class T>
void Upsert(Map& entries, std::string name, T value) {
    if (!Replace(entries, name, value)) {
        entries.emplace_back(std::move(name), std::move(value));
    }
}

/// The record keeps the latest calls only: the game crosses the bridge for as long as it runs.
constexpr std::size_t MaxRecordedCalls = 10000;

// The mutex guards both members. std::less<> lets the classes be searched with a string_view
// without building a std::string.
struct Runtime {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<JavaClassStandIn>, std::less<>> classes;
    std::deque<JavaCall> calls;
};

// Built at the first call, so static initialisers in other source files can use it whatever order
// they run in.
Runtime& TheRuntime() {
    static Runtime runtime;
    return runtime;
}

void RecordCall(JavaCall::Kind kind, std::string_view className, std::string_view member, const JavaArgs& args) {
    auto& runtime = TheRuntime();
    std::optional<JavaCall> dropped; // released after the lock: it may hold the last reference to a proxy
    std::lock_guard lock(runtime.mutex);
    // The arguments are copied, so objects and proxies passed in a call stay alive until its
    // record is dropped or cleared.
    runtime.calls.push_back({kind, std::string(className), std::string(member), args, CurrentThreadId()});
    // Checked after the push: call 10001 makes the size 10001, the oldest goes, and calls 2 to
    // 10001 remain.
    if (runtime.calls.size() > MaxRecordedCalls) {
        dropped = std::move(runtime.calls.front());
        runtime.calls.pop_front();
    }
}

/// The registered stand-in, or the Java error the real bridge gives for a missing class.
std::shared_ptr<JavaClassStandIn> ClassOrThrow(std::string_view className) {
    auto& runtime = TheRuntime();
    std::lock_guard lock(runtime.mutex);
    auto it = runtime.classes.find(className);
    if (it == runtime.classes.end()) {
        throw JavaException("java.lang.ClassNotFoundException", std::string(className));
    }
    // The caller gets shared ownership, so the class stays usable even if another thread
    // unregisters it once the lock is gone.
    return it->second;
}

// A static lookup of "run" in class "a.B" gives the message: no static method with name='run' in
// class a.B.
[[noreturn]] void NoSuchMethod(std::string_view className, std::string_view method, bool isStatic) {
    throw JavaException("java.lang.NoSuchMethodError", std::string("no ") + (isStatic ? "static " : "") +
                                                           "method with name='" + std::string(method) + "' in class " +
                                                           std::string(className));
}

[[noreturn]] void NoSuchField(std::string_view className, std::string_view field, bool isStatic) {
    throw JavaException("java.lang.NoSuchFieldError", std::string("no ") + (isStatic ? "static " : "") +
                                                          "field with name='" + std::string(field) + "' in class " +
                                                          std::string(className));
}

void RequireObject(const std::shared_ptr<JavaObjectStandIn>& object) {
    if (!object) {
        throw JavaException("java.lang.NullPointerException", "call on a null object");
    }
}

} // namespace

// The base class is initialised before the members, so what() is built from both strings while
// they are still whole; only then are they moved. The text reads like Java's own, with the class
// name, a colon and the message.
JavaException::JavaException(std::string javaClassName, std::string message)
    : std::runtime_error(javaClassName + ": " + message), m_javaClassName(std::move(javaClassName)),
      m_message(std::move(message)) {}

// ---------------------------------------------------------------------------------------------------------
// JavaValue

void JavaValue::Mismatch(Type wanted) const {
    throw JavaException("java.lang.ClassCastException",
                        std::string(TypeName(GetType())) + " cannot be cast to " + TypeName(wanted));
}

// The stored type must be exactly T, with no widening as in Java: AsLong on an int value throws
// with "int cannot be cast to long". Callers have to pass the Type that belongs to T, as it is
// used for the message only.
template <class T>
const T& JavaValue::Read(Type wanted) const {
    if (auto value = std::get_if<T>(&m_data)) {
        return *value;
    }
    // Mismatch throws on every call, so there is no value to return after it.
    Mismatch(wanted);
}

bool JavaValue::AsBool() const { return Read<bool>(Type::Bool); }
std::int32_t JavaValue::AsInt() const { return Read<std::int32_t>(Type::Int); }
std::int64_t JavaValue::AsLong() const { return Read<std::int64_t>(Type::Long); }
float JavaValue::AsFloat() const { return Read<float>(Type::Float); }
double JavaValue::AsDouble() const { return Read<double>(Type::Double); }
// This and the other accessors that return a reference point into the JavaValue itself, so the
// result is valid only while that value lives and keeps its content.
const std::string& JavaValue::AsString() const { return Read<std::string>(Type::String); }
const std::vector<std::int64_t>& JavaValue::AsLongArray() const {
    return Read<std::vector<std::int64_t>>(Type::LongArray);
}
const std::vector<std::int32_t>& JavaValue::AsIntArray() const {
    return Read<std::vector<std::int32_t>>(Type::IntArray);
}
const std::vector<std::uint8_t>& JavaValue::AsByteArray() const {
    return Read<std::vector<std::uint8_t>>(Type::ByteArray);
}
const std::vector<std::string>& JavaValue::AsStringArray() const {
    return Read<std::vector<std::string>>(Type::StringArray);
}
const std::shared_ptr<JavaObjectStandIn>& JavaValue::AsObject() const {
    return Read<std::shared_ptr<JavaObjectStandIn>>(Type::Object);
}
const std::shared_ptr<AndroidJavaProxy>& JavaValue::AsProxy() const {
    return Read<std::shared_ptr<AndroidJavaProxy>>(Type::Proxy);
}

std::string JavaValue::ToString() const {
    std::ostringstream out;
    // Serves the three numeric array types. The cast makes bytes print as numbers, since a stream
    // would write a std::uint8_t as a character: the bytes 7 and 255 give byte[2]{7,255}.
    auto list = [&](const auto& values, const char* name) {
        out << name << "[" << values.size() << "]{";
        for (std::size_t i = 0; i < values.size(); ++i) {
            out << (i ? "," : "") << static_cast<std::int64_t>(values[i]);
        }
        out << "}";
    };
    // Suffixes and quotes keep apart values that would otherwise look alike: int 5 gives 5, long 5
    // gives 5L and the string 5 gives "5". Each case must use the accessor of its own type, as
    // another one throws.
    switch (GetType()) {
    case Type::None: out << "null"; break;
    case Type::Bool: out << (AsBool() ? "true" : "false"); break;
    case Type::Int: out << AsInt(); break;
    case Type::Long: out << AsLong() << "L"; break;
    case Type::Float: out << AsFloat() << "f"; break;
    case Type::Double: out << AsDouble() << "d"; break;
    case Type::String: out << '"' << AsString() << '"'; break;
    case Type::LongArray: list(AsLongArray(), "long"); break;
    case Type::IntArray: list(AsIntArray(), "int"); break;
    case Type::ByteArray: list(AsByteArray(), "byte"); break;
    case Type::Object: out << "object(" << AsObject()->ClassName() << ")"; break;
    case Type::Proxy: out << "proxy(" << AsProxy()->InterfaceName() << ")"; break;
    // Written out here because list casts its elements to integers, which strings do not allow.
    case Type::StringArray:
        out << "String[" << AsStringArray().size() << "]{";
        for (std::size_t i = 0; i < AsStringArray().size(); ++i) {
            out << (i ? "," : "") << '"' << AsStringArray()[i] << '"';
        }
        out << "}";
        break;
    }
    return out.str();
}

std::ostream& operator<<(std::ostream& out, const JavaValue& value) { return out << value.ToString(); }

// ---------------------------------------------------------------------------------------------------------
// Stand-ins

JavaObjectStandIn::JavaObjectStandIn(std::string className) : m_className(std::move(className)) {}

std::shared_ptr<JavaObjectStandIn> JavaObjectStandIn::Make(std::string className) {
    return std::make_shared<JavaObjectStandIn>(std::move(className));
}

JavaObjectStandIn& JavaObjectStandIn::Method(std::string name, JavaMethod body) {
    std::lock_guard lock(m_mutex);
    Upsert(m_methods, std::move(name), std::move(body));
    // Returned so that registrations can be chained.
    return *this;
}

JavaObjectStandIn& JavaObjectStandIn::Field(std::string name, JavaValue value) {
    std::lock_guard lock(m_mutex);
    Upsert(m_fields, std::move(name), std::move(value));
    return *this;
}

// The copy lets the body run after m_mutex is released. A method can then add methods or set
// fields on its own object without waiting for a lock that its own call holds.
std::optional<JavaMethod> JavaObjectStandIn::FindMethod(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    return FindIn(m_methods, name);
}

std::optional<JavaValue> JavaObjectStandIn::FindField(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    return FindIn(m_fields, name);
}

// Changes fields that exist and adds none. False means an unknown name, which
// JavaRuntime::SetField reports as NoSuchFieldError, so a field has to be declared through Field
// first.
bool JavaObjectStandIn::SetField(std::string_view name, JavaValue value) {
    std::lock_guard lock(m_mutex);
    return Replace(m_fields, name, value);
}

// Static members live in the class's own tables, while instance members belong to each
// JavaObjectStandIn. A constructor body therefore has to give the object it makes its methods and
// fields; nothing is taken over from the class.
JavaClassStandIn& JavaClassStandIn::StaticMethod(std::string name, JavaMethod body) {
    std::lock_guard lock(m_mutex);
    Upsert(m_methods, std::move(name), std::move(body));
    return *this;
}

JavaClassStandIn& JavaClassStandIn::StaticField(std::string name, JavaValue value) {
    std::lock_guard lock(m_mutex);
    Upsert(m_fields, std::move(name), std::move(value));
    return *this;
}

JavaClassStandIn& JavaClassStandIn::OnConstruct(Constructor constructor) {
    std::lock_guard lock(m_mutex);
    m_constructor = std::move(constructor);
    return *this;
}

std::optional<JavaMethod> JavaClassStandIn::FindStaticMethod(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    return FindIn(m_methods, name);
}

std::optional<JavaValue> JavaClassStandIn::FindStaticField(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    return FindIn(m_fields, name);
}

bool JavaClassStandIn::SetStaticField(std::string_view name, JavaValue value) {
    std::lock_guard lock(m_mutex);
    return Replace(m_fields, name, value);
}

// An empty result means the class cannot be constructed; Construct then reports a missing "<init>"
// method.
std::optional<JavaClassStandIn::Constructor> JavaClassStandIn::FindConstructor() const {
    std::lock_guard lock(m_mutex);
    return m_constructor;
}

// ---------------------------------------------------------------------------------------------------------
// JavaRuntime

void JavaRuntime::RegisterClass(std::string className, std::shared_ptr<JavaClassStandIn> standIn) {
    // Refused here because the crossings use the result of ClassOrThrow without a null check.
    if (!standIn) {
        throw std::invalid_argument("RegisterClass needs a stand-in");
    }
    auto& runtime = TheRuntime();
    std::lock_guard lock(runtime.mutex);
    runtime.classes[std::move(className)] = std::move(standIn);
}

// The class is registered while still empty and filled through the returned pointer, which shares
// it with the registry. A call that comes before its method is added gets NoSuchMethodError.
// Registering a name again puts an empty class in place of the old one, so no earlier method
// carries over.
std::shared_ptr<JavaClassStandIn> JavaRuntime::RegisterClass(std::string className) {
    auto standIn = std::make_shared<JavaClassStandIn>();
    RegisterClass(std::move(className), standIn);
    return standIn;
}

void JavaRuntime::UnregisterClass(std::string_view className) {
    auto& runtime = TheRuntime();
    std::lock_guard lock(runtime.mutex);
    // An unknown name is ignored. The entry is erased by iterator because std::map::erase takes a
    // string_view key only from C++23 on. A call that has already copied its method still
    // finishes.
    if (auto it = runtime.classes.find(className); it != runtime.classes.end()) {
        runtime.classes.erase(it);
    }
}

bool JavaRuntime::HasClass(std::string_view className) {
    auto& runtime = TheRuntime();
    std::lock_guard lock(runtime.mutex);
    return runtime.classes.find(className) != runtime.classes.end();
}

void JavaRuntime::ResetForTests() {
    auto& runtime = TheRuntime();
    std::map<std::string, std::shared_ptr<JavaClassStandIn>, std::less<>> classes;
    std::deque<JavaCall> calls;
    {
        std::lock_guard lock(runtime.mutex);
        // Swapping leaves the shared tables empty at once and moves the old content into the
        // locals, which outlive this block and so the lock.
        classes.swap(runtime.classes);
        calls.swap(runtime.calls);
    }
    // Stand-ins are released outside the lock: their captures may hold proxies whose destructors call back.
}

// A snapshot, oldest call first, which later crossings do not change. It holds no more than the
// latest MaxRecordedCalls.
std::vector<JavaCall> JavaRuntime::Calls() {
    auto& runtime = TheRuntime();
    std::lock_guard lock(runtime.mutex);
    return {runtime.calls.begin(), runtime.calls.end()};
}

// Matches both names exactly but not the kind, so reads and writes of one field come back
// together. Constructions are found under "<init>", and calls into a proxy under its interface
// name.
std::vector<JavaCall> JavaRuntime::CallsTo(std::string_view className, std::string_view member) {
    auto& runtime = TheRuntime();
    std::lock_guard lock(runtime.mutex);
    std::vector<JavaCall> matching;
    std::copy_if(runtime.calls.begin(), runtime.calls.end(), std::back_inserter(matching),
                 [&](const JavaCall& call) { return call.className == className && call.member == member; });
    return matching;
}

void JavaRuntime::ClearCalls() {
    auto& runtime = TheRuntime();
    // Declared before the lock and so destroyed after it is released: the old records may hold the
    // last reference to a proxy, whose destructor must be free to call the bridge.
    std::deque<JavaCall> calls;
    std::lock_guard lock(runtime.mutex);
    calls.swap(runtime.calls);
}

// Each crossing records itself first (so failed calls are seen too), then looks the member up and runs it
// outside the registry lock: a body may call the bridge again or call back into a proxy.

JavaValue JavaRuntime::CallStatic(std::string_view className, std::string_view method, JavaArgs args) {
    RecordCall(JavaCall::Kind::StaticMethod, className, method, args);
    // The two locks are taken in turn, not nested: ClassOrThrow has released the runtime's before
    // the class takes its own.
    auto body = ClassOrThrow(className)->FindStaticMethod(method);
    if (!body) {
        NoSuchMethod(className, method, true);
    }
    // Whatever the body throws reaches the caller unchanged.
    return (*body)(args);
}

JavaValue JavaRuntime::GetStatic(std::string_view className, std::string_view field) {
    RecordCall(JavaCall::Kind::GetStatic, className, field, {});
    auto value = ClassOrThrow(className)->FindStaticField(field);
    if (!value) {
        NoSuchField(className, field, true);
    }
    return *value;
}

void JavaRuntime::SetStatic(std::string_view className, std::string_view field, JavaValue value) {
    // The record takes a copy, which leaves value whole for the move below.
    RecordCall(JavaCall::Kind::SetStatic, className, field, {value});
    if (!ClassOrThrow(className)->SetStaticField(field, std::move(value))) {
        NoSuchField(className, field, true);
    }
}

std::shared_ptr<JavaObjectStandIn> JavaRuntime::Construct(std::string_view className, JavaArgs args) {
    RecordCall(JavaCall::Kind::Construct, className, "<init>", args);
    auto constructor = ClassOrThrow(className)->FindConstructor();
    if (!constructor) {
        NoSuchMethod(className, "<init>", false);
    }
    auto object = (*constructor)(args);
    // A constructor body that returns null counts as a failed construction, so callers get either
    // a usable object or an exception.
    if (!object) {
        throw JavaException("java.lang.InstantiationException", std::string(className));
    }
    return object;
}

JavaValue JavaRuntime::CallMethod(const std::shared_ptr<JavaObjectStandIn>& object, std::string_view method,
                                  JavaArgs args) {
    // Has to come first, as the record needs the object's class name. A call on null is therefore
    // not recorded, while a static call to an unknown class is.
    RequireObject(object);
    RecordCall(JavaCall::Kind::Method, object->ClassName(), method, args);
    auto body = object->FindMethod(method);
    if (!body) {
        NoSuchMethod(object->ClassName(), method, false);
    }
    return (*body)(args);
}

JavaValue JavaRuntime::GetField(const std::shared_ptr<JavaObjectStandIn>& object, std::string_view field) {
    RequireObject(object);
    RecordCall(JavaCall::Kind::GetField, object->ClassName(), field, {});
    auto value = object->FindField(field);
    if (!value) {
        NoSuchField(object->ClassName(), field, false);
    }
    return *value;
}

void JavaRuntime::SetField(const std::shared_ptr<JavaObjectStandIn>& object, std::string_view field, JavaValue value) {
    RequireObject(object);
    RecordCall(JavaCall::Kind::SetField, object->ClassName(), field, {value});
    // The record above already shows the write even if the field turns out not to exist.
    if (!object->SetField(field, std::move(value))) {
        NoSuchField(object->ClassName(), field, false);
    }
}

JavaValue JavaRuntime::InvokeProxy(const std::shared_ptr<AndroidJavaProxy>& proxy, std::string_view method,
                                   JavaArgs args) {
    // A proxy has no method table here: it gets the method name and decides itself what to run.
    // The null check comes before the record, which needs the interface name.
    if (!proxy) {
        throw JavaException("java.lang.NullPointerException", "invoke on a null proxy");
    }
    RecordCall(JavaCall::Kind::ProxyInvoke, proxy->InterfaceName(), method, args);
    return proxy->Invoke(std::string(method), args);
}

// ---------------------------------------------------------------------------------------------------------
// Front classes

AndroidJavaProxy::AndroidJavaProxy(std::string interfaceName) : m_interfaceName(std::move(interfaceName)) {}

// The base class knows no methods, so a call that ends up here fails whatever its arguments are.
// For method "onDone" of interface "a.B" the message is: No such proxy method: a.B.onDone.
JavaValue AndroidJavaProxy::Invoke(const std::string& method, const JavaArgs&) {
    throw JavaException("java.lang.NoSuchMethodError", "No such proxy method: " + m_interfaceName + "." + method);
}

// Gives an empty name for a null handle, where Checked throws NullPointerException.
std::string AndroidJavaObject::GetClassName() const { return m_handle ? m_handle->ClassName() : std::string(); }

// For uses that need a real object. The reference is to the member itself, so it must not outlive
// this AndroidJavaObject.
const std::shared_ptr<JavaObjectStandIn>& AndroidJavaObject::Checked() const {
    RequireObject(m_handle);
    return m_handle;
}

AndroidJavaClass::AndroidJavaClass(std::string className) : m_className(std::move(className)) {
    // Called only for its exception: an unregistered name fails here, at construction, and not at
    // the first call. The class found is not kept.
    ClassOrThrow(m_className);
}

// ---------------------------------------------------------------------------------------------------------
// NativeLibraries

namespace {

// Once function is a shared_ptr<void>, signature is the only trace of its real type, so the two
// must be set together and from the same type.
struct NativeEntry {
    std::type_index signature;
    std::shared_ptr<void> function;
    std::size_t calls = 0;
};

// Keyed by library name, then by entry name. A library is listed only while it has an entry:
// RegisterErased adds both, and Unregister removes the library along with its last entry.
struct Natives {
    std::mutex mutex;
    std::map<std::string, std::map<std::string, NativeEntry, std::less<>>, std::less<>> libraries;
};

Natives& TheNatives() {
    static Natives natives;
    return natives;
}

} // namespace

void NativeLibraries::RegisterErased(std::string library, std::string entry, std::type_index signature,
                                     std::shared_ptr<void> function) {
    auto& natives = TheNatives();
    std::lock_guard lock(natives.mutex);
    auto& entries = natives.libraries[std::move(library)];
    // operator[] would not compile here, as std::type_index has no default constructor.
    // Registering an entry again replaces the whole record, so its call count starts again at 0.
    entries.insert_or_assign(std::move(entry), NativeEntry{signature, std::move(function)});
}

std::shared_ptr<void> NativeLibraries::FindErased(std::string_view library, std::string_view entry,
                                                  std::type_index signature) {
    auto& natives = TheNatives();
    std::lock_guard lock(natives.mutex);
    auto lib = natives.libraries.find(library);
    // The checks run from the outside in, so the message tells whether the library, the entry or
    // the signature did not match.
    if (lib == natives.libraries.end()) {
        throw NativeLibraryException("Unable to load native library '" + std::string(library) + "'");
    }
    auto it = lib->second.find(entry);
    if (it == lib->second.end()) {
        throw NativeLibraryException("Unable to find an entry point named '" + std::string(entry) +
                                     "' in native library '" + std::string(library) + "'");
    }
    // The caller will cast the void pointer back to its own function type, and this comparison is
    // what keeps it from using a function registered with another one.
    if (it->second.signature != signature) {
        throw NativeLibraryException("Entry point '" + std::string(entry) + "' in native library '" +
                                     std::string(library) + "' has another signature");
    }
    // Shared ownership keeps the function alive for the caller even if the entry is unregistered
    // meanwhile. The lookup itself does not count as a call; CountCall does that.
    return it->second.function;
}

// Unknown names are ignored, as the entry may have been unregistered since it was looked up.
void NativeLibraries::CountCall(std::string_view library, std::string_view entry) {
    auto& natives = TheNatives();
    std::lock_guard lock(natives.mutex);
    if (auto lib = natives.libraries.find(library); lib != natives.libraries.end()) {
        if (auto it = lib->second.find(entry); it != lib->second.end()) {
            ++it->second.calls;
        }
    }
}

void NativeLibraries::Unregister(std::string_view library, std::string_view entry) {
    auto& natives = TheNatives();
    std::lock_guard lock(natives.mutex);
    if (auto lib = natives.libraries.find(library); lib != natives.libraries.end()) {
        if (auto it = lib->second.find(entry); it != lib->second.end()) {
            lib->second.erase(it);
        }
        // Without this, a later lookup would report a missing entry point in a library that should
        // no longer load at all.
        if (lib->second.empty()) {
            natives.libraries.erase(lib);
        }
    }
}

bool NativeLibraries::Has(std::string_view library, std::string_view entry) {
    auto& natives = TheNatives();
    std::lock_guard lock(natives.mutex);
    auto lib = natives.libraries.find(library);
    return lib != natives.libraries.end() && lib->second.find(entry) != lib->second.end();
}

// Gives 0 both for an entry that was not called and for one that does not exist; Has tells them
// apart.
std::size_t NativeLibraries::CallCount(std::string_view library, std::string_view entry) {
    auto& natives = TheNatives();
    std::lock_guard lock(natives.mutex);
    auto lib = natives.libraries.find(library);
    if (lib == natives.libraries.end()) {
        return 0;
    }
    auto it = lib->second.find(entry);
    return it == lib->second.end() ? 0 : it->second.calls;
}

void NativeLibraries::ResetForTests() {
    auto& natives = TheNatives();
    // Declared before the lock, so the functions and whatever they own are released after the
    // mutex is free.
    decltype(natives.libraries) libraries;
    std::lock_guard lock(natives.mutex);
    libraries.swap(natives.libraries);
}

namespace {
// The stand-in classes, the call record and the native entries go between tests.
const ResetOnce resetRuntime{"engine::JavaRuntime", [] { JavaRuntime::ResetForTests(); }};
// Needs its own reset, because JavaRuntime::ResetForTests does not touch the native table.
const ResetOnce resetNatives{"engine::NativeLibraries", [] { NativeLibraries::ResetForTests(); }};
} // namespace

} // namespace engine
