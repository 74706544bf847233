/*
 * Drives JSON record stores, typed preference views and millisecond conversion through their
 * public calls and compares the results with exact text, values and log lines. The JSON tests
 * place a file, open a store on it, read or save, then inspect the file behind the store's back.
 * Faults are armed before the call that should meet them, and unit counters are reset after
 * set-up. The data path, the preferences and the failure list are static state, so fixtures and
 * tests reset them around their work.
 */
#include "runtime/archives/JsonStorage.h"

#include "engine/core/Application.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/SaveFailures.h"
#include "runtime/FrameworkFixture.h"
#include "runtime/archives/PrefsProvider.h"
#include "runtime/core/TimeUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Record {
    int count = 0;
    std::string name;
    std::vector<int> days;
    bool operator==(const Record&) const = default;
};
// ordered_json keeps insertion order, so this list fixes the saved text: count, then name, then
// days. Changing the order breaks the exact comparisons of the file.
void to_json(nlohmann::ordered_json& j, const Record& r) {
    j = nlohmann::ordered_json{{"count", r.count}, {"name", r.name}, {"days", r.days}};
}
// value() falls back to the default for an absent member, but throws when j is not an object or
// the member has another type. The damaged-file test depends on this: an empty object would read
// as a default record, 42 does not.
void from_json(const nlohmann::ordered_json& j, Record& r) {
    r.count = j.value("count", 0);
    r.name = j.value("name", std::string());
    r.days = j.value("days", std::vector<int>());
}

std::string Text(const std::optional<engine::Bytes>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

} // namespace

/// JSON stores in an in-memory data folder whose file layer can fail or crash on request.
struct JsonStorageTest : FrameworkTest {
    engine::FaultyFileSystem files;
    // Declared after files, so it is destroyed first and the override does not outlive the file
    // system it refers to.
    engine::ScopedFileSystemOverride useFiles{files};
    JsonStorageTest() {
        EXPECT_TRUE(files.Inner().CreateDirectories("/data"));
        engine::Application::SetPersistentDataPath("/data");
    }
    ~JsonStorageTest() override { engine::Application::SetPersistentDataPath({}); }

    void Put(const std::string& text) {
        EXPECT_TRUE(files.Inner().WriteAll("/data/record.json", engine::Bytes(text.begin(), text.end())));
    }
    std::string File() { return Text(files.Inner().ReadAll("/data/record.json")); }
};

TEST_F(JsonStorageTest, AMissingFileGivesADefaultRecordAndNoFileUntilSave) {
    Kelvra::JsonStorage<Record> storage("record.json");
    EXPECT_EQ(storage.Data(), Record{});
    EXPECT_FALSE(Kelvra::StorageExtension::Exists(storage));
    EXPECT_TRUE(console.Contains(Core("Debug", "Load : New")));

    storage.Data().count = 3;
    storage.Data().name = "a";
    storage.Data().days = {1, 2};
    storage.Save();
    EXPECT_EQ(File(), R"({"count":3,"name":"a","days":[1,2]})") << "compact, in declaration order";
    EXPECT_EQ(Kelvra::StorageExtension::StoragePath(storage), std::filesystem::path("/data/record.json"));
}

TEST_F(JsonStorageTest, LoadsOnceAndHandsOutTheSameRecord) {
    Put(R"({"count":7,"name":"x"})");
    Kelvra::JsonStorage<Record> storage("record.json");
    Record& first = storage.Data();
    EXPECT_EQ(first, (Record{7, "x", {}})) << "absent members keep their defaults";
    // Changes the file behind the store: a second read of it would show 8, so the 7 below proves
    // that the loaded record is kept.
    Put(R"({"count":8})");
    EXPECT_EQ(&storage.Data(), &first);
    EXPECT_EQ(storage.Data().count, 7);
    EXPECT_TRUE(console.Contains(Core("Debug", R"(Load: {"count":7,"name":"x"})")));
}

TEST_F(JsonStorageTest, ARecordThatDoesNotReadStartsAfreshAndItsFileIsSetAside) {
    // The first two texts are not JSON. The other four parse, and fail only in from_json: a string
    // where an int belongs, or value() called on an array, a number or null.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"torn", R"({"count":3,"na)"}, {"empty", ""},      {"wrong member type", R"({"count":"three"})"},
        {"not an object", "[1,2,3]"},  {"a number", "42"}, {"null", "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.text);
        console.Clear();
        Kelvra::JsonStorage<Record> storage("record.json");
        EXPECT_EQ(storage.Data(), Record{});
        EXPECT_FALSE(files.Inner().Exists("/data/record.json")) << "out of the way at once, before any Save";
        EXPECT_EQ(Text(files.Inner().ReadAll("/data/record.json.corrupt")), c.text) << "kept whole";
        EXPECT_EQ(console.Count(engine::LogType::Error), 1u);
        EXPECT_TRUE(console.Contains(engine::LogType::Error, "/data/record.json is damaged ("))
            << "the line names the file";
        EXPECT_TRUE(console.Contains(engine::LogType::Error, "the damaged file is kept as /data/record.json.corrupt"));
        EXPECT_TRUE(files.Inner().Remove("/data/record.json.corrupt"));
    }
}

TEST_F(JsonStorageTest, SaveBeforeAnyReadLoadsTheStoredRecordFirst) {
    Put(R"({"count":5,"name":"kept","days":[4]})");
    Kelvra::JsonStorage<Record> storage("record.json");
    // No Data() call comes first. A store that saved its initial record here would write count 0
    // over the stored 5.
    storage.Save();
    EXPECT_EQ(File(), R"({"count":5,"name":"kept","days":[4]})");
}

TEST_F(JsonStorageTest, AFileThatCannotBeReadIsRaisedToTheFirstReader) {
    Put(R"({"count":5})");
    engine::SaveFailures::Clear();
    // Fails one read: the first Data() throws, and the second, further down, gets through. A
    // failed load must therefore not mark the store as loaded.
    files.FailNext(engine::FaultyFileSystem::Op::Read);
    Kelvra::JsonStorage<Record> storage("record.json");
    EXPECT_THROW(storage.Data(), std::runtime_error);
    EXPECT_TRUE(files.Inner().Exists("/data/record.json")) << "an unreadable file is not a damaged one";
    const auto unsaved = engine::SaveFailures::Outstanding();
    ASSERT_EQ(unsaved.size(), 1u) << "the run has not kept a record it could not read";
    EXPECT_EQ(unsaved[0].first, std::filesystem::path("/data/record.json"));
    engine::SaveFailures::Clear();
    EXPECT_EQ(storage.Data().count, 5) << "the next read tries again";
}

TEST_F(JsonStorageTest, AFailedWriteIsLoggedNotRaisedAndTheOldRecordStays) {
    Put(R"({"count":5})");
    Kelvra::JsonStorage<Record> storage("record.json");
    storage.Data().count = 6;
    files.FailNext(engine::FaultyFileSystem::Op::Write);
    EXPECT_NO_THROW(storage.Save());
    EXPECT_EQ(console.Count(engine::LogType::Error), 1u);
    EXPECT_EQ(File(), R"({"count":5})");
}

TEST_F(JsonStorageTest, ACrashWhileSavingLeavesTheOldOrTheNewRecord) {
    const std::string before = R"({"count":1,"name":"before","days":[]})";
    const Record after{2, "after, and a good deal longer than before", {1, 2, 3}};
    const std::string afterText = R"({"count":2,"name":"after, and a good deal longer than before","days":[1,2,3]})";
    auto save = [&] {
        Kelvra::JsonStorage<Record> storage("record.json");
        storage.Data() = after;
        storage.Save();
    };
    Put(before);
    // Reset after Put, so the units cover one run of save(): its load and its write.
    files.ResetCounters();
    save();
    const std::uint64_t units = files.UnitsUsed();
    ASSERT_GT(units, afterText.size());
    // The end is included, so the last round grants the full measured cost. Each cut starts from
    // the old file, and the two texts differ in length and content, so a partly written file
    // matches neither.
    for (std::uint64_t cut = 0; cut <= units; ++cut) {
        SCOPED_TRACE(cut);
        Put(before);
        files.CrashAfter(cut);
        save();
        files.Reboot();
        std::string onDisk = File();
        EXPECT_TRUE(onDisk == before || onDisk == afterText) << onDisk;
        Kelvra::JsonStorage<Record> reread("record.json");
        EXPECT_TRUE(reread.Data() == after || reread.Data().name == "before");
    }
}

struct PrefsProviderTest : FrameworkTest {
    engine::ScopedTempDataDir dataDir;
    // dataDir is built before this body runs and is destroyed after the destructor's body, so both
    // reloads happen while the temporary folder is in place.
    PrefsProviderTest() { engine::PlayerPrefs::Reload(); }
    ~PrefsProviderTest() override { engine::PlayerPrefs::Reload(); }
};

TEST_F(PrefsProviderTest, ABooleanIsStoredAsOneOrZeroAndSurvivesARestart) {
    Kelvra::PrefsProvider<bool> flag("flag");
    EXPECT_FALSE(flag.Data());
    flag.DefaultBool = true;
    EXPECT_TRUE(flag.Data()) << "an absent key reads the default";
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("flag"));

    flag.SetData(true);
    // The fallback of -1 tells an absent key from a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("flag", -1), 1);
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    engine::PlayerPrefs::Reload();
    Kelvra::PrefsProvider<bool> again("flag");
    EXPECT_TRUE(again.Data());
    again.SetData(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("flag", -1), 0);
}

TEST_F(PrefsProviderTest, TypedViewsReadTheirDefaultsUntilWritten) {
    Kelvra::PrefsProvider<std::int32_t> number("n");
    Kelvra::PrefsProvider<float> ratio("r");
    Kelvra::PrefsProvider<std::string> text("t");
    number.DefaultInt = 4;
    ratio.DefaultFloat = 0.5f;
    EXPECT_EQ(number.Data(), 4);
    EXPECT_EQ(ratio.Data(), 0.5f);
    EXPECT_EQ(text.Data(), "");
    text.DefaultString = "none yet";
    EXPECT_EQ(text.Data(), "none yet");

    number.SetData(-9);
    ratio.SetData(2.25f);
    text.SetData("set");
    EXPECT_EQ(number.Data(), -9);
    EXPECT_EQ(ratio.Data(), 2.25f);
    EXPECT_EQ(text.Data(), "set");
}

TEST(TimeUtil, RoundsToTheNearestMillisecondTiesToEven) {
    using namespace std::chrono;
    struct Case {
        std::int64_t nanoseconds;
        std::int64_t milliseconds;
    };
    // Ties go to the even neighbour: 0.5 ms gives 0, 1.5 gives 2, 2.5 gives 2 and -1.5 gives -2.
    // One nanosecond above a tie, as in 500'001, rounds up to 1.
    const Case cases[] = {
        {0, 0},         {1'000'000'000, 1000}, {499'999, 0},  {500'000, 0},     {500'001, 1},     {1'500'000, 2},
        {2'500'000, 2}, {2'500'001, 3},        {-500'000, 0}, {-1'500'000, -2}, {-1'400'000, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nanoseconds);
        auto instant = Kelvra::TimeUtil::St + duration_cast<system_clock::duration>(nanoseconds(c.nanoseconds));
        EXPECT_EQ(Kelvra::TimeUtil::ToMilliseconds(instant), c.milliseconds);
    }
}

TEST_F(JsonStorageTest, TimeMillisecondsFollowsTheEnginesWallClock) {
    engine.ManualWall()->Set(0);
    EXPECT_EQ(Kelvra::TimeUtil::TimeMilliseconds(), 0);
    engine.ManualWall()->Advance(1000);
    EXPECT_EQ(Kelvra::TimeUtil::TimeMilliseconds(), 1000);
}
