/*
 * Checks when the memory-advice module starts, on which devices, and what it sends. Start-up is
 * put off to the first engine step, so the tests set the device and the native state first, then
 * call OnInitialized, then step. The first state is sent during that step, while later ones come
 * from the watcher's thread and wait for the main queue to be drained. The last test uses the
 * MemoryAdvice functions directly, without the module.
 */
#include "runtime/services/MemoryAdvice.h"

#include "runtime/async/OrvanContext.h"
#include "runtime/services/DeviceConditionFixture.h"

#include <thread>

using runtime::MemoryAdviceModule;

TEST_F(DeviceConditionTest, MemoryAdviceWaitsForTheFirstFrame) {
    MemoryAdviceModule module;
    module.OnInitialized();
    EXPECT_EQ(engine::NativeLibraries::CallCount(engine::MemoryAdviceNative::kLibrary, "MemoryAdvice_init"), 0u);
    engine.Step();
    EXPECT_EQ(engine::NativeLibraries::CallCount(engine::MemoryAdviceNative::kLibrary, "MemoryAdvice_init"), 1u);
}

TEST_F(DeviceConditionTest, MemoryAdviceNeedsAnArm64DeviceOfApiLevel22) {
    struct Case {
        const char* processor;
        int apiLevel;
        bool reports;
    };
    // Each refused row breaks one condition only: the first two have the wrong processor at a high
    // API level, the third has the right processor one level too low. 21 and 22 mark the boundary.
    const Case cases[] = {{"x86-64", 33, false},
                          {"ARMv7 VFPv3 NEON", 33, false},
                          {"ARM64 FP ASIMD", 21, false},
                          {"ARM64 FP ASIMD", 22, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.processor) + " / " + std::to_string(c.apiLevel));
        engine::MemoryAdviceNative::Register();
        engine::Application::SetProcessorType(c.processor);
        SetApiLevel(c.apiLevel);
        // The module's static state, the recorded analytics and the console would otherwise carry
        // over, and the count of one report expected below would include earlier cases.
        runtime::MemoryAdviceModule::ResetForTests();
        Kelvra::K::Reset(RecordingAnalysis::Table());
        console.Clear();
        MemoryAdviceModule module;
        module.OnInitialized();
        engine.Step();
        runtime::OrvanHandlerContext::DestroySingleton(); // the next case gets a first frame of its own
        // The processor is logged even when the device is turned down.
        EXPECT_TRUE(console.Contains(engine::LogType::Log, std::string("Cpu abi==>") + c.processor + "."));
        EXPECT_EQ(Sent().size(), c.reports ? 1u : 0u);
        EXPECT_EQ(engine::MemoryAdviceNative::HasWatcher(), c.reports);
    }
}

TEST_F(DeviceConditionTest, MemoryAdviceReportsTheFirstStateThenEveryChangeFromTheMainThread) {
    // Set before the step, because the first report reads the state there.
    engine::MemoryAdviceNative::SetState(2);
    MemoryAdviceModule module;
    module.OnInitialized();
    engine.Step();
    EXPECT_EQ(Sent(), std::vector<std::string>{"lib_memory_advice status=2 first_status=\"True\" ->main"});
    EXPECT_TRUE(console.Contains(engine::LogType::Log, "Memory advice register watcher succeed! "));
    EXPECT_EQ(engine::MemoryAdviceNative::WatcherIntervalMs(), 5000u);

    // A change that comes from the watcher carries first_status "False", and the line for the
    // first state stays ahead of it in the list.
    std::thread watcher([] { engine::MemoryAdviceNative::FireWatcher(3); });
    watcher.join();
    EXPECT_EQ(Sent().size(), 1u) << "sent from the watcher's thread";
    Drain();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"lib_memory_advice status=2 first_status=\"True\" ->main",
                                                "lib_memory_advice status=3 first_status=\"False\" ->main"}));
}

TEST_F(DeviceConditionTest, MemoryAdviceThatCannotStartSendsNothing) {
    // The code -2 has to show up in the log by its name, AlreadyInitialized. The module then
    // stops, with nothing sent and no watcher registered.
    engine::MemoryAdviceNative::ScriptInitResult(-2);
    MemoryAdviceModule module;
    module.OnInitialized();
    engine.Step();
    EXPECT_TRUE(console.Contains(engine::LogType::Log, "Memory advice init failed,errorCode = AlreadyInitialized"));
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(engine::MemoryAdviceNative::HasWatcher());
}

TEST_F(DeviceConditionTest, MemoryAdviceWithoutTheDeviceLayerDoesNotBreakTheFrame) {
    // The fixture's device stand-ins go.
    engine::JavaRuntime::ResetForTests();
    engine::NativeLibraries::ResetForTests();
    MemoryAdviceModule module;
    module.OnInitialized();
    engine.Step();
    // The second step shows that frames keep running after the failure in the first.
    engine.Step();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "Memory advice unavailable"));
}

// Runs without the fixture, so it registers the native library and calls Init itself. Listeners
// are called directly on the thread that fires the watcher, which is why the list is compared with
// no drain: state 3 gives "a3", then "b3".
TEST(MemoryAdvice, EveryListenerHearsTheWatcherInOrder) {
    engine::MemoryAdviceNative::Register();
    ASSERT_EQ(runtime::MemoryAdvice::Init(), runtime::MemoryAdviceErrorCode::Ok);
    std::vector<std::string> heard;
    runtime::MemoryAdvice::RegisterWatcher(
        100, [&](runtime::MemoryState s) { heard.push_back("a" + std::to_string(static_cast<int>(s))); });
    runtime::MemoryAdvice::RegisterWatcher(
        100, [&](runtime::MemoryState s) { heard.push_back("b" + std::to_string(static_cast<int>(s))); });
    engine::MemoryAdviceNative::FireWatcher(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"a3", "b3"}));
}
