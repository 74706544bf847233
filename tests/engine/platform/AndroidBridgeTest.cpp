#include "engine/platform/AndroidBridge.h"

#include "engine/core/Dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

using engine::AndroidJavaClass;
using engine::AndroidJavaObject;
using engine::AndroidJavaProxy;
using engine::JavaArgs;
using engine::JavaCall;
using engine::JavaException;
using engine::JavaObjectStandIn;
using engine::JavaRuntime;
using engine::JavaValue;

// Adds no state or set-up of its own. Counts taken from the whole record, such as the two calls in
// the first test, presume a record that is empty when the test begins.
struct AndroidBridgeTest : ::testing::Test {};

/// A listener that remembers what Java told it and on which thread.
class StatusListener final : public AndroidJavaProxy {
public:
    // The interface name given to the base is the one callbacks are recorded under, and the one
    // that prefixes the method in the error for an unknown callback.
    StatusListener() : AndroidJavaProxy("com.player.ThermalStatusListener") {}

    // Callbacks arrive as a name plus arguments, so dispatch is by string comparison. A name not
    // handled here must go on to the base, which answers with NoSuchMethodError; returning a null
    // value instead would hide a misspelt callback.
    JavaValue Invoke(const std::string& method, const JavaArgs& args) override {
        if (method == "onThermalStatusChanged") {
            status = args.at(0).AsInt();
            thread = engine::CurrentThreadId();
            return {};
        }
        return AndroidJavaProxy::Invoke(method, args);
    }

    // Atomic because a Java-side thread writes them while the test thread owns the listener. The
    // starting values mean "not called yet": -1 cannot be mistaken for the status 3 that the test
    // sends.
    std::atomic<int> status{-1};
    std::atomic<int> thread{0};
};

} // namespace

TEST_F(AndroidBridgeTest, StaticCallsReachTheStandInAndAreRecorded) {
    JavaRuntime::RegisterClass("com.device.Vibration")
        ->StaticMethod("VibratePattern",
                       [](const JavaArgs& args) { return JavaValue(args.size() == 3 && args[2].AsInt() == -1); })
        .StaticMethod("Cancel", [](const JavaArgs&) { return JavaValue(); });

    AndroidJavaClass vibration("com.device.Vibration");
    EXPECT_TRUE(vibration.CallStatic<bool>("VibratePattern", std::vector<std::int64_t>{0, 40, 60},
                                           std::vector<std::int32_t>{0, 255, 0}, -1));
    vibration.CallStaticVoid("Cancel");

    auto calls = JavaRuntime::Calls();
    // An ASSERT, since the lines below index calls[0] and calls[1] and a shorter record would be
    // read out of bounds.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, JavaCall::Kind::StaticMethod);
    EXPECT_EQ(calls[0].className, "com.device.Vibration");
    EXPECT_EQ(calls[0].member, "VibratePattern");
    EXPECT_EQ(calls[0].args,
              (JavaArgs{std::vector<std::int64_t>{0, 40, 60}, std::vector<std::int32_t>{0, 255, 0}, -1}));
    EXPECT_EQ(calls[0].threadId, engine::CurrentThreadId());
    EXPECT_EQ(calls[1].member, "Cancel");
    EXPECT_TRUE(calls[1].args.empty());
}

TEST_F(AndroidBridgeTest, StaticFieldsAndReturnedObjects) {
    // The dollar sign is how Java's binary names mark a nested class: VERSION inside
    // android.os.Build.
    JavaRuntime::RegisterClass("android.os.Build$VERSION")->StaticField("SDK_INT", 29);
    auto storage = JavaObjectStandIn::Make("java.io.File");
    storage->Method("getAbsolutePath", [](const JavaArgs&) { return JavaValue("/storage/emulated/0"); });
    bool mounted = true;
    JavaRuntime::RegisterClass("android.os.Environment")
        ->StaticMethod("getExternalStorageDirectory",
                       [&](const JavaArgs&) { return mounted ? JavaValue(storage) : JavaValue(); });

    EXPECT_EQ(AndroidJavaClass("android.os.Build$VERSION").GetStatic<int>("SDK_INT"), 29);
    AndroidJavaClass environment("android.os.Environment");
    auto dir = environment.CallStatic<AndroidJavaObject>("getExternalStorageDirectory");
    ASSERT_FALSE(dir.IsNull());
    EXPECT_EQ(dir.GetClassName(), "java.io.File");
    EXPECT_EQ(dir.Call<std::string>("getAbsolutePath"), "/storage/emulated/0");
    EXPECT_EQ(JavaRuntime::CallsTo("java.io.File", "getAbsolutePath").size(), 1u);

    mounted = false;
    // A null result is not an error in itself: read as an object it gives one whose IsNull is
    // true, and read as an optional it gives nullopt.
    EXPECT_TRUE(environment.CallStatic<AndroidJavaObject>("getExternalStorageDirectory").IsNull());
    EXPECT_EQ(environment.CallStatic<std::optional<std::string>>("getExternalStorageDirectory"), std::nullopt);
}

TEST_F(AndroidBridgeTest, MissingMembersAndWrongTypesRaiseJavaErrors) {
    JavaRuntime::RegisterClass("com.x.Known")
        ->StaticMethod("answer", [](const JavaArgs&) { return JavaValue(42); })
        .StaticMethod(
            "fails",
            [](const JavaArgs&) -> JavaValue { throw JavaException("java.lang.IllegalStateException", "not ready"); })
        .StaticField("Instance", JavaValue());
    // One failing access and the Java exception class it must raise. The access is wrapped in a
    // function so that it runs inside the try block below and not while the table is built.
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* javaClass;
    };
    // The first two cases throw from the constructor, before any member is named. The "int read as
    // long" case fixes that values are not widened: 42 is held as an int, and asking for 64 bits
    // is a ClassCastException although C++ itself would convert it. "Instance" holds null, so the
    // object is obtained without error and only the call on it fails.
    const Case cases[] = {
        {"unknown class", [] { AndroidJavaClass("com.x.Missing"); }, "java.lang.ClassNotFoundException"},
        {"unknown class on new", [] { AndroidJavaObject("com.x.Missing"); }, "java.lang.ClassNotFoundException"},
        {"unknown method", [] { AndroidJavaClass("com.x.Known").CallStaticVoid("nothing"); },
         "java.lang.NoSuchMethodError"},
        {"unknown field", [] { AndroidJavaClass("com.x.Known").GetStatic<int>("nothing"); },
         "java.lang.NoSuchFieldError"},
        {"no constructor", [] { AndroidJavaObject("com.x.Known", 1); }, "java.lang.NoSuchMethodError"},
        {"int read as long", [] { AndroidJavaClass("com.x.Known").CallStatic<std::int64_t>("answer"); },
         "java.lang.ClassCastException"},
        {"int read as text", [] { AndroidJavaClass("com.x.Known").CallStatic<std::string>("answer"); },
         "java.lang.ClassCastException"},
        {"call on null object",
         [] { AndroidJavaClass("com.x.Known").GetStatic<AndroidJavaObject>("Instance").Call<int>("get"); },
         "java.lang.NullPointerException"},
        {"thrown by the stand-in", [] { AndroidJavaClass("com.x.Known").CallStaticVoid("fails"); },
         "java.lang.IllegalStateException"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            // Reached only when the access returned normally. An exception of another type passes
            // the handler below, and GoogleTest then fails the test.
            ADD_FAILURE() << "no exception";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.JavaClassName(), c.javaClass);
            EXPECT_FALSE(e.Message().empty());
        }
    }
    // Failed calls are recorded as well.
    EXPECT_EQ(JavaRuntime::CallsTo("com.x.Known", "nothing").size(), 2u);
}

TEST_F(AndroidBridgeTest, ClassesSeeTheStandInRegisteredNow) {
    JavaRuntime::RegisterClass("com.x.C")->StaticMethod("v", [](const JavaArgs&) { return JavaValue(1); });
    AndroidJavaClass c("com.x.C");
    JavaRuntime::RegisterClass("com.x.C")->StaticMethod("v", [](const JavaArgs&) { return JavaValue(2); });
    EXPECT_EQ(c.CallStatic<int>("v"), 2);
    JavaRuntime::UnregisterClass("com.x.C");
    // The same handle outlives the registration; the missing class shows up when the call is made.
    EXPECT_THROW(c.CallStatic<int>("v"), JavaException);
}

TEST_F(AndroidBridgeTest, ProxiesAreCalledBackFromJavaThreads) {
    // Plays the part of the Java side keeping a reference to its listener after start has
    // returned.
    std::shared_ptr<AndroidJavaProxy> held;
    JavaRuntime::RegisterClass("com.player.ThermalManager")->StaticMethod("start", [&](const JavaArgs& args) {
        held = args.at(0).AsProxy();
        return JavaValue();
    });
    auto listener = std::make_shared<StatusListener>();
    AndroidJavaClass("com.player.ThermalManager").CallStaticVoid("start", listener);
    // Compares pointers: the proxy must come through the argument list as the same object, not as
    // a wrapper or copy. ASSERT stops the test here, before a wrong or null proxy is invoked.
    ASSERT_EQ(held, listener);

    std::thread java([&] { JavaRuntime::InvokeProxy(held, "onThermalStatusChanged", {3}); });
    // Joining first makes the callback's writes visible and complete; without it the status could
    // still read -1.
    java.join();
    EXPECT_EQ(listener->status.load(), 3);
    EXPECT_NE(listener->thread.load(), engine::CurrentThreadId());
    auto invokes = JavaRuntime::CallsTo("com.player.ThermalStatusListener", "onThermalStatusChanged");
    ASSERT_EQ(invokes.size(), 1u);
    EXPECT_EQ(invokes[0].kind, JavaCall::Kind::ProxyInvoke);
    // The id recorded for the callback has to match the one the listener saw, which shows that the
    // proxy ran on the invoking thread and was not passed on to another.
    EXPECT_EQ(invokes[0].threadId, listener->thread.load());

    try {
        // StatusListener does not know this name, so the call falls through to the base class,
        // whose message must give interface and method together.
        JavaRuntime::InvokeProxy(held, "onUnknown", {});
        ADD_FAILURE() << "no exception";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.JavaClassName(), "java.lang.NoSuchMethodError");
        EXPECT_NE(e.Message().find("com.player.ThermalStatusListener.onUnknown"), std::string::npos);
    }
}

TEST_F(AndroidBridgeTest, ObjectsMadeWithNewCarryTheirOwnMethodsAndFields) {
    std::shared_ptr<AndroidJavaProxy> callbacks;
    JavaRuntime::RegisterClass("com.ads.Client")->OnConstruct([&](const JavaArgs& args) {
        callbacks = args.at(0).AsProxy();
        auto object = JavaObjectStandIn::Make("com.ads.Client");
        object->Field("unitId", "none");
        object->Method("isReady", [](const JavaArgs&) { return JavaValue(false); });
        return object;
    });
    auto proxy = std::make_shared<AndroidJavaProxy>("com.ads.Callbacks");
    AndroidJavaObject client("com.ads.Client", proxy);
    EXPECT_EQ(callbacks, proxy);
    EXPECT_FALSE(client.Call<bool>("isReady"));
    client.Set("unitId", std::string("banner-1"));
    EXPECT_EQ(client.Get<std::string>("unitId"), "banner-1");
    EXPECT_THROW(client.Set("missing", 1), JavaException);
    // Construction is recorded like a method call, under "<init>", the JVM's own name for
    // constructors.
    EXPECT_EQ(JavaRuntime::CallsTo("com.ads.Client", "<init>").at(0).args, (JavaArgs{proxy}));
}

TEST_F(AndroidBridgeTest, CallsFromManyThreadsAreAllServedAndRecorded) {
    std::atomic<int> served{0};
    JavaRuntime::RegisterClass("com.device.Vibration")->StaticMethod("HapticFeedback", [&](const JavaArgs& args) {
        served.fetch_add(1);
        return JavaValue(args.at(0).AsInt() >= 0);
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            AndroidJavaClass vibration("com.device.Vibration");
            for (int i = 0; i < 200; ++i) {
                EXPECT_TRUE(vibration.CallStatic<bool>("HapticFeedback", t));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(served.load(), 800);
    // All 800 can be expected here because that is well below the 10000 calls the record keeps.
    EXPECT_EQ(JavaRuntime::CallsTo("com.device.Vibration", "HapticFeedback").size(), 800u);
}

TEST_F(AndroidBridgeTest, JavaValuesPrintReadably) {
    struct Case {
        JavaValue value;
        const char* text;
    };
    // The forms tell types apart as Java literals do: the int 7 prints as 7 and the 64-bit one as
    // 7L. The text case also shows that a string literal becomes a string and not a bool, and
    // bytes print unsigned, so 255 does not become -1.
    const Case cases[] = {
        {JavaValue(), "null"},
        {true, "true"},
        {7, "7"},
        {std::int64_t{7}, "7L"},
        {1.5f, "1.5f"},
        {"a b", "\"a b\""},
        {std::vector<std::uint8_t>{1, 255}, "byte[2]{1,255}"},
        {std::make_shared<AndroidJavaProxy>("com.x.I"), "proxy(com.x.I)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToString(), c.text);
    }
}

TEST(NativeLibraries, EntriesAreFoundByLibraryNameAndSignature) {
    using Println = int(int, std::string, std::string);
    std::vector<std::string> lines;
    // The function type is part of the registration, next to library and entry name, so that a
    // lookup can be checked against it.
    engine::NativeLibraries::Register<Println>(
        "logger", "_android_println", [&](int priority, std::string tag, std::string message) {
            lines.push_back(std::to_string(priority) + " " + tag + " " + message);
            return 1;
        });
    EXPECT_EQ(engine::NativeLibraries::Call<Println>("logger", "_android_println", 4, "Tag", "hello"), 1);
    EXPECT_EQ(lines, std::vector<std::string>{"4 Tag hello"});
    EXPECT_EQ(engine::NativeLibraries::CallCount("logger", "_android_println"), 1u);

    // Three misses, each with one part wrong: the library, the entry name, then the signature. The
    // last matters most, since calling through the wrong function type would misread the
    // arguments.
    EXPECT_THROW(engine::NativeLibraries::Find<Println>("memory_advice", "_android_println"),
                 engine::NativeLibraryException);
    EXPECT_THROW(engine::NativeLibraries::Find<Println>("logger", "println"), engine::NativeLibraryException);
    EXPECT_THROW(engine::NativeLibraries::Find<int(int)>("logger", "_android_println"), engine::NativeLibraryException);
    // The registered lambda refers to the local vector, so it has to be gone before this test
    // returns.
    engine::NativeLibraries::Unregister("logger", "_android_println");
    EXPECT_FALSE(engine::NativeLibraries::Has("logger", "_android_println"));
}

TEST_F(AndroidBridgeTest, TheCallRecordKeepsOnlyTheLatestCalls) {
    JavaRuntime::RegisterClass("com.x.Busy")->StaticMethod("tick", [](const JavaArgs&) { return JavaValue(); });
    AndroidJavaClass busy("com.x.Busy");
    // Passes 0 to 10004, five calls more than the record holds. The oldest five, 0 to 4, are
    // dropped, which leaves 5 at the front and 10004 at the back.
    for (int i = 0; i < 10005; ++i) {
        busy.CallStaticVoid("tick", i);
    }
    auto calls = JavaRuntime::Calls();
    ASSERT_EQ(calls.size(), 10000u);
    EXPECT_EQ(calls.front().args, (JavaArgs{5}));
    EXPECT_EQ(calls.back().args, (JavaArgs{10004}));
}
