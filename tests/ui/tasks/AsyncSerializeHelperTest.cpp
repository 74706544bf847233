/*
 * Checks the way of a save from value to file and back: a list becomes JSON text, the text goes
 * into a fixed binary layout, and the thread pool works on the file. Results come as tasks that
 * need both the pool and engine frames to finish, so the tests drive them through Settle and
 * Await. A missing or undecodable file gives an absent value, while decoded text that is not the
 * expected JSON makes the task throw.
 */
#include "ui/tasks/AsyncSerializeHelper.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace game::ui::test {
namespace {

struct Record {
    std::string name;
    int count = 0;
    friend bool operator==(const Record&, const Record&) = default;
};
// nlohmann::json finds this function and from_json through the namespace of Record, so both must
// stay beside it.
void to_json(nlohmann::json& json, const Record& r) { json = {{"name", r.name}, {"count", r.count}}; }
void from_json(const nlohmann::json& json, Record& r) {
    json.at("name").get_to(r.name);
    json.at("count").get_to(r.count);
}

struct AsyncSerializeHelperTest : ::testing::Test {
    engine::ScopedTempDataDir folder;
    engine::Engine engine;
    engine::ConsoleCapture console;

    void SetUp() override { engine::Application::SetPersistentDataPath(folder.Path()); }
    void TearDown() override {
        // The pool is shared by the whole process, so its work must end before the temporary
        // folder goes. The two frames let finished work report back.
        Settle([] { return engine::ThreadPool::Shared().Idle(); });
        engine.StepFrames(2);
    }

    /// Steps frames while the pool works, until `done` (bounded; no sleeping).
    template <typename Done>
    void Settle(Done done) {
        // Each pass waits up to 50 ms for the pool and then steps one frame. After 2000 passes it
        // gives up, so a stuck task does not hang the run.
        for (int i = 0; i < 2000 && !done(); ++i) {
            engine::ThreadPool::Shared().WaitForProgress(std::chrono::milliseconds(50));
            engine.Step();
        }
    }
    // Needs a named task that outlives the call, because the result may be a reference into it.
    template <typename T>
    decltype(auto) Await(engine::Task<T>& task) {
        Settle([&] { return task.IsDone(); });
        EXPECT_TRUE(task.IsDone());
        return task.Result();
    }
    std::vector<std::uint8_t> Bytes(const std::string& name) {
        return engine::FileSystem::Default().ReadAll(folder.Path() / name).value_or(std::vector<std::uint8_t>{});
    }
};

TEST_F(AsyncSerializeHelperTest, TheFileOfAbcIsTwentySevenBytes) {
    auto save = AsyncSerializeHelper::SaveAsync("abc", folder.Path() / "abc.save");
    EXPECT_TRUE(Await(save));
    // The layout is 17 header bytes, the record byte 6, four bytes holding 1, the length 3, the
    // text and the closing 11: 17 + 1 + 4 + 1 + 3 + 1 = 27.
    const std::vector<std::uint8_t> expected{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1,   0,   0,   0, 0,
                                             0, 0, 0, 6, 1, 0,    0,    0,    3,    'a', 'b', 'c', 11};
    EXPECT_EQ(Bytes("abc.save"), expected);
    EXPECT_TRUE(console.Contains("Save data succeed!"));
    auto load = AsyncSerializeHelper::Load(folder.Path() / "abc.save");
    EXPECT_EQ(Await(load), std::optional<std::string>("abc"));
}

TEST_F(AsyncSerializeHelperTest, ATextOf128BytesHasATwoByteLength) {
    const auto bytes = StringRecordFile::Encode(std::string(128, 'x'));
    ASSERT_EQ(bytes.size(), 17u + 1 + 4 + 2 + 128 + 1);
    // The length is stored seven bits at a time, low group first, and a set top bit means that
    // more follows: 128 gives 0x80 (0, more to come) and 0x01 (1 * 128).
    EXPECT_EQ(bytes[22], 0x80);
    EXPECT_EQ(bytes[23], 0x01);
    EXPECT_EQ(StringRecordFile::Decode(bytes), std::optional<std::string>(std::string(128, 'x')));
}

TEST_F(AsyncSerializeHelperTest, OnlyTheExactLayoutDecodes) {
    // The accented letter takes two bytes, so the length is 6. Byte 17 is the record, 22 the
    // length, 23 the h and 24 the start of the accented letter.
    const auto good = StringRecordFile::Encode("h\xC3\xA9llo");
    ASSERT_TRUE(StringRecordFile::Decode(good));
    const std::vector<std::uint8_t> truncated(good.begin(), good.end() - 1);
    auto trailing = good;
    trailing.push_back(0);
    auto otherRecord = good;
    otherRecord[17] = 5; // a class record, not a string
    auto longLength = good;
    longLength[22] = 0x7F; // longer than the file
    auto notUtf8 = good;
    notUtf8[24] = 0xFF;
    // Keeps the 22 bytes before the length, then spells a length of 0 in six groups, one more than
    // a 32-bit number needs.
    std::vector<std::uint8_t> sixGroups(good.begin(), good.begin() + 22);
    sixGroups.insert(sixGroups.end(), {0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 11});
    using Bytes = std::vector<std::uint8_t>;
    for (const Bytes* bytes :
         std::initializer_list<const Bytes*>{&truncated, &trailing, &otherRecord, &longLength, &notUtf8, &sixGroups}) {
        EXPECT_FALSE(StringRecordFile::Decode(*bytes));
    }
    EXPECT_FALSE(StringRecordFile::Decode(std::vector<std::uint8_t>{}));
}

TEST_F(AsyncSerializeHelperTest, AForeignFileLoadsAsAbsentAndIsLogged) {
    const auto path = folder.Path() / "foreign.save";
    ASSERT_TRUE(engine::FileSystem::Default().WriteAll(path, std::vector<std::uint8_t>{'{', '}'}));
    auto load = AsyncSerializeHelper::Load(path);
    EXPECT_FALSE(Await(load));
    EXPECT_TRUE(console.Contains("Load data " + path.string() + " failed!"));
}

TEST_F(AsyncSerializeHelperTest, AListRoundTripsAndAMissingNameIsAbsent) {
    const std::vector<Record> records{{"first", 1}, {"second", 2}, {"third", 3}};
    AsyncSerializeHelper::SerializeAsync(&records, "records.save");
    // No task is kept from the call above, so the console line tells when the file can be read.
    Settle([&] { return console.Contains("Save data succeed!"); });
    auto back = AsyncSerializeHelper::DeSerializeAsync<Record>("records.save");
    EXPECT_EQ(Await(back), std::optional<std::vector<Record>>(records));
    auto missing = AsyncSerializeHelper::DeSerializeAsync<Record>("missing.save");
    EXPECT_EQ(Await(missing), std::nullopt);
    AsyncSerializeHelper::SerializeAsync<Record>(nullptr, "none.save");
    EXPECT_FALSE(engine::FileSystem::Default().Exists(folder.Path() / "none.save"));
}

TEST_F(AsyncSerializeHelperTest, AFileThatIsNotAWrapperFailsTheRead) {
    // The text is saved in the valid binary layout, so decoding succeeds and it is the JSON step
    // that fails.
    auto save = AsyncSerializeHelper::SaveAsync("[1,2]", folder.Path() / "array.save");
    ASSERT_TRUE(Await(save));
    auto read = AsyncSerializeHelper::DeSerializeAsync<Record>("array.save");
    Settle([&] { return read.IsDone(); });
    ASSERT_TRUE(read.IsDone());
    EXPECT_THROW(read.Result(), std::invalid_argument);
}

TEST_F(AsyncSerializeHelperTest, NamesLeavingTheDataFolderAreRefused) {
    // The second name climbs one level more than it enters. An absolute name would replace the
    // folder when the two paths are joined.
    for (const char* name : {"../escape.save", "a/../../b.save", "/etc/passwd", ""}) {
        EXPECT_FALSE(AsyncSerializeHelper::DataFile(name)) << name;
    }
    EXPECT_EQ(AsyncSerializeHelper::DataFile("sub/ok.save"), folder.Path() / "sub" / "ok.save");
    const std::vector<Record> records{{"x", 1}};
    AsyncSerializeHelper::SerializeAsync(&records, "../escape.save");
    EXPECT_FALSE(engine::FileSystem::Default().Exists(folder.Path().parent_path() / "escape.save"));
    auto read = AsyncSerializeHelper::DeSerializeAsync<Record>("../escape.save");
    EXPECT_EQ(Await(read), std::nullopt);
}

TEST_F(AsyncSerializeHelperTest, OverlappingSavesOfOneFileLeaveTheLaterWhole) {
    const auto path = folder.Path() / "busy.save";
    std::vector<engine::Task<bool>> saves;
    for (int i = 0; i < 8; ++i) {
        saves.push_back(AsyncSerializeHelper::SaveAsync(std::string(4096, static_cast<char>('a' + i)), path));
    }
    for (auto& save : saves) {
        EXPECT_TRUE(Await(save));
    }
    // The eight texts have equal length, so a mix of two could still decode. Comparing with 'h',
    // the text for i = 7, shows that the last one requested is there whole.
    EXPECT_EQ(StringRecordFile::Decode(Bytes("busy.save")), std::optional<std::string>(std::string(4096, 'h')));
}

TEST_F(AsyncSerializeHelperTest, AFailedWriteIsLoggedAsFailed) {
    const auto path = folder.Path() / "no-folder" / "x.save";
    auto save = AsyncSerializeHelper::SaveAsync("abc", path);
    EXPECT_FALSE(Await(save));
    EXPECT_TRUE(console.Contains("Save data " + path.string() + " failed!"));
    EXPECT_FALSE(console.Contains("Save data succeed!"));
}

TEST_F(AsyncSerializeHelperTest, TheWrapperIsCompactOrIndented) {
    const std::vector<Record> records{{"a", 1}};
    // The keys come out sorted, count before name, whatever the order in to_json, because
    // nlohmann::json keeps its objects in a sorted map.
    EXPECT_EQ(JsonHelper::ToJson(records), R"({"Items":[{"count":1,"name":"a"}]})");
    EXPECT_NE(JsonHelper::ToJson(records, true).find("\n    \"Items\""), std::string::npos);
    EXPECT_EQ(JsonHelper::FromJson<Record>(R"({"Items":[{"name":"b","count":2}]})"), (std::vector<Record>{{"b", 2}}));
    EXPECT_EQ(Wrapper<int>::Wrap({1, 2}).Items, (std::vector<int>{1, 2}));
}

} // namespace
} // namespace game::ui::test
