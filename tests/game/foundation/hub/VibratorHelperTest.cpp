#include "game/foundation/hub/VibratorHelper.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Dispatch.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/AndroidBridge.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::JavaArgs;
using engine::JavaRuntime;
using engine::JavaValue;
using Mode = VibratorHelper::HapticMode;

constexpr const char* kClient = runtime::AndroidVibrator::kClientClass;

struct VibratorHelperTest : ::testing::Test {
    engine::ScopedTempDataDir dataDir;
    engine::ConsoleCapture console;
    std::shared_ptr<engine::JavaClassStandIn> client;

    VibratorHelperTest() {
        // The field is set directly because SetVibratorEnable may store the key, and one test
        // expects it to be absent at first.
        VibratorHelper::vibratorEnable = true;
        client = JavaRuntime::RegisterClass(kClient);
        client->StaticMethod("HapticFeedback", [](const JavaArgs&) { return JavaValue(true); })
            .StaticMethod("VibratePattern", [](const JavaArgs&) { return JavaValue(true); })
            .StaticMethod("Cancel", [](const JavaArgs&) { return JavaValue(); });
        Device(true);
    }
    ~VibratorHelperTest() override {
        // The worker stops before the stand-ins it calls, which capture this fixture, go.
        VibratorHelper::ResetForTests();
        VibratorHelper::vibratorEnable = true;
    }
    // Replaces the answer given before. It has to be called ahead of the first request, since the
    // helper asks the device once and keeps the result.
    void Device(bool amplitudeControl) {
        client->StaticMethod("hasAmplitudeControl",
                             [amplitudeControl](const JavaArgs&) { return JavaValue(amplitudeControl); });
    }
    /// The members called on the vibration client after the device check, in order.
    static std::vector<std::string> Played() {
        std::vector<std::string> members;
        for (const auto& call : JavaRuntime::Calls()) {
            if (call.className == kClient && call.member != "hasAmplitudeControl") {
                members.push_back(call.member);
            }
        }
        return members;
    }
};

// The device check comes before the queue and before Cancel, so no request of any kind reaches the
// client.
TEST_F(VibratorHelperTest, WithoutAmplitudeControlEveryRequestIsDropped) {
    Device(false);
    EXPECT_FALSE(VibratorHelper::HasVibrator());
    VibratorHelper::Haptic(Mode::Heavy);
    VibratorHelper::VibrateOneByOne(Mode::Medium, 3);
    VibratorHelper::VibrateColorErase(1);
    VibratorHelper::Cancel();
    VibratorHelper::Shutdown();
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(JavaRuntime::CallsTo(kClient, "hasAmplitudeControl").size(), 1u); // asked once
}

// Timings and amplitudes run in pairs, a pause at amplitude 0 and then a 10 ms pulse. The first
// pause is 0 and later ones are 100, so n pulses give 2n entries: Medium three times gives six,
// with 40 at each pulse.
TEST_F(VibratorHelperTest, PulseTrainsPlayOnTheWorker) {
    struct Case {
        Mode mode;
        int times;
        std::vector<std::int64_t> timings;
        std::vector<std::int32_t> amplitudes;
    };
    const Case cases[] = {
        {Mode::Medium, 3, {0, 10, 100, 10, 100, 10}, {0, 40, 0, 40, 0, 40}},
        {Mode::Heavy, 1, {0, 10}, {0, 70}},
        {Mode::Light, 2, {0, 10, 100, 10}, {0, 30, 0, 30}},
    };
    for (const auto& c : cases) {
        VibratorHelper::VibrateOneByOne(c.mode, c.times);
    }
    VibratorHelper::Shutdown();
    const auto calls = JavaRuntime::CallsTo(kClient, "VibratePattern");
    // Must stop the test on a mismatch, because the loop uses the index of a call to look up its
    // case.
    ASSERT_EQ(calls.size(), std::size(cases));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].args.at(0).AsLongArray(), cases[i].timings);
        EXPECT_EQ(calls[i].args.at(1).AsIntArray(), cases[i].amplitudes);
        EXPECT_EQ(calls[i].args.at(2).AsInt(), -1);
        EXPECT_NE(calls[i].threadId, engine::CurrentThreadId());
    }
}

// Single ticks and pulse trains share one queue, so a train keeps its place between two ticks. The
// mode reaches the client as a number, 0 for Light and 2 for Heavy.
TEST_F(VibratorHelperTest, RequestsPlayInTheOrderQueued) {
    VibratorHelper::Haptic(Mode::Light);
    VibratorHelper::VibrateOneByOne(Mode::Heavy, 2);
    VibratorHelper::Haptic(Mode::Heavy);
    VibratorHelper::Shutdown();
    EXPECT_EQ(Played(), (std::vector<std::string>{"HapticFeedback", "VibratePattern", "HapticFeedback"}));
    const auto haptics = JavaRuntime::CallsTo(kClient, "HapticFeedback");
    ASSERT_EQ(haptics.size(), 2u);
    EXPECT_EQ(haptics[0].args.at(0).AsInt(), 0);
    EXPECT_EQ(haptics[1].args.at(0).AsInt(), 2);
}

// Turns 1, 3 and 5 give the three ticks. The sign needs its own check: in C++ -3 % 2 is -1, so a
// test for a non-zero remainder alone would let negative turns through.
TEST_F(VibratorHelperTest, OnlyOddPositiveTurnsTickAndEmptyTrainsAreSkipped) {
    for (int turn : {1, 3, 5, 0, 2, -1, -3}) {
        VibratorHelper::VibrateColorErase(turn);
    }
    VibratorHelper::VibrateOneByOne(Mode::Light, 0);
    VibratorHelper::VibrateOneByOne(Mode::Light, -2);
    VibratorHelper::Shutdown();
    EXPECT_EQ(Played(), (std::vector<std::string>(3, "HapticFeedback")));
}

// The switch is looked at when a request is made, not when it is played. Medium is queued before
// the switch goes off and still plays, while Heavy comes after it and is dropped, which leaves two
// calls.
TEST_F(VibratorHelperTest, SwitchingOffKeepsWhatIsQueued) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    bool first = true;
    // The handler uses locals of this test by reference on the worker's thread, so Shutdown has to
    // come before they go out of scope.
    client->StaticMethod("HapticFeedback", [&, released](const JavaArgs&) {
        if (first) {
            first = false;
            started.set_value();
            released.wait(); // holds the worker while the test queues behind it
        }
        return JavaValue(true);
    });
    VibratorHelper::Haptic(Mode::Light);
    // Waits until the worker is inside the first call; from then on Medium cannot be played before
    // the switch is turned off.
    started.get_future().wait();
    VibratorHelper::Haptic(Mode::Medium);
    VibratorHelper::SetVibratorEnable(false);
    VibratorHelper::Haptic(Mode::Heavy);
    // Has to come before Shutdown, which would otherwise wait for a worker that is itself waiting
    // for this release.
    release.set_value();
    VibratorHelper::Shutdown();
    const auto haptics = JavaRuntime::CallsTo(kClient, "HapticFeedback");
    ASSERT_EQ(haptics.size(), 2u);
    EXPECT_EQ(haptics[1].args.at(0).AsInt(), 1);
}

TEST_F(VibratorHelperTest, TheSwitchIsStoredOnlyWhenItChanges) {
    VibratorHelper::SetVibratorEnable(true);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("VibratorEnable"));
    VibratorHelper::SetVibratorEnable(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("VibratorEnable", -1), 0);
    EXPECT_FALSE(VibratorHelper::VibratorEnable());
    VibratorHelper::SetVibratorEnable(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("VibratorEnable", -1), 1);
}

// Cancel bypasses the queue, so its call is recorded by the time it returns and no Shutdown is
// needed before the check.
TEST_F(VibratorHelperTest, CancelRunsOnTheCallersThread) {
    VibratorHelper::Cancel();
    const auto cancels = JavaRuntime::CallsTo(kClient, "Cancel");
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0].threadId, engine::CurrentThreadId());
}

// The exception of the first request is caught on the worker and logged as an error. The count of
// 2 shows that the next request was still played.
TEST_F(VibratorHelperTest, AFailingRequestIsLoggedAndTheWorkerGoesOn) {
    int calls = 0;
    client->StaticMethod("HapticFeedback", [&](const JavaArgs&) -> JavaValue {
        if (++calls == 1) {
            throw engine::JavaException("android.os.DeadObjectException", "binder died");
        }
        return JavaValue(true);
    });
    VibratorHelper::Haptic(Mode::Light);
    VibratorHelper::Haptic(Mode::Light);
    VibratorHelper::Shutdown();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "DeadObjectException"));
}

// A request after Shutdown does not start the worker again; ResetForTests makes that possible. The
// recorded calls survive the reset, so the final 2 is one from before it and one from after.
TEST_F(VibratorHelperTest, AfterShutdownRequestsAreDroppedUntilReset) {
    VibratorHelper::Haptic(Mode::Light);
    VibratorHelper::Shutdown();
    VibratorHelper::Haptic(Mode::Light);
    VibratorHelper::Shutdown(); // a second stop is harmless
    EXPECT_EQ(Played().size(), 1u);
    VibratorHelper::ResetForTests();
    VibratorHelper::Haptic(Mode::Light);
    VibratorHelper::Shutdown();
    EXPECT_EQ(Played().size(), 2u);
}

} // namespace
} // namespace game
