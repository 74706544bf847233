/*
 * Stands in for the analytics module and keeps sent events in memory for tests to read. Direct
 * sends and sends through a condition meet in Record, which asks the filter about each of two
 * platforms and stores the event with those that passed. A mutex guards the list, so events may be
 * sent and read on different threads.
 */
#pragma once

#include "runtime/core/KContainer.h"
#include "runtime/core/ModuleBase.h"
#include "runtime/log/FrameworkLogger.h"
#include "runtime/services/IAnalysis.h"

#include <memory>
#include <mutex>
#include <vector>

/// An analytics module for the runtime's tests: it records every event with the backends the sender's
/// filter lets it reach (the real module lives in a layer above).
class RecordingAnalysis final : public Kelvra::ModuleBase, public Kelvra::IAnalysis {
public:
    struct SentEvent {
        Kelvra::EventInfo event;
        std::vector<Kelvra::Service::Platform> platforms;
    };

    const Kelvra::ModuleSetting* ModuleSetting() const override { return &m_setting; }
    Kelvra::Log::ILogger& Logger() override { return m_logger; }
    // The ModuleBase qualifier is needed here and below; a plain call would call itself.
    Kelvra::ModuleStatus CurrentStatus() const override { return ModuleBase::CurrentStatus(); }
    std::shared_ptr<Kelvra::InitOperation> InitTask() const override { return ModuleBase::InitTask(); }

    void SendEvent(std::string name, bool sensitive, std::vector<Kelvra::EventParameter> parameters) override {
        Record({std::move(name), sensitive, std::move(parameters)}, nullptr);
    }
    void SetUserProperty(std::string, std::string) override {}
    std::shared_ptr<Kelvra::ICondition> CreateCondition(Kelvra::ConditionFilter filter) override {
        if (!filter) {
            // Without a filter the module is its own condition. This pointer shares no ownership
            // and deletes nothing, so the module must outlive it.
            return std::shared_ptr<Kelvra::ICondition>(std::shared_ptr<void>(), static_cast<Kelvra::ICondition*>(this));
        }
        return std::make_shared<Filtered>(*this, std::move(filter));
    }
    // Handlers are dropped and never called, and every caller gets 0.
    int AddOnSendEvent(Kelvra::SendEventHandler) override { return 0; }
    void RemoveOnSendEvent(int) override {}
    int AddOnSetUserProperty(Kelvra::UserPropertyHandler) override { return 0; }
    void RemoveOnSetUserProperty(int) override {}

    std::vector<SentEvent> Sent() const {
        std::lock_guard lock(m_mutex);
        // Returns a copy made under the lock, so later events don't change what the caller holds.
        return m_sent;
    }

    /// The shipped framework table with this module in the analytics' place.
    static Kelvra::KTypeTable Table() {
        return Kelvra::KTypeTable::Framework().AddModule<RecordingAnalysis, Kelvra::IAnalysis>();
    }

protected:
    void OnInit() override { SetStatus(Kelvra::ModuleStatus::Initialized); }

private:
    // Keeps a reference to the module, which must outlive it. The filter is asked again for each
    // event, not once at creation.
    struct Filtered final : Kelvra::ICondition {
        Filtered(RecordingAnalysis& owner, Kelvra::ConditionFilter filter) : owner(owner), filter(std::move(filter)) {}
        void SendEvent(std::string name, bool sensitive, std::vector<Kelvra::EventParameter> parameters) override {
            owner.Record({std::move(name), sensitive, std::move(parameters)}, filter);
        }
        void SetUserProperty(std::string, std::string) override {}
        RecordingAnalysis& owner;
        Kelvra::ConditionFilter filter;
    };

    void Record(Kelvra::EventInfo event, const Kelvra::ConditionFilter& filter) {
        SentEvent sent{std::move(event), {}};
        for (auto platform : {Kelvra::Service::Platform::Firebase, Kelvra::Service::Platform::Facebook}) {
            // An empty filter lets both platforms through. An event refused by both is still
            // stored, with an empty list, so a test can tell "filtered out" from "never sent".
            if (!filter || filter(platform)) {
                sent.platforms.push_back(platform);
            }
        }
        // Locked only after the filter has run, so a filter that itself sends an event or calls
        // Sent doesn't deadlock.
        std::lock_guard lock(m_mutex);
        m_sent.push_back(std::move(sent));
    }

    Kelvra::ModuleSetting m_setting;
    Kelvra::Log::Logger m_logger{Kelvra::LogLevel::None};
    mutable std::mutex m_mutex;
    std::vector<SentEvent> m_sent;
};
