/*
 * Tests the atomic file write, the setting aside of damaged files and the file systems that such
 * tests lean on. FaultyFileSystem counts work in units and can crash after a given number or fail
 * chosen operations; the crash tests set up through its Inner store, so that this costs no units,
 * and call Reboot before they look at what survived. The checks of the write rest on its order of
 * scratch file, rename and folder flush. The last test runs one script against the disk and the
 * in-memory store and compares the answers.
 */
#include "engine/io/Files.h"

#include "engine/io/SaveFailures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::Bytes;
using engine::FaultyFileSystem;
using engine::FileSystem;

Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "bubble-files-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

/// Files of a folder other than the given ones.
std::vector<std::string> Others(FileSystem& files, const fs::path& dir, const std::vector<std::string>& known) {
    std::vector<std::string> others;
    // A folder that can't be listed counts as having no names, so an empty answer alone doesn't
    // prove that the folder is there.
    for (auto& name : files.ListDirectory(dir).value_or(std::vector<std::string>{})) {
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            others.push_back(name);
        }
    }
    return others;
}

} // namespace

TEST(WriteFileAtomic, EveryCrashPointLeavesTheOldOrTheNewContent) {
    struct Case {
        const char* name;
        std::optional<std::string> old;
        std::string fresh;
    };
    const Case cases[] = {
        {"replace", "old content of the file", "the new content, longer than the old one"},
        {"shrink", "a long old content that is longer", "short"},
        {"create", std::nullopt, "first content"},
        {"empty", "old", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto setUp = [&](FaultyFileSystem& files) {
            ASSERT_TRUE(files.Inner().CreateDirectories("/data"));
            if (c.old) {
                ASSERT_TRUE(files.Inner().WriteAll("/data/prefs.json", B(*c.old)));
            }
        };
        // A run without a crash measures the whole write in units. The floor is one to start the
        // file, one for each byte, and one each for rename and folder flush: 3 + 5 = 8 for the
        // text "short".
        FaultyFileSystem probe;
        setUp(probe);
        ASSERT_TRUE(engine::WriteFileAtomic("/data/prefs.json", B(c.fresh), probe));
        const std::uint64_t units = probe.UnitsUsed();
        ASSERT_GE(units, 3u + c.fresh.size());

        int sawOld = 0;
        int sawNew = 0;
        // Goes up to and including the full count. At the last value all the work is done and the
        // crash falls before the return, so the call fails although the new content is in place.
        for (std::uint64_t cut = 0; cut <= units; ++cut) {
            SCOPED_TRACE("cut after " + std::to_string(cut) + " of " + std::to_string(units));
            FaultyFileSystem files;
            setUp(files);
            files.CrashAfter(cut);
            auto result = engine::WriteFileAtomic("/data/prefs.json", B(c.fresh), files);
            EXPECT_FALSE(result.ok) << "every cut, even after the last unit, ends the process before it returns";
            files.Reboot();

            auto content = files.ReadAll("/data/prefs.json");
            if (content == std::optional<Bytes>(B(c.fresh))) {
                ++sawNew;
            } else {
                EXPECT_EQ(content, c.old ? std::optional<Bytes>(B(*c.old)) : std::nullopt);
                ++sawOld;
            }
            // A crash may leave a scratch file, since nothing ran to remove it, but its name must
            // be one that a later clean-up can recognize.
            for (auto& name : Others(files, "/data", {"prefs.json"})) {
                EXPECT_TRUE(engine::IsAtomicScratchName(name)) << name;
            }
        }
        // Seeing both outcomes proves that the cuts fell on both sides of the rename.
        EXPECT_GT(sawOld, 0);
        EXPECT_GT(sawNew, 0);
    }
}

TEST(WriteFileAtomic, WritesScratchThenRenamesThenFlushesTheFolder) {
    FaultyFileSystem files;
    ASSERT_TRUE(files.Inner().CreateDirectories("/d"));
    ASSERT_TRUE(engine::WriteFileAtomic("/d/a.bin", B("12345"), files));
    auto log = files.Log();
    // The write may first read the target to see whether it already holds the bytes, so reads
    // don't count as steps.
    std::erase_if(log, [](const std::string& line) { return line.rfind("read ", 0) == 0; });
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].rfind("write /d/a.bin.partial-", 0), 0u) << log[0];
    EXPECT_EQ(log[1].rfind("rename /d/a.bin.partial-", 0), 0u) << log[1];
    EXPECT_NE(log[1].find(" /d/a.bin"), std::string::npos) << log[1];
    // The flush comes last because a rename changes an entry of the folder, and that change is
    // sure to last only once the folder is flushed.
    EXPECT_EQ(log[2], "syncdir /d");
    EXPECT_EQ(files.ReadAll("/d/a.bin"), B("12345"));
    EXPECT_EQ(Others(files, "/d", {"a.bin"}), std::vector<std::string>{});
}

TEST(WriteFileAtomic, ReportsFailuresAsValuesAndCleansUp) {
    struct Case {
        const char* name;
        FaultyFileSystem::Op failing;
        bool targetIsNew;
    };
    // The folder flush is the only one of the three that comes after the rename, so its failure is
    // reported with the new bytes already in place. In the other two cases the old content
    // remains.
    const Case cases[] = {
        {"write fails", FaultyFileSystem::Op::Write, false},
        {"rename fails", FaultyFileSystem::Op::Rename, false},
        {"folder flush fails", FaultyFileSystem::Op::SyncDirectory, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FaultyFileSystem files;
        ASSERT_TRUE(files.Inner().CreateDirectories("/d"));
        ASSERT_TRUE(files.Inner().WriteAll("/d/a", B("old")));
        files.FailNext(c.failing);
        auto result = engine::WriteFileAtomic("/d/a", B("new"), files);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(files.ReadAll("/d/a"), B(c.targetIsNew ? "new" : "old"));
        EXPECT_EQ(Others(files, "/d", {"a"}), std::vector<std::string>{});
    }
}

TEST(WriteFileAtomic, SkipsARewriteOfTheSameBytesUnlessTheLastWriteFailed) {
    // The record of failed writes outlives a single file system object, so it is emptied before
    // and after; an entry left for /d/a would force a write that this test expects to be skipped.
    engine::SaveFailures::Clear();
    FaultyFileSystem files;
    ASSERT_TRUE(files.Inner().CreateDirectories("/d"));
    ASSERT_TRUE(engine::WriteFileAtomic("/d/a", B("same"), files));
    // Looking at a file is allowed when nothing changes, so reads and existence checks are left
    // out of the count.
    const auto changes = [&] {
        std::vector<std::string> changed;
        for (const auto& line : files.Log()) {
            if (line.rfind("read ", 0) != 0 && line.rfind("exists ", 0) != 0) {
                changed.push_back(line);
            }
        }
        return changed;
    };
    const std::size_t afterFirst = changes().size();

    ASSERT_TRUE(engine::WriteFileAtomic("/d/a", B("same"), files));
    EXPECT_EQ(changes().size(), afterFirst) << "the same bytes again: nothing is written or flushed";

    // A folder flush that failed leaves the bytes in place but not durable: the same bytes go again.
    files.FailNext(FaultyFileSystem::Op::SyncDirectory);
    EXPECT_FALSE(engine::WriteFileAtomic("/d/a", B("other"), files));
    EXPECT_TRUE(engine::SaveFailures::Outstanding("/d/a"));
    // Taken after the failed call, whose own steps may be in the log too, so the retry alone
    // accounts for the 3.
    const std::size_t afterFailure = changes().size();
    ASSERT_TRUE(engine::WriteFileAtomic("/d/a", B("other"), files));
    EXPECT_EQ(changes().size(), afterFailure + 3) << "write, rename and folder flush";
    EXPECT_FALSE(engine::SaveFailures::Outstanding("/d/a"));
    EXPECT_EQ(files.ReadAll("/d/a"), B("other"));

    // Bytes that differ, even only in length, are written.
    ASSERT_TRUE(engine::WriteFileAtomic("/d/a", B("othe"), files));
    EXPECT_EQ(files.ReadAll("/d/a"), B("othe"));
    engine::SaveFailures::Clear();
}

TEST(WriteFileAtomic, FailsWithoutThrowingWhenTheFolderIsMissing) {
    TempDir dir;
    auto result = engine::WriteFileAtomic(dir.path / "missing" / "a.txt", std::string_view("x"), FileSystem::Posix());
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("missing"), std::string::npos) << result.error;
}

TEST(WriteFileAtomic, ReplacesAFileOnDiskWithoutLeavingScratchFiles) {
    TempDir dir;
    auto& disk = FileSystem::Posix();
    fs::path target = dir.path / "save.bin";
    ASSERT_TRUE(engine::WriteFileAtomic(target, std::string_view("first"), disk));
    ASSERT_TRUE(engine::WriteFileAtomic(target, std::string_view("second"), disk));
    EXPECT_EQ(disk.ReadAll(target), B("second"));
    EXPECT_EQ(disk.ListDirectory(dir.path), std::vector<std::string>{"save.bin"});
}

TEST(MoveAside, KeepsEveryCopyUpToTheCapDroppingTheOldest) {
    engine::MemoryFileSystem files;
    ASSERT_TRUE(files.CreateDirectories("/d"));
    const fs::path file = "/d/record";
    std::vector<fs::path> asides;
    // Two more damages than there are places. The first copies get .corrupt, .corrupt.1 and so on;
    // once the places are full the oldest is dropped and the others move down one name, so after
    // the loop damages 0 and 1 are gone and .corrupt holds damage 2.
    for (int damage = 0; damage < engine::MaxSetAsideCopies + 2; ++damage) {
        ASSERT_TRUE(files.WriteAll(file, B("damage " + std::to_string(damage))));
        auto moved = engine::MoveAside(file, files);
        ASSERT_TRUE(moved.result) << moved.result.error;
        EXPECT_FALSE(files.Exists(file));
        EXPECT_EQ(files.ReadAll(moved.aside), B("damage " + std::to_string(damage)));
        asides.push_back(moved.aside);
    }
    EXPECT_EQ(asides[0], "/d/record.corrupt");
    EXPECT_EQ(asides[1], "/d/record.corrupt.1");
    EXPECT_EQ(asides[engine::MaxSetAsideCopies - 1], asides.back()) << "past the cap the newest takes the last name";
    // The cap holds the newest copies in order of age; the two oldest went.
    EXPECT_EQ(files.ReadAll("/d/record.corrupt"), B("damage 2"));
    EXPECT_EQ(files.ReadAll(asides.back()), B("damage " + std::to_string(engine::MaxSetAsideCopies + 1)));
    EXPECT_EQ(files.ListDirectory("/d")->size(), static_cast<std::size_t>(engine::MaxSetAsideCopies));
}

TEST(MoveAside, MovesAFolderInAFilesPlaceOnDisk) {
    TempDir dir;
    auto& disk = FileSystem::Posix();
    const fs::path blocked = dir.path / "levelRecord.bytes.tmp";
    // The inner folder shows that the content moves along, and that a folder that isn't empty can
    // be set aside too.
    fs::create_directories(blocked / "inner");
    auto moved = engine::MoveAside(blocked, disk);
    ASSERT_TRUE(moved.result) << moved.result.error;
    EXPECT_FALSE(fs::exists(blocked));
    EXPECT_TRUE(fs::is_directory(dir.path / "levelRecord.bytes.tmp.corrupt" / "inner"));
}

TEST(FaultyFileSystem, TornWriteKeepsTheFirstBytesAndEverythingFailsUntilReboot) {
    FaultyFileSystem files;
    ASSERT_TRUE(files.Inner().CreateDirectories("/d"));
    ASSERT_TRUE(files.Inner().WriteAll("/d/a", B("previous")));
    // A write costs one unit to truncate the file and one for each byte. With four units three
    // bytes arrive, and the old content is already lost, which is the damage that a scratch file
    // and a rename avoid.
    files.CrashAfter(1 + 3);
    EXPECT_FALSE(files.WriteAll("/d/a", B("0123456789")));
    EXPECT_TRUE(files.IsCrashed());
    EXPECT_EQ(files.ReadAll("/d/a"), std::nullopt);
    EXPECT_FALSE(files.Exists("/d/a"));
    EXPECT_FALSE(files.Remove("/d/a"));
    files.Reboot();
    EXPECT_EQ(files.ReadAll("/d/a"), B("012"));
}

TEST(FaultyFileSystem, CrashAtTheFirstUnitOfAWriteLeavesATruncatedFile) {
    FaultyFileSystem files;
    ASSERT_TRUE(files.Inner().CreateDirectories("/d"));
    ASSERT_TRUE(files.Inner().WriteAll("/d/a", B("previous")));
    // Just the truncation is paid for, so the file exists but is empty, with neither the old nor
    // the new content.
    files.CrashAfter(1);
    EXPECT_FALSE(files.WriteAll("/d/a", B("next")));
    files.Reboot();
    EXPECT_EQ(files.ReadAll("/d/a"), Bytes{});
}

TEST(FaultyFileSystem, InjectedFailuresMatchByKindAndPathAndRunOut) {
    FaultyFileSystem files;
    ASSERT_TRUE(files.CreateDirectories("/d"));
    // The count of 2 goes down only for writes whose path matches .tmp: the write of /d/a passes
    // and uses none up, a.tmp and b.tmp fail, and c.tmp passes again.
    files.FailNext(FaultyFileSystem::Op::Write, 2, ".tmp");
    EXPECT_TRUE(files.WriteAll("/d/a", B("1")));
    EXPECT_FALSE(files.WriteAll("/d/a.tmp", B("2")));
    EXPECT_FALSE(files.WriteAll("/d/b.tmp", B("3")));
    EXPECT_TRUE(files.WriteAll("/d/c.tmp", B("4")));
    EXPECT_FALSE(files.Exists("/d/a.tmp"));
    EXPECT_FALSE(files.Exists("/d/b.tmp"));
}

TEST(ScopedFileSystemOverride, ReplacesTheDefaultAndRestoresItInOrder) {
    engine::MemoryFileSystem outer;
    engine::MemoryFileSystem inner;
    EXPECT_EQ(&FileSystem::Default(), &FileSystem::Posix());
    {
        // Each override puts back what was there before it when its scope ends, so they have to
        // end in the reverse order of their making, as the nested blocks ensure.
        engine::ScopedFileSystemOverride a(outer);
        EXPECT_EQ(&FileSystem::Default(), &outer);
        {
            engine::ScopedFileSystemOverride b(inner);
            EXPECT_EQ(&FileSystem::Default(), &inner);
        }
        EXPECT_EQ(&FileSystem::Default(), &outer);
    }
    EXPECT_EQ(&FileSystem::Default(), &FileSystem::Posix());
}

/// The in-memory store must answer as the disk does, or tests built on it prove nothing.
TEST(MemoryFileSystem, AnswersLikeTheDisk) {
    TempDir dir;
    engine::MemoryFileSystem memory;
    // The script uses the same absolute paths in both stores, so the temporary folder has to exist
    // in memory as well.
    ASSERT_TRUE(memory.CreateDirectories(dir.path));

    // The steps build on each other: a difference at one step can bring on more in later ones, so
    // the first mismatch is the one to look at. Error texts are not noted, just success flags,
    // sizes, names and content, so the stores may word their errors differently.
    auto script = [&](FileSystem& files) {
        std::vector<std::string> out;
        auto note = [&](const std::string& what) { out.push_back(what); };
        auto p = [&](const char* rel) { return dir.path / rel; };
        auto bytes = [](const std::optional<Bytes>& b) {
            return b ? std::string(b->begin(), b->end()) : std::string("<none>");
        };
        note("read missing " + bytes(files.ReadAll(p("a"))));
        note("write into missing folder " + std::to_string(files.WriteAll(p("no/a"), B("x")).ok));
        note("write " + std::to_string(files.WriteAll(p("a"), B("hello")).ok));
        // Writes past the old end: "hel" stays, "LOWORLD" follows from offset 3, and the file
        // grows from 5 to 10 bytes.
        note("writeAt " + std::to_string(files.WriteAt(p("a"), 3, B("LOWORLD")).ok));
        note("read " + bytes(files.ReadAll(p("a"))));
        note("writeAt new " + std::to_string(files.WriteAt(p("n"), 0, B("n")).ok));
        note("size " + std::to_string(files.FileSize(p("a")).value_or(999)));
        note("size of folder " + std::to_string(files.FileSize(dir.path).has_value()));
        note("mkdir " + std::to_string(files.CreateDirectories(p("sub/deeper")).ok));
        note("mkdir over file " + std::to_string(files.CreateDirectories(p("a/x")).ok));
        note("write over folder " + std::to_string(files.WriteAll(p("sub"), B("x")).ok));
        note("exists folder " + std::to_string(files.Exists(p("sub/deeper"))));
        note("rename " + std::to_string(files.Rename(p("a"), p("sub/b")).ok));
        note("rename missing " + std::to_string(files.Rename(p("a"), p("c")).ok));
        note("rename over " + std::to_string(files.Rename(p("n"), p("sub/b")).ok));
        note("read renamed " + bytes(files.ReadAll(p("sub/b"))));
        note("read folder " + bytes(files.ReadAll(p("sub"))));
        auto list = files.ListDirectory(p("sub"));
        std::string names;
        for (auto& n : list.value_or(std::vector<std::string>{})) {
            names += n + ",";
        }
        note("list " + names);
        note("list file " + std::to_string(files.ListDirectory(p("sub/b")).has_value()));
        note("remove non-empty folder " + std::to_string(files.Remove(p("sub")).ok));
        note("remove missing " + std::to_string(files.Remove(p("zzz")).ok));
        note("remove file " + std::to_string(files.Remove(p("sub/b")).ok));
        note("remove empty folder " + std::to_string(files.Remove(p("sub/deeper")).ok));
        note("exists removed " + std::to_string(files.Exists(p("sub/deeper"))));
        note("sync " + std::to_string(files.SyncDirectory(p("sub")).ok));
        note("sync missing " + std::to_string(files.SyncDirectory(p("zzz")).ok));
        return out;
    };
    auto onDisk = script(FileSystem::Posix());
    auto inMemory = script(memory);
    ASSERT_EQ(onDisk.size(), inMemory.size());
    for (std::size_t i = 0; i < onDisk.size(); ++i) {
        EXPECT_EQ(inMemory[i], onDisk[i]);
    }
}
