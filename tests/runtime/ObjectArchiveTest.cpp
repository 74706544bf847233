/*
 * Checks how file archives save, load, restore, clear and recover, using a JSON type and a custom
 * byte codec. The test thread drives the main queue through Await while encoding runs on a worker,
 * and the codec's gate can hold that worker so a test can act in the middle of a save. The custom
 * tests go through an in-memory file layer that can fail a write or cut off after a number of
 * units. They inspect its inner layer directly to see what is left in the main file and its ".tmp"
 * copy.
 */
#include "runtime/Archives.h"

#include "runtime/ArchiveTestSupport.h"
#include "runtime/FileUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

using archive_test::ArchiveTest;
using archive_test::FaultyArchiveTest;
using runtime::Archives;
using runtime::Bytes;

namespace {

struct Profile {
    int coins = 0;
    std::string name;
    std::vector<int> levels;
    bool operator==(const Profile&) const = default;
};

// The ordered JSON type keeps keys as inserted, which lets a test compare the exact bytes of a
// saved profile.
void to_json(nlohmann::ordered_json& j, const Profile& p) {
    j = nlohmann::ordered_json{{"coins", p.coins}, {"name", p.name}, {"levels", p.levels}};
}
// A missing key falls back to a default, so "{}" gives zero coins, an empty name and no levels. A
// string under "coins" still throws.
void from_json(const nlohmann::ordered_json& j, Profile& p) {
    p.coins = j.value("coins", 0);
    p.name = j.value("name", std::string());
    p.levels = j.value("levels", std::vector<int>{});
}

/// Lets a test hold a worker inside the codec while the main thread goes on.
class Gate {
public:
    // Counts the entry before waiting, so WaitEntered can see a worker that is still held here.
    // Waiting gives up the mutex, which lets the test thread get into Open. With the gate open
    // this only counts and returns.
    void Pass() {
        std::unique_lock lock(m_mutex);
        ++m_entered;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    // The count runs over the gate's whole life; Open and Close don't reset it. A test that has
    // already saved once must wait for 2 to catch its second save.
    void WaitEntered(int count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_entered >= count; });
    }
    void Open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // Must come before the save that is to be held, as an encode that has already passed isn't
    // called back.
    void Close() {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_entered = 0;
    bool m_open = true;
};

struct Record {
    std::vector<int> values;
    bool operator==(const Record&) const = default;
};

/// A custom codec: one byte per value, "BAD" does not decode; encoding can be held at a gate.
class RecordDelegate final : public runtime::IObjectArchiveDelegate<Record> {
public:
    void ObjectSerialize(const std::string&, const Record&) override { ADD_FAILURE() << "archives write the byte form"; }
    Bytes ObjectSerialize(const Record& data) override {
        // Counted before the gate, so a held encode is included. Atomic, because a worker adds to
        // it while the test thread may read it.
        encodes.fetch_add(1);
        gate.Pass();
        Bytes out{'R'};
        // A byte keeps the low eight bits, so values must be 0 to 255 to survive a round trip: {1,
        // 2, 3} becomes 'R', 1, 2, 3, but 258 would come back as 2.
        for (int v : data.values) {
            out.push_back(static_cast<std::uint8_t>(v));
        }
        return out;
    }
    std::optional<Record> DeserializeObject(const Bytes& data) override {
        // The empty check must come first, since data[0] would be out of bounds. "BAD" starts with
        // 'B' and so throws, while a lone 'R' is a valid record without values.
        if (data.empty() || data[0] != 'R') {
            throw std::runtime_error("not a record");
        }
        Record r;
        for (std::size_t i = 1; i < data.size(); ++i) {
            r.values.push_back(data[i]);
        }
        return r;
    }
    std::optional<Record> DeserializeObject(const std::string&) override { return std::nullopt; }

    std::atomic<int> encodes{0};
    Gate gate;
};

struct CustomArchiveTest : FaultyArchiveTest {
    void SetUp() override {
        FaultyArchiveTest::SetUp();
        // The extension completes the file name: the archive "levelRecord" is stored as
        // "levelRecord.bytes".
        Archives::RegisterObjectArchiveCreator<Record>(".bytes", codec);
    }
    std::shared_ptr<runtime::IObjectArchive<Record>> Open() {
        return Archives::GetArchive<runtime::IObjectArchive<Record>>("levelRecord");
    }
    std::string Main() const { return ObjectFile("levelRecord.bytes"); }
    std::string Temp() const { return ObjectFile("levelRecord.bytes.tmp"); }
    // Shared with the registration, so a test can work the gate and read the count of the codec
    // its archives use. Registering again passes the same object, so its counts carry on.
    std::shared_ptr<RecordDelegate> codec = std::make_shared<RecordDelegate>();
};

} // namespace

TEST_F(ArchiveTest, JsonArchiveWritesCompactJsonInDeclarationOrderAndReadsItBack) {
    auto archive = Archives::GetArchive<runtime::IJsonArchive<Profile>>("profile");
    EXPECT_FALSE(archive->Value().has_value());
    archive->SetValue(Profile{5, "ann", {1, 2}});
    EXPECT_TRUE(Await(archive->Save()));
    EXPECT_EQ(runtime::FileUtils::ReadBytes(ObjectFile("profile.json")),
              Bytes(std::string_view(R"({"coins":5,"name":"ann","levels":[1,2]})").begin(),
                    std::string_view(R"({"coins":5,"name":"ann","levels":[1,2]})").end()));
    EXPECT_FALSE(archive->IsTempFileExist());

    // Without the release the next request could give back the same object, and its value would
    // prove nothing about the file.
    Archives::ReleaseArchive<runtime::IJsonArchive<Profile>>("profile");
    auto again = Await(Archives::GetArchiveAsync<runtime::IJsonArchive<Profile>>("profile"));
    EXPECT_NE(again, archive);
    EXPECT_EQ(again->Value(), (Profile{5, "ann", {1, 2}}));
}

TEST_F(ArchiveTest, ValueIsAnIndependentCopyAndMemoryValueIsTheLiveOne) {
    auto archive = Archives::GetArchive<runtime::IJsonArchive<Profile>>("profile");
    archive->SetValue(Profile{1, "a", {}});
    EXPECT_FALSE(archive->Value().has_value()); // nothing loaded or saved yet
    Await(archive->Save());

    auto copy = archive->Value();
    copy->coins = 99;
    EXPECT_EQ(archive->Value()->coins, 1);
    // After a save the working value is the saved one: changing it shows before the next save.
    archive->MemoryValue()->coins = 7;
    EXPECT_EQ(archive->Value()->coins, 7);
}

TEST_F(ArchiveTest, TextAndJsonKindsRoundTripThroughTheirByteForms) {
    auto text = Archives::GetArchive<runtime::IFileArchive>("notes");
    // The two bytes above 0x7F check that text outside ASCII survives unchanged.
    text->SetValue(std::string("h\xC3\xA9llo"));
    Await(text->Save());
    EXPECT_EQ(text->FilePath(), ObjectFile("notes.txt"));
    auto image = Await(text->ReadAllAsync());
    auto other = Archives::GetArchive<runtime::IFileArchive>("notes2");
    // Restoring an image must both set the value and store the same bytes under the second
    // archive's own name.
    Await(other->WriteAllAsync(image));
    EXPECT_EQ(other->Value(), std::string("h\xC3\xA9llo"));
    EXPECT_EQ(runtime::FileUtils::ReadBytes(ObjectFile("notes2.txt")), image);

    auto json = Archives::GetArchive<runtime::IJsonArchive<Profile>>("p1");
    json->SetValue(Profile{3, "x", {4}});
    Await(json->Save());
    auto copy = Archives::GetArchive<runtime::IJsonArchive<Profile>>("p2");
    Await(copy->WriteAllAsync(Await(json->ReadAllAsync())));
    EXPECT_EQ(copy->Value(), (Profile{3, "x", {4}}));
}

TEST_F(ArchiveTest, RestoreOfUndecodableBytesFailsAndKeepsTheStoredValue) {
    engine::ConsoleCapture console;
    auto archive = Archives::GetArchive<runtime::IJsonArchive<Profile>>("profile");
    archive->SetValue(Profile{8, "kept", {}});
    Await(archive->Save());
    auto restore = archive->WriteAllAsync(Bytes{'{', 'x'});
    // Drained by hand because Await calls Result itself; here the throw has to land inside
    // EXPECT_THROW.
    EXPECT_TRUE(engine.MainQueue().DrainUntil([&] { return restore.IsDone(); }));
    EXPECT_THROW(restore.Result(), runtime::ArgumentError);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "Deserialize failed:"));
    EXPECT_EQ(archive->Value()->name, "kept");
    EXPECT_EQ(archive->MemoryValue()->name, "kept");
    EXPECT_NE(runtime::FileUtils::ReadBytes(ObjectFile("profile.json")).size(), 0u);
}

TEST_F(ArchiveTest, SaveAfterDisposeFailsButARunningSaveFinishes) {
    auto archive = Archives::GetArchive<runtime::IJsonArchive<Profile>>("profile");
    archive->SetValue(Profile{1, "a", {}});
    auto running = archive->Save();
    archive->Dispose();
    EXPECT_TRUE(Await(running));
    auto late = archive->Save();
    // Checked without draining the queue: a save on a disposed archive must come back already
    // finished, with the error in its result.
    ASSERT_TRUE(late.IsDone());
    EXPECT_THROW(late.Result(), runtime::ArgumentError);
    auto fresh = Archives::GetArchive<runtime::IJsonArchive<Profile>>("profile");
    EXPECT_NE(fresh, archive);
    // One coin can only come from the file, which shows that the save started before Dispose
    // reached the disk.
    EXPECT_EQ(fresh->Value()->coins, 1);
}

TEST_F(CustomArchiveTest, SavesDuringAWriteCoalesceIntoOneMoreWriteOfTheNewestValue) {
    auto archive = Open();
    codec->gate.Close();
    archive->SetValue(Record{{1}});
    auto first = archive->Save();
    codec->gate.WaitEntered(1); // the worker is encoding {1}
    archive->SetValue(Record{{2}});
    // The worker is still busy with {1}, so this save and the next can only be noted. When the
    // gate opens, one further write takes the newest value, {3}. That makes two encodes for three
    // saves, and {2} is never encoded.
    auto second = archive->Save();
    archive->SetValue(Record{{3}});
    auto third = archive->Save();
    codec->gate.Open();
    EXPECT_TRUE(Await(first));
    EXPECT_TRUE(Await(second));
    EXPECT_TRUE(Await(third));
    EXPECT_EQ(codec->encodes.load(), 2);
    EXPECT_EQ(Read(Main()), (Bytes{'R', 3}));
    EXPECT_FALSE(Exists(Temp()));

    // The loop has ended: a new save starts a new one rather than joining the finished one.
    archive->SetValue(Record{{4}});
    EXPECT_TRUE(Await(archive->Save()));
    EXPECT_EQ(Read(Main()), (Bytes{'R', 4}));
}

TEST_F(CustomArchiveTest, ClearDuringASaveLoopLeavesNoFile) {
    auto archive = Open();
    archive->SetValue(Record{{1}});
    Await(archive->Save());
    codec->gate.Close();
    archive->SetValue(Record{{2}});
    auto save = archive->Save();
    // The first save already counted as entry 1, so 2 means the worker is now inside the encoder
    // with {2}.
    codec->gate.WaitEntered(2);
    // Clears while the write is still to come. When the gate opens, the running save must not
    // bring the file back.
    archive->Clear();
    codec->gate.Open();
    Await(save);
    EXPECT_FALSE(Exists(Main()));
    EXPECT_FALSE(Exists(Temp()));
    EXPECT_FALSE(archive->Value().has_value());
    EXPECT_EQ(archive->MemoryValue(), nullptr);
}

TEST_F(CustomArchiveTest, ClearAndDeleteAlsoRemoveTheTemporaryCopy) {
    Write(Main(), "R\x01");
    Write(Temp(), "R\x02");
    Open()->Clear();
    EXPECT_FALSE(Exists(Main()));
    EXPECT_FALSE(Exists(Temp()));

    Write(Temp(), "R\x02");
    Write(Main(), "R\x01");
    // This call names the archive with its extension, while the release below leaves it out.
    Archives::DeleteArchive<runtime::IObjectArchive<Record>>("levelRecord.bytes");
    EXPECT_FALSE(Exists(Main()));
    EXPECT_FALSE(Exists(Temp()));
    Archives::ReleaseArchive<runtime::IObjectArchive<Record>>("levelRecord");
    EXPECT_FALSE(Open()->Value().has_value());
}

TEST_F(CustomArchiveTest, LoadRecoversFromTheTemporaryCopy) {
    struct Case {
        const char* name;
        std::optional<std::string> main, temp;
        std::optional<Record> loaded;
        std::optional<std::string> mainAfter; ///< nullopt: no main file afterwards
    };
    // A main file that decodes wins and the copy is dropped. If it is missing or bad, a good copy
    // supplies the value and becomes the main file: "BAD" with "R\x02" loads {2} and leaves
    // "R\x02". With no usable copy nothing loads, and a bad main file stays as it was.
    const Case cases[] = {
        {"good main, stale copy", "R\x01", "R\x02", Record{{1}}, "R\x01"},
        {"bad main, good copy", "BAD", "R\x02", Record{{2}}, "R\x02"},
        {"no main, good copy", std::nullopt, "R\x02", Record{{2}}, "R\x02"},
        {"no main, bad copy", std::nullopt, "BAD", std::nullopt, std::nullopt},
        {"bad main, no copy", "BAD", std::nullopt, std::nullopt, "BAD"},
        {"nothing", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Archives::ResetForTests();
        // Each case needs a fresh archive, or the value loaded by the previous case could answer.
        // The codec has to be registered again before Open.
        Archives::RegisterObjectArchiveCreator<Record>(".bytes", codec);
        faulty.Inner().Remove(Main());
        faulty.Inner().Remove(Temp());
        if (c.main) {
            Write(Main(), *c.main);
        }
        if (c.temp) {
            Write(Temp(), *c.temp);
        }
        auto archive = Open();
        EXPECT_EQ(archive->Value(), c.loaded);
        EXPECT_FALSE(Exists(Temp()));
        EXPECT_EQ(Exists(Main()), c.mainAfter.has_value());
        if (c.mainAfter) {
            EXPECT_EQ(Read(Main()), Bytes(c.mainAfter->begin(), c.mainAfter->end()));
        }
    }
}

TEST_F(CustomArchiveTest, AFailedSaveIsLoggedAndObservableAndTheOldValueStaysRecoverable) {
    auto archive = Open();
    archive->SetValue(Record{{1}});
    ASSERT_TRUE(Await(archive->Save()));
    engine::ConsoleCapture console;
    // Fails one write, picked by the name of the partial file, so the next save can succeed.
    faulty.FailNext(engine::FaultyFileSystem::Op::Write, 1, "levelRecord.bytes.partial-");
    archive->SetValue(Record{{2}});
    EXPECT_FALSE(Await(archive->Save()));
    ASSERT_TRUE(archive->LastSaveError().has_value());
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "levelRecord.bytes"));
    EXPECT_TRUE(archive->IsTempFileExist());
    EXPECT_EQ(archive->MemoryValue()->values, std::vector<int>{2});

    // No new SetValue is needed: the failed save left {2} as the working value, so saving again
    // writes it and clears the error.
    EXPECT_TRUE(Await(archive->Save()));
    EXPECT_FALSE(archive->LastSaveError().has_value());
    EXPECT_EQ(Read(Main()), (Bytes{'R', 2}));
}

// Cut the disk at every unit a save spends: a later load must find the old value or the new one.
TEST_F(CustomArchiveTest, ACrashAtAnyPointOfASaveLeavesTheOldOrTheNewValue) {
    const Record oldValue{{1, 2, 3}};
    const Record newValue{{9, 8, 7, 6, 5}};
    auto prepare = [&] {
        Archives::ResetForTests();
        Archives::RegisterObjectArchiveCreator<Record>(".bytes", codec);
        faulty.Reboot();
        faulty.Inner().Remove(Main());
        faulty.Inner().Remove(Temp());
        auto archive = Open();
        archive->SetValue(oldValue);
        // Not an ASSERT, which returns nothing on failure and so can't be used in a lambda that
        // returns the archive.
        EXPECT_TRUE(Await(archive->Save()));
        return archive;
    };
    auto archive = prepare();
    // Reset after the old value is stored, so the units counted belong to the second save alone.
    faulty.ResetCounters();
    archive->SetValue(newValue);
    ASSERT_TRUE(Await(archive->Save()));
    const std::uint64_t units = faulty.UnitsUsed();
    ASSERT_GT(units, 5u);

    engine::ConsoleCapture quiet;
    int sawOld = 0, sawNew = 0;
    // Runs from a cut at 0 units up to the full cost of a clean save, both included, so the range
    // covers no progress as well as a whole save.
    for (std::uint64_t cut = 0; cut <= units; ++cut) {
        SCOPED_TRACE(cut);
        archive = prepare();
        faulty.CrashAfter(cut);
        archive->SetValue(newValue);
        // The result is ignored, since a cut save may fail; what counts is what loads after the
        // reboot.
        Await(archive->Save());
        faulty.Reboot();
        Archives::ResetForTests();
        Archives::RegisterObjectArchiveCreator<Record>(".bytes", codec);
        auto loaded = Open()->Value();
        ASSERT_TRUE(loaded.has_value());
        ASSERT_TRUE(*loaded == oldValue || *loaded == newValue);
        (*loaded == oldValue ? sawOld : sawNew)++;
    }
    // Both outcomes must turn up, or the sweep would pass without ever crossing the point where
    // the new value takes over.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}
