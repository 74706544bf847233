/*
 * Exercises the static PlayerPrefs store end to end: values set in memory, written out by Save to
 * playerprefs.json, and read again after Reload has dropped what memory held. Reload itself reads
 * nothing; the file is loaded by the next access, so a test puts its file and console capture in
 * place between the two. The state is shared by the whole process, so the fixture reloads around
 * every test. The fault tests swap in a FaultyFileSystem, move the data path to /data and set it
 * back to the fixture's folder at the end.
 */
#include "engine/io/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/io/Files.h"
#include "engine/io/SaveFailures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// The dir member is constructed before SetUp and destroyed after TearDown, so both reloads happen
// while this test's own folder exists and no value leaks into the next test.
struct PlayerPrefsTest : ::testing::Test {
    void SetUp() override { PlayerPrefs::Reload(); }
    void TearDown() override { PlayerPrefs::Reload(); }

    fs::path File() const { return dir.Path() / "playerprefs.json"; }
    // ASSERT_TRUE needs a function returning void, and a failure ends only this helper, not the
    // test that called it.
    void WriteFile(std::string_view text) {
        ASSERT_TRUE(engine::FileSystem::Posix().WriteAll(
            File(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
    }
    // A file that cannot be read gives nullopt, which keeps it distinct from an empty file.
    std::optional<std::string> ReadFile(const fs::path& path) const {
        auto bytes = engine::FileSystem::Posix().ReadAll(path);
        return bytes ? std::optional<std::string>(std::string(bytes->begin(), bytes->end())) : std::nullopt;
    }

    engine::ScopedTempDataDir dir;
};

} // namespace

TEST_F(PlayerPrefsTest, SavedValuesComeBackAfterReloadWithTheirTypes) {
    PlayerPrefs::SetInt("haveFreeAD", 1);
    PlayerPrefs::SetInt("min", std::numeric_limits<std::int32_t>::min());
    PlayerPrefs::SetFloat("UserActionScore", 0.1f);
    // JSON has no number for NaN or the infinities, so these two check that the store has its own
    // way to write them and to restore them as floats.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("-inf", -std::numeric_limits<float>::infinity());
    PlayerPrefs::SetString("name", "泡泡 \"quoted\"\n");
    PlayerPrefs::SetString("", "empty key");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();

    EXPECT_EQ(PlayerPrefs::GetInt("haveFreeAD"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(PlayerPrefs::GetFloat("UserActionScore"), 0.1f);
    // NaN is unequal to itself, so EXPECT_EQ would fail even on a correct value.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetFloat("-inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefs::GetString("name"), "泡泡 \"quoted\"\n");
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");

    // One type per key: asking for another type gives the default, setting another type replaces it.
    EXPECT_EQ(PlayerPrefs::GetInt("UserActionScore", -7), -7);
    EXPECT_EQ(PlayerPrefs::GetString("haveFreeAD", "none"), "none");
    PlayerPrefs::SetString("haveFreeAD", "yes");
    EXPECT_EQ(PlayerPrefs::GetInt("haveFreeAD", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("haveFreeAD"), "yes");
}

TEST_F(PlayerPrefsTest, OnlySavedChangesReachTheFile) {
    PlayerPrefs::SetInt("kept", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Neither this set nor the delete below is followed by a Save, so Reload must undo both:
    // "kept" returns and "lost" is gone.
    PlayerPrefs::SetInt("lost", 2);
    PlayerPrefs::DeleteKey("kept");
    PlayerPrefs::Reload();
    EXPECT_TRUE(PlayerPrefs::HasKey("kept"));
    EXPECT_FALSE(PlayerPrefs::HasKey("lost"));

    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("kept"));
}

TEST_F(PlayerPrefsTest, WritesTheDocumentedLayout) {
    PlayerPrefs::SetInt("a", 5);
    PlayerPrefs::SetFloat("b", 0.5f);
    PlayerPrefs::SetString("c", "x");
    ASSERT_TRUE(PlayerPrefs::Save());
    auto text = ReadFile(File());
    ASSERT_TRUE(text);
    auto json = nlohmann::json::parse(*text);
    // Comparing parsed documents leaves key order and whitespace free. 0.5 is exact in binary, so
    // the number of digits written for the float does not matter either.
    EXPECT_EQ(json,
              nlohmann::json::parse(R"({"format":1,"entries":{"a":{"int":5},"b":{"float":0.5},"c":{"string":"x"}}})"));
}

TEST_F(PlayerPrefsTest, AnUnreadableFileIsMovedAsideAndLogged) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The first text lacks its last two closing braces. Its complete entry a = 5 is still not
    // salvaged, as the lookup below must give the default -1. The byte 0xff in the last text can
    // never occur in UTF-8.
    const Case cases[] = {
        {"not JSON", "{\"format\":1,\"entries\":{\"a\":{\"int\":5}"},
        {"array", "[1,2,3]"},
        {"unknown format", R"({"format":2,"entries":{}})"},
        {"entries not an object", R"({"format":1,"entries":[]})"},
        {"invalid UTF-8", "{\"format\":1,\"entries\":{\"\xff\":{\"int\":1}}}"},
    };
    int damage = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the value 3 loaded at the end of the previous round; otherwise GetInt would answer
        // from memory and never look at the new text.
        PlayerPrefs::Reload();
        WriteFile(c.text);
        engine::ConsoleCapture console;
        EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
        EXPECT_TRUE(console.Contains(engine::LogType::Error, "playerprefs.json is unreadable"));
        EXPECT_FALSE(fs::exists(File()));
        // Each damage keeps its own copy: ".corrupt", then ".corrupt.1", ...
        fs::path aside = File();
        // The folder is shared by all rounds and earlier copies stay, so the suffix counts up:
        // round 0 gives playerprefs.json.corrupt, round 2 gives playerprefs.json.corrupt.2.
        aside += damage == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(damage);
        ++damage;
        EXPECT_EQ(ReadFile(aside), std::optional<std::string>(c.text));
        EXPECT_TRUE(console.Contains(engine::LogType::Error, "moved aside to " + aside.string()));

        // Moving the damaged file away must leave the store usable, so a new value can be saved
        // under the normal name and read back.
        PlayerPrefs::SetInt("a", 3);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 3);
    }
}

// A read error says nothing about the content, so unlike a damaged file this one must stay where
// it is, and saving is blocked until a load succeeds.
TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsKeptAndTheSavesFail) {
    engine::FaultyFileSystem files;
    engine::ScopedFileSystemOverride use(files);
    engine::Application::SetPersistentDataPath("/data");
    engine::SaveFailures::Clear();
    const std::string stored = R"({"format":1,"entries":{"coins":{"int":10}}})";
    ASSERT_TRUE(files.Inner().CreateDirectories("/data"));
    ASSERT_TRUE(files.Inner().WriteAll("/data/playerprefs.json",
                                       std::span(reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size())));
    // Armed only after the file is stored, so the failure falls on the store's own read, which the
    // first GetInt triggers.
    files.FailNext(engine::FaultyFileSystem::Op::Read, 1, "playerprefs.json");
    {
        engine::ConsoleCapture console;
        EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
        EXPECT_TRUE(console.Contains(engine::LogType::Error, "/data/playerprefs.json cannot be read; it is kept"));
        // Memory does not hold the stored 10 at this point, so a successful save would overwrite
        // values that were never loaded.
        PlayerPrefs::SetInt("coins", 0);
        EXPECT_FALSE(PlayerPrefs::Save());
    }
    const auto kept = files.Inner().ReadAll("/data/playerprefs.json");
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(std::string(kept->begin(), kept->end()), stored) << "a save replaced the unread file";
    EXPECT_FALSE(files.Inner().Exists("/data/playerprefs.json.corrupt")) << "an unread file is no damaged one";
    const auto unsaved = engine::SaveFailures::Outstanding();
    ASSERT_EQ(unsaved.size(), 1u) << "the run's last line must say the preferences were not kept";
    EXPECT_EQ(unsaved[0], std::pair(fs::path("/data/playerprefs.json"), std::string("it cannot be read")));
    // Once it reads again, its values are back.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 10);
    // The failure list and the data path outlive this test, so both are put back for the tests
    // that follow.
    engine::SaveFailures::Clear();
    engine::Application::SetPersistentDataPath(dir.Path());
}

TEST_F(PlayerPrefsTest, AFolderInPlaceOfTheFileIsMovedAside) {
    // Makes playerprefs.json itself a folder with something in it, so the check below can tell
    // that the content moved along with it.
    fs::create_directories(File() / "inner");
    {
        engine::ConsoleCapture console;
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_TRUE(console.Contains(engine::LogType::Error, "playerprefs.json is unreadable (it is not a file)"));
    }
    fs::path aside = File();
    aside += ".corrupt";
    EXPECT_TRUE(fs::is_directory(aside / "inner"));
    PlayerPrefs::SetInt("a", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 3);
}

TEST_F(PlayerPrefsTest, BadEntriesAreDroppedAndTheGoodOnesKept) {
    // Each bad entry breaks one rule: 2147483648 is one above the largest 32-bit int, 1.5 is not
    // whole, "7" is a string, "long" is no known type, "two" has two types, and 1e39 exceeds the
    // largest float of about 3.4e38.
    WriteFile(R"({"format":1,"entries":{
        "good":{"int":7}, "big":{"int":2147483648}, "frac":{"int":1.5}, "text":{"int":"7"},
        "kind":{"long":7}, "two":{"int":1,"float":2}, "float":{"float":1e39}, "name":{"string":"ok"}}})");
    engine::ConsoleCapture console;
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 7);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "ok");
    for (const char* bad : {"big", "frac", "text", "kind", "two", "float"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(PlayerPrefs::HasKey(bad));
        EXPECT_TRUE(console.Contains(engine::LogType::Warning, std::string("\"") + bad + "\""));
    }
    // Bad entries cost only themselves; the file is not moved aside as an unreadable one would be.
    EXPECT_TRUE(fs::exists(File()));
}

TEST_F(PlayerPrefsTest, AFailedSaveIsReportedAndRetried) {
    engine::FaultyFileSystem files;
    engine::ScopedFileSystemOverride use(files);
    engine::Application::SetPersistentDataPath("/data");
    PlayerPrefs::SetInt("coins", 10);
    files.FailNext(engine::FaultyFileSystem::Op::Write);
    {
        engine::ConsoleCapture console;
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_TRUE(console.Contains(engine::LogType::Error, "PlayerPrefs: cannot save /data/playerprefs.json"));
    }
    // Nothing is set between the two saves, so this one succeeds in storing 10 only if the failed
    // save left the change pending.
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
    engine::Application::SetPersistentDataPath(dir.Path());
}

// Repeats the same overwrite with a crash at every possible point. A result such as level 2 with
// the name "first" would mean that a save can be seen half done.
TEST_F(PlayerPrefsTest, ACrashDuringSaveLeavesTheOldOrTheNewValuesWhole) {
    engine::Application::SetPersistentDataPath("/data");
    auto run = [](engine::FaultyFileSystem& files, std::optional<std::uint64_t> cut) {
        engine::ScopedFileSystemOverride use(files);
        // Must follow the override, so that values cached from the previous run's file system are
        // dropped and the new one is read.
        PlayerPrefs::Reload();
        PlayerPrefs::SetInt("level", 1);
        PlayerPrefs::SetString("name", "first");
        EXPECT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::SetInt("level", 2);
        PlayerPrefs::SetString("name", "second, a longer text");
        // Counting starts after the first save, so the cut falls within the second one and the old
        // values are already stored.
        files.ResetCounters();
        if (cut) {
            files.CrashAfter(*cut);
        }
        (void)PlayerPrefs::Save(); // fails when cut
        // The reboot comes before the reload, so the values returned are those that survived on
        // the file system, not those in memory.
        files.Reboot();
        PlayerPrefs::Reload();
        return std::pair(PlayerPrefs::GetInt("level"), PlayerPrefs::GetString("name"));
    };
    engine::FaultyFileSystem probe;
    ASSERT_EQ(run(probe, std::nullopt), std::pair(2, std::string("second, a longer text")));
    // The uncut run measures how far the cuts must reach. With 30 units, for example, the loop
    // makes 31 runs, from a crash at 0 up to 30.
    const auto units = probe.UnitsUsed();
    for (std::uint64_t cut = 0; cut <= units; ++cut) {
        SCOPED_TRACE(cut);
        engine::FaultyFileSystem files;
        auto [level, name] = run(files, cut);
        EXPECT_TRUE((level == 1 && name == "first") || (level == 2 && name == "second, a longer text"))
            << level << " " << name;
    }
    engine::Application::SetPersistentDataPath(dir.Path());
}

TEST_F(PlayerPrefsTest, FollowsTheDataFolder) {
    PlayerPrefs::SetInt("here", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    {
        // Redirects the data path without any Reload, so the store has to notice the change by
        // itself, and again when this object goes out of scope.
        engine::ScopedTempDataDir other;
        EXPECT_FALSE(PlayerPrefs::HasKey("here"));
    }
    EXPECT_EQ(PlayerPrefs::GetInt("here"), 1);
}

TEST_F(PlayerPrefsTest, ManyThreadsSetAndSaveSafely) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                // The thread number is part of the key, as in "k2_17", so no other thread can
                // change the value between the set and the get.
                std::string key = "k" + std::to_string(t) + "_" + std::to_string(i);
                PlayerPrefs::SetInt(key, i);
                EXPECT_EQ(PlayerPrefs::GetInt(key), i);
                if (i % 10 == 0) {
                    EXPECT_TRUE(PlayerPrefs::Save());
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Each thread last saves at i = 40, so this save guarantees that 41 to 49 are stored; the
    // check on "_49" relies on it.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(PlayerPrefs::GetInt("k" + std::to_string(t) + "_49", -1), 49);
    }
}
