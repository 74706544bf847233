#include "runtime/core/ModuleLoader.h"

#include "../RuntimeFixture.h"
#include "engine/core/Console.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Task.h"
#include "engine/scene/SceneObject.h"
#include "runtime/async/CallbackOperation.h"
#include "runtime/core/CoroutineModule.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using runtime::CoroutineModule;
using runtime::Module;
using runtime::ModuleLoader;
using runtime::Loader::ErrorCode;

namespace {

/// A routine step that takes `frames` frames and then fails or succeeds.
struct FramedStep final : CoroutineModule {
    FramedStep(std::string name, int frames, bool fails, int total = 10)
        : m_name(std::move(name)), m_frames(frames), m_fails(fails), m_total(total) {}
    std::string Name() const override { return m_name; }
    std::int32_t Total() const override { return m_total; }

protected:
    engine::Routine LoadWithCoroutine() override { return Work(m_name, m_frames, m_fails); }

private:
    static engine::Routine Work(std::string name, int frames, bool fails) {
        for (int i = 0; i < frames; ++i) {
            co_yield nullptr;
        }
        if (fails) {
            throw std::runtime_error("boom " + name);
        }
    }
    std::string m_name;
    int m_frames;
    bool m_fails;
    int m_total;
};

/// A task step: runs `work`, which the test supplies.
struct TaskStep final : Module {
    using Work = std::function<engine::Task<void>(TaskStep&)>;
    TaskStep(std::string name, int total, Work work)
        : m_name(std::move(name)), m_total(total), m_work(std::move(work)) {}
    std::string Name() const override { return m_name; }
    std::int32_t Total() const override { return m_total; }

protected:
    engine::Task<void> LoadLogic() override { return m_work(*this); }

private:
    std::string m_name;
    int m_total;
    Work m_work;
};

engine::Task<void> AwaitOperation(std::shared_ptr<runtime::CallbackOperation<void>> operation) { co_await *operation; }

/// Records the loader's reports as one line of text, "|" before each frame.
struct Transcript {
    std::string text;
    void Add(const std::string& event) { text += (text.empty() ? "" : " ") + event; }
    void Listen(ModuleLoader& loader) {
        loader.OnModuleStartCallback().Add([this](Module& m) { Add("start " + m.Name()); });
        loader.OnModuleEndCallback().Add(
            [this](Module& m, ErrorCode code) { Add("end " + m.Name() + (code == ErrorCode::Ok ? " ok" : " fail")); });
        loader.ProgressCallback().Add([this](float fraction) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.2f", fraction);
            Add(buffer);
        });
        loader.CompletedCallback().Add([this] { Add("completed"); });
    }
};

struct ModuleLoaderTest : RuntimeTest {
    ModuleLoaderTest() { ModuleLoader::SetDebugLog(false); }
    ~ModuleLoaderTest() override { ModuleLoader::SetDebugLog(false); }

    /// Steps frames while the loader runs, at most `maxFrames`.
    void RunFrames(ModuleLoader& loader, Transcript& transcript, int maxFrames = 8) {
        for (int i = 0; i < maxFrames && loader.IsRunning(); ++i) {
            transcript.Add("|");
            engine.Step();
        }
    }
};

enum class Link { After, Also, AfterAll };

struct StepSpec {
    const char* name;
    Link link;
    int frames;
    bool fails = false;
};

} // namespace

TEST_F(ModuleLoaderTest, ChainShapesWithFailuresAndProgress) {
    struct Case {
        const char* name;
        std::vector<StepSpec> steps;
        bool interrupt;
        const char* transcript;
    };
    const std::vector<Case> cases = {
        {"no steps is complete, not 0 of 0", {}, false, "1.00 completed"},
        {"steps done at once all run inside Start",
         {{"A", Link::After, 0}, {"B", Link::After, 0}, {"C", Link::Also, 0}},
         false,
         "start A end A ok start B end B ok start C end C ok 1.00 completed"},
        {"the game's shape: after, after, four side by side, after all, after",
         {{"A", Link::After, 0},
          {"B", Link::After, 1},
          {"C1", Link::Also, 0},
          {"C2", Link::Also, 2},
          {"C3", Link::Also, 1},
          {"C4", Link::Also, 0},
          {"D", Link::AfterAll, 0},
          {"E", Link::After, 1}},
         false,
         "start A end A ok start B 0.12"
         " | end B ok start C1 end C1 ok start C2 start C3 start C4 end C4 ok 0.50"
         " | end C3 ok 0.62"
         " | end C2 ok start D end D ok start E 0.88"
         " | end E ok 1.00 completed"},
        {"after all with an empty group starts at once",
         {{"A", Link::AfterAll, 1}, {"B", Link::Also, 0}},
         false,
         "start A 0.00 | end A ok start B end B ok 1.00 completed"},
        {"after right after also waits for the target only",
         {{"A", Link::After, 1}, {"B", Link::Also, 3}, {"C", Link::After, 0}},
         false,
         "start A 0.00 | end A ok start B start C end C ok 0.67 | 0.67 | 0.67 | end B ok 1.00 completed"},
        {"a failing step is passed over with full progress and reported once",
         {{"A", Link::After, 0, true}, {"B", Link::After, 1}, {"C", Link::After, 0}},
         false,
         "start A end A fail start B 0.33 | end B ok start C end C ok 1.00 completed"},
        {"a step failing later lets its followers start in the same pass",
         {{"A", Link::After, 2, true}, {"B", Link::After, 0}},
         false,
         "start A 0.00 | 0.00 | end A fail start B end B ok 1.00 completed"},
        {"a failing member of the group still lets after all start",
         {{"A", Link::Also, 0}, {"B", Link::Also, 1, true}, {"C", Link::AfterAll, 0}},
         false,
         "start A end A ok start B 0.33 | end B fail start C end C ok 1.00 completed"},
        {"interrupting: the first failure ends the loader silently",
         {{"A", Link::After, 0}, {"B", Link::After, 0, true}, {"C", Link::Also, 0}},
         true,
         "start A end A ok start B"},
        {"interrupting: a later failure ends it at that pass",
         {{"A", Link::After, 1, true}, {"B", Link::After, 0}},
         true,
         "start A 0.00 |"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = ModuleLoader::WithConfig();
        for (const auto& spec : c.steps) {
            auto step = std::make_shared<FramedStep>(spec.name, spec.frames, spec.fails);
            switch (spec.link) {
            case Link::After: config.After(step); break;
            case Link::Also: config.Also(step); break;
            case Link::AfterAll: config.AfterAll(step); break;
            }
        }
        config.InterruptWhenErrorHappened(c.interrupt);
        ModuleLoader loader = config.Build();
        Transcript transcript;
        transcript.Listen(loader);
        loader.Start();
        RunFrames(loader, transcript);
        EXPECT_EQ(transcript.text, c.transcript);
        EXPECT_FALSE(loader.IsRunning());
    }
}

TEST_F(ModuleLoaderTest, InterruptedLoaderLeavesRunningStepsToFinishUnreported) {
    auto slow = std::make_shared<FramedStep>("slow", 2, false);
    auto broken = std::make_shared<FramedStep>("broken", 0, true);
    auto loader = ModuleLoader::WithConfig().Also(slow).Also(broken).InterruptWhenErrorHappened(true).Build();
    Transcript transcript;
    transcript.Listen(loader);
    loader.Start();
    EXPECT_FALSE(loader.IsRunning());
    engine.StepFrames(4);
    EXPECT_TRUE(slow->IsCompleted());
    EXPECT_TRUE(broken->IsError());
    EXPECT_EQ(transcript.text, "start slow start broken");
}

TEST_F(ModuleLoaderTest, PostedProgressIsKeptWithinTotalAndOnlyWhileLoading) {
    auto gate = std::make_shared<runtime::CallbackOperation<void>>();
    auto step = std::make_shared<TaskStep>("posting", 20, [gate](TaskStep& self) {
        self.PostProgress(5);
        return AwaitOperation(gate);
    });
    step->PostProgress(7); // not started: ignored
    EXPECT_EQ(step->Progress(), 0);
    auto other = std::make_shared<FramedStep>("other", 1, false, 20);
    auto loader = ModuleLoader::WithConfig().Also(step).Also(other).Build();
    Transcript transcript;
    transcript.Listen(loader);
    loader.Start();
    EXPECT_EQ(step->Progress(), 5);
    engine.Step();
    step->PostProgress(-4);
    EXPECT_EQ(step->Progress(), 0);
    step->PostProgress(500);
    EXPECT_EQ(step->Progress(), 20);
    step->PostProgress(15);
    engine.Step();
    gate->Callback();
    engine.Step();
    step->PostProgress(3); // ended: ignored
    EXPECT_EQ(step->Progress(), 20);
    EXPECT_EQ(transcript.text, "start posting start other 0.12 end other ok 0.62 0.88 end posting ok 1.00 completed");
}

TEST_F(ModuleLoaderTest, TaskStepCompletedFromAWorkerContinuesOnTheMainThread) {
    auto gate = std::make_shared<runtime::CallbackOperation<void>>();
    int continuedOn = 0;
    auto step = std::make_shared<TaskStep>("worker", 10, [gate, &continuedOn](TaskStep&) -> engine::Task<void> {
        return [](auto gate, int& continuedOn) -> engine::Task<void> {
            co_await *gate;
            continuedOn = engine::CurrentThreadId();
        }(gate, continuedOn);
    });
    auto loader = ModuleLoader::WithConfig().After(step).Build();
    bool completed = false;
    loader.CompletedCallback().Add([&] { completed = true; });
    loader.Start();
    std::thread([gate] { gate->Callback(); }).join();
    EXPECT_FALSE(step->IsCompleted()); // posted to the main thread, not run on the worker
    engine.Step();
    EXPECT_TRUE(step->IsCompleted());
    EXPECT_TRUE(completed);
    EXPECT_EQ(continuedOn, engine::CurrentThreadId());
}

TEST_F(ModuleLoaderTest, ErrorInANestedRoutineFailsTheStepAndStopsEveryLevel) {
    struct Nested final : CoroutineModule {
        std::vector<std::string>& trace;
        explicit Nested(std::vector<std::string>& t) : trace(t) {}
        std::string Name() const override { return "nested"; }
        std::int32_t Total() const override { return 1; }
        static engine::Routine Inner(std::vector<std::string>& trace) {
            trace.push_back("inner");
            co_yield nullptr;
            throw std::runtime_error("deep failure");
        }
        static engine::Routine Middle(std::vector<std::string>& trace) {
            co_yield Inner(trace);
            trace.push_back("middle went on");
        }
        static engine::Routine Outer(std::vector<std::string>& trace) {
            co_yield Middle(trace);
            trace.push_back("outer went on");
        }
        engine::Routine LoadWithCoroutine() override { return Outer(trace); }
    };
    std::vector<std::string> trace;
    auto step = std::make_shared<Nested>(trace);
    auto loader = ModuleLoader::WithConfig().After(step).Build();
    Transcript transcript;
    transcript.Listen(loader);
    engine::ConsoleCapture console;
    ModuleLoader::SetDebugLog(true);
    loader.Start();
    RunFrames(loader, transcript);
    EXPECT_TRUE(step->IsCompleted()); // passed over by the loader
    EXPECT_EQ(trace, (std::vector<std::string>{"inner"}));
    EXPECT_EQ(transcript.text, "start nested 0.00 | end nested fail 1.00 completed");
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "ModuleLoader: 加载Module[nested]出错:deep failure"));
    EXPECT_FALSE(console.Contains("Exception in routine"));
}

TEST_F(ModuleLoaderTest, RoutineStepKeepsTheWaitsItYields) {
    struct Waiting final : CoroutineModule {
        std::string Name() const override { return "waiting"; }
        std::int32_t Total() const override { return 1; }
        static engine::Routine Work() { co_yield engine::WaitForSeconds{0.5f}; }
        engine::Routine LoadWithCoroutine() override { return Work(); }
    };
    auto step = std::make_shared<Waiting>();
    auto loader = ModuleLoader::WithConfig().After(step).Build();
    loader.Start();
    engine.SetTimeScale(0);
    engine.StepFrames(40, 0.1);
    EXPECT_FALSE(step->IsCompleted()); // scaled wait held by a time scale of 0
    engine.SetTimeScale(1);
    engine.StepFrames(4, 0.1);
    EXPECT_FALSE(step->IsCompleted());
    engine.StepFrames(2, 0.1);
    EXPECT_TRUE(step->IsCompleted());
}

TEST_F(ModuleLoaderTest, DebugLinesAreWrittenOnlyWhenSwitchedOn) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        ModuleLoader::SetDebugLog(debug);
        engine::ConsoleCapture console;
        auto throwing = std::make_shared<TaskStep>(
            "bad", 1, [](TaskStep&) -> engine::Task<void> { throw std::runtime_error("no config"); });
        auto fine = std::make_shared<FramedStep>("fine", 0, false);
        auto loader = ModuleLoader::WithConfig().After(throwing).After(fine).Build();
        loader.Start();
        loader.Start();
        std::vector<engine::ConsoleLine> expected;
        if (debug) {
            expected = {
                {engine::LogType::Log, "ModuleLoader: 开始执行任务bad"},
                {engine::LogType::Error, "ModuleLoader: 加载Module[bad]出错:no config"},
                {engine::LogType::Log, "ModuleLoader: 开始执行任务fine"},
                {engine::LogType::Log, "ModuleLoader: 任务fine执行完毕"},
                {engine::LogType::Log, "ModuleLoader: Module loader already started yet!"},
            };
        }
        auto lines = console.Lines();
        ASSERT_EQ(lines.size(), expected.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].type, expected[i].type);
            EXPECT_EQ(lines[i].text, expected[i].text);
        }
        EXPECT_TRUE(fine->IsCompleted());
    }
}

TEST_F(ModuleLoaderTest, LoaderRunsOnceAndStepsNeverTwice) {
    int runs = 0;
    auto step = std::make_shared<TaskStep>("once", 1, [&runs](TaskStep&) {
        ++runs;
        return engine::CompletedTask();
    });
    // The same step twice in one chain still runs once.
    auto loader = ModuleLoader::WithConfig().After(step).Also(step).Build();
    int completed = 0;
    loader.CompletedCallback().Add([&] { ++completed; });
    loader.Start();
    loader.Start();
    engine.StepFrames(3);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(ModuleLoaderTest, DestroyedLoaderReportsNothingFurther) {
    auto slow = std::make_shared<FramedStep>("slow", 2, false);
    int reports = 0;
    {
        auto loader = ModuleLoader::WithConfig().After(slow).Build();
        loader.ProgressCallback().Add([&](float) { ++reports; });
        loader.Start();
    }
    EXPECT_EQ(reports, 1);
    engine.StepFrames(4);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(slow->IsCompleted()); // the running step went on by itself
}

TEST_F(ModuleLoaderTest, LoaderScriptSurvivesSceneLoads) {
    auto* object = engine::SceneObject::Create("Loader");
    engine::Handle<engine::SceneObject> handle(object);
    object->AddComponent<runtime::LoaderScript>();
    engine.Scenes().RegisterScene("Next", [](engine::Scene&) {});
    engine.Scenes().LoadScene("Next");
    engine.Step();
    EXPECT_TRUE(handle.IsAlive());
}
