/*
 * Checks the path of a log line from a level filter to the engine console. A logger compares the
 * line's level with its own mask, then hands the text to one of several output actions, which
 * decide the console type and whether the level name is put in front. The core logger adds its tag
 * and takes its mask from the core settings asset, so those tests set the asset before they
 * construct the logger. Console captures record the result, and the tests compare type and text.
 */
#include "runtime/log/FrameworkLogger.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/io/Resources.h"
#include "runtime/FrameworkFixture.h"
#include "runtime/log/CoreLogger.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using Kelvra::LogLevel;

namespace {

// Type and text of one console line; the defaulted equality lets whole vectors be compared in one
// expectation.
struct Written {
    engine::LogType type;
    std::string text;
    bool operator==(const Written&) const = default;
};

// Reduces a capture to the two compared fields, in the order the lines were written.
std::vector<Written> Lines(const engine::ConsoleCapture& capture) {
    std::vector<Written> lines;
    for (auto& line : capture.Lines()) {
        lines.push_back({line.type, line.text});
    }
    return lines;
}

} // namespace

TEST(Logger, RoutesEachLevelToItsOutput) {
    struct Case {
        LogLevel loggerLevel;
        LogLevel lineLevel;
        // Empty when the logger's mask must drop the line.
        std::optional<Written> expected;
    };
    // The default mask lacks only the lowest bit, Debug's, so Debug is dropped and Info passes.
    // Warn and Error have console types of their own and carry no prefix; Debug, Info and Fatal
    // share the plain Log type, so the level name in brackets tells them apart.
    const Case cases[] = {
        {Kelvra::DefaultSettingLogLevel, LogLevel::Debug, std::nullopt},
        {Kelvra::DefaultSettingLogLevel, LogLevel::Info, Written{engine::LogType::Log, "[Info]m"}},
        {Kelvra::DefaultSettingLogLevel, LogLevel::Warn, Written{engine::LogType::Warning, "m"}},
        {Kelvra::DefaultSettingLogLevel, LogLevel::Error, Written{engine::LogType::Error, "m"}},
        {Kelvra::DefaultSettingLogLevel, LogLevel::Fatal, Written{engine::LogType::Log, "[Fatal]m"}},
        {LogLevel::All, LogLevel::Debug, Written{engine::LogType::Log, "[Debug]m"}},
        {LogLevel::None, LogLevel::Error, std::nullopt},
        {LogLevel::Warn, LogLevel::Info, std::nullopt},
        // A line of several levels goes to the output of the most severe of Error and Warn.
        {LogLevel::All, LogLevel::Warn | LogLevel::Error, Written{engine::LogType::Error, "m"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Kelvra::ToString(c.loggerLevel) + " / " + Kelvra::ToString(c.lineLevel));
        // A new capture for each case, so lines of earlier cases do not count.
        engine::ConsoleCapture capture;
        Kelvra::Log::Logger logger(c.loggerLevel);
        logger.Log("m", c.lineLevel);
        std::vector<Written> expected;
        if (c.expected) {
            expected.push_back(*c.expected);
        }
        EXPECT_EQ(Lines(capture), expected);
    }
}

TEST(Logger, SkipsAnOutputThatIsNotSet) {
    engine::ConsoleCapture capture;
    Kelvra::Log::Logger logger;
    // Only the Error output is unset: that line is dropped without a crash, and the Warn line
    // after it still arrives.
    logger.LogErrorAction = nullptr;
    logger.Log("lost", LogLevel::Error);
    logger.Log("kept", LogLevel::Warn);
    EXPECT_EQ(Lines(capture), (std::vector<Written>{{engine::LogType::Warning, "kept"}}));
}

TEST(LogLevel, NamesFlagsAndCombinations) {
    EXPECT_EQ(Kelvra::ToString(LogLevel::Fatal), "Fatal");
    EXPECT_EQ(Kelvra::ToString(LogLevel::None), "None");
    EXPECT_EQ(Kelvra::ToString(LogLevel::Info | LogLevel::Error), "Info, Error");
    // The default mask has bits set beyond the named flags, so its text is the signed number:
    // every bit but the lowest is -2.
    EXPECT_EQ(Kelvra::ToString(Kelvra::DefaultSettingLogLevel), "-2");
}

struct CoreLoggerTest : FrameworkTest {};

TEST_F(CoreLoggerTest, TagsLinesAndTakesItsLevelFromTheCoreSettings) {
    engine::Resources::Override("Settings/CoreSetting", R"({"LogLevel": 6})"); // Info | Warn
    // The override must come first, because the logger gets its level from the asset when it is
    // constructed.
    Kelvra::CoreLogger logger;
    logger.Log("hidden", LogLevel::Debug);
    logger.Log("shown", LogLevel::Info);
    logger.Log("careful", LogLevel::Warn);
    EXPECT_EQ(Lines(console), (std::vector<Written>{{engine::LogType::Log, "[Info]K_CORE : shown"},
                                                    {engine::LogType::Warning, "K_CORE : careful"}}));
}

TEST_F(CoreLoggerTest, IsSilentWithoutAUsableCoreSettingsAsset) {
    struct Case {
        const char* name;
        const char* asset; ///< nullptr: no asset at all
    };
    const Case cases[] = {
        {"missing", nullptr}, {"not JSON", "{"}, {"level of the wrong type", R"({"LogLevel": "All"})"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the asset text left by the preceding case before this one sets up its own.
        engine::Resources::UnloadAll();
        engine::Application::SetResourcesPath("/nonexistent-bubble-resources"); // no shipped assets
        if (c.asset != nullptr) {
            engine::Resources::Override("Settings/CoreSetting", c.asset);
        }
        console.Clear();
        Kelvra::CoreLogger logger;
        // A failed load falls back to None, not to the default mask, so even errors stay silent.
        EXPECT_EQ(logger.LogLevel(), LogLevel::None);
        logger.Log("nobody reads this", LogLevel::Error);
        EXPECT_FALSE(console.Contains("nobody reads this"));
        // The path is shared by the whole process, so it is reset before other tests load assets.
        engine::Application::SetResourcesPath({});
    }
}

TEST_F(CoreLoggerTest, FacadeLogWritesThroughTheCoreLogger) {
    Kelvra::K::Log("hello {0}", LogLevel::Debug);
    // No arguments are passed, so the placeholder stays in the text as written.
    EXPECT_EQ(Lines(console), (std::vector<Written>{{engine::LogType::Log, Core("Debug", "hello {0}")}}));
}
