/*
 * Covers the services that talk to the device: the debug-package check, the vibrator, the compat
 * module and the permission callback. Java classes are registered with lambdas as their static
 * methods, and the tests look at the calls and arguments that arrive there and the values that
 * come back. Permission answers travel the other way, from a second thread into a coroutine that
 * has to resume on the main thread.
 */
#include "../RuntimeFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Task.h"
#include "engine/platform/AndroidBridge.h"
#include "runtime/core/OrvanRuntime.h"
#include "runtime/services/Target33Compat.h"
#include "runtime/services/Vibrator.h"

#include <thread>

namespace {
struct DeviceTest : RuntimeTest {};
} // namespace

TEST_F(DeviceTest, IsDebugPackageByIdentifier) {
    struct Case {
        const char* id;
        bool debug;
    };
    // An empty identifier counts as debug. The match is case-sensitive, so ".TEST" and ".Inner" do
    // not count, and "com.bubble.testing" shows that merely containing "test" is not enough.
    const Case cases[] = {
        {"", true},
        {"com.bubble.shooter.inner", true},
        {"com.bubble.shooter.test", true},
        {"com.DefaultCompany.bubble", true},
        {"com.bubble.shooter", false},
        {"com.bubble.shooter.TEST", false},
        {"com.bubble.shooter.Inner", false},
        {"com.defaultcompany.bubble", false},
        {"com.bubble.testing", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        engine::Application::SetIdentifier(c.id);
        EXPECT_EQ(runtime::OrvanRuntime::IsDebugPackage(), c.debug);
    }
}

TEST_F(DeviceTest, VibratorCallsTheClientsStaticMethods) {
    using engine::JavaArgs;
    using engine::JavaValue;
    JavaArgs vibrateArgs;
    // HapticFeedback answers true only for 2, so the two Haptic checks below prove both that Heavy
    // arrives as 2 and that the Java answer is passed back.
    engine::JavaRuntime::RegisterClass(runtime::AndroidVibrator::kClientClass)
        ->StaticMethod("hasAmplitudeControl", [](const JavaArgs&) { return JavaValue(true); })
        .StaticMethod("HapticFeedback", [](const JavaArgs& a) { return JavaValue(a.at(0).AsInt() == 2); })
        .StaticMethod("VibratePattern",
                      [&](const JavaArgs& a) {
                          vibrateArgs = a;
                          return JavaValue(true);
                      })
        .StaticMethod("Cancel", [](const JavaArgs&) { return JavaValue(); });
    EXPECT_TRUE(runtime::Vibrator::HasAmplitudeControl());
    EXPECT_TRUE(runtime::Vibrator::Haptic(runtime::Vibrator::HapticMode::Heavy));
    EXPECT_FALSE(runtime::Vibrator::Haptic(runtime::Vibrator::HapticMode::Light));
    bool fromWorker = false;
    // Calls into Java from a thread other than the main one. The join puts the writes to
    // fromWorker and vibrateArgs before the reads below.
    std::thread([&] { fromWorker = runtime::Vibrator::Android().Vibrate({0, 30, 60}, {0, 255, 0}, -1); }).join();
    EXPECT_TRUE(fromWorker);
    ASSERT_EQ(vibrateArgs.size(), 3u);
    // The first list has to arrive as 64-bit values and the second as 32-bit ones, hence the two
    // accessors.
    EXPECT_EQ(vibrateArgs[0].AsLongArray(), (std::vector<std::int64_t>{0, 30, 60}));
    EXPECT_EQ(vibrateArgs[1].AsIntArray(), (std::vector<std::int32_t>{0, 255, 0}));
    EXPECT_EQ(vibrateArgs[2].AsInt(), -1);
    runtime::Vibrator::Android().Cancel();
    EXPECT_EQ(engine::JavaRuntime::CallsTo(runtime::AndroidVibrator::kClientClass, "Cancel").size(), 1u);
}

TEST_F(DeviceTest, CompatModuleStartsTheAndroidHandler) {
    engine::JavaRuntime::RegisterClass("com.target33.compat.CompatHandler")
        ->StaticMethod("startCompat", [](const engine::JavaArgs&) { return engine::JavaValue(); });
    runtime::Target33CompatModule module;
    module.OnInitialized();
    EXPECT_EQ(engine::JavaRuntime::CallsTo("com.target33.compat.CompatHandler", "startCompat").size(), 1u);
}

TEST_F(DeviceTest, PermissionAnswersFromAnAndroidThreadResumeOnMain) {
    struct Case {
        const char* method;
        engine::JavaArgs args;
        runtime::PermissionResult expected;
    };
    // OnDenied serves two outcomes, and its boolean argument picks between them: false is Denied,
    // true is DeniedWithNeverRemind.
    const Case cases[] = {
        {"OnGranted", {}, runtime::PermissionResult::Granted},
        {"OnDenied", {engine::JavaValue(false)}, runtime::PermissionResult::Denied},
        {"OnDenied", {engine::JavaValue(true)}, runtime::PermissionResult::DeniedWithNeverRemind},
    };
    const int mainThread = engine::CurrentThreadId();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        auto callback = std::make_shared<runtime::RequestPermissionCallback>();
        runtime::PermissionResult result{};
        int thread = 0;
        // The lambda takes parameters and captures nothing, because the closure is gone at the end
        // of this statement while the coroutine is still suspended. Parameters live in the
        // coroutine's own frame, and the two references point to locals of this loop pass.
        auto task = [](auto op, runtime::PermissionResult& result, int& thread) -> engine::Task<void> {
            result = co_await *op;
            thread = engine::CurrentThreadId();
        }(callback->Awaitable, result, thread);
        std::thread([&] { engine::JavaRuntime::InvokeProxy(callback, c.method, c.args); }).join();
        // The answer has already been delivered when the join returns, yet the coroutine must
        // still be waiting. Draining the main queue is what resumes it, on the main thread.
        EXPECT_FALSE(task.IsDone());
        Drain();
        ASSERT_TRUE(task.IsDone());
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(thread, mainThread);
    }
}
