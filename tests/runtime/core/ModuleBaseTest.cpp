#include "runtime/core/ModuleBase.h"

#include "engine/core/Dispatch.h"
#include "engine/core/Task.h"
#include "runtime/FrameworkFixture.h"
#include "runtime/core/ServiceBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using Kelvra::InitResult;
using Kelvra::LogLevel;
using Kelvra::ModuleStatus;
using Kelvra::ServiceStatus;

namespace {

class ProbeModule final : public Kelvra::ModuleBase {
public:
    const Kelvra::ModuleSetting* ModuleSetting() const override { return nullptr; }
    Kelvra::Log::ILogger& Logger() override { return m_logger; }
    using ModuleBase::SetStatus;
    int ownInits = 0;

protected:
    void OnInit() override { ++ownInits; }

private:
    Kelvra::Log::Logger m_logger{LogLevel::All};
};

/// Awaits the module's start-up and keeps what it saw.
struct Awaiter {
    std::vector<InitResult> results;
    std::vector<int> threads;
    engine::Task<void> Await(Kelvra::IAwaitInit& module) {
        InitResult result = co_await *module.InitTask();
        results.push_back(result);
        threads.push_back(engine::CurrentThreadId());
    }
};

} // namespace

struct ModuleBaseTest : FrameworkTest {};

TEST_F(ModuleBaseTest, InitLogsThenRunsTheModulesOwnStartUp) {
    ProbeModule module;
    module.Init();
    EXPECT_EQ(module.ownInits, 1);
    EXPECT_TRUE(console.Contains(engine::LogType::Log, "[Debug]Init"));
    EXPECT_EQ(module.CurrentStatus(), ModuleStatus::Uninitialized);
}

TEST_F(ModuleBaseTest, InitTaskSettlesOnceWithTheFirstOutcome) {
    struct Case {
        std::vector<ModuleStatus> changes;
        InitResult result;
        ModuleStatus finalStatus;
        std::size_t statusLines;
    };
    const Case cases[] = {
        {{ModuleStatus::Initialized, ModuleStatus::Initialized}, InitResult::Success, ModuleStatus::Initialized, 1},
        {{ModuleStatus::Initialized, ModuleStatus::InitializeFailed},
         InitResult::Success,
         ModuleStatus::InitializeFailed,
         2},
        {{ModuleStatus::InitializeFailed, ModuleStatus::Initialized},
         InitResult::Failure,
         ModuleStatus::Initialized,
         2},
        {{ModuleStatus::Uninitialized, ModuleStatus::InitializeFailed},
         InitResult::Failure,
         ModuleStatus::InitializeFailed,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Kelvra::ToString(c.changes[0]) + " then " + Kelvra::ToString(c.changes[1]));
        console.Clear();
        ProbeModule module;
        Awaiter early;
        auto before = early.Await(module);
        for (ModuleStatus status : c.changes) {
            module.SetStatus(status);
        }
        Awaiter late;
        auto after = late.Await(module);
        EXPECT_EQ(early.results, std::vector<InitResult>{c.result});
        EXPECT_EQ(late.results, std::vector<InitResult>{c.result});
        EXPECT_EQ(module.CurrentStatus(), c.finalStatus);
        std::size_t statusLines = 0;
        for (auto& line : console.Lines()) {
            statusLines += line.text.starts_with("[Debug]SetStatus : ") ? 1 : 0;
        }
        EXPECT_EQ(statusLines, c.statusLines);
    }
}

TEST_F(ModuleBaseTest, StatusSetOnAWorkerResumesAwaitersOnTheMainThread) {
    ProbeModule module;
    Awaiter awaiter;
    auto task = awaiter.Await(module);
    std::thread worker([&] { module.SetStatus(ModuleStatus::Initialized); });
    worker.join();
    EXPECT_TRUE(awaiter.results.empty()) << "resumed before the main thread drained";
    Drain();
    EXPECT_EQ(awaiter.results, std::vector<InitResult>{InitResult::Success});
    EXPECT_EQ(awaiter.threads, std::vector<int>{engine::CurrentThreadId()});
}

TEST_F(ModuleBaseTest, ConcurrentStatusChangesSettleExactlyOnce) {
    ProbeModule module;
    Awaiter awaiter;
    auto task = awaiter.Await(module);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            while (!go.load()) {
            }
            module.SetStatus(i % 2 == 0 ? ModuleStatus::Initialized : ModuleStatus::InitializeFailed);
        });
    }
    go.store(true);
    for (auto& thread : threads) {
        thread.join();
    }
    Drain();
    ASSERT_EQ(awaiter.results.size(), 1u);
}

namespace {

struct IProbeModule {
    virtual ~IProbeModule() = default;
};

class ProbeService final : public Kelvra::ServiceBase<IProbeModule> {
public:
    explicit ProbeService(const Kelvra::ServiceSetting* setting) : m_setting(setting) {}
    const Kelvra::ServiceSetting* ServiceSetting() const override { return m_setting; }
    Kelvra::Log::ILogger& Logger() override { return m_logger; }
    IProbeModule* BoundModule() const { return Module; }
    using ServiceBase::SetStatus;
    int ownInits = 0;
    bool succeedOnInit = true;

protected:
    void OnInit(IProbeModule*) override {
        ++ownInits;
        if (succeedOnInit) {
            SetStatus(ServiceStatus::Initialized);
        }
    }

private:
    const Kelvra::ServiceSetting* m_setting;
    Kelvra::Log::Logger m_logger{LogLevel::All};
};

} // namespace

struct ServiceBaseTest : FrameworkTest {};

TEST_F(ServiceBaseTest, SettingsGateTheServicesStartUp) {
    Kelvra::ServiceSetting enabled;
    Kelvra::ServiceSetting disabled;
    disabled.Enable = false;
    struct Case {
        const char* name;
        const Kelvra::ServiceSetting* setting;
        int ownInits;
        bool disabledLine;
    };
    const Case cases[] = {
        {"missing", nullptr, 0, true}, {"disabled", &disabled, 0, true}, {"enabled", &enabled, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console.Clear();
        ProbeService service(c.setting);
        struct Module : IProbeModule {
        } module;
        service.Init(&module);
        EXPECT_EQ(service.ownInits, c.ownInits);
        EXPECT_EQ(service.BoundModule(), c.ownInits > 0 ? &module : nullptr);
        EXPECT_EQ(console.Contains("[Debug]" + service.ToString() + " Disabled"), c.disabledLine);
    }
}

TEST_F(ServiceBaseTest, AnInitialisedServiceIsNotStartedAgain) {
    Kelvra::ServiceSetting enabled;
    ProbeService service(&enabled);
    struct Module : IProbeModule {
    } module;
    service.Init(&module);
    service.Init(&module);
    EXPECT_EQ(service.ownInits, 1);

    ProbeService failing(&enabled);
    failing.succeedOnInit = false;
    failing.Init(&module);
    failing.Init(&module);
    EXPECT_EQ(failing.ownInits, 2) << "only a service that is Initialized skips its start-up";
}

TEST_F(ServiceBaseTest, StatusChangesAreLoggedOnce) {
    ProbeService service(nullptr);
    service.SetStatus(ServiceStatus::InitializeFailed);
    service.SetStatus(ServiceStatus::InitializeFailed);
    EXPECT_EQ(service.CurrentStatus(), ServiceStatus::InitializeFailed);
    std::size_t lines = 0;
    for (auto& line : console.Lines()) {
        lines += line.text == "[Debug]SetStatus : InitializeFailed" ? 1 : 0;
    }
    EXPECT_EQ(lines, 1u);
}
