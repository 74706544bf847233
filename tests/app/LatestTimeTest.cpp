// The folder's latest recorded time: the headless clock starts at the later of it and the system
// time, and a damaged file or one years ahead is set aside with one line; an unreadable one is kept.
#include "app/LatestTime.h"

#include "engine/core/Application.h"
#include "engine/io/Files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace game::app::test {
namespace {

constexpr std::int64_t Now = 1767225600000; // 2026-01-01
constexpr std::int64_t Hour = 60LL * 60 * 1000;

TEST(LatestTime, TheClockStartsAtTheLaterOfTheSystemTimeAndTheStoredOne) {
    engine::ScopedTempDataDir folder;
    EXPECT_EQ(LatestTime::StartFor(folder.Path(), Now).utcMs, Now) << "no file: the system time";

    ASSERT_TRUE(LatestTime::Record(folder.Path(), Now + 5 * Hour));
    const LatestTime::Start ahead = LatestTime::StartFor(folder.Path(), Now);
    EXPECT_EQ(ahead.utcMs, Now + 5 * Hour) << "a folder ahead of real time is kept ahead";
    EXPECT_TRUE(ahead.warning.empty());

    ASSERT_TRUE(LatestTime::Record(folder.Path(), Now - Hour));
    EXPECT_EQ(LatestTime::StartFor(folder.Path(), Now).utcMs, Now) << "an older time: the system time";
}

TEST(LatestTime, ADamagedOrFarFutureFileIsIgnoredWithOneLine) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not a number", "soon\n"},
        {"trailing text", "1767225600000ms\n"},
        {"negative", "-5\n"},
        {"too long for the type", "99999999999999999999999\n"},
        {"years ahead", LatestTime::Text(Now + 3 * 365 * 24 * Hour)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::ScopedTempDataDir folder;
        ASSERT_TRUE(engine::WriteFileAtomic(folder.Path() / LatestTime::FileName, c.text));

        const LatestTime::Start start = LatestTime::StartFor(folder.Path(), Now);

        EXPECT_EQ(start.utcMs, Now);
        EXPECT_NE(start.warning.find(LatestTime::FileName), std::string::npos) << start.warning;
        EXPECT_NE(start.warning.find("the clock starts at the system time"), std::string::npos) << start.warning;
        EXPECT_EQ(start.warning.find('\n'), std::string::npos) << "one line";
    }
}

TEST(LatestTime, AFileThatCannotBeReadIsNotTakenForAMissingOne) {
    engine::ScopedTempDataDir folder;
    EXPECT_FALSE(LatestTime::StartFor(folder.Path(), Now).unreadable) << "a missing file";
    ASSERT_TRUE(LatestTime::Record(folder.Path(), Now + 5 * Hour));
    // Reads fail as they do for a user without read rights: the file is there, its time unknown.
    struct Unreadable final : engine::ForwardingFileSystem {
        using ForwardingFileSystem::ForwardingFileSystem;
        std::optional<engine::Bytes> ReadAll(const std::filesystem::path&) override { return std::nullopt; }
    } unreadable(engine::FileSystem::Posix());

    // Handed in rather than made the process's default: a worker still saving for an earlier test
    // must not reach a file layer that goes away with this one.
    const LatestTime::Start start = LatestTime::StartFor(folder.Path(), Now, unreadable);

    EXPECT_TRUE(start.unreadable) << "nothing may be recorded over it";
    EXPECT_EQ(start.utcMs, Now);
    EXPECT_EQ(start.warning, (folder.Path() / LatestTime::FileName).string() +
                                 " cannot be read; it is kept as it is, and nothing is saved over it; the clock "
                                 "starts at the system time");
}

} // namespace
} // namespace game::app::test
