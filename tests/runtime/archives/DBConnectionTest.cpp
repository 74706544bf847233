/*
 * Checks typed access to an SQLite database, where a TableMapping specialisation links each struct
 * to a table name and its columns. Those mappings drive table creation, inserts and reads, and two
 * structs share one table name to show how columns are added later. Each test works in its own
 * temporary folder, and its connections are locals, so they close before the folder is removed.
 */
#include "runtime/archives/DBConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// Covers the column types under test. The optional member can hold a database null, and Extra is
// stored as raw bytes.
struct FillRecord {
    std::int64_t Id = 0;
    std::string Unit;
    double Price = 0;
    bool Filled = false;
    std::optional<std::int32_t> Network;
    runtime::Bytes Extra;
};

/// The same table as FillRecord before the Network and Extra columns existed.
struct OldFillRecord {
    std::int64_t Id = 0;
    std::string Unit;
    double Price = 0;
    bool Filled = false;
};

// An ordinary struct; only the table name in its mapping below is unacceptable.
struct BadName {
    int X = 0;
};

} // namespace

// A specialisation must be declared in a namespace enclosing its template and before first use, so
// it stands outside the unnamed namespace and ahead of the tests. The order of the columns here is
// the order in which the table reports them.
template <>
struct runtime::TableMapping<FillRecord> {
    static constexpr std::string_view Name = "FillRecord";
    static constexpr auto Columns = std::make_tuple(
        runtime::MapColumn("Id", &FillRecord::Id, runtime::PrimaryKey | runtime::AutoIncrement),
        runtime::MapColumn("Unit", &FillRecord::Unit), runtime::MapColumn("Price", &FillRecord::Price),
        runtime::MapColumn("Filled", &FillRecord::Filled), runtime::MapColumn("Network", &FillRecord::Network),
        runtime::MapColumn("Extra", &FillRecord::Extra));
};

template <>
struct runtime::TableMapping<OldFillRecord> {
    // Deliberately the same table as FillRecord, so that opening it with the newer struct has to
    // add columns.
    static constexpr std::string_view Name = "FillRecord";
    static constexpr auto Columns = std::make_tuple(
        runtime::MapColumn("Id", &OldFillRecord::Id, runtime::PrimaryKey | runtime::AutoIncrement),
        runtime::MapColumn("Unit", &OldFillRecord::Unit), runtime::MapColumn("Price", &OldFillRecord::Price),
        runtime::MapColumn("Filled", &OldFillRecord::Filled));
};

template <>
struct runtime::TableMapping<BadName> {
    // The quote would end a quoted identifier if the name were pasted into a statement.
    static constexpr std::string_view Name = "Bad\"; DROP TABLE FillRecord; --";
    static constexpr auto Columns = std::make_tuple(runtime::MapColumn("X", &BadName::X));
};

struct DBConnectionTest : ::testing::Test {
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array, not a
        // pointer to a literal.
        char pattern[] = "/tmp/bubble-db-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path() const { return (dir / "test.db").string(); }
    std::filesystem::path dir;
};

TEST_F(DBConnectionTest, CreatesTheTableOfARecordTypeWithItsColumns) {
    runtime::DBConnectionImpl db(Path());
    EXPECT_EQ(db.CreateTable<FillRecord>(), runtime::CreateTableResult::Created);
    EXPECT_EQ(db.TableColumns("FillRecord"),
              (std::vector<std::string>{"Id", "Unit", "Price", "Filled", "Network", "Extra"}));
    EXPECT_EQ(db.CreateTable<FillRecord>(), runtime::CreateTableResult::Migrated); // again: nothing to add
}

TEST_F(DBConnectionTest, InsertsAndReadsRecordsWithValuesBoundNotPasted) {
    runtime::DBConnectionImpl db(Path());
    db.CreateTable<FillRecord>();
    const std::string hostile = "x'); DROP TABLE FillRecord; --";
    // The Id of 0 is not stored: the key is assigned by the database, giving 1 and then 2. The
    // bytes begin with a zero, which shows that their length is kept and that nothing stops at a
    // null.
    const auto id1 = db.Insert(FillRecord{0, hostile, 1.5, true, 7, {0, 1, 2}});
    const auto id2 = db.Insert(FillRecord{0, "b", 0, false, std::nullopt, {}});
    EXPECT_EQ(id1, 1);
    EXPECT_EQ(id2, 2);

    auto rows = db.Table<FillRecord>().ToList();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Unit, hostile);
    EXPECT_EQ(rows[0].Price, 1.5);
    EXPECT_TRUE(rows[0].Filled);
    EXPECT_EQ(rows[0].Network, 7);
    EXPECT_EQ(rows[0].Extra, (runtime::Bytes{0, 1, 2}));
    // An empty optional comes back empty and not as 0.
    EXPECT_EQ(rows[1].Network, std::nullopt);
    EXPECT_EQ(db.Table<FillRecord>().Count(), 2);

    auto found = db.FindWhere<FillRecord>("Unit", std::string(hostile));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Id, 1);
    // SQL can bind values but not column names, so the name has to be checked. Pasted unchecked,
    // this one would make the condition true for every row.
    EXPECT_THROW(db.FindWhere<FillRecord>("Unit = Unit OR 1", std::string("b")), runtime::ArgumentError);
}

TEST_F(DBConnectionTest, AddsColumnsARecordGainedLater) {
    {
        // The inner scope closes the first connection, so the second one opens a finished file
        // that holds a row in the old layout.
        runtime::DBConnectionImpl db(Path());
        db.CreateTable<OldFillRecord>();
        db.Insert(OldFillRecord{0, "old", 2.0, true});
    }
    runtime::DBConnectionImpl db(Path());
    EXPECT_EQ(db.CreateTable<FillRecord>(), runtime::CreateTableResult::Migrated);
    auto rows = db.Table<FillRecord>().ToList();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Unit, "old");
    // The old row has no value for the added column, which reads as an empty optional.
    EXPECT_EQ(rows[0].Network, std::nullopt);
}

TEST_F(DBConnectionTest, WritesADatabaseAtItsLongestPathAndNoLonger) {
    const std::size_t longest = runtime::DBConnectionImpl::LongestPath();
    // Leaves room for "/x.db" and a folder name. Without it the unsigned subtraction below could
    // wrap to a huge length.
    ASSERT_GT(longest, dir.native().size() + 10);
    // A database at `length` bytes of path, under nested folders of at most 200 bytes a name.
    auto at = [&](std::size_t length) {
        std::filesystem::path folder = dir;
        std::size_t left = length - dir.native().size() - std::string_view("/x.db").size();
        for (char name = 'a'; left > 0; ++name) {
            // Every folder costs its name plus one slash. With 450 bytes left, the names take 200,
            // 200 and 47 bytes, spending 201, 201 and 48.
            const std::size_t part = std::min<std::size_t>(200, left - 1);
            folder /= std::string(std::max<std::size_t>(part, 1), name);
            left -= std::min(left, part + 1);
        }
        std::filesystem::create_directories(folder);
        return (folder / "x.db").string();
    };
    // Opens and closes its own connection. The insert matters, since it is the write that needs
    // the journal beside the database.
    auto write = [](const std::string& path) {
        runtime::DBConnectionImpl db(path);
        db.CreateTable<FillRecord>();
        db.Insert(FillRecord{0, "a", 1, true, std::nullopt, {}});
    };
    const std::string fits = at(longest);
    // Confirms the path arithmetic first, so the outcome below can only come from the length
    // itself.
    ASSERT_EQ(fits.size(), longest);
    EXPECT_NO_THROW(write(fits));
    const std::string over = at(longest + 1);
    ASSERT_EQ(over.size(), longest + 1);
    EXPECT_THROW(write(over), runtime::SqliteError) << "the journal's path is past the library's limit";
}

TEST_F(DBConnectionTest, RefusesANameThatIsNotAPlainIdentifier) {
    runtime::DBConnectionImpl db(Path());
    db.CreateTable<FillRecord>();
    EXPECT_THROW(db.CreateTable<BadName>(), runtime::ArgumentError);
    // The refused name left the existing table in place.
    EXPECT_FALSE(db.TableColumns("FillRecord").empty());
    // One call takes one statement; a second one after the semicolon is an error.
    EXPECT_THROW(db.Execute("SELECT 1; SELECT 2"), runtime::SqliteError);
}
