/*
 * Exercises the registry that hands out one shared archive object per kind and base name: name
 * rules, caching, background loading, deletion, release and failures. Most cases run on a fixture
 * that registers a counting decoder for .cnt files and seeds counted.cnt with the byte 42. The
 * decode count and the loaded value then tell a cached answer from a fresh load. The decoder can
 * also hold a load half done, which lets a test overlap a blocking get with a background one.
 */
#include "runtime/archives/Archives.h"

#include "runtime/ArchiveTestSupport.h"
#include "runtime/archives/FileUtils.h"
#include "runtime/archives/JsonArchive.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

using archive_test::ArchiveTest;
using runtime::Archives;
using runtime::Bytes;

namespace {

// Alpha and Beta differ only in their field, so the same kind and name can be requested with two
// record types that must not be mixed up.
struct Alpha {
    int a = 0;
};
void to_json(nlohmann::ordered_json& j, const Alpha& v) { j = {{"a", v.a}}; }
// An object without "a" reads as 0 instead of throwing.
void from_json(const nlohmann::ordered_json& j, Alpha& v) { v.a = j.value("a", 0); }

struct Beta {
    int b = 0;
};
void to_json(nlohmann::ordered_json& j, const Beta& v) { j = {{"b", v.b}}; }
void from_json(const nlohmann::ordered_json& j, Beta& v) { v.b = j.value("b", 0); }

/// Counts decodes, optionally holding the loading worker until released.
class CountingDelegate final : public runtime::IObjectArchiveDelegate<int> {
public:
    // Writes nothing, so a value is encoded only by the byte overload below.
    void ObjectSerialize(const std::string&, const int&) override {}
    // Keeps only the low eight bits: 42 survives the round trip, but 300 would come back as 44, so
    // tests must stay within 0 to 255.
    Bytes ObjectSerialize(const int& data) override { return Bytes{static_cast<std::uint8_t>(data)}; }
    // Counts the call before waiting, so a decode that is still held already shows in the count.
    // It then announces itself under the mutex and blocks while the gate is closed. Empty bytes
    // decode to no value.
    std::optional<int> DeserializeObject(const Bytes& data) override {
        decodes.fetch_add(1);
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        // The wait releases the mutex while it sleeps, which lets SetOpen take it. The predicate
        // is checked again after every wake-up, and with the gate open it returns at once.
        changed.wait(lock, [this] { return open; });
        return data.empty() ? std::nullopt : std::optional<int>(data[0]);
    }
    std::optional<int> DeserializeObject(const std::string&) override { return std::nullopt; }

    // Blocks until some decode has begun. The flag is never cleared, so this detects only the
    // first decode, and without a load under way it would wait forever.
    void WaitEntered() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }
    void SetOpen(bool value) {
        std::lock_guard lock(mutex);
        open = value;
        changed.notify_all();
    }

    // Atomic because the tests read it without taking the mutex, while decoding may run on another
    // thread.
    std::atomic<int> decodes{0};
    std::mutex mutex;
    std::condition_variable changed;
    // Guarded by the mutex, as is the gate below. The gate starts open, so tests that don't close
    // it never block.
    bool entered = false;
    bool open = true;
};

using Counted = runtime::IObjectArchive<int>;

// Adds the .cnt codec and its seeded file to the base fixture. GoogleTest builds a new fixture for
// each test, so the decode count starts at 0 every time.
struct ArchivesTest : ArchiveTest {
    void SetUp() override {
        ArchiveTest::SetUp();
        Archives::RegisterObjectArchiveCreator<int>(".cnt", codec);
        // The folder must exist before the file is written directly, since no archive has been
        // opened yet that could have made it.
        std::filesystem::create_directories(data.Path() / "ObjectFiles");
        runtime::FileUtils::WriteBytes(ObjectFile("counted.cnt"), Bytes{42});
    }
    // Shared with the registry, so the object a test gates and counts is the one that does the
    // decoding.
    std::shared_ptr<CountingDelegate> codec = std::make_shared<CountingDelegate>();
};

} // namespace

// A row per archive kind's trait: the creator it is found under, and whether the registry builds it.
TEST(ArchiveKindTraits, EveryKindIsFoundByItsNameAndOnlyTheGenericOnesAreBuilt) {
    using runtime::ArchiveKindTraits;
    using runtime::detail::GenericKind;
    // Pairs what the traits report with what is wanted. The wanted key also labels a failing row.
    struct Row {
        std::string key;
        bool generic;
        const char* wantKey;
        bool wantGeneric;
    };
    const Row rows[] = {
        {ArchiveKindTraits<runtime::IBinaryArchive<Alpha>>::CreatorKey(), GenericKind<runtime::IBinaryArchive<Alpha>>,
         "IBinaryArchive", true},
        {ArchiveKindTraits<runtime::IXmlArchive<Alpha>>::CreatorKey(), GenericKind<runtime::IXmlArchive<Alpha>>,
         "IXmlArchive", true},
        {ArchiveKindTraits<runtime::IDataContractArchive<Alpha>>::CreatorKey(),
         GenericKind<runtime::IDataContractArchive<Alpha>>, "IDataContractArchive", true},
        {ArchiveKindTraits<runtime::IDataContractJsonArchive<Alpha>>::CreatorKey(),
         GenericKind<runtime::IDataContractJsonArchive<Alpha>>, "IDataContractJsonArchive", true},
        {ArchiveKindTraits<runtime::IJsonArchive<Alpha>>::CreatorKey(), GenericKind<runtime::IJsonArchive<Alpha>>,
         "IJsonArchive", true},
        {ArchiveKindTraits<runtime::IFileArchive>::CreatorKey(), GenericKind<runtime::IFileArchive>, "IFileArchive",
         false},
        {ArchiveKindTraits<runtime::IPreferenceArchive>::CreatorKey(), GenericKind<runtime::IPreferenceArchive>,
         "IPreferenceArchive", false},
        {ArchiveKindTraits<runtime::ISqliteArchive>::CreatorKey(), GenericKind<runtime::ISqliteArchive>,
         "ISqliteArchive", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.wantKey);
        EXPECT_EQ(row.key, row.wantKey);
        EXPECT_EQ(row.generic, row.wantGeneric);
    }
    // Builds straight from the trait without the registry, which is why this test needs no
    // fixture. The cast proves that the concrete JSON class was made.
    auto built = ArchiveKindTraits<runtime::IJsonArchive<Alpha>>::Build("alpha");
    EXPECT_NE(std::dynamic_pointer_cast<runtime::JsonArchive<Alpha>>(built), nullptr);
}

TEST(ArchivesNames, NormalisesToTheBaseName) {
    struct Case {
        const char* archive;
        const char* base;
    };
    // Directories go, with either slash, and then only the last extension: "a.b.c" gives "a.b",
    // and "../../etc/passwd" keeps just "passwd", so parent steps never become part of the name.
    const Case cases[] = {{"levelRecord", "levelRecord"},          {"levelRecord.bin", "levelRecord"},
                          {"dir/levelRecord.json", "levelRecord"}, {"a.b.c", "a.b"},
                          {"../../etc/passwd", "passwd"},          {"x\\y.txt", "y"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        EXPECT_EQ(Archives::NormalizeName(c.archive), c.base);
    }
    // Each of these has nothing but blanks left once directory and extension are dropped: ".bin"
    // and "dir/" leave an empty base, " \t.json" leaves whitespace.
    for (const char* bad : {"", "   ", ".bin", "dir/", " \t.json"}) {
        SCOPED_TRACE(bad);
        try {
            Archives::NormalizeName(bad);
            FAIL();
        } catch (const runtime::ArgumentError& e) {
            // The message repeats the name as it was passed in, not its stripped form.
            EXPECT_EQ(std::string(e.what()), std::string("Invalidated archive name :") + bad);
        }
    }
}

TEST_F(ArchivesTest, ANameWithOrWithoutItsExtensionIsOneArchivePerKind) {
    auto plain = Archives::GetArchive<runtime::IJsonArchive<Alpha>>("levelRecord");
    EXPECT_EQ(Archives::GetArchive<runtime::IJsonArchive<Alpha>>("levelRecord.json"), plain);
    // The extension in a request does not choose the format. Asking for the JSON kind with
    // "sub/levelRecord.bin" still yields the archive stored as levelRecord.json, without the "sub"
    // folder.
    EXPECT_EQ(Archives::GetArchive<runtime::IJsonArchive<Alpha>>("sub/levelRecord.bin"), plain);

    auto text = Archives::GetArchive<runtime::IFileArchive>("levelRecord");
    EXPECT_EQ(plain->FilePath(), ObjectFile("levelRecord.json"));
    EXPECT_EQ(text->FilePath(), ObjectFile("levelRecord.txt"));
    EXPECT_EQ(plain->ArchiveName(), "levelRecord.json");
}

// The cache key holds the kind and the base name but not the record type, so Alpha and Beta meet
// on one entry and the second type is refused.
TEST_F(ArchivesTest, AnotherRecordTypeUnderTheSameKindAndNameIsAnInvalidCast) {
    auto alpha = Archives::GetArchive<runtime::IJsonArchive<Alpha>>("x");
    EXPECT_THROW(Archives::GetArchive<runtime::IJsonArchive<Beta>>("x"), runtime::InvalidCastError);
    // The async form does not throw from the call. It returns a finished operation that throws
    // when its result is read.
    auto async = Archives::GetArchiveAsync<runtime::IJsonArchive<Beta>>("x");
    ASSERT_TRUE(async.IsDone());
    EXPECT_THROW(async.Result(), runtime::InvalidCastError);
    EXPECT_EQ(Archives::GetArchive<runtime::IJsonArchive<Alpha>>("x"), alpha); // the entry stays
}

TEST_F(ArchivesTest, AsyncGetsOfANewArchiveShareOneLoad) {
    auto first = Archives::GetArchiveAsync<Counted>("counted");
    // Requested before the first operation is awaited, so this get must join the load already
    // under way; a second load would raise the decode count to 2.
    auto second = Archives::GetArchiveAsync<Counted>("counted");
    auto a = Await(first);
    auto b = Await(second);
    EXPECT_EQ(a, b);
    EXPECT_EQ(codec->decodes.load(), 1);
    EXPECT_EQ(a->Value(), 42);
    // Collected: a later get is served from the cache without loading.
    EXPECT_EQ(Archives::GetArchive<Counted>("counted"), a);
    EXPECT_EQ(codec->decodes.load(), 1);
}

// Closing the gate first holds the background load inside its decode, and WaitEntered proves it
// got there. The gate must be reopened before the blocking get, because that call occupies this
// thread and nothing else would open it.
TEST_F(ArchivesTest, ABlockingGetDuringABackgroundLoadWaitsForItAndSharesIt) {
    codec->SetOpen(false);
    auto async = Archives::GetArchiveAsync<Counted>("counted");
    codec->WaitEntered();
    codec->SetOpen(true);
    auto blocking = Archives::GetArchive<Counted>("counted");
    EXPECT_EQ(blocking->Value(), 42);
    EXPECT_EQ(Await(async), blocking);
    EXPECT_EQ(codec->decodes.load(), 1);
}

TEST_F(ArchivesTest, DeleteForgetsTheArchiveAndRemovesItsFiles) {
    // Never opened: the file goes, nothing is cached.
    runtime::FileUtils::WriteBytes(ObjectFile("counted.cnt.tmp"), Bytes{7});
    // Deletion works on a name that was never opened, and it takes the ".tmp" sibling along with
    // the file.
    Archives::DeleteArchive<Counted>("counted");
    EXPECT_FALSE(std::filesystem::exists(ObjectFile("counted.cnt")));
    EXPECT_FALSE(std::filesystem::exists(ObjectFile("counted.cnt.tmp")));
    // With its file gone, the archive still opens but holds no value.
    EXPECT_FALSE(Archives::GetArchive<Counted>("counted")->Value().has_value());

    // Cached: the holder keeps its value and a later save writes the file again.
    auto held = Archives::GetArchive<Counted>("counted");
    held->SetValue(5);
    // Puts the file back on disk, so that the next delete has something to remove.
    Await(held->Save());
    Archives::DeleteArchive<Counted>("counted");
    EXPECT_FALSE(std::filesystem::exists(ObjectFile("counted.cnt")));
    EXPECT_EQ(*held->MemoryValue(), 5);
    // The held object is now detached from the registry, so a new get makes another one. Both
    // still refer to the same path, and saving the held one below brings the file back.
    EXPECT_NE(Archives::GetArchive<Counted>("counted"), held);
    Await(held->Save());
    EXPECT_TRUE(std::filesystem::exists(ObjectFile("counted.cnt")));
}

TEST_F(ArchivesTest, ReleaseMakesTheNextGetReloadFromTheFile) {
    auto first = Archives::GetArchive<Counted>("counted");
    runtime::FileUtils::WriteBytes(ObjectFile("counted.cnt"), Bytes{43});
    // The file now says 43, yet the cached object answers 42: a change on disk is not noticed
    // until the archive is released.
    EXPECT_EQ(Archives::GetArchive<Counted>("counted")->Value(), 42);
    // Release normalises its name too, so "counted.cnt" drops the entry that was opened as
    // "counted".
    Archives::ReleaseArchive<Counted>("counted.cnt");
    auto second = Archives::GetArchive<Counted>("counted");
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Value(), 43);
    // Dispose releases too.
    second->Dispose();
    EXPECT_NE(Archives::GetArchive<Counted>("counted"), second);
}

TEST_F(ArchivesTest, CallsOffTheMainThreadOrWithoutACreatorFailBeforeAnythingIsMade) {
    // With the folder gone, finding it again after the failed call would show that the call had
    // touched the disk before checking its thread.
    std::filesystem::remove_all(data.Path() / "ObjectFiles");
    std::string message;
    std::thread worker([&] {
        // Caught inside the thread, because an exception leaving a thread's function ends the
        // process. The message is read only after the join, so the two threads never race on it.
        try {
            Archives::GetArchive<runtime::IJsonArchive<Alpha>>("w");
        } catch (const runtime::AssertionError& e) {
            message = e.what();
        }
    });
    worker.join();
    EXPECT_EQ(message, "Method Called required on main thread.");
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "ObjectFiles"));

    try {
        // A creator was registered for object archives of int but not of Alpha, so the lookup
        // fails.
        Archives::GetArchive<runtime::IObjectArchive<Alpha>>("w");
        FAIL();
    } catch (const runtime::KeyNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("'s creator not found."), std::string::npos);
    }
    // A blank name fails through the returned operation, which is finished at once without pumping
    // the queue.
    auto blank = Archives::GetArchiveAsync<runtime::IFileArchive>("  ");
    ASSERT_TRUE(blank.IsDone());
    EXPECT_THROW(blank.Result(), runtime::ArgumentError);
}

TEST_F(ArchivesTest, FileUtilsReadAndReplaceWholeFiles) {
    auto missing = runtime::FileUtils::ToBytesAsync(ObjectFile("none.bin"));
    // The queue is pumped until the read finishes, and the missing file surfaces only when the
    // result is read.
    EXPECT_TRUE(engine.MainQueue().DrainUntil([&] { return missing.IsDone(); }));
    EXPECT_THROW(missing.Result(), runtime::FileNotFoundError);

    const std::string path = ObjectFile("counted.cnt");
    // The file held one byte, 42, and afterwards holds exactly the two new ones, so the write
    // replaces and does not append.
    Await(runtime::FileUtils::WriteBytesAsync(path, Bytes{1, 2}));
    EXPECT_EQ(Await(runtime::FileUtils::ToBytesAsync(path)), (Bytes{1, 2}));
}
