/*
 * Puts the module loggers in a table through one shared check, each row pairing a settings asset
 * with its type table, logger accessor and console tag. The test overrides the asset, resets the
 * container and reloads the logger before it looks at level and output. It then empties the
 * container and reloads again, which must silence the logger. Resources, container and loggers are
 * reached through static calls, so state carries over between rows and the order of steps matters.
 */
#include "analytics/extensions/CoreEventReporter.h"
#include "analytics/extensions/UserValueEventReporter.h"
#include "analytics/framework/AnalysisLogger.h"
#include "analytics/framework/AnalysisSetting.h"
#include "analytics/framework/NotificationsModule.h"
#include "analytics/framework/RemoteConfigModule.h"
#include "engine/core/Console.h"
#include "engine/io/Resources.h"
#include "runtime/core/K.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LoggerRow {
    const char* asset;
    // Called when the row runs, so each reset gets a newly built table.
    Kelvra::KTypeTable (*table)();
    Kelvra::Log::ModuleLogger& (*logger)();
    const char* tag;
};

// Gives one plain function per setting type, which lets rows for different types share a single
// function pointer field.
template <class Setting>
Kelvra::KTypeTable TableWith() {
    return Kelvra::KTypeTable().AddSetting<Setting>();
}

// The explicit return type makes each lambda match the logger field and hand back a reference. The
// lambdas capture nothing, which is what allows the conversion to a function pointer.
const LoggerRow kLoggers[] = {
    {"AnalysisSetting", &TableWith<Kelvra::AnalysisSetting>,
     []() -> Kelvra::Log::ModuleLogger& { return Kelvra::AnalysisLogger::Instance(); }, "K_ANALYSIS"},
    {"NotificationsSetting", &TableWith<Kelvra::NotificationsSetting>,
     []() -> Kelvra::Log::ModuleLogger& { return Kelvra::NotificationsLogger::Instance(); }, "K_NOTIFICATIONS"},
    {"RemoteConfigSetting", &TableWith<Kelvra::RemoteConfig::RemoteConfigSetting>,
     []() -> Kelvra::Log::ModuleLogger& { return Kelvra::RemoteConfig::RemoteConfigLogger::Instance(); },
     "K_REMOTE_CONFIG"},
    {"CoreEventSetting", &TableWith<Kelvra::CoreEvent::CoreEventSetting>,
     []() -> Kelvra::Log::ModuleLogger& { return Kelvra::CoreEvent::CoreEventLogger::Instance(); }, "K_CORE_EVENT"},
    {"UserValueEventSetting", &TableWith<Kelvra::UserValueEvent::UserValueEventSetting>,
     []() -> Kelvra::Log::ModuleLogger& { return Kelvra::UserValueEvent::UserValueEventLogger::Instance(); },
     "K_USER_VALUE_EVENT"},
};

} // namespace

TEST(ModuleLogger, EachModuleWritesItsTagAtItsAssetsLevelAndNothingWithoutTheAsset) {
    for (const LoggerRow& row : kLoggers) {
        SCOPED_TRACE(row.tag);
        engine::Resources::UnloadAll();
        // Level 2 must read back as Info, so the Info line below is written and the Debug line is
        // dropped.
        engine::Resources::Override(std::string("Settings/") + row.asset, "{\"LogLevel\": 2}");
        Kelvra::K::Reset(row.table());
        Kelvra::Log::ModuleLogger& logger = row.logger();
        // Has to follow the container reset, since the logger picks up its level from the new
        // container here.
        logger.Reload();
        EXPECT_EQ(logger.Tag(), row.tag);
        EXPECT_EQ(logger.LogLevel(), Kelvra::LogLevel::Info);
        {
            // The block ends this capture before the second one starts further down.
            engine::ConsoleCapture console;
            logger.Log("kept", Kelvra::LogLevel::Info);
            logger.Log("dropped", Kelvra::LogLevel::Debug);
            ASSERT_EQ(console.Lines().size(), 1u);
            EXPECT_EQ(console.Lines()[0].text, std::string("[Info]") + row.tag + " : kept");
        }

        // A container without the asset silences the module once it reads its level again.
        Kelvra::K::Reset(Kelvra::KTypeTable());
        logger.Reload();
        EXPECT_EQ(logger.LogLevel(), Kelvra::LogLevel::None);
        EXPECT_FALSE(logger.Logs(Kelvra::LogLevel::Error));
        engine::ConsoleCapture console;
        logger.Log("dropped", Kelvra::LogLevel::Error);
        EXPECT_TRUE(console.Lines().empty());
    }
    engine::Resources::UnloadAll();
}
