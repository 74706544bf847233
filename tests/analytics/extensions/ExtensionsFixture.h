/*
 * Gives the extension tests a container with fake analytics and remote configuration, a hand-set
 * clock and a temporary data folder. A test boots the container, completes the fetch with chosen
 * values, then raises ads or sends events and reads what came out. The fakes write to the
 * fixture's Sent through the Journal pointer, which is set before a container exists and cleared
 * after it is emptied. Restart followed by another boot shows what was kept on disk.
 */
#pragma once

#include "analytics/extensions/CoreEventReporter.h"
#include "analytics/extensions/ExtensionServices.h"
#include "analytics/extensions/UserValueEventReporter.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Resources.h"
#include "mediation/engine/facade/SorvelMediation.h"
#include "runtime/async/OrvanSyncContext.h"
#include "runtime/core/K.h"
#include "runtime/core/ModuleBase.h"
#include "runtime/services/IAnalysis.h"
#include "runtime/services/IRemoteConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace extensions_test {

/// What the fake analytics and attribution were handed, in order.
struct Sent {
    std::vector<Kelvra::EventInfo> events;
    std::vector<std::string>
        attribution; ///< "event <token>", "revenue <token> <value> <currency>", "ad <source> <revenue>"

    // Returns copies in sending order, so a result stays usable after the test clears events.
    std::vector<Kelvra::EventInfo> Named(const std::string& name) const {
        std::vector<Kelvra::EventInfo> found;
        for (const auto& e : events) {
            if (e.EventName == name) {
                found.push_back(e);
            }
        }
        return found;
    }
};

// The container builds the fakes itself, so they find the current test's Sent through this one
// pointer. It is null outside a fixture's lifetime, and the fakes use it unchecked.
inline Sent*& Journal() {
    static Sent* journal = nullptr;
    return journal;
}

/// The analytics module's part the reporters use: every SendEvent is delivered to the observers at once.
class FakeAnalysis final : public Kelvra::ModuleBase, public Kelvra::IAnalysis, public Kelvra::IAttribution {
public:
    const Kelvra::ModuleSetting* ModuleSetting() const override { return &m_setting; }
    Kelvra::Log::ILogger& Logger() override { return m_logger; }
    Kelvra::ModuleStatus CurrentStatus() const override { return Kelvra::ModuleBase::CurrentStatus(); }
    std::shared_ptr<Kelvra::InitOperation> InitTask() const override { return Kelvra::ModuleBase::InitTask(); }

    void SendEvent(std::string eventName, bool isSensitivity, std::vector<Kelvra::EventParameter> parameters) override {
        Kelvra::EventInfo info{std::move(eventName), isSensitivity, std::move(parameters)};
        // Recorded before delivery, so an event that a handler sends in response comes after the
        // one that caused it.
        Journal()->events.push_back(info);
        // The copy also keeps the loop valid when a handler adds or removes an observer; one
        // removed meanwhile still gets this event.
        const auto handlers = m_send; // an observer may send again
        for (const auto& [id, handler] : handlers) {
            handler(*this, info);
        }
    }
    void SetUserProperty(std::string, std::string) override {}
    std::shared_ptr<Kelvra::ICondition> CreateCondition(Kelvra::ConditionFilter) override { return nullptr; }
    int AddOnSendEvent(Kelvra::SendEventHandler handler) override {
        // Ids start at 1 and are not reused after a removal. The other AddOn methods of this fake
        // keep no handler and return 0.
        m_send.emplace_back(++m_next, std::move(handler));
        return m_next;
    }
    void RemoveOnSendEvent(int id) override {
        std::erase_if(m_send, [id](const auto& e) { return e.first == id; });
    }
    int AddOnSetUserProperty(Kelvra::UserPropertyHandler) override { return 0; }
    void RemoveOnSetUserProperty(int) override {}

    void TrackEvent(std::string eventToken) override { Journal()->attribution.push_back("event " + eventToken); }
    void TrackTransaction(std::string, std::string, double, std::string) override {}
    // std::to_string writes six decimals, so 0.6 is recorded as "0.600000" and tests must compare
    // with that form.
    void TrackRevenue(std::string eventToken, double revenue, std::string currency) override {
        Journal()->attribution.push_back("revenue " + eventToken + " " + std::to_string(revenue) + " " + currency);
    }
    // After source and revenue come currency, network, unit and placement, separated by single
    // spaces. An absent revenue shows as -1.000000, which tells it from a real zero.
    void TrackAdRevenue(engine::AttributionAdRevenue adRevenue) override {
        Journal()->attribution.push_back(
            "ad " + adRevenue.source + " " + std::to_string(adRevenue.revenue.value_or(-1)) + " " + adRevenue.currency +
            " " + adRevenue.adRevenueNetwork + " " + adRevenue.adRevenueUnit + " " + adRevenue.adRevenuePlacement);
    }
    int AddOnTrackEvent(std::function<void(Kelvra::IAttribution&, const Kelvra::EventToken&)>) override { return 0; }
    void RemoveOnTrackEvent(int) override {}
    int
    AddOnTrackTransaction(std::function<void(Kelvra::IAttribution&, const Kelvra::Analysis::Transaction&)>) override {
        return 0;
    }
    void RemoveOnTrackTransaction(int) override {}
    int AddOnTrackRevenueEvent(std::function<void(Kelvra::IAttribution&, const Kelvra::RevenueEvent&)>) override {
        return 0;
    }
    void RemoveOnTrackRevenueEvent(int) override {}
    int AddOnTrackAdRevenue(std::function<void(Kelvra::IAttribution&, const engine::AttributionAdRevenue&)>) override {
        return 0;
    }
    void RemoveOnTrackAdRevenue(int) override {}

protected:
    void OnInit() override { SetStatus(Kelvra::ModuleStatus::Initialized); }

private:
    Kelvra::ModuleSetting m_setting;
    Kelvra::Log::Logger m_logger{Kelvra::LogLevel::None};
    std::vector<std::pair<int, Kelvra::SendEventHandler>> m_send;
    int m_next = 0;
};

/// Remote values the test sets; the fetch ends when the test says.
class FakeRemote final : public Kelvra::ModuleBase, public Kelvra::IRemoteConfig {
public:
    const Kelvra::ModuleSetting* ModuleSetting() const override { return &m_setting; }
    Kelvra::Log::ILogger& Logger() override { return m_logger; }
    Kelvra::ModuleStatus CurrentStatus() const override { return Kelvra::ModuleBase::CurrentStatus(); }

    // Every caller gets the same operation whatever source it asks for, so one Complete ends the
    // wait for both reporters.
    std::shared_ptr<Kelvra::RemoteConfig::FetchOperation>
    GetFetchResultAsync(Kelvra::RemoteConfig::RemoteSource) override {
        return m_fetch;
    }
    // A key the test did not set yields an empty string marked as a remote value, not a null
    // pointer.
    std::shared_ptr<const Kelvra::RemoteConfig::IConfigValue> GetValue(std::string_view key,
                                                                       Kelvra::RemoteConfig::RemoteSource) override {
        auto it = values.find(std::string(key));
        return std::make_shared<Kelvra::RemoteConfig::Model::ConfigValue>(it != values.end() ? it->second : "",
                                                                          Kelvra::RemoteConfig::ValueSource::Remote);
    }
    // Fill values first: code that reacts to the completion may read them straight away.
    void Complete(Kelvra::RemoteConfig::FetchResult result) { m_fetch->NotifyCompleted(result); }

    std::map<std::string, std::string> values;

protected:
    void OnInit() override { SetStatus(Kelvra::ModuleStatus::Initialized); }

private:
    Kelvra::ModuleSetting m_setting;
    Kelvra::Log::Logger m_logger{Kelvra::LogLevel::None};
    // Created with the module, so each Boot starts with a fetch that is still pending.
    std::shared_ptr<Kelvra::RemoteConfig::FetchOperation> m_fetch =
        std::make_shared<Kelvra::RemoteConfig::FetchOperation>();
};

/// A phone at a fixed wall-clock time with an empty data folder; the container holds the fake analytics
/// and remote configuration and both reporters. Restart keeps the folder and forgets everything else.
struct ExtensionsTest : ::testing::Test {
    static constexpr std::int64_t Start = 1767225600000; // 2026-01-01 00:00 UTC
    static constexpr std::int64_t Hour = 3600000;

    // Declared before the engine, so the folder exists when the engine is built and is removed
    // only after the engine is gone.
    engine::ScopedTempDataDir dataDir;
    engine::Engine engine;
    engine::ConsoleCapture console;
    Sent sent;
    /// Draws in order; 0.5 when they run out.
    std::vector<double> draws;

    ExtensionsTest() {
        Journal() = &sent;
        runtime::SyncContextUtil::Install();
        engine.ManualWall()->Set(Start);
        engine::Resources::Override("Settings/CoreEventSetting", R"({"LogLevel": -1})");
        engine::Resources::Override("Settings/UserValueEventSetting", R"({"LogLevel": -1})");
        OrvanMediation::SorvelMediation::Instance().ClearForTests();
        Kelvra::ExtensionServices::Get().Clear();
    }
    ~ExtensionsTest() override {
        // The container is emptied first, while the engine, the services and the journal are still
        // there for its modules. The journal pointer goes last, because the fakes write through it
        // unchecked.
        Kelvra::K::Reset(Kelvra::KTypeTable());
        Kelvra::ExtensionServices::Get().Clear();
        OrvanMediation::SorvelMediation::Instance().ClearForTests();
        engine::Resources::UnloadAll();
        runtime::SyncContextUtil::Reset();
        Journal() = nullptr;
    }

    /// Builds the container: both reporters start and wait for the fetch.
    void Boot() {
        Kelvra::KTypeTable table;
        table.AddSetting<Kelvra::CoreEvent::CoreEventSetting>()
            .AddSetting<Kelvra::UserValueEvent::UserValueEventSetting>()
            .AddModule<FakeAnalysis, Kelvra::IAnalysis, Kelvra::IAttribution>()
            .AddModule<FakeRemote, Kelvra::IRemoteConfig>()
            .AddExtension<Kelvra::CoreEvent::CoreEventReporter>()
            .AddExtension<Kelvra::UserValueEvent::UserValueEventReporter>();
        Kelvra::K::Reset(std::move(table));
        Kelvra::K::KContainer().AutoRegister();
        // Both reporters share this queue, so values go to whichever draws first. The lambda reads
        // the member on each call, so a test may fill draws after Boot.
        auto draw = [this] {
            if (draws.empty()) {
                return 0.5;
            }
            const double next = draws.front();
            draws.erase(draws.begin());
            return next;
        };
        // The reporters exist only after AutoRegister and are new on each Boot, so the draw has to
        // be set here every time.
        Core()->SetDraw(draw);
        UserValue()->SetDraw(draw);
    }
    /// Boot, then the fetch ends with these values.
    void BootWith(std::map<std::string, std::string> values,
                  Kelvra::RemoteConfig::FetchResult result = Kelvra::RemoteConfig::FetchResult::Success) {
        // The order matters: the reporters must be waiting and the values in place before the
        // fetch ends, and the drain then runs the work queued on the main queue. The values are
        // set for a failed result too, so a test can show whether they are ignored.
        Boot();
        Remote()->values = std::move(values);
        Remote()->Complete(result);
        engine.MainQueue().DrainUntilIdle();
    }
    // Empties the container and the journal but does not boot again; the test calls Boot or
    // BootWith next. The clock, the remaining draws and the captured console output stay as they
    // were.
    void Restart() {
        Kelvra::K::Reset(Kelvra::KTypeTable());
        sent.events.clear();
        sent.attribution.clear();
    }

    // Resolve gives the interface; the cast reaches the members that only the fake has.
    static FakeAnalysis* Analysis() { return dynamic_cast<FakeAnalysis*>(Kelvra::K::Resolve<Kelvra::IAnalysis>()); }
    static FakeRemote* Remote() { return dynamic_cast<FakeRemote*>(Kelvra::K::Resolve<Kelvra::IRemoteConfig>()); }
    static Kelvra::CoreEvent::CoreEventReporter* Core() {
        return Kelvra::K::Resolve<Kelvra::CoreEvent::CoreEventReporter>();
    }
    static Kelvra::UserValueEvent::UserValueEventReporter* UserValue() {
        return Kelvra::K::Resolve<Kelvra::UserValueEvent::UserValueEventReporter>();
    }

    void Send(const std::string& name) { Analysis()->SendEvent(name, false, {}); }
    // Counts from Start, not from the current time: At(24) followed by At(169) ends at hour 169.
    // Moving the clock runs no check by itself, so call Minute or UserValueMinute afterwards.
    void At(double hours) { engine.ManualWall()->Set(Start + static_cast<std::int64_t>(hours * Hour)); }
    void Minute() { Kelvra::CoreEvent::TimerHostUtil::Instance().CheckTime(); }
    void UserValueMinute() { Kelvra::UserValueEvent::TimerHostUtil::Instance().CheckTime(); }
    /// One paid impression of `micros` from a network, as the mediation raises it.
    static void Ad(std::int64_t micros, OrvanMediation::ADStyle style = OrvanMediation::ADStyle::Interstitial,
                   std::int32_t network = 50002) {
        // Amounts are in millionths, so 200000 is 0.20 USD. The value lives on this stack frame
        // and its pointer is good only during the call.
        OrvanMediation::AdValue value;
        value.Value = micros;
        value.CurrencyCode = "USD";
        OrvanMediation::SorvelMediation::Instance().InvokeUacEvent(style, network, &value);
    }

    static double Number(const Kelvra::EventInfo& e, const std::string& key) {
        for (const auto& p : e.Parameters) {
            if (p.Key == key) {
                if (auto* d = std::get_if<double>(&p.Value)) {
                    return *d;
                }
                if (auto* i = std::get_if<std::int64_t>(&p.Value)) {
                    return static_cast<double>(*i);
                }
            }
        }
        // Reached when the key is missing or holds something other than a number. ASSERT macros
        // need a void function, so the failure is recorded and -1 returned.
        ADD_FAILURE() << "no number " << key << " in " << e.ToString();
        return -1;
    }
};

} // namespace extensions_test
