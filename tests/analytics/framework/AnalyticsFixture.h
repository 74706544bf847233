/*
 * Gives analytics tests a controlled world: a clock set by hand, a temporary data folder, a main
 * queue that runs only when drained, and fake backends writing to one journal. A test may adjust
 * the settings and configure, then Boot rebuilds the container, which makes TestAnalysisModule
 * with the services that the factory in ServicePlan returns. That factory also fills the social
 * and main pointers. The module owns the fakes, so these pointers are good only from Boot until
 * the container is next reset.
 */
#pragma once

#include "analytics/framework/AnalysisLogger.h"
#include "analytics/framework/AnalysisModule.h"
#include "analytics/framework/AnalysisServiceBase.h"
#include "analytics/framework/AnalyticsFramework.h"
#include "analytics/framework/NetworkWatcher.h"
#include "analytics/framework/PeriodCondition.h"
#include "analytics/framework/UserProfile.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AppUsageStandIns.h"
#include "runtime/archives/Archives.h"
#include "runtime/async/OrvanSyncContext.h"
#include "runtime/core/K.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace analytics_test {

/// What the fake backends received, in order, as "<service> <kind> <text>" lines.
struct Journal {
    // Shared by both fakes, which is what makes the order between backends visible. There is no
    // lock, so lines must not be added from two threads at once.
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

/// A backend service whose readiness the test decides; it records what it is handed.
class FakeService final : public Kelvra::AnalysisServiceBase, public Kelvra::ICrashService {
public:
    // Keeps a reference to the journal, which therefore has to outlive the service.
    FakeService(std::string name, Kelvra::Service::Platform platform, Journal& journal)
        : m_name(std::move(name)), m_platform(platform), m_journal(journal) {}

    std::string AnalysisName() const override { return m_name; }
    Kelvra::Service::Platform Platform() const override { return m_platform; }
    // A null setting is how a fake presents itself as disabled.
    const Kelvra::ServiceSetting* ServiceSetting() const override { return enabled ? &m_setting : nullptr; }
    Kelvra::Log::ILogger& Logger() override { return m_logger; }

    // Crash keys and user ids are written to the journal at once, whatever the service's status.
    void OnSetCrashKey(Kelvra::ICrash&, const Kelvra::CrashKey& key) override {
        m_journal.Add(m_name + " crash " + key.Key + "=" + key.Value);
    }
    void OnSetUserId(const std::string& identifier) override { m_journal.Add(m_name + " user-id " + identifier); }

    // Lets the test play the backend's answer at a moment and on a thread of its choice. Passing
    // InitializeFailed plays a backend that could not start.
    void Ready(Kelvra::ServiceStatus status = Kelvra::ServiceStatus::Initialized) { SetStatus(status); }

    bool enabled = true;
    bool readyAtInit = true;
    bool throwOnEvent = false;
    std::vector<Kelvra::EventInfo> events;

protected:
    void Init() override {
        // When this is false no status is set, and the base class holds events and properties
        // until Ready is called.
        if (readyAtInit) {
            SetStatus(Kelvra::ServiceStatus::Initialized);
        }
    }
    void OnSendEvent(const std::string& eventName, bool,
                     const std::vector<Kelvra::EventParameter>& parameters) override {
        // Throws before anything is recorded, so a failed delivery leaves no event and no journal
        // line.
        if (throwOnEvent) {
            throw std::runtime_error("backend broke");
        }
        // The privacy flag is not kept: a recorded event has false here whatever was sent.
        events.push_back({eventName, false, parameters});
        m_journal.Add(m_name + " event " + eventName);
    }
    void OnSetUserProperty(const std::string& key, const std::string& value) override {
        m_journal.Add(m_name + " property " + key + "=" + value);
    }

private:
    std::string m_name;
    Kelvra::Service::Platform m_platform;
    Journal& m_journal;
    Kelvra::ServiceSetting m_setting;
    Kelvra::Log::Logger m_logger{Kelvra::LogLevel::All};
};

/// How the next test module builds its services.
struct ServicePlan {
    // A static slot, because the container makes the module without arguments and a test has no
    // other way to pass its factory in.
    static std::function<Kelvra::AnalysisModule::Services()>& Make() {
        static std::function<Kelvra::AnalysisModule::Services()> make;
        return make;
    }
};

class TestAnalysisModule final : public Kelvra::AnalysisModule {
public:
    // The plan is looked up when the lambda runs; without one the module gets an empty list of
    // services.
    TestAnalysisModule() : AnalysisModule([] { return ServicePlan::Make() ? ServicePlan::Make()() : Services{}; }) {}
};

/// A phone at a fixed wall-clock time with an empty data folder, the app-usage stand-ins and the
/// framework contexts; the container is built with the test's analytics settings.
struct AnalyticsTest : ::testing::Test {
    static constexpr std::int64_t Start = 1767225600000; // 2026-01-01 00:00 UTC

    // Members are destroyed in reverse order, so the data folder outlasts the engine declared
    // after it.
    engine::ScopedTempDataDir dataDir;
    engine::Engine engine;
    engine::ConsoleCapture console;
    Journal journal;
    FakeService* social = nullptr;
    FakeService* main = nullptr;

    AnalyticsTest() {
        runtime::SyncContextUtil::Install();
        runtime::OrvanSyncContext::Install();
        engine::PlayerPrefs::Reload();
        engine::AppUsageStandIns::Register();
        engine::AppUsageStandIns::SetPackageTimes(Start - 1000, Start - 1000);
        engine.ManualWall()->Set(Start);
        engine::Resources::UnloadAll();
        Settings(R"({"LogLevel": -1})");
        // Clears what an earlier test in the same process may have left in static state.
        ResetStatics();
    }
    ~AnalyticsTest() override {
        // The container goes first, while the journal and the engine that its services use still
        // exist. Flush then runs what is still posted, before the statics and contexts are taken
        // away.
        Kelvra::K::Reset(Kelvra::KTypeTable());
        Flush();
        ResetStatics();
        // The factory captures this fixture and must not outlive it.
        ServicePlan::Make() = nullptr;
        engine::Resources::UnloadAll();
        runtime::OrvanSyncContext::Reset();
        runtime::SyncContextUtil::Reset();
    }

    static void ResetStatics() {
        runtime::Archives::ResetForTests();
        Kelvra::PeriodCondition::ResetForTests();
        Kelvra::Analysis::ICE::UserProfile::ResetForTests();
        Kelvra::NetworkObserver::Default()->Forget();
    }

    // Replaces the whole settings asset and merges nothing, so call it before the container is
    // built and give every value the test needs.
    void Settings(std::string json) { engine::Resources::Override("Settings/AnalysisSetting", std::move(json)); }

    /// Two fake backends: the social network first, then the analytics backend.
    void WithFakeServices() {
        // Runs once for each module made. A Boot after Restart therefore creates new fakes, points
        // social and main at them and applies configure again.
        ServicePlan::Make() = [this] {
            Kelvra::AnalysisModule::Services services;
            auto s = std::make_unique<FakeService>("social", Kelvra::Service::Platform::Facebook, journal);
            auto m = std::make_unique<FakeService>("main", Kelvra::Service::Platform::Firebase, journal);
            // The raw pointers are taken before the owners are moved into the list.
            social = s.get();
            main = m.get();
            if (configure) {
                configure(*social, *main);
            }
            services.push_back(std::move(s));
            services.push_back(std::move(m));
            return services;
        };
    }
    std::function<void(FakeService& social, FakeService& main)> configure;

    /// Builds the container over the analytics table (the module's start-up begins).
    Kelvra::AnalysisModule& Boot() {
        // Starts from the framework's own table and registers one test module under four
        // interfaces. The settings must allow the module to be made, as the resolved pointer is
        // dereferenced at the end.
        Kelvra::KTypeTable table = Kelvra::KTypeTable::Framework();
        table.AddSetting<Kelvra::AnalysisSetting>()
            .AddModule<TestAnalysisModule, Kelvra::IAnalysis, Kelvra::IAttribution, Kelvra::ICrash, Kelvra::IPrivacy>();
        Kelvra::K::Reset(std::move(table));
        auto* module = dynamic_cast<Kelvra::AnalysisModule*>(Kelvra::K::Resolve<Kelvra::IAnalysis>());
        EXPECT_NE(module, nullptr);
        return *module;
    }

    /// Runs posted and worker work until both are idle.
    void Flush() {
        // Workers post to the main queue and main-queue work can start workers, so one idle
        // reading may fall between the two. It takes 50 idle rounds in a row, and any busy round
        // sets the count back to 0. The upper limit ends the loop even if the work never settles.
        for (int quiet = 0, i = 0; quiet < 50 && i < 1000000; ++i) {
            const bool idle = engine::ThreadPool::Shared().Idle() && engine.MainQueue().Pending() == 0;
            engine.MainQueue().DrainUntilIdle();
            quiet = idle ? quiet + 1 : 0;
            if (!idle) {
                std::this_thread::yield();
            }
        }
    }

    Kelvra::AnalysisModule& BootReady() {
        auto& module = Boot();
        // Waits for any final status, so a failed start-up ends the wait as well and is then
        // reported by the status check below.
        EXPECT_TRUE(engine.MainQueue().DrainUntil(
            [&] { return module.CurrentStatus() != Kelvra::ModuleStatus::Uninitialized; }));
        Flush();
        EXPECT_EQ(module.CurrentStatus(), Kelvra::ModuleStatus::Initialized);
        return module;
    }

    /// A restart: the container, archives and profile are forgotten; the data folder stays.
    void Restart() {
        Kelvra::K::Reset(Kelvra::KTypeTable());
        Flush();
        ResetStatics();
        // Saved before the reload, so that the preferences come back from the data folder as they
        // would in a new process. A failed assertion leaves only this method, not the calling
        // test.
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        engine::PlayerPrefs::Reload();
        // The service plan stays, so Boot can follow directly. Until then social and main still
        // point at the fakes of the old container.
        journal.lines.clear();
    }
};

} // namespace analytics_test
