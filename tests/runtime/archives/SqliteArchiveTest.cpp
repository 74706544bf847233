/*
 * Exercises the SQLite archive and the database connection against real files under the test's
 * data folder. A database is filled through a connection, read back as raw bytes, written under a
 * second name and queried again, which shows that the bytes alone carry the table. Other cases
 * cover deletion, disposal and where database errors surface: from the constructor when opening
 * fails, and from the task's result when a table cannot be created.
 */
#include "runtime/ArchiveTestSupport.h"
#include "runtime/archives/DBConnection.h"
#include "runtime/archives/SqliteArchiveImpl.h"

#include <gtest/gtest.h>

#include <filesystem>

using archive_test::ArchiveTest;
using runtime::Archives;
using runtime::Bytes;

namespace {

struct FillEntry {
    std::int64_t Id = 0;
    std::string Unit;
    double Value = 0;
};

} // namespace

// The specialization has to be declared before the first use that would instantiate the mapping
// for FillEntry.
template <>
struct runtime::TableMapping<FillEntry> {
    static constexpr std::string_view Name = "FillEntry";
    static constexpr auto Columns =
        std::make_tuple(runtime::MapColumn("Id", &FillEntry::Id, runtime::PrimaryKey | runtime::AutoIncrement),
                        runtime::MapColumn("Unit", &FillEntry::Unit), runtime::MapColumn("Value", &FillEntry::Value));
};

using SqliteArchiveTest = ArchiveTest;

TEST_F(SqliteArchiveTest, CarriesTheDatabaseFileWholeByName) {
    auto archive = Archives::GetArchive<runtime::ISqliteArchive>("fills");
    EXPECT_EQ(archive->FilePath(), (data.Path() / "SQLite3" / "fills.db").string());
    EXPECT_EQ(archive->ArchiveName(), "fills.db");

    // Nothing written yet: the error comes at the call, before any task exists.
    EXPECT_THROW(archive->ReadAllAsync(), runtime::FileNotFoundError);

    {
        // The block ends the connection's lifetime before the file is read as bytes.
        runtime::AsyncDBConnectionImpl db(archive->FilePath());
        EXPECT_EQ(Await(db.CreateTableAsync<FillEntry>()), runtime::CreateTableResult::Created);
        Await(db.InsertAsync(FillEntry{0, "unit-a", 0.25}));
        EXPECT_EQ(Await(db.Table<FillEntry>().CountAsync()), 1);
    }
    const Bytes image = Await(archive->ReadAllAsync());
    // Keeps the comparison of the two images from passing on two empty ones.
    ASSERT_GT(image.size(), 0u);

    auto copy = Archives::GetArchive<runtime::ISqliteArchive>("restored");
    Await(copy->WriteAllAsync(image));
    EXPECT_EQ(Await(copy->ReadAllAsync()), image);
    runtime::AsyncDBConnectionImpl restored(copy->FilePath());
    auto rows = Await(restored.Table<FillEntry>().ToListAsync());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Unit, "unit-a");
}

TEST_F(SqliteArchiveTest, DeleteRemovesTheFileAndDisposeRefusesWrites) {
    auto archive = Archives::GetArchive<runtime::ISqliteArchive>("fills.db");
    Await(archive->WriteAllAsync(Bytes{1, 2, 3}));
    // The archive was asked for as "fills.db"; the name without its extension reaches the same
    // file.
    Archives::DeleteArchive<runtime::ISqliteArchive>("fills");
    EXPECT_FALSE(std::filesystem::exists(archive->FilePath()));
    EXPECT_THROW(archive->ReadAllAsync(), runtime::FileNotFoundError);

    archive->Dispose();
    try {
        // The refusal comes from the call itself, as no one awaits the task here.
        auto task = archive->WriteAllAsync(Bytes{1});
        FAIL();
    } catch (const runtime::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Archive is Disposed!");
    }
    // The refused write must not bring the deleted file back.
    EXPECT_FALSE(std::filesystem::exists(archive->FilePath()));
}

TEST_F(SqliteArchiveTest, ADatabaseErrorFailsTheCreateTableTask) {
    const auto folder = data.Path() / "SQLite3" / "folder.db";
    // A directory at the database path makes opening it as a file fail.
    std::filesystem::create_directories(folder);
    EXPECT_THROW(runtime::AsyncDBConnectionImpl bad(folder.string()), runtime::SqliteError);

    runtime::AsyncDBConnectionImpl db((data.Path() / "ok.db").string());
    // A view of that name: the table cannot be made or changed.
    db.Connection().Execute("CREATE VIEW \"FillEntry\" AS SELECT 1 AS \"Id\"");
    auto clash = db.CreateTableAsync<FillEntry>();
    // Creation fails without throwing at the call: the queue is drained until the task is done,
    // and Result then rethrows the stored error.
    EXPECT_TRUE(engine.MainQueue().DrainUntil([&] { return clash.IsDone(); }));
    EXPECT_THROW(clash.Result(), runtime::SqliteError);
}
