/*
 * Gives each store test its own module table and in-memory storage, with fakes bound to the
 * interfaces that code resolves through Kelvra::K. The StoreTest constructor prepares the folder
 * and data path before it installs the table, and the destructor swaps in an empty one. Code under
 * test calls the interfaces; the test reads the records, or feeds values in, through accessors
 * that resolve the same interface and cast it back to the fake.
 */
#pragma once

#include "engine/core/Application.h"
#include "engine/io/Files.h"
#include "runtime/core/K.h"
#include "runtime/services/IRemoteConfig.h"
#include "tests/runtime/RecordingAnalysis.h"
#include "tests/runtime/RuntimeFixture.h"

#include <map>
#include <string>

namespace store_test {

/// Records each attribution transaction.
class RecordingAttribution final : public Kelvra::ModuleBase, public Kelvra::IAttribution {
public:
    const Kelvra::ModuleSetting* ModuleSetting() const override { return &m_setting; }
    Kelvra::Log::ILogger& Logger() override { return m_logger; }
    // The qualifier matters: an unqualified call would find this override again and recurse
    // without end.
    Kelvra::ModuleStatus CurrentStatus() const override { return ModuleBase::CurrentStatus(); }

    void TrackEvent(std::string) override {}
    // Keeps one entry per call in call order, without merging: the same id tracked twice gives two
    // entries, so a test can detect a double report.
    void TrackTransaction(std::string id, std::string token, double revenue, std::string currency) override {
        Transactions.push_back({std::move(id), std::move(token), revenue, std::move(currency)});
    }
    void TrackRevenue(std::string, double, std::string) override {}
    void TrackAdRevenue(engine::AttributionAdRevenue) override {}
    // Drops the handler and returns 0 for every registration, as the other Add methods here do, so
    // a subscriber is never called back.
    int AddOnTrackEvent(std::function<void(IAttribution&, const Kelvra::EventToken&)>) override { return 0; }
    void RemoveOnTrackEvent(int) override {}
    int AddOnTrackTransaction(std::function<void(IAttribution&, const Kelvra::Analysis::Transaction&)>) override {
        return 0;
    }
    void RemoveOnTrackTransaction(int) override {}
    int AddOnTrackRevenueEvent(std::function<void(IAttribution&, const Kelvra::RevenueEvent&)>) override { return 0; }
    void RemoveOnTrackRevenueEvent(int) override {}
    int AddOnTrackAdRevenue(std::function<void(IAttribution&, const engine::AttributionAdRevenue&)>) override {
        return 0;
    }
    void RemoveOnTrackAdRevenue(int) override {}

    std::vector<Kelvra::Analysis::Transaction> Transactions;

protected:
    void OnInit() override { SetStatus(Kelvra::ModuleStatus::Initialized); }

private:
    Kelvra::ModuleSetting m_setting;
    Kelvra::Log::Logger m_logger{Kelvra::LogLevel::None};
};

/// Remote values set by the test; the fetch completes when the test says so, counting the asks.
class ScriptedRemoteConfig final : public Kelvra::ModuleBase, public Kelvra::RemoteConfig::IRemoteConfig {
public:
    const Kelvra::ModuleSetting* ModuleSetting() const override { return &m_setting; }
    Kelvra::Log::ILogger& Logger() override { return m_logger; }
    Kelvra::ModuleStatus CurrentStatus() const override { return ModuleBase::CurrentStatus(); }

    // Ignores the source and hands every caller the same operation, so a single CompleteFetch
    // reaches all of them.
    std::shared_ptr<Kelvra::RemoteConfig::FetchOperation>
    GetFetchResultAsync(Kelvra::RemoteConfig::RemoteSource) override {
        ++FetchAsks;
        return m_fetch;
    }
    std::shared_ptr<const Kelvra::RemoteConfig::IConfigValue> GetValue(std::string_view key,
                                                                       Kelvra::RemoteConfig::RemoteSource) override {
        ++ValueReads;
        // The map compares std::string keys only, so the view has to be copied into a string for
        // the lookup.
        auto it = Values.find(std::string(key));
        // The result is never null. A missing key gives empty text with source None, while a key
        // set to empty text gives source Remote, so callers can tell the two apart.
        return std::make_shared<Kelvra::RemoteConfig::Model::ConfigValue>(
            it != Values.end() ? it->second : std::string(),
            it != Values.end() ? Kelvra::RemoteConfig::ValueSource::Remote : Kelvra::RemoteConfig::ValueSource::None);
    }
    void CompleteFetch() { m_fetch->NotifyCompleted(Kelvra::RemoteConfig::FetchResult::Success); }

    std::map<std::string, std::string> Values;
    int FetchAsks = 0;
    int ValueReads = 0;

protected:
    void OnInit() override { SetStatus(Kelvra::ModuleStatus::Initialized); }

private:
    Kelvra::ModuleSetting m_setting;
    Kelvra::Log::Logger m_logger{Kelvra::LogLevel::None};
    // Created with the module, so CompleteFetch works even before the first ask.
    std::shared_ptr<Kelvra::RemoteConfig::FetchOperation> m_fetch =
        std::make_shared<Kelvra::RemoteConfig::FetchOperation>();
};

/// The main-thread contexts, a scratch data folder and the three neighbouring modules as fakes.
struct StoreTest : RuntimeTest {
    engine::MemoryFileSystem files;
    // Declared after files because it refers to it: members are destroyed in reverse order, so the
    // override ends while the file system still exists.
    engine::ScopedFileSystemOverride useFiles{files};
    StoreTest() {
        EXPECT_TRUE(files.CreateDirectories("/data"));
        engine::Application::SetPersistentDataPath("/data");
        Kelvra::K::Reset(Kelvra::KTypeTable()
                             .AddModule<RecordingAnalysis, Kelvra::IAnalysis>()
                             .AddModule<RecordingAttribution, Kelvra::IAttribution>()
                             .AddModule<ScriptedRemoteConfig, Kelvra::RemoteConfig::IRemoteConfig>());
        Drain();
    }
    ~StoreTest() override {
        // Runs before the members are destroyed, so modules are replaced while the file override
        // is still active.
        Kelvra::K::Reset(Kelvra::KTypeTable());
        engine::Application::SetPersistentDataPath({});
    }
    /// A stored file's text, or "<none>".
    std::string FileText(const std::string& name) {
        auto bytes = files.ReadAll("/data/" + name);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
    }

    // Precondition for the three accessors: the installed table still binds the fake, since the
    // cast result is dereferenced unchecked.
    RecordingAnalysis& Analysis() { return *dynamic_cast<RecordingAnalysis*>(Kelvra::K::Resolve<Kelvra::IAnalysis>()); }
    RecordingAttribution& Attribution() {
        return *dynamic_cast<RecordingAttribution*>(Kelvra::K::Resolve<Kelvra::IAttribution>());
    }
    ScriptedRemoteConfig& Remote() {
        return *dynamic_cast<ScriptedRemoteConfig*>(Kelvra::K::Resolve<Kelvra::RemoteConfig::IRemoteConfig>());
    }
};

} // namespace store_test
