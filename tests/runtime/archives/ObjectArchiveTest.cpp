/*
 * Exercises object archives end to end: values are set, saved, released or reset, and loaded
 * again, with the files compared byte by byte. Binary, XML, JSON and text kinds run on the plain
 * fixture. The recovery, coalescing and crash tests use a custom codec whose gate can hold an
 * encode and whose format can be damaged on purpose. An archive stays registered under its name,
 * so a test has to release, dispose or reset it before a new GetArchive call reads the disk.
 * Save() returns a task, and saved files are compared after it has been awaited.
 */
#include "engine/io/SaveFailures.h"
#include "runtime/ArchiveTestSupport.h"
#include "runtime/archives/Archives.h"
#include "runtime/archives/FileUtils.h"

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

// Insertion order is kept by ordered_json, so the JSON file has coins, name, levels in this order;
// one test compares the whole text.
void to_json(nlohmann::ordered_json& j, const Profile& p) {
    j = nlohmann::ordered_json{{"coins", p.coins}, {"name", p.name}, {"levels", p.levels}};
}
void from_json(const nlohmann::ordered_json& j, Profile& p) {
    p.coins = j.value("coins", 0);
    p.name = j.value("name", std::string());
    p.levels = j.value("levels", std::vector<int>{});
}

/// Lets a test hold a worker inside the codec while the main thread goes on.
class Gate {
public:
    // Counts the entry before it waits, so WaitEntered returns while the worker is still held
    // here. With the gate open the wait ends at once. The lock is given up during the wait, which
    // lets the other methods in.
    void Pass() {
        std::unique_lock lock(m_mutex);
        ++m_entered;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    // The count runs over the gate's whole life and Close does not reset it. After one finished
    // save, a test has to wait for 2 to catch the next encode.
    void WaitEntered(int count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_entered >= count; });
    }
    void Open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // Wakes nobody, since closing cannot fulfil either wait. A thread that has already left Pass
    // is not held; the next one to enter is.
    void Close() {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_entered = 0;
    // Open from the start, so tests that do not touch the gate are not held.
    bool m_open = true;
};

struct Record {
    std::vector<int> values;
    bool operator==(const Record&) const = default;
};

/// A custom codec: one byte per value, "BAD" does not decode, a 0xFF byte ends the values read (a
/// damaged image); encoding can be held at a gate.
class RecordDelegate final : public runtime::IObjectArchiveDelegate<Record> {
public:
    void ObjectSerialize(const std::string&, const Record&) override {
        ADD_FAILURE() << "archives write the byte form";
    }
    Bytes ObjectSerialize(const Record& data) override {
        // Counted before the gate, so the number covers encodes that have begun, including one
        // still held.
        encodes.fetch_add(1);
        gate.Pass();
        Bytes out{'R'};
        for (int v : data.values) {
            // Keeps the low eight bits. Values in these tests stay below 255, because 255 would be
            // written as 0xFF and end the values when read.
            out.push_back(static_cast<std::uint8_t>(v));
        }
        return out;
    }
    std::optional<Record> DeserializeObject(const Bytes& data) override {
        // Throwing, unlike the early stop at 0xFF, means that nothing decoded. "BAD" fails on its
        // first byte, while a lone R is a valid record with no values.
        if (data.empty() || data[0] != 'R') {
            throw std::runtime_error("not a record");
        }
        Record r;
        for (std::size_t i = 1; i < data.size() && data[i] != 0xFF; ++i) {
            r.values.push_back(data[i]);
        }
        return r;
    }
    std::optional<Record> DeserializeObject(const std::string&) override { return std::nullopt; }
    // Looks for the stop byte in the raw image and takes the count from the record already
    // decoded, so R 1 2 FF 3 is reported as kept 2 values. nullopt means that the image has no
    // damage.
    std::optional<runtime::ImageDamage> Damage(const Bytes& data, const Record& value) override {
        if (std::find(data.begin(), data.end(), 0xFF) == data.end()) {
            return std::nullopt;
        }
        return runtime::ImageDamage{"a byte 0xFF", "kept " + std::to_string(value.values.size()) + " values"};
    }

    std::atomic<int> encodes{0};
    Gate gate;
};

/// A record stored as an object graph, as the core-progress backup is.
struct CoreProgress {
    int coins = 0;
    std::string name;
    std::vector<int> levels;
    bool operator==(const CoreProgress&) const = default;
};

/// A record with a trivial XML codec of its own.
struct Setting {
    int level = 0;
    bool operator==(const Setting&) const = default;
};

// The codec object is shared with the registry, so a test can close its gate and read its count
// while an archive uses it. The member is initialised before SetUp registers it.
struct CustomObjectArchiveTest : FaultyArchiveTest {
    void SetUp() override {
        FaultyArchiveTest::SetUp();
        Archives::RegisterObjectArchiveCreator<Record>(".bytes", codec);
    }
    std::shared_ptr<runtime::IObjectArchive<Record>> Open() {
        return Archives::GetArchive<runtime::IObjectArchive<Record>>("levelRecord");
    }
    std::string Main() const { return ObjectFile("levelRecord.bytes"); }
    std::string Temp() const { return ObjectFile("levelRecord.bytes.tmp"); }
    std::shared_ptr<RecordDelegate> codec = std::make_shared<RecordDelegate>();
};

} // namespace

using BasicObjectArchiveTest = ArchiveTest;

// A specialisation has to be declared before the first use that would instantiate the primary
// template, so it stands ahead of the tests, and outside the unnamed namespace because it belongs
// to runtime.
template <>
struct runtime::NrbfCodec<CoreProgress> {
    static engine::NrbfValue Encode(const CoreProgress& value) {
        auto graph = engine::NrbfValue::Object("Backup.CoreProgress", "Assembly-CSharp");
        graph.AsObject()
            ->Add("coins", engine::NrbfValue::Of<std::int32_t>(value.coins))
            .Add("name", engine::NrbfValue::String(value.name))
            .Add("levels", engine::NrbfValue::ArrayOf<std::int32_t>(value.levels));
        return graph;
    }
    static std::optional<CoreProgress> Decode(const engine::NrbfValue& graph) {
        // AsObject() is null for a graph of another shape, such as the plain string used below.
        // The class name then keeps out objects of other types; it must match the name given in
        // Encode.
        const auto* object = graph.AsObject();
        if (object == nullptr || object->className != "Backup.CoreProgress") {
            return std::nullopt;
        }
        auto coins = object->Get<std::int32_t>("coins");
        const auto* name = object->Member("name");
        const auto* levels = object->Member("levels");
        // Each pointer is tested before it is used, so the order of the terms matters. A missing
        // member, or one of another kind, makes the stream not this record, instead of leaving a
        // field at its default.
        if (!coins || name == nullptr || name->AsString() == nullptr || levels == nullptr ||
            levels->AsPrimitiveArray() == nullptr) {
            return std::nullopt;
        }
        auto values = levels->AsPrimitiveArray()->Get<std::int32_t>();
        if (!values) {
            return std::nullopt;
        }
        return CoreProgress{*coins, *name->AsString(), *values};
    }
};

template <>
struct runtime::XmlArchiveCodec<Setting> {
    static Bytes Encode(const Setting& value) {
        const std::string text = "<Setting><level>" + std::to_string(value.level) + "</level></Setting>";
        return Bytes(text.begin(), text.end());
    }
    static Setting Decode(std::span<const std::uint8_t> data) {
        const std::string text(data.begin(), data.end());
        const std::string open = "<Setting><level>";
        // rfind with position 0 can match only at the start, so this is a prefix test. The message
        // reaches the log, where a test looks for it.
        if (text.rfind(open, 0) != 0) {
            throw std::runtime_error("root element is not Setting");
        }
        // stoi stops at the first character that is not a digit, so a 4 followed by the closing
        // tags gives 4. No digit at all makes it throw.
        return Setting{std::stoi(text.substr(open.size()))};
    }
};

TEST_F(BasicObjectArchiveTest, BinaryArchiveStoresTheRecordAsAnObjectGraph) {
    auto archive = Archives::GetArchive<runtime::IBinaryArchive<CoreProgress>>("bubble_core_archive");
    EXPECT_EQ(archive->FilePath(), ObjectFile("bubble_core_archive.bin"));
    archive->SetValue(CoreProgress{120, "player", {3, 2, 1}});
    EXPECT_TRUE(Await(archive->Save()));
    const Bytes file = runtime::FileUtils::ReadBytes(archive->FilePath());
    // The stream header: record 0, root id 1, header id -1, version 1.0.
    ASSERT_GE(file.size(), 17u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 17),
              (Bytes{0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Await(archive->ReadAllAsync()), file);

    // Without the release the next call would return the same object with its value in memory, and
    // the decoder would not be tested.
    Archives::ReleaseArchive<runtime::IBinaryArchive<CoreProgress>>("bubble_core_archive");
    auto again = Archives::GetArchive<runtime::IBinaryArchive<CoreProgress>>("bubble_core_archive");
    EXPECT_EQ(again->Value(), (CoreProgress{120, "player", {3, 2, 1}}));
}

TEST_F(BasicObjectArchiveTest, BinaryArchiveRejectsStreamsThatAreNotItsRecord) {
    engine::ConsoleCapture console;
    // A well-formed stream of another graph (a plain string), and bytes that are no stream at all.
    auto other = Archives::GetArchive<runtime::IBinaryArchive<std::string>>("other");
    other->SetValue(std::string("not a record"));
    Await(other->Save());
    const Bytes stringStream = runtime::FileUtils::ReadBytes(other->FilePath());
    runtime::FileUtils::WriteBytes(ObjectFile("core.bin"), stringStream);
    auto archive = Archives::GetArchive<runtime::IBinaryArchive<CoreProgress>>("core");
    EXPECT_FALSE(archive->Value().has_value());
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "Deserialize failed:"));

    archive->SetValue(CoreProgress{1, "kept", {}});
    Await(archive->Save());
    // Three ways to be wrong: a valid stream of another graph, bytes that form no stream, and
    // nothing at all. Each restore has to be finished on return and leave the stored record alone.
    for (const Bytes& bad : {stringStream, Bytes{0, 1, 2, 3}, Bytes{}}) {
        auto restore = archive->WriteAllAsync(bad);
        ASSERT_TRUE(restore.IsDone());
        EXPECT_ANY_THROW(restore.Result());
    }
    EXPECT_EQ(archive->Value()->name, "kept");
}

TEST_F(BasicObjectArchiveTest, XmlKindsUseTheRecordsCodecAndWarnOnFilesTheyCannotRead) {
    auto archive = Archives::GetArchive<runtime::IXmlArchive<Setting>>("settings");
    EXPECT_EQ(archive->FilePath(), ObjectFile("settings.xml"));
    archive->SetValue(Setting{4});
    Await(archive->Save());
    Archives::ReleaseArchive<runtime::IXmlArchive<Setting>>("settings");
    EXPECT_EQ(Archives::GetArchive<runtime::IXmlArchive<Setting>>("settings")->Value(), Setting{4});

    engine::ConsoleCapture console;
    runtime::FileUtils::WriteBytes(ObjectFile("broken.xml"), Bytes{'<', 'x', '>'});
    EXPECT_FALSE(Archives::GetArchive<runtime::IXmlArchive<Setting>>("broken")->Value().has_value());
    EXPECT_TRUE(console.Contains(engine::LogType::Warning, "Failed to serialize. Reason: root element is not Setting"));
}

TEST_F(BasicObjectArchiveTest, JsonArchiveWritesCompactJsonInDeclarationOrderAndReadsItBack) {
    auto archive = Archives::GetArchive<runtime::IJsonArchive<Profile>>("profile");
    EXPECT_FALSE(archive->Value().has_value());
    archive->SetValue(Profile{5, "ann", {1, 2}});
    EXPECT_TRUE(Await(archive->Save()));
    EXPECT_EQ(runtime::FileUtils::ReadBytes(ObjectFile("profile.json")),
              Bytes(std::string_view(R"({"coins":5,"name":"ann","levels":[1,2]})").begin(),
                    std::string_view(R"({"coins":5,"name":"ann","levels":[1,2]})").end()));
    EXPECT_FALSE(archive->IsTempFileExist());

    Archives::ReleaseArchive<runtime::IJsonArchive<Profile>>("profile");
    auto again = Await(Archives::GetArchiveAsync<runtime::IJsonArchive<Profile>>("profile"));
    // The old archive is still held here, so the new one cannot reuse its address and the
    // comparison is meaningful.
    EXPECT_NE(again, archive);
    EXPECT_EQ(again->Value(), (Profile{5, "ann", {1, 2}}));
}

TEST_F(BasicObjectArchiveTest, ValueIsAnIndependentCopyAndMemoryValueIsTheLiveOne) {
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

TEST_F(BasicObjectArchiveTest, TextAndJsonKindsRoundTripThroughTheirByteForms) {
    auto text = Archives::GetArchive<runtime::IFileArchive>("notes");
    text->SetValue(std::string("h\xC3\xA9llo"));
    Await(text->Save());
    EXPECT_EQ(text->FilePath(), ObjectFile("notes.txt"));
    auto image = Await(text->ReadAllAsync());
    auto other = Archives::GetArchive<runtime::IFileArchive>("notes2");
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

TEST_F(BasicObjectArchiveTest, RestoreOfUndecodableBytesFailsAndKeepsTheStoredValue) {
    engine::ConsoleCapture console;
    auto archive = Archives::GetArchive<runtime::IJsonArchive<Profile>>("profile");
    archive->SetValue(Profile{8, "kept", {}});
    Await(archive->Save());
    // An opening brace followed by x is not JSON. The failed restore must leave both the stored
    // and the working value as they were.
    auto restore = archive->WriteAllAsync(Bytes{'{', 'x'});
    EXPECT_TRUE(engine.MainQueue().DrainUntil([&] { return restore.IsDone(); }));
    EXPECT_THROW(restore.Result(), runtime::ArgumentError);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "Deserialize failed:"));
    EXPECT_EQ(archive->Value()->name, "kept");
    EXPECT_EQ(archive->MemoryValue()->name, "kept");
    EXPECT_NE(runtime::FileUtils::ReadBytes(ObjectFile("profile.json")).size(), 0u);
}

TEST_F(BasicObjectArchiveTest, SaveAfterDisposeFailsButARunningSaveFinishes) {
    auto archive = Archives::GetArchive<runtime::IJsonArchive<Profile>>("profile");
    archive->SetValue(Profile{1, "a", {}});
    // Not awaited yet, so Dispose comes while this save may still be running. It has to finish all
    // the same; the save requested after Dispose fails at once.
    auto running = archive->Save();
    archive->Dispose();
    EXPECT_TRUE(Await(running));
    auto late = archive->Save();
    ASSERT_TRUE(late.IsDone());
    EXPECT_THROW(late.Result(), runtime::ArgumentError);
    auto fresh = Archives::GetArchive<runtime::IJsonArchive<Profile>>("profile");
    EXPECT_NE(fresh, archive);
    EXPECT_EQ(fresh->Value()->coins, 1);
}

TEST_F(CustomObjectArchiveTest, SavesDuringAWriteCoalesceIntoOneMoreWriteOfTheNewestValue) {
    auto archive = Open();
    // Closed before the first save, or the worker could finish encoding {1} before the other
    // values are set.
    codec->gate.Close();
    archive->SetValue(Record{{1}});
    auto first = archive->Save();
    codec->gate.WaitEntered(1); // the worker is encoding {1}
    archive->SetValue(Record{{2}});
    auto second = archive->Save();
    archive->SetValue(Record{{3}});
    auto third = archive->Save();
    codec->gate.Open();
    EXPECT_TRUE(Await(first));
    EXPECT_TRUE(Await(second));
    EXPECT_TRUE(Await(third));
    // One encode for {1}, held at the gate, and one for {3}. The value {2} was replaced before the
    // worker came back for more, yet its save still succeeds.
    EXPECT_EQ(codec->encodes.load(), 2);
    EXPECT_EQ(Read(Main()), (Bytes{'R', 3}));
    EXPECT_FALSE(Exists(Temp()));

    // The loop has ended: a new save starts a new one rather than joining the finished one.
    archive->SetValue(Record{{4}});
    EXPECT_TRUE(Await(archive->Save()));
    EXPECT_EQ(Read(Main()), (Bytes{'R', 4}));
}

TEST_F(CustomObjectArchiveTest, ClearDuringASaveLoopLeavesNoFile) {
    auto archive = Open();
    archive->SetValue(Record{{1}});
    Await(archive->Save());
    codec->gate.Close();
    archive->SetValue(Record{{2}});
    auto save = archive->Save();
    // The first save passed the gate once, so 2 means that the encode of {2} is being held. Clear
    // then runs in the middle of the save.
    codec->gate.WaitEntered(2);
    archive->Clear();
    codec->gate.Open();
    // The result is left unchecked; waiting matters, because a write finished after the checks
    // could bring the file back.
    Await(save);
    EXPECT_FALSE(Exists(Main()));
    EXPECT_FALSE(Exists(Temp()));
    EXPECT_FALSE(archive->Value().has_value());
    EXPECT_EQ(archive->MemoryValue(), nullptr);
}

TEST_F(CustomObjectArchiveTest, ClearAndDeleteAlsoRemoveTheTemporaryCopy) {
    Write(Main(), "R\x01");
    Write(Temp(), "R\x02");
    Open()->Clear();
    EXPECT_FALSE(Exists(Main()));
    EXPECT_FALSE(Exists(Temp()));

    Write(Temp(), "R\x02");
    Write(Main(), "R\x01");
    Archives::DeleteArchive<runtime::IObjectArchive<Record>>("levelRecord.bytes");
    EXPECT_FALSE(Exists(Main()));
    EXPECT_FALSE(Exists(Temp()));
    Archives::ReleaseArchive<runtime::IObjectArchive<Record>>("levelRecord");
    EXPECT_FALSE(Open()->Value().has_value());
}

TEST_F(CustomObjectArchiveTest, LoadRecoversFromTheTemporaryCopy) {
    struct Case {
        const char* name;
        std::optional<std::string> main, temp;
        std::optional<Record> loaded;
        std::optional<std::string> mainAfter;  ///< nullopt: no main file afterwards
        std::optional<std::string> asideAfter; ///< the damaged main file set aside, if any
    };
    // A main file that does not decode is set aside, so that no save overwrites it.
    const Case cases[] = {
        {"good main, stale copy", "R\x01", "R\x02", Record{{1}}, "R\x01", std::nullopt},
        {"bad main, good copy", "BAD", "R\x02", Record{{2}}, "R\x02", "BAD"},
        {"no main, good copy", std::nullopt, "R\x02", Record{{2}}, "R\x02", std::nullopt},
        {"no main, bad copy", std::nullopt, "BAD", std::nullopt, std::nullopt, std::nullopt},
        {"bad main, no copy", "BAD", std::nullopt, std::nullopt, std::nullopt, "BAD"},
        {"nothing", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    const auto aside = Main() + ".corrupt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The codec is registered again after the reset, before Open() needs it. Leftovers of the
        // case before, including the file set aside, are removed so that each case begins without
        // any of the three files.
        Archives::ResetForTests();
        Archives::RegisterObjectArchiveCreator<Record>(".bytes", codec);
        EXPECT_TRUE(faulty.Inner().Remove(Main()));
        EXPECT_TRUE(faulty.Inner().Remove(Temp()));
        EXPECT_TRUE(faulty.Inner().Remove(aside));
        if (c.main) {
            Write(Main(), *c.main);
        }
        if (c.temp) {
            Write(Temp(), *c.temp);
        }
        auto archive = Open();
        EXPECT_EQ(archive->Value(), c.loaded);
        // Holds whether the copy was used, stale, unreadable or not there to begin with.
        EXPECT_FALSE(Exists(Temp()));
        EXPECT_EQ(Exists(Main()), c.mainAfter.has_value());
        if (c.mainAfter) {
            EXPECT_EQ(Read(Main()), Bytes(c.mainAfter->begin(), c.mainAfter->end()));
        }
        EXPECT_EQ(Exists(aside), c.asideAfter.has_value());
        if (c.asideAfter) {
            EXPECT_EQ(Read(aside), Bytes(c.asideAfter->begin(), c.asideAfter->end()));
        }
    }
}

TEST_F(CustomObjectArchiveTest, ADamagedMainFileKeepsWhatDecodedSetsTheFileAsideAndSaysSoOnce) {
    Write(Main(), std::string("R\x01\x02\xFF\x03"));
    // An intact copy with another value. The main file still decodes up to 0xFF, so its {1, 2}
    // wins; the copy is a fallback for a main file that is missing or does not decode.
    Write(Temp(), "R\x07");
    engine::ConsoleCapture console;
    auto archive = Open();
    EXPECT_EQ(archive->Value(), (Record{{1, 2}}));
    // The damaged bytes are kept aside; the main file now holds what was kept, the stale copy is gone.
    EXPECT_EQ(Read(Main() + ".corrupt"), (Bytes{'R', 1, 2, 0xFF, 3}));
    EXPECT_EQ(Read(Main()), (Bytes{'R', 1, 2}));
    EXPECT_FALSE(Exists(Temp()));
    ASSERT_EQ(console.Count(engine::LogType::Error), 1u);
    EXPECT_EQ(console.Lines()[0].text,
              Main() + " is damaged (a byte 0xFF); kept 2 values; the damaged file is kept as " + Main() + ".corrupt");

    console.Clear();
    // Starts again on the rewritten file. It has no 0xFF any more, so Damage reports nothing and
    // no second error is logged.
    Archives::ResetForTests();
    Archives::RegisterObjectArchiveCreator<Record>(".bytes", codec);
    EXPECT_EQ(Open()->Value(), (Record{{1, 2}}));
    EXPECT_EQ(console.Count(engine::LogType::Error), 0u);
}

TEST_F(CustomObjectArchiveTest, ADamagedMainFileStaysWhenItCannotBeSetAside) {
    Write(Main(), std::string("R\x01\xFF"));
    // Fails one write, and only for a path that contains .corrupt. With no copy made, rewriting
    // the main file would lose the bytes from 0xFF on, so it has to stay as it is.
    faulty.FailNext(engine::FaultyFileSystem::Op::Write, 1, ".corrupt");
    engine::ConsoleCapture console;
    EXPECT_EQ(Open()->Value(), Record{{1}});
    EXPECT_EQ(Read(Main()), (Bytes{'R', 1, 0xFF}));
    EXPECT_FALSE(Exists(Main() + ".corrupt"));
    EXPECT_TRUE(
        console.Contains(engine::LogType::Error, "is damaged (a byte 0xFF); kept 1 values; it could not be set aside"));
}

TEST_F(CustomObjectArchiveTest, AFailedSaveIsLoggedAndObservableAndTheOldValueStaysRecoverable) {
    engine::SaveFailures::Clear();
    auto archive = Open();
    archive->SetValue(Record{{1}});
    ASSERT_TRUE(Await(archive->Save()));
    engine::ConsoleCapture console;
    // Hits the write that leads to the main file and not the one to the temporary copy, which
    // therefore survives the failed save.
    faulty.FailNext(engine::FaultyFileSystem::Op::Write, 1, "levelRecord.bytes.partial-");
    archive->SetValue(Record{{2}});
    EXPECT_FALSE(Await(archive->Save()));
    ASSERT_TRUE(archive->LastSaveError().has_value());
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "levelRecord.bytes"));
    EXPECT_TRUE(archive->IsTempFileExist());
    EXPECT_EQ(archive->MemoryValue()->values, std::vector<int>{2});
    // The run's end hears of it, and of its mending.
    const auto unsaved = engine::SaveFailures::Outstanding();
    ASSERT_EQ(unsaved.size(), 1u);
    EXPECT_EQ(unsaved[0].first, std::filesystem::path(Main()));
    EXPECT_EQ(unsaved[0].second, *archive->LastSaveError());

    // No SetValue is needed: the working value is still {2}, so saving again writes it and clears
    // the recorded failure.
    EXPECT_TRUE(Await(archive->Save()));
    EXPECT_FALSE(archive->LastSaveError().has_value());
    EXPECT_EQ(Read(Main()), (Bytes{'R', 2}));
    EXPECT_TRUE(engine::SaveFailures::Outstanding().empty());
}

// Cut the disk at every unit a save spends: a later load must find the old value or the new one.
TEST_F(CustomObjectArchiveTest, ACrashAtAnyPointOfASaveLeavesTheOldOrTheNewValue) {
    const Record oldValue{{1, 2, 3}};
    const Record newValue{{9, 8, 7, 6, 5}};
    // Gives each round the old value on disk and an open archive. The reboot ends the crash of the
    // round before, so it has to come before the save of the old value.
    auto prepare = [&] {
        Archives::ResetForTests();
        Archives::RegisterObjectArchiveCreator<Record>(".bytes", codec);
        faulty.Reboot();
        EXPECT_TRUE(faulty.Inner().Remove(Main()));
        EXPECT_TRUE(faulty.Inner().Remove(Temp()));
        auto archive = Open();
        archive->SetValue(oldValue);
        EXPECT_TRUE(Await(archive->Save()));
        return archive;
    };
    auto archive = prepare();
    // Reset after prepare(), so the units measure the second save alone.
    faulty.ResetCounters();
    archive->SetValue(newValue);
    ASSERT_TRUE(Await(archive->Save()));
    const std::uint64_t units = faulty.UnitsUsed();
    ASSERT_GT(units, 5u);

    engine::ConsoleCapture quiet;
    int sawOld = 0, sawNew = 0;
    for (std::uint64_t cut = 0; cut <= units; ++cut) {
        SCOPED_TRACE(cut);
        archive = prepare();
        faulty.CrashAfter(cut);
        archive->SetValue(newValue);
        // The result depends on the cut and is ignored. What counts is what a fresh archive finds
        // after the reboot.
        Await(archive->Save());
        faulty.Reboot();
        Archives::ResetForTests();
        Archives::RegisterObjectArchiveCreator<Record>(".bytes", codec);
        auto loaded = Open()->Value();
        ASSERT_TRUE(loaded.has_value());
        ASSERT_TRUE(*loaded == oldValue || *loaded == newValue);
        (*loaded == oldValue ? sawOld : sawNew)++;
    }
    // Both outcomes have to occur; a sweep that saw one of them alone would not have crossed the
    // point where the new value takes over.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}
