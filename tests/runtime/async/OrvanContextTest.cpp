/*
 * Drives the engine frame by frame and checks when startup work runs relative to those frames. The
 * tests on the shared context add callbacks and coroutines through IContext::OrvanContext and
 * observe them through captured locals that change as Step is called. The singleton test works on
 * a component type of its own, and the registry test boots the engine to let a locally built
 * StartupRegistry run its entries. What ran, and in which order, is collected in a vector of
 * strings.
 */
#include "runtime/async/OrvanContext.h"

#include "../RuntimeFixture.h"
#include "engine/core/Console.h"
#include "runtime/core/StartupRegistry.h"

#include <string>
#include <vector>

using runtime::IContext;
using runtime::OrvanHandlerContext;

namespace {
struct OrvanContextTest : RuntimeTest {};

// A component type private to these tests, so that creating and destroying its singleton does not
// disturb OrvanHandlerContext.
struct Lonely : runtime::SingletonComponent<Lonely> {};
} // namespace

TEST_F(OrvanContextTest, FirstFrameHandlersRunOnceInOrderAndLateOnesAtOnce) {
    std::vector<std::string> ran;
    auto& context = IContext::OrvanContext::Instance();
    context.AddOnFirstFrameEvent([&] { ran.push_back("a"); });
    int removed = context.AddOnFirstFrameEvent([&] { ran.push_back("removed"); });
    context.AddOnFirstFrameEvent([&] { ran.push_back("b"); });
    // Removal goes by the id that the add call returned and happens before the first frame, so
    // "removed" never reaches the list.
    context.RemoveOnFirstFrameEvent(removed);
    EXPECT_TRUE(ran.empty());
    engine.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(OrvanHandlerContext::Instance()->IsStarted());
    // Once the first frame has passed, the callback runs inside the add call itself: no Step
    // separates this line from the check below.
    context.AddOnFirstFrameEvent([&] { ran.push_back("late"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "late"}));
    // Three more frames leave the count at 3, so a handler that has run is not kept for later
    // frames.
    engine.StepFrames(3);
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_EQ(OrvanHandlerContext::Instance()->gameObject()->name(), "OrvanHandlerContext");
}

TEST_F(OrvanContextTest, SingletonInstanceIsMadeOnceAndASecondOneIsDestroyed) {
    Lonely* first = Lonely::Instance();
    EXPECT_EQ(Lonely::Instance(), first);
    EXPECT_TRUE(Lonely::Exists());
    auto* other = engine::SceneObject::Create("other");
    // Taken before the component is added, because that call destroys the object and the raw
    // pointer must not be used afterwards.
    engine::Handle<engine::SceneObject> otherHandle(other);
    other->AddComponent<Lonely>();
    EXPECT_FALSE(otherHandle.IsAlive());
    EXPECT_EQ(Lonely::Instance(), first);
    engine.Step();
    EXPECT_FALSE(otherHandle);
    EXPECT_EQ(first->gameObject()->name(), "Lonely");
    Lonely::DestroySingleton();
    EXPECT_FALSE(Lonely::Exists());
}

TEST_F(OrvanContextTest, RoutinesOfTheSharedHostRunFromInsideStart) {
    int steps = 0;
    // The counter is passed as a parameter, not captured: the lambda object is a temporary that is
    // gone before the coroutine resumes, while the coroutine frame keeps its own copy of the
    // reference parameter.
    IContext::OrvanContext::Instance().StartCoroutine([](int& steps) -> engine::Routine {
        ++steps;
        co_yield nullptr;
        ++steps;
    }(steps));
    EXPECT_EQ(steps, 1);
    engine.Step();
    EXPECT_EQ(steps, 2);
}

namespace {
struct Module : runtime::IServiceModule {
    std::vector<std::string>* ran;
    std::string name;
    std::optional<int> priority;
    Module(std::vector<std::string>* r, std::string n, std::optional<int> p)
        : ran(r), name(std::move(n)), priority(p) {}
    void OnInitialized() override {
        // Recorded before the throw, so a failing module still shows its place in the order.
        ran->push_back(name);
        if (name == "throws") {
            throw std::runtime_error("module failed");
        }
    }
    std::optional<std::int32_t> ExecutePriority() const override { return priority; }
};
} // namespace

TEST_F(OrvanContextTest, RegistryRunsMethodsByPriorityThenModulesByExecutePriority) {
    using engine::LoadPhase;
    std::vector<std::string> ran;
    runtime::StartupRegistry registry;
    // The stored callback copies the name because it runs during Boot, long after this helper has
    // returned. The same holds for the module factory below.
    auto method = [&](std::string name, int priority, LoadPhase phase) {
        registry.AddMethod(name, {priority}, {phase}, [&ran, name] { ran.push_back(name); });
    };
    auto module = [&](std::string name, std::optional<int> priority) {
        registry.AddModule(name, {LoadPhase::BeforeSceneLoad},
                           [&ran, name, priority] { return std::make_unique<Module>(&ran, name, priority); });
    };
    method("InitializeGame", 10, LoadPhase::BeforeSceneLoad);
    module("throws", std::nullopt);
    module("memory", std::nullopt);
    module("performance", 1);
    method("Install", 2147483647, LoadPhase::BeforeSplashScreen);
    method("low", -5, LoadPhase::BeforeSceneLoad);
    method("high", 100, LoadPhase::BeforeSceneLoad);
    registry.InstallInto(engine);
    engine::ConsoleCapture console;
    engine.Boot("");
    // Install comes first, then the methods by falling priority: 100, 10, -5. Modules follow, with
    // priority 1 ahead of the two that have none, and those two keep their order of registration.
    // "memory" after "throws" shows that a failing module does not stop the next one.
    EXPECT_EQ(
        ran, (std::vector<std::string>{"Install", "high", "InitializeGame", "low", "performance", "throws", "memory"}));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "module failed"));
}
