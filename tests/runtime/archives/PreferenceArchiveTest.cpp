/*
 * Tests the preference archive on a layered file system: a disk, a layer that injects faults and
 * counts units, and a gate that can hold a chosen write. Set calls change memory at once and the
 * file later, so tests await WaitForCompletion before they compare the file. Small changes go
 * through a writer; more than 20 new keys or deleted records lead to a compaction, which rewrites
 * the file without deleted records. Restart() forgets the open archives, so the next one loads
 * from disk. Expected files are stated as joined records, in file order.
 */
#include "runtime/archives/PreferenceArchive.h"

#include "engine/io/SaveFailures.h"
#include "runtime/ArchiveTestSupport.h"
#include "runtime/ImageBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using archive_test::ArchiveTest;
using archive_test::GatedFileSystem;
using image_test::Concat;
using runtime::Archives;
using runtime::Bytes;
using runtime::DataClient;
using runtime::PreferenceArchive;

namespace {

// Makes a record with the archive's own encoder, so tests can state a whole file as a sequence of
// values. The layout itself is pinned byte by byte in the first test.
Bytes Int(std::string_view key, std::int32_t value) { return DataClient::ToBytes<std::int32_t>(key, value); }
Bytes Long(std::string_view key, std::int64_t value) { return DataClient::ToBytes<std::int64_t>(key, value); }

Bytes Joined(const std::vector<Bytes>& records) {
    Bytes image;
    for (const Bytes& record : records) {
        image.insert(image.end(), record.begin(), record.end());
    }
    return image;
}

// Marks a record deleted by setting one bit in its fourth byte; its size and other bytes stay, as
// with a deletion made in place. The record is passed by value, so the caller's stays unmarked.
Bytes Deleted(Bytes record) {
    record[3] |= 0x40;
    return record;
}

/// Every key's value as an int, the way a test compares whole states.
std::map<std::string, std::int64_t> Contents(const Bytes& image) {
    // A sorted map, so two files with the same values in another record order compare equal.
    std::map<std::string, std::int64_t> out;
    for (const auto& [key, value] : DataClient::Bytes2FileHandle(image).DataFromFile) {
        out[key] = std::visit(
            [](const auto& v) -> std::int64_t {
                using V = std::decay_t<decltype(v)>;
                // Bool becomes 0 or 1. Kinds that are not compared here give -999, which none of
                // the tests stores, so they cannot pass for a real value.
                if constexpr (std::is_same_v<V, std::int32_t> || std::is_same_v<V, std::int64_t> ||
                              std::is_same_v<V, bool>) {
                    return static_cast<std::int64_t>(v);
                } else {
                    return -999;
                }
            },
            value.Data);
    }
    return out;
}

struct PreferenceArchiveTest : ArchiveTest {
    std::shared_ptr<PreferenceArchive> Open(const std::string& name = "p") {
        auto archive = Archives::GetArchive<runtime::IPreferenceArchive>(name);
        return std::dynamic_pointer_cast<PreferenceArchive>(archive);
    }
    /// Forgets every archive, as a new start of the game would.
    std::shared_ptr<PreferenceArchive> Restart(const std::string& name = "p") {
        Settle();
        Archives::ResetForTests();
        return Open(name);
    }
    bool Wait(const std::shared_ptr<PreferenceArchive>& archive) { return Await(archive->WaitForCompletion()); }

    std::string Main() const { return PrefsFile("p.prefs"); }
    std::string Temp() const { return PrefsFile("p.tmp"); }
    // A missing file and an empty one both come back empty, so a test that cares asks Exists as
    // well.
    Bytes Read(const std::string& path) { return faulty.Inner().ReadAll(path).value_or(Bytes{}); }
    bool Exists(const std::string& path) { return faulty.Inner().Exists(path); }
    void Write(const std::string& path, const Bytes& bytes) {
        EXPECT_TRUE(faulty.Inner().CreateDirectories(std::filesystem::path(path).parent_path()));
        ASSERT_TRUE(faulty.Inner().WriteAll(path, bytes));
    }

    engine::FaultyFileSystem faulty;
    // Calls pass through the gate first, then the fault layer. The three members depend on each
    // other in this order, so they are built from the inside out and torn down in reverse, the
    // override first.
    GatedFileSystem gated{faulty};
    engine::ScopedFileSystemOverride useGated{gated};
};

} // namespace

TEST_F(PreferenceArchiveTest, WritesTheRecordFormatAndSkipsUnchangedValues) {
    auto prefs = Open();
    EXPECT_EQ(prefs->FilePath(), Main());
    EXPECT_EQ(prefs->ArchiveName(), "p.prefs");
    prefs->SetInt("abc", 5);
    EXPECT_TRUE(Wait(prefs));
    EXPECT_EQ(Read(Main()), (Bytes{0x0C, 0, 0, 0, 0x02, 0x03, 0, 0, 0, 0x61, 0x62, 0x63, 0x05, 0, 0, 0}));
    EXPECT_FALSE(Exists(Temp()));

    faulty.ResetCounters();
    prefs->SetInt("abc", 5);
    auto idle = prefs->WaitForCompletion();
    EXPECT_TRUE(idle.IsDone()); // nothing was started
    EXPECT_EQ(faulty.UnitsUsed(), 0u);

    EXPECT_EQ(prefs->GetInt("abc", 0), 5);
    EXPECT_EQ(prefs->GetInt("missing", -1), -1);
    try {
        // The first set fixes a key's type. Even an equal number is refused as a long, with an
        // argument error on set and a format error on get.
        prefs->SetLong("abc", 5);
        FAIL();
    } catch (const runtime::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "The different type of Key abc already exist.");
    }
    try {
        prefs->GetLong("abc", 0);
        FAIL();
    } catch (const runtime::FormatError& e) {
        EXPECT_STREQ(e.what(), "The value type of the key [abc] is not matched.");
    }
}

TEST_F(PreferenceArchiveTest, AChangeOfTheSameLengthIsPatchedInPlace) {
    auto prefs = Open();
    prefs->SetInt("a", 1);
    prefs->SetLong("b", 2);
    prefs->SetBool("c", true);
    Wait(prefs);
    // An int stays an int and a bool a bool, so the new records are as long as the old ones and
    // take their places. The order a, b, c in the file and the compaction count of 0 show it.
    prefs->SetInt("a", -7);
    prefs->SetBool("c", false);
    Wait(prefs);
    EXPECT_EQ(Read(Main()), Concat({Int("a", -7), Long("b", 2), DataClient::ToBytes("c", false)}));
    EXPECT_EQ(prefs->CompactionCount(), 0u);

    auto again = Restart();
    EXPECT_EQ(again->GetInt("a", 0), -7);
    EXPECT_EQ(again->GetLong("b", 0), 2);
    EXPECT_FALSE(again->GetBool("c", true));
}

// The sets of one frame reach the file in one write, and no wait for completion answers before
// that write is done.
TEST_F(PreferenceArchiveTest, TheSetsOfOneFrameGoToTheFileInOneWrite) {
    auto prefs = Open();
    faulty.ResetCounters();
    Bytes expected;
    for (int i = 0; i < 5; ++i) {
        prefs->SetInt("k" + std::to_string(i), i);
        expected = Concat({expected, Int("k" + std::to_string(i), i)});
    }
    // Returns a task and does not block. The writes run only when the test awaits it, which is why
    // the log is still empty here.
    auto done = prefs->WaitForCompletion();
    EXPECT_FALSE(done.IsDone()) << "the writes are still to be made";
    EXPECT_TRUE(faulty.Log().empty()) << "nothing is written before the frame's work has run";
    EXPECT_TRUE(Await(done));
    EXPECT_EQ(Read(Main()), expected);
    const auto log = faulty.Log();
    // A main write ends in a rename onto the main path, so counting such lines counts writes. The
    // size test comes first because the subtraction is unsigned and would wrap for a line shorter
    // than the path.
    const auto mainWrites = std::count_if(log.begin(), log.end(), [&](const std::string& line) {
        return line.rfind("rename ", 0) == 0 && line.size() >= Main().size() &&
               line.compare(line.size() - Main().size(), Main().size(), Main()) == 0;
    });
    EXPECT_EQ(mainWrites, 1) << ::testing::PrintToString(log);
}

TEST_F(PreferenceArchiveTest, TheTwentyFirstNewKeyStartsACompaction) {
    auto prefs = Open();
    Bytes expected;
    for (int i = 0; i < 20; ++i) {
        prefs->SetInt("k" + std::to_string(i), i);
        expected = Concat({expected, Int("k" + std::to_string(i), i)});
        // Waiting after each key makes each its own write. The twentieth still starts no
        // compaction; k20 is the twenty-first.
        Wait(prefs);
    }
    EXPECT_EQ(prefs->CompactionCount(), 0u);
    prefs->SetInt("k20", 20);
    expected = Concat({expected, Int("k20", 20)});
    EXPECT_TRUE(Wait(prefs));
    EXPECT_EQ(prefs->CompactionCount(), 1u);
    // No record was deleted, so the rewritten file equals the one that appending would give; the
    // count above is what shows the compaction.
    EXPECT_EQ(Read(Main()), expected);
}

// A frame that sets more new keys than start a compaction still costs the file one write: the
// compaction waits for the frame's sets and writes them all, and no wait answers before it is done.
// The keys then sit where the rewrite put them, so a later change patches the right bytes.
TEST_F(PreferenceArchiveTest, AFrameOfSetsPastTheThresholdGoesToTheFileInOneRewrite) {
    auto prefs = Open();
    prefs->SetInt("first", 1);
    ASSERT_TRUE(Wait(prefs));
    faulty.ResetCounters();
    std::vector<Bytes> records{Int("first", 2)};
    prefs->SetInt("first", 2);
    for (int i = 0; i < 50; ++i) {
        prefs->SetInt("k" + std::to_string(i), i);
        records.push_back(Int("k" + std::to_string(i), i));
    }
    auto done = prefs->WaitForCompletion();
    EXPECT_FALSE(done.IsDone()) << "the rewrite is still to be made";
    EXPECT_TRUE(faulty.Log().empty()) << "nothing is written before the frame's work has run";
    EXPECT_TRUE(Await(done));
    EXPECT_EQ(prefs->CompactionCount(), 1u);
    EXPECT_EQ(Read(Main()), Joined(records));
    EXPECT_FALSE(Exists(Temp()));
    const auto log = faulty.Log();
    const auto mainWrites = std::count_if(log.begin(), log.end(), [&](const std::string& line) {
        return line.rfind("rename ", 0) == 0 && line.size() >= Main().size() &&
               line.compare(line.size() - Main().size(), Main().size(), Main()) == 0;
    });
    EXPECT_EQ(mainWrites, 1) << ::testing::PrintToString(log);

    prefs->SetInt("k7", 70);
    prefs->SetInt("first", 3);
    EXPECT_TRUE(Wait(prefs));
    EXPECT_EQ(prefs->CompactionCount(), 1u) << "in-place changes start no compaction";
    records[0] = Int("first", 3);
    // The key first takes index 0, so k0 is at 1 and k7 at 8.
    records[8] = Int("k7", 70);
    EXPECT_EQ(Read(Main()), Joined(records));
    auto again = Restart();
    EXPECT_EQ(again->GetInt("k7", 0), 70);
    EXPECT_EQ(again->GetInt("k49", 0), 49);
    EXPECT_EQ(again->Count(), 51u);
}

TEST_F(PreferenceArchiveTest, ALeftoverCopyIsTrustedAndReplacesTheMainFile) {
    const Bytes before = Concat({Int("a", 1), Int("b", 2)});
    Write(Temp(), before);
    Write(Main(), Concat({Int("a", 9), Int("b", 2), Int("c", 3)})); // an interrupted writer got this far
    auto prefs = Open();
    // The copy says a is 1, the main file says 9. The copy wins whole: c, which exists in the main
    // file alone, is gone too.
    EXPECT_EQ(prefs->GetInt("a", 0), 1);
    EXPECT_EQ(prefs->GetInt("c", -1), -1);
    EXPECT_FALSE(Exists(Temp()));
    EXPECT_EQ(Read(Main()), before);
}

TEST_F(PreferenceArchiveTest, SetsDuringACompactionAreMergedAfterTheRewrite) {
    // More than 20 deleted records: the load compacts at once.
    Bytes image;
    for (int i = 0; i < 21; ++i) {
        image = Concat({image, Deleted(Int("old" + std::to_string(i), i))});
    }
    image = Concat({image, Int("a", 1), Int("b", 2)});
    Write(Main(), image);
    // Armed before Open, because the load itself starts the compaction whose write is to be held.
    gated.Arm("p.prefs.partial-");
    auto prefs = Open();
    gated.WaitHeld(); // the rewrite is writing {a, b}
    // The held rewrite already carries a as 1. The new value is served from memory at once, and
    // the file gets it only after the rewrite.
    prefs->SetInt("a", 10);
    prefs->SetInt("z", 26);
    EXPECT_EQ(prefs->GetInt("a", 0), 10);
    gated.Open();
    EXPECT_TRUE(Wait(prefs));
    EXPECT_EQ(prefs->CompactionCount(), 1u);
    // The rewritten file, the rewritten "a" marked deleted, then the merged records.
    EXPECT_EQ(Read(Main()), Concat({Deleted(Int("a", 1)), Int("b", 2), Int("a", 10), Int("z", 26)}));

    // The load's garbage count was not reset by its compaction: the next change compacts again.
    prefs->SetInt("b", 3);
    EXPECT_TRUE(Wait(prefs));
    EXPECT_EQ(prefs->CompactionCount(), 2u);
    // The second rewrite drops the deleted a and puts the new b in the old one's place, so b now
    // comes first.
    EXPECT_EQ(Read(Main()), Concat({Int("b", 3), Int("a", 10), Int("z", 26)}));
    auto again = Restart();
    EXPECT_EQ(Contents(Read(Main())), (std::map<std::string, std::int64_t>{{"a", 10}, {"b", 3}, {"z", 26}}));
    EXPECT_EQ(again->GetInt("z", 0), 26);
}

TEST_F(PreferenceArchiveTest, BackupImagesHoldNoDeletedRecordsAndRestoreIntoACompactFile) {
    // The value 1 << 40 does not fit in 32 bits and its low 32 bits are 0, so a value cut to an
    // int would show.
    Write(Main(), Concat({Deleted(Int("gone", 1)), Int("a", 1), Long("b", 1LL << 40)}));
    auto prefs = Open();
    const Bytes image = Await(prefs->ReadAllAsync());
    EXPECT_EQ(image, Concat({Int("a", 1), Long("b", 1LL << 40)}));

    auto other = Open("q");
    // A restore replaces and does not merge: this key has to be gone afterwards.
    other->SetInt("stale", 1);
    Wait(other);
    Await(other->WriteAllAsync(image));
    EXPECT_TRUE(Wait(other));
    EXPECT_EQ(other->GetInt("stale", -1), -1);
    EXPECT_EQ(other->GetLong("b", 0), 1LL << 40);
    EXPECT_EQ(Read(PrefsFile("q.prefs")), image);

    // One byte over the limit is refused, and what the earlier restore brought in stays readable.
    auto tooLarge = other->WriteAllAsync(Bytes(PreferenceArchive::MaxFileLength + 1, 0));
    EXPECT_TRUE(engine.MainQueue().DrainUntil([&] { return tooLarge.IsDone(); }));
    EXPECT_THROW(tooLarge.Result(), runtime::NotSupportedError);
    EXPECT_EQ(other->GetInt("a", 0), 1);
}

TEST_F(PreferenceArchiveTest, ADamagedFileKeepsItsGoodRecordsAndIsSetAsideBeforeTheRewrite) {
    engine::ConsoleCapture console;
    Bytes cut = Int("c", 3);
    // An int record for a one-letter key takes 14 bytes. This one is cut to 12, inside its value,
    // and lies at offset 28, after two whole records.
    cut.resize(cut.size() - 2);
    const Bytes damaged = Concat({Int("a", 1), Int("b", 2), cut});
    Write(Main(), damaged);
    auto prefs = Open();
    EXPECT_TRUE(Wait(prefs));
    EXPECT_EQ(prefs->GetInt("b", 0), 2);
    EXPECT_EQ(Read(Main()), Concat({Int("a", 1), Int("b", 2)}));
    EXPECT_EQ(Read(prefs->CorruptFilePath()), damaged);
    EXPECT_TRUE(console.Contains(engine::LogType::Warning, "Load From File failed."));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "p.prefs.corrupt"));
}

TEST_F(PreferenceArchiveTest, ADamagedFileWhoseCopyCannotBeWrittenKeepsItsDamagedRecords) {
    Bytes cut = Int("c", 3);
    cut.resize(cut.size() - 2);
    const Bytes damaged = Concat({Int("a", 1), Int("b", 2), cut});
    Write(Main(), damaged);
    engine::SaveFailures::Clear();
    engine::ConsoleCapture console;
    // The rewrite would drop the cut record, so it may go ahead only once a copy of the damaged
    // file exists. With this write failing, the archive reads the good values but its saves fail
    // for the rest of this run.
    faulty.FailNext(engine::FaultyFileSystem::Op::Write, 1, "p.prefs.corrupt");

    auto prefs = Open();

    EXPECT_FALSE(Wait(prefs)) << "the compaction would drop the damaged records";
    EXPECT_EQ(prefs->GetInt("b", 0), 2) << "the good records are read";
    EXPECT_FALSE(console.Contains("a copy is kept"));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "Preference file " + Main() +
                                                             " damaged at offset 28; no copy "
                                                             "of it could be written ("));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "it is kept as it is, and nothing is saved over it"));
    prefs->SetInt("a", 5);
    EXPECT_FALSE(Wait(prefs));
    EXPECT_EQ(Read(Main()), damaged) << "kept byte for byte";
    EXPECT_FALSE(Exists(prefs->CorruptFilePath()));
    ASSERT_TRUE(engine::SaveFailures::Outstanding(Main())) << "the run's end says the preferences were not kept";

    // With room for the copy, the next start keeps it and compacts as usual.
    prefs = Restart();
    EXPECT_TRUE(Wait(prefs));
    EXPECT_EQ(Read(prefs->CorruptFilePath()), damaged);
    EXPECT_EQ(Read(Main()), Concat({Int("a", 1), Int("b", 2)}));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "a copy is kept as " + prefs->CorruptFilePath()));
    engine::SaveFailures::Clear();
}

TEST_F(PreferenceArchiveTest, AFileTooLargeToReadIsSetAsideNotOverwritten) {
    engine::ConsoleCapture console;
    // One byte over the limit. The whole file has to turn up under the other name, and with no
    // values left the archive writes no main file.
    const Bytes huge(PreferenceArchive::MaxFileLength + 1, 0x11);
    Write(Main(), huge);
    auto prefs = Open();
    EXPECT_TRUE(Wait(prefs));
    EXPECT_EQ(prefs->Count(), 0u);
    EXPECT_EQ(Read(prefs->CorruptFilePath()), huge);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "file is too large!=>1048577"));
    EXPECT_FALSE(Exists(Main())) << "no values is no file";
}

TEST_F(PreferenceArchiveTest, AFileThatCannotBeReadIsKeptAndItsSavesFail) {
    const Bytes stored = Concat({Int("a", 1), Int("b", 2)});
    Write(Main(), stored);
    engine::SaveFailures::Clear();
    engine::ConsoleCapture console;
    // A high count keeps reads of the main file failing through repeated tries. Reboot() later
    // lifts what is left of it.
    faulty.FailNext(engine::FaultyFileSystem::Op::Read, 1000, Main());
    auto prefs = Open();
    EXPECT_FALSE(Wait(prefs)) << "nothing may be written over the unread file";
    // The stored 1 is unknown to the archive, so the fallback is returned. Saving in this state
    // would write a file without the old values, which is why saves fail.
    EXPECT_EQ(prefs->GetInt("a", 0), 0);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "Preference file " + Main() + " cannot be read; it is kept"));
    prefs->SetInt("a", 5);
    EXPECT_FALSE(Wait(prefs));
    EXPECT_EQ(Read(Main()), stored) << "a save replaced the unread file";
    EXPECT_FALSE(Exists(prefs->CorruptFilePath())) << "an unread file is no damaged one";
    const auto unsaved = engine::SaveFailures::Outstanding();
    ASSERT_EQ(unsaved.size(), 1u) << "the run's last line must say the preferences were not kept";
    EXPECT_EQ(unsaved[0].first, std::filesystem::path(Main()));

    // Once it reads again, every value is still there.
    faulty.Reboot();
    prefs = Restart();
    EXPECT_TRUE(Wait(prefs));
    EXPECT_EQ(prefs->GetInt("a", 0), 1);
    EXPECT_EQ(prefs->GetInt("b", 0), 2);
    engine::SaveFailures::Clear();
}

TEST_F(PreferenceArchiveTest, AnEmptyFileIsSetAsideAndSaidOnce) {
    // The archive never writes an empty file, so one on disk lost its values.
    Write(Main(), Bytes{});
    engine::ConsoleCapture console;
    auto prefs = Open();
    EXPECT_TRUE(Wait(prefs));
    EXPECT_EQ(prefs->Count(), 0u);
    // Asks Exists, since Read gives the same empty bytes for a missing copy.
    EXPECT_TRUE(Exists(prefs->CorruptFilePath()));
    EXPECT_FALSE(Exists(Main()));
    EXPECT_TRUE(
        console.Contains(engine::LogType::Error, "Preference file " + Main() +
                                                     " unusable (it is empty; no values were kept); set aside as " +
                                                     prefs->CorruptFilePath()));

    prefs->SetInt("a", 1);
    EXPECT_TRUE(Wait(prefs));
    console.Clear();
    prefs = Restart();
    EXPECT_EQ(prefs->GetInt("a", 0), 1);
    EXPECT_EQ(console.Count(engine::LogType::Error), 0u);
}

TEST_F(PreferenceArchiveTest, EveryDamageKeepsItsOwnCopyUnderItsOwnFilesName) {
    // An empty scratch copy: its copy carries the scratch file's name, not the main file's.
    Write(Temp(), Bytes{});
    engine::ConsoleCapture console;
    auto prefs = Open();
    EXPECT_TRUE(Wait(prefs));
    EXPECT_TRUE(Exists(Temp() + ".corrupt"));
    EXPECT_FALSE(Exists(prefs->CorruptFilePath()));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "set aside as " + Temp() + ".corrupt"));

    // Two damages of the main file: the second copy does not replace the first.
    Write(Main(), Bytes{1});
    prefs = Restart();
    EXPECT_TRUE(Wait(prefs));
    Write(Main(), Bytes{2});
    prefs = Restart();
    EXPECT_TRUE(Wait(prefs));
    // The first copy keeps the plain name and the second gets .1, so an older copy is not
    // overwritten.
    EXPECT_EQ(Read(prefs->CorruptFilePath()), Bytes{1});
    EXPECT_EQ(Read(prefs->CorruptFilePath() + ".1"), Bytes{2});
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "a copy is kept as " + prefs->CorruptFilePath() + ".1"));
}

TEST_F(PreferenceArchiveTest, AFailedWriteIsReportedAndTheNextChangeRewritesEverything) {
    auto prefs = Open();
    prefs->SetInt("a", 1);
    Wait(prefs);
    engine::ConsoleCapture console;
    // The fault hits the write that leads to the main file, so the file keeps the state before b.
    faulty.FailNext(engine::FaultyFileSystem::Op::Write, 1, "p.prefs.partial-");
    prefs->SetInt("b", 2);
    EXPECT_FALSE(Wait(prefs));
    EXPECT_TRUE(prefs->LastWriteError().has_value());
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "p.prefs"));
    EXPECT_EQ(Contents(Read(Main())), (std::map<std::string, std::int64_t>{{"a", 1}}));

    // Only c is set, but b is still held in memory and has to reach the file with it.
    prefs->SetInt("c", 3);
    EXPECT_TRUE(Wait(prefs));
    EXPECT_FALSE(prefs->LastWriteError().has_value());
    EXPECT_EQ(Contents(Read(Main())), (std::map<std::string, std::int64_t>{{"a", 1}, {"b", 2}, {"c", 3}}));
}

TEST_F(PreferenceArchiveTest, DisposedArchivesRefuseChangesButStillRead) {
    auto prefs = Open();
    prefs->SetInt("a", 1);
    // No wait after the set: the pending write has to finish even though the archive is disposed.
    // Reads still work, changes throw, and the next Open() makes a new archive.
    prefs->Dispose();
    EXPECT_TRUE(Wait(prefs));
    EXPECT_EQ(prefs->GetInt("a", 0), 1);
    EXPECT_THROW(prefs->SetInt("a", 2), runtime::ArgumentError);
    EXPECT_NE(Open(), prefs);
}

// Cut the disk at every unit a writer and a compaction spend: a later load finds every key as it
// was before the changes, or every key as it was after them, never a mix and never nothing.
TEST_F(PreferenceArchiveTest, ACrashAtAnyPointLeavesTheOldOrTheNewContent) {
    struct Case {
        const char* name;
        int newKeys; ///< new keys added besides the change of "a"; 21 or more compact
    };
    // Two new keys stay with the writer; 21 pass the limit of 20 and force the rewrite, so both
    // ways of changing the file are swept.
    const Case cases[] = {{"writer", 2}, {"compaction", 21}};
    engine::ConsoleCapture quiet;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::int64_t> before{{"a", 1}, {"b", 2}};
        std::map<std::string, std::int64_t> after = before;
        after["a"] = 10;
        for (int i = 0; i < c.newKeys; ++i) {
            after["n" + std::to_string(i)] = i;
        }
        auto change = [&](const std::shared_ptr<PreferenceArchive>& prefs) {
            // Held at the copy so every change is pending before the writer takes any.
            gated.Arm("p.tmp.partial-");
            prefs->SetInt("a", 10);
            for (int i = 0; i < c.newKeys; ++i) {
                prefs->SetInt("n" + std::to_string(i), i);
            }
            gated.Open();
            Wait(prefs);
        };
        // Each round starts from the same two records with no scratch copy, since a leftover one
        // would replace the main file on load.
        auto prepare = [&] {
            faulty.Reboot();
            EXPECT_TRUE(faulty.Inner().Remove(Main()));
            EXPECT_TRUE(faulty.Inner().Remove(Temp()));
            Write(Main(), Concat({Int("a", 1), Int("b", 2)}));
            return Restart();
        };
        auto prefs = prepare();
        faulty.ResetCounters();
        change(prefs);
        const std::uint64_t units = faulty.UnitsUsed();
        ASSERT_EQ(Contents(Read(Main())), after);
        ASSERT_GT(units, 10u);

        int sawBefore = 0, sawAfter = 0;
        for (std::uint64_t cut = 0; cut <= units; ++cut) {
            SCOPED_TRACE(cut);
            prefs = prepare();
            faulty.CrashAfter(cut);
            change(prefs);
            faulty.Reboot();
            auto loaded = Restart();
            std::map<std::string, std::int64_t> seen;
            // Asks for the keys of the later state, which include those of the earlier one. -1 can
            // stand for a missing key because no value here is -1; old content gives just a = 1
            // and b = 2.
            for (const auto& [key, value] : after) {
                if (loaded->GetInt(key, -1) != -1) {
                    seen[key] = loaded->GetInt(key, -1);
                }
            }
            ASSERT_TRUE(seen == before || seen == after);
            (seen == before ? sawBefore : sawAfter)++;
        }
        // Seeing both states shows that the cuts reach to either side of the switch.
        EXPECT_GT(sawBefore, 0);
        EXPECT_GT(sawAfter, 0);
    }
}

TEST_F(PreferenceArchiveTest, RefusesAChangeThatWouldOutgrowAReadableFile) {
    auto prefs = Open();
    // An int record is 13 bytes plus its key, so ten of these take 1,000,140 bytes and fit, while
    // the eleventh would bring the file to 1,100,155 and is refused.
    const std::string big(100000, 'k');
    for (int i = 0; i < 10; ++i) {
        prefs->SetInt(big + std::to_string(i), i);
    }
    try {
        prefs->SetInt(big + "10", 10);
        FAIL();
    } catch (const runtime::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Value is too long.");
    }
    // A refused value must not stay in memory either, or reads would show a key that the file does
    // not have.
    EXPECT_EQ(prefs->GetInt(big + "10", -1), -1);
    EXPECT_TRUE(Wait(prefs));
    auto again = Restart();
    EXPECT_EQ(again->Count(), 10u);
}
