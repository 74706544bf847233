/*
 * Tests the lock that gives one game at a time the use of a data folder, and the removal of
 * scratch files that other processes left behind. The lock tests work on a real temporary folder,
 * because the lock is taken on an open file of the disk; the scratch file test uses the in-memory
 * file system. A lock lives as long as the object returned by Take, and a refusal is a null result
 * with the cause in the refusal argument.
 */
#include "engine/io/DataFolder.h"

#include "engine/io/Files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The lock tests declare it before the lock, so it is destroyed after it and the folder goes away
// only once the lock is released. The destructor passes an error code because an exception thrown
// there would end the program.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "bubble-folder-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

} // namespace

TEST(DataFolderLock, CreatesAMissingFolderAndLeavesOnlyItsLockFile) {
    TempDir temp;
    engine::DataFolderRefusal refusal;
    auto lock = engine::DataFolderLock::Take(temp.path / "a" / "b", refusal);
    ASSERT_NE(lock, nullptr) << refusal.reason;
    EXPECT_TRUE(fs::is_directory(temp.path / "a" / "b"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp.path / "a" / "b")) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{std::string(engine::DataFolderLock::LockFileName)});
}

TEST(DataFolderLock, ASecondGameOnTheFolderIsRefusedUntilTheFirstEnds) {
    TempDir temp;
    engine::DataFolderRefusal refusal;
    auto first = engine::DataFolderLock::Take(temp.path, refusal);
    ASSERT_NE(first, nullptr) << refusal.reason;
    // flock conflicts between two opens of the file, in one process as between two.
    EXPECT_EQ(engine::DataFolderLock::Take(temp.path, refusal), nullptr);
    EXPECT_TRUE(refusal.inUse);
    EXPECT_EQ(refusal.reason, "another game is using it");
    // The same folder by another spelling is the same folder.
    EXPECT_EQ(engine::DataFolderLock::Take(temp.path / "." / "", refusal), nullptr);
    EXPECT_TRUE(refusal.inUse);

    first.reset();
    auto second = engine::DataFolderLock::Take(temp.path, refusal);
    EXPECT_NE(second, nullptr) << refusal.reason;
}

TEST(DataFolderLock, RefusesAFolderItCannotUse) {
    TempDir temp;
    Touch(temp.path / "file");
    const std::string longName(200, 'n');
    fs::path tooLong = temp.path;
    // Each part has 200 bytes, so the path grows by 201 a step until its total length reaches the
    // limit without a single over-long name.
    while (tooLong.native().size() < PATH_MAX) {
        tooLong /= longName;
    }
    struct Case {
        const char* name;
        fs::path folder;
        std::string reason;
    };
    // The last length case is the temporary folder's path plus a slash and 40 letters, 41 bytes
    // more where 20 are allowed. The two file cases add 5 and 10 bytes, so they stay below that
    // limit and fail for their own reason.
    const Case cases[] = {
        {"a file", temp.path / "file", "it is a file, not a folder"},
        {"under a file", temp.path / "file" / "data", (temp.path / "file").string() + " is a file, not a folder"},
        {"path too long", tooLong, "its path is too long"},
        {"longer than its files allow", temp.path / std::string(40, 'n'),
         "its path is too long (" + std::to_string(temp.path.native().size() + 41) +
             " bytes; every file of the folder can be written only under a path of at most " +
             std::to_string(temp.path.native().size() + 20) + " bytes)"},
        // sysfs takes no new files, not even from the superuser.
        {"not writable", "/sys", "the game cannot write into it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::DataFolderRefusal refusal;
        // Its files take at most as long a folder path as the temporary folder's own.
        EXPECT_EQ(engine::DataFolderLock::Take(c.folder, refusal, temp.path.native().size() + 20), nullptr);
        EXPECT_FALSE(refusal.inUse);
        EXPECT_EQ(refusal.reason.rfind(c.reason, 0), 0u) << refusal.reason;
    }
    std::error_code ec;
    EXPECT_FALSE(fs::exists(temp.path / longName, ec)) << "nothing was created for the long path";
    EXPECT_FALSE(fs::exists(temp.path / std::string(40, 'n'), ec)) << "nothing was created for the long path";
}

TEST(RemoveStaleScratchFiles, RemovesOtherProcessesScratchFilesAtEveryDepth) {
    engine::MemoryFileSystem files;
    ASSERT_TRUE(files.CreateDirectories("/d/ObjectFiles"));
    // The first number is the process id. A name with this process's own id may belong to a write
    // still going on, so it has to stay.
    const std::string ours = ".partial-" + std::to_string(::getpid()) + "-7";
    const engine::Bytes x{1};
    for (const char* name :
         {"/d/playerprefs.json", "/d/playerprefs.json.partial-1-0", "/d/ObjectFiles/levelRecord.bytes",
          "/d/ObjectFiles/levelRecord.bytes.partial-99999-3", "/d/ObjectFiles/levelRecord.bytes.tmp"}) {
        ASSERT_TRUE(files.WriteAll(name, x));
    }
    ASSERT_TRUE(files.WriteAll("/d/ObjectFiles/a.bin" + ours, x));

    // Two go, those of processes 1 and 99999. The .tmp file doesn't have the scratch form and
    // stays.
    EXPECT_EQ(engine::RemoveStaleScratchFiles("/d", files), 2);
    EXPECT_EQ(files.ListDirectory("/d"), (std::vector<std::string>{"ObjectFiles", "playerprefs.json"}));
    EXPECT_EQ(files.ListDirectory("/d/ObjectFiles"),
              (std::vector<std::string>{"a.bin" + ours, "levelRecord.bytes", "levelRecord.bytes.tmp"}));
    EXPECT_EQ(engine::RemoveStaleScratchFiles("/nowhere", files), 0);
}
