/*
 * Checks the byte form of level records and the archive that holds them: writing, parsing,
 * handling of damage, merging and storing on disk. Several tests start from the fixture's three
 * records and their 63-byte image and cut, pad or overwrite it at known offsets. A record takes 21
 * bytes: a four-byte little-endian length of 17, then the star byte, score, start time and play
 * time. Tests that reopen the record archive reset the open archives first, so that the second
 * read has to come from disk.
 */
#include "game/foundation/levels/SavesArchive.h"

#include "game/foundation/LevelTestSupport.h"
#include "game/foundation/levels/SaveArchiveDelegate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using game::LevelMeta;
using game::SavesArchive;
using level_test::Meta;
using level_test::Records;

using Bytes = std::vector<std::uint8_t>;

// Three stars, score 4000, start time 0, play time 60 s.
const Bytes Golden = {0x11, 0x00, 0x00, 0x00, 0x03, 0xA0, 0x0F, 0x00, 0x00, 0x00, 0x00,
                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x70, 0x42};

struct SavesArchiveTest : level_test::LevelFixture<archive_test::ArchiveTest> {
    /// Three distinct records and their 63 bytes.
    SavesArchive three = Records({Meta(1, 100, 1000, 10), Meta(2, -200, -1, 20.5f), Meta(3, 300, 1LL << 40, 30)});
    // Must stay below three: members are initialised in the order they are declared, and this one
    // reads three.
    Bytes threeBytes = three.GetBytes();

    // Writes the lowest byte first, so 20 becomes 14 00 00 00 in hex. The value goes through
    // uint32_t so that shifting a negative number brings in zeros, not sign bits. Nothing checks
    // the bounds: at + 4 must not exceed the size of bytes.
    static void PutInt(Bytes& bytes, std::size_t at, std::int32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
        }
    }
};

} // namespace

TEST_F(SavesArchiveTest, GoldenEntryRoundTrips) {
    SavesArchive archive = Records({Meta(3, 4000, 0, 60)});
    EXPECT_EQ(archive.GetBytes(), Golden);

    SavesArchive read(Golden);
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read[0]->Star(), 3);
    EXPECT_EQ(read[0]->Scores(), 4000);
    EXPECT_EQ(read[0]->StartedTime(), 0);
    EXPECT_EQ(read[0]->CostTime(), 60.0f);

    EXPECT_EQ(SavesArchive(threeBytes), three);
    EXPECT_EQ(threeBytes.size(), 63u);
    EXPECT_TRUE(SavesArchive().GetBytes().empty());
}

TEST_F(SavesArchiveTest, StarByteHoldsTwoBits) {
    Bytes bytes = Golden;
    // Offset 4 is the star byte, right after the length. Binary 10 leaves star0 off and sets
    // star1, for two stars; the 5 given to Meta below is binary 101, whose low two bits leave 1.
    bytes[4] = 0x02;
    SavesArchive read(bytes);
    ASSERT_EQ(read.Count(), 1);
    EXPECT_FALSE(read[0]->star0);
    EXPECT_TRUE(read[0]->star1);
    EXPECT_EQ(read[0]->Star(), 2);
    EXPECT_EQ(Meta(5, 0).Star(), 1) << "only bits 0 and 1 count";
}

// Each image is read through the constructor, which logs, and through Parse, which describes the
// damage in words. The two are checked separately because they differ: one stray byte is damage to
// Parse, though the constructor logs neither message.
TEST_F(SavesArchiveTest, ParseKeepsTheRecordsBeforeAnyDamage) {
    struct Case {
        const char* name;
        Bytes bytes;
        int records;
        const char* logged; ///< a fragment of the line the damage logs, or nullptr for a clean stop
        const char* damage; ///< what Parse says is wrong, or nullptr for a clean image
    };
    auto withTail = [&](std::size_t extra) {
        Bytes bytes = threeBytes;
        bytes.insert(bytes.end(), extra, 0x11);
        return bytes;
    };
    auto cut = [&](std::size_t size) {
        return Bytes(threeBytes.begin(), threeBytes.begin() + static_cast<long>(size));
    };
    auto secondLength = [&](std::int32_t length) {
        Bytes bytes = threeBytes;
        PutInt(bytes, 21, length);
        return bytes;
    };
    Bytes firstZero = threeBytes;
    PutInt(firstZero, 0, 0);
    // A longer length prefix moves further; the record itself is still 17 bytes.
    Bytes padded = Golden;
    // The second record now starts at 4 + 20 = 24 instead of 21, and the parser must follow the
    // prefix to find it.
    PutInt(padded, 0, 20);
    padded.insert(padded.end(), {0xEE, 0xEE, 0xEE});
    padded.insert(padded.end(), Golden.begin(), Golden.end());

    // The cuts probe the last record, whose length is at 42 and whose body is bytes 46 to 62. At
    // 59 bytes, exactly 42 + 17, the length is refused; at 62 it is accepted and the body then
    // lacks its last byte; at 44 just two bytes of the length remain.
    const Case cases[] = {
        {"empty", {}, 0, nullptr, "it is empty"},
        {"first length 0", firstZero, 0, "parse bytes failed.count=0,index=0,len=63",
         "record 1 has the length 0 at byte 0"},
        {"21n", threeBytes, 3, nullptr, nullptr},
        {"21n + 1", withTail(1), 3, nullptr, "1 stray byte after record 3"},
        {"21n + 2", withTail(2), 3, "解析异常:", "it ends inside the length of record 4"},
        {"21n + 3", withTail(3), 3, "解析异常:", "it ends inside the length of record 4"},
        {"last record shorter than its length says", cut(59), 2, "parse bytes failed.count=17,index=42,len=59",
         "record 3 has the length 17 at byte 42"},
        {"last record cut inside its body", cut(62), 2, "解析异常:", "it ends inside record 3"},
        {"length prefix cut", cut(44), 2, "解析异常:", "it ends inside the length of record 3"},
        {"huge length", secondLength(std::numeric_limits<std::int32_t>::max()), 1,
         "parse bytes failed.count=2147483647,index=21", "record 2 has the length 2147483647 at byte 21"},
        {"negative length", secondLength(std::numeric_limits<std::int32_t>::min()), 1,
         "parse bytes failed.count=-2147483648,index=21", "record 2 has the length -2147483648 at byte 21"},
        {"longer prefix", padded, 2, nullptr, "record 1 has the length 20, not 17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console.Clear();
        SavesArchive read(c.bytes);
        ASSERT_EQ(read.Count(), c.records);
        // The padded image holds two copies of Golden, not the fixture's records, so it is left
        // out here.
        for (int i = 0; i < c.records && c.bytes != padded; ++i) {
            EXPECT_EQ(read[i], three[i]);
        }
        if (c.logged != nullptr) {
            EXPECT_TRUE(console.Contains(c.logged));
        } else {
            EXPECT_FALSE(console.Contains("parse bytes failed"));
            EXPECT_FALSE(console.Contains("解析异常"));
        }
        const auto parsed = SavesArchive::Parse(c.bytes);
        EXPECT_EQ(parsed.archive, read);
        EXPECT_EQ(parsed.damage, c.damage != nullptr ? std::optional<std::string>(c.damage) : std::nullopt);
    }
}

// Walks each damaged file through an open and a reopen. The first keeps the records that parse,
// leaves the damaged bytes in the .corrupt file and logs one error; the second gives the same
// records and logs no damage.
TEST_F(SavesArchiveTest, ADamagedRecordFileKeepsWhatParsesIsSetAsideAndSaysSoOnce) {
    const std::string file = ObjectFile("levelRecord.bytes");
    const std::string aside = file + ".corrupt";
    Bytes badLength = threeBytes;
    // The length 5 sends the parser on to byte 21 + 4 + 5 = 30, inside record 2. The four bytes
    // there belong to its start time of -1 and read as the length -1, so parsing ends with two
    // records kept, while the reason names the first thing found wrong.
    PutInt(badLength, 21, 5);
    // Four bytes of A7, read as a signed number, give the -1482184793 in the table.
    Bytes garbage(40, 0xA7);
    struct Case {
        const char* name;
        Bytes bytes;
        int kept;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, 0, "it is empty"},
        {"garbage", garbage, 0, "record 1 has the length -1482184793 at byte 0"},
        {"cut short", Bytes(threeBytes.begin(), threeBytes.begin() + 62), 2, "it ends inside record 3"},
        {"a bad length", badLength, 2, "record 2 has the length 5, not 17"},
    };
    auto damageLines = [&] {
        const auto lines = console.Lines();
        return std::count_if(lines.begin(), lines.end(), [](const engine::ConsoleLine& line) {
            return line.text.find(" is damaged") != std::string::npos;
        });
    };
    auto& files = engine::FileSystem::Default();
    ASSERT_TRUE(files.CreateDirectories(std::filesystem::path(file).parent_path()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::Archives::ResetForTests();
        // Expected to succeed in the first round too, when no earlier round has left such a file.
        EXPECT_TRUE(files.Remove(aside));
        ASSERT_TRUE(engine::WriteFileAtomic(file, c.bytes));
        console.Clear();
        auto archive = OpenRecords();
        ASSERT_TRUE(archive->Value());
        const SavesArchive kept = *archive->Value();
        ASSERT_EQ(kept.Count(), c.kept);
        for (int i = 0; i < std::min(c.kept, 1); ++i) {
            EXPECT_EQ(kept[i], three[i]);
        }
        EXPECT_EQ(files.ReadAll(aside), c.bytes) << "the damaged file is kept whole";
        // The file now holds exactly what was kept (no file for nothing), so the next save or start is clean.
        EXPECT_EQ(files.ReadAll(file), c.kept > 0 ? std::optional<Bytes>(kept.GetBytes()) : std::nullopt);
        const std::string said = file + " is damaged (" + c.reason + "); kept " + std::to_string(c.kept) +
                                 " level record" + (c.kept == 1 ? "" : "s") + "; the damaged file is kept as " + aside;
        EXPECT_TRUE(console.Contains(engine::LogType::Error, said)) << said;
        EXPECT_EQ(damageLines(), 1);

        runtime::Archives::ResetForTests();
        console.Clear();
        auto reopened = OpenRecords();
        // With nothing kept there is no file to open, so a missing value stands for an empty
        // archive here.
        EXPECT_EQ(reopened->Value().value_or(SavesArchive{}), kept);
        EXPECT_EQ(damageLines(), 0) << "said once";
    }
}

// An offset outside the buffer, or a buffer of 16 bytes or fewer, gives a default record. The
// throwing case starts at a valid index but would need bytes 1 to 17 of a buffer that ends at 16.
TEST_F(SavesArchiveTest, RecordReadFromBytesStaysInsideTheBuffer) {
    const Bytes seventeen(Golden.begin() + 4, Golden.end());
    EXPECT_EQ(LevelMeta(seventeen, 0).Scores(), 4000);
    EXPECT_EQ(LevelMeta(Bytes(16, 0xFF), 0), LevelMeta()) << "16 bytes or fewer";
    EXPECT_EQ(LevelMeta(seventeen, -1), LevelMeta());
    EXPECT_EQ(LevelMeta(seventeen, 17), LevelMeta()) << "beyond the end";
    EXPECT_THROW(LevelMeta(seventeen, 1), std::out_of_range) << "starts inside, does not fit";
}

TEST_F(SavesArchiveTest, IndexerAppendsReplacesAndRefusesGaps) {
    SavesArchive archive = three;
    // With three records the indices 0 to 2 replace and 3 appends; 5 would leave a gap.
    archive.Set(5, Meta(1, 1));
    EXPECT_EQ(archive, three);
    EXPECT_TRUE(console.Contains("BackupManager::本地关卡进入内存失败，levelCount=3,index=5"));
    archive.Set(-1, Meta(1, 1));
    EXPECT_EQ(archive, three);

    archive.Set(3, Meta(2, 44));
    ASSERT_EQ(archive.Count(), 4);
    EXPECT_EQ(archive[3], Meta(2, 44));
    archive.Set(1, Meta(3, 55));
    EXPECT_EQ(archive[1], Meta(3, 55));
    archive.Set(0, std::nullopt);
    archive.Add(std::nullopt);
    EXPECT_EQ(archive.Count(), 4);
    EXPECT_EQ(archive[0], three[0]);
    EXPECT_FALSE(archive[-1]);
    EXPECT_FALSE(archive[4]);
}

TEST_F(SavesArchiveTest, MergeTakesIncomingRecordsOfAtLeastAsManyStars) {
    SavesArchive local = Records({Meta(3, 900), Meta(1, 100)});
    const SavesArchive incoming = Records({Meta(2, 5000), Meta(1, 50), Meta(2, 70)});
    // Records are matched by index. Index 0 keeps its 3 stars against 2, index 1 is a tie at 1
    // star and takes the incoming score of 50 although 100 was higher, and index 2 is new and is
    // appended.
    local.MergeArchive(&incoming);
    EXPECT_EQ(local, Records({Meta(3, 900), Meta(1, 50), Meta(2, 70)}));
    local.MergeArchive(nullptr);
    EXPECT_EQ(local.Count(), 3);

    SavesArchive restored = Records({Meta(1, 1)});
    // Unlike the merge, this replaces what is there without comparing stars.
    restored.Overwrite(&incoming);
    EXPECT_EQ(restored, incoming);
    EXPECT_EQ(incoming.Clone(), incoming);
}

TEST_F(SavesArchiveTest, LevelRecordArchiveStoresTheByteForm) {
    auto archive = OpenRecords();
    EXPECT_EQ(archive->ArchiveName(), "levelRecord.bytes");
    EXPECT_FALSE(archive->Value());
    archive->SetValue(three);
    ASSERT_TRUE(Await(archive->Save()));

    EXPECT_EQ(engine::FileSystem::Default().ReadAll(ObjectFile("levelRecord.bytes")), threeBytes);
    runtime::Archives::ResetForTests();
    auto reopened = OpenRecords();
    ASSERT_TRUE(reopened->Value());
    EXPECT_EQ(*reopened->Value(), three);
}

TEST_F(SavesArchiveTest, DelegateWritesAndReadsWholeFiles) {
    game::SaveArchiveDelegate codec;
    const std::string path = (data.Path() / "records.bytes").string();
    codec.ObjectSerialize(path, three);
    EXPECT_TRUE(console.Contains("BackupManager::Write bytes=>63"));
    EXPECT_EQ(codec.DeserializeObject(path), three);
    EXPECT_EQ(codec.DeserializeObject(codec.ObjectSerialize(three)), three);
    EXPECT_FALSE(codec.DeserializeObject((data.Path() / "missing.bytes").string()));
}
