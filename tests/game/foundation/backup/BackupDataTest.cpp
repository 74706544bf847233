/*
 * Checks the binary form of BackupData and the rules for accepting it back. Full() and
 * FullStream() describe the same record twice, once as an object and once as bytes laid out by
 * hand, so encoder and decoder are each measured against the bytes rather than against each other.
 * Refusal happens at two levels: Decode rejects a damaged stream or a different layout, while
 * Invalid() judges the values of a record that did decode. Level records travel as bytes in
 * levelMetas, and OverWriteMetas must run before they can be used as an object after decoding.
 */
#include "game/foundation/backup/BackupData.h"

#include "NrbfBytes.h"
#include "engine/formats/Nrbf.h"
#include "game/foundation/LevelTestSupport.h"
#include "runtime/archives/Archives.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

namespace {

using game::BackupData;
using level_test::Meta;
using level_test::Records;
using Bytes = std::vector<std::uint8_t>;
using Codec = runtime::NrbfCodec<BackupData>;
using CoreArchive = runtime::IBinaryArchive<BackupData>;

using nrbf_test::ByteBuilder;

/// Every member set to a value of its own.
BackupData Full() {
    BackupData d;
    d.levelRanklid = 3;
    d.goldAmount = 1250;
    d.bombCount = 4;
    d.nectarCount = 5;
    d.laserCount = 6;
    d.rocketCount = 7;
    d.removeAd = true;
    d.goldPigProgress = 900;
    d.playerAbility = 0.75f;
    d.lastSignWeek = 12;
    d.weekSignFlag = 0x15;
    d.turnTableDay = 80;
    d.turnTableCount = 2;
    // Two records, so maxLevel may be at most 2; the table of invalid values below shows that 3 is
    // refused.
    d.SetLevelMetas(Records({Meta(3, 4000, 0, 60), Meta(1, 900, 5, 30)}));
    d.maxLevel = 2;
    d.backupServiceCode = BackupData::BackupServiceCode;
    d.guideFlags = std::vector<std::int32_t>{0x0F, 0x100};
    d.bombUnlocked = false;
    d.nectarUnlocked = true;
    d.laserUnlocked = false;
    d.rocketUnlocked = true;
    d.task_CurrentDay = 86;
    d.task_Rank = 2;
    d.task_TaskType = 4;
    d.task_IndexTask = 1;
    d.task_Count = 17;
    d.task_IsUnLock = true;
    d.task_IsTaskFinish = false;
    d.dailyChallenge_CurrentMonth = 3;
    d.dailyChallenge_CompleteMonthCount = 1;
    d.dailyChallenge_OpenBoxCount = 2;
    d.dailyChallenge_CompleteAllCount = 9;
    // Year, month, then days: here days 1 and 2 of month 2 in 2026. The lists ending in AD hold
    // days alone.
    d.dailyChallenge_LastMonthDay = std::vector<std::int32_t>{2026, 2, 1, 2};
    d.dailyChallenge_CurrentMonthDay = std::vector<std::int32_t>{2026, 3, 5};
    // Left null so that the stream also covers a null member between array references.
    d.dailyChallenge_LastMonthDayAD = std::nullopt;
    d.dailyChallenge_CurrentMonthDayAD = std::vector<std::int32_t>{5};
    return d;
}

/// The stream of Full(), laid out by hand from the format description.
Bytes FullStream() {
    const BackupData d = Full();
    ByteBuilder b;
    b.U8(0x00).I32(1).I32(-1).I32(1).I32(0); // header: root 1
    b.U8(0x0C).I32(2).Str("BubbleGame");     // BinaryLibrary 2
    // Class record with object id 1 and 36 members. The count has to match the table below, or
    // names and types would be taken from the wrong offsets.
    b.U8(0x05).I32(1).Str("Backup.BackupData").I32(36);
    struct Member {
        const char* name;
        std::uint8_t binaryType; // 0 primitive, 7 primitive array
        std::uint8_t primitive;  // 1 Boolean, 2 Byte, 8 Int32, 11 Single
    };
    const Member members[] = {
        {"levelRanklid", 0, 8},
        {"goldAmount", 0, 8},
        {"bombCount", 0, 8},
        {"nectarCount", 0, 8},
        {"laserCount", 0, 8},
        {"rocketCount", 0, 8},
        {"removeAd", 0, 1},
        {"goldPigProgress", 0, 8},
        {"playerAbility", 0, 11},
        {"lastSignWeek", 0, 8},
        {"weekSignFlag", 0, 8},
        {"turnTableDay", 0, 8},
        {"turnTableCount", 0, 8},
        {"levelMetas", 7, 2},
        {"maxLevel", 0, 8},
        {"backupServiceCode", 0, 8},
        {"guideFlags", 7, 8},
        {"bombUnlocked", 0, 1},
        {"nectarUnlocked", 0, 1},
        {"laserUnlocked", 0, 1},
        {"rocketUnlocked", 0, 1},
        {"task_CurrentDay", 0, 8},
        {"task_Rank", 0, 8},
        {"task_TaskType", 0, 8},
        {"task_IndexTask", 0, 8},
        {"task_Count", 0, 8},
        {"task_IsUnLock", 0, 1},
        {"task_IsTaskFinish", 0, 1},
        {"dailyChallenge_CurrentMonth", 0, 8},
        {"dailyChallenge_CompleteMonthCount", 0, 8},
        {"dailyChallenge_OpenBoxCount", 0, 8},
        {"dailyChallenge_CompleteAllCount", 0, 8},
        {"dailyChallenge_LastMonthDay", 7, 8},
        {"dailyChallenge_CurrentMonthDay", 7, 8},
        {"dailyChallenge_LastMonthDayAD", 7, 8},
        {"dailyChallenge_CurrentMonthDayAD", 7, 8},
    };
    // The format groups by kind, not by member: first all names, then all binary types, then the
    // extra type information. That last list is one byte per member here because primitives and
    // primitive arrays both carry just a primitive type.
    for (const auto& m : members) {
        b.Str(m.name);
    }
    for (const auto& m : members) {
        b.U8(m.binaryType);
    }
    for (const auto& m : members) {
        b.U8(m.primitive);
    }
    b.I32(2); // library
    // Values follow in member order without tags. This line holds twelve four-byte values and one
    // Boolean byte, 49 bytes in all, so one wrong width shifts everything after it.
    b.I32(3).I32(1250).I32(4).I32(5).I32(6).I32(7).U8(1).I32(900).F32(0.75f).I32(12).I32(0x15).I32(80).I32(2);
    // An array member holds only a reference here; the bodies come after the class record. Ids 3
    // to 7 run in member order, and the null member uses no id, so the list after it gets 7.
    b.U8(0x09).I32(3);         // levelMetas: reference 3
    b.I32(2).I32(1);           // maxLevel, backupServiceCode
    b.U8(0x09).I32(4);         // guideFlags: reference 4
    b.U8(0).U8(1).U8(0).U8(1); // the four locks
    b.I32(86).I32(2).I32(4).I32(1).I32(17).U8(1).U8(0);
    b.I32(3).I32(1).I32(2).I32(9);
    b.U8(0x09).I32(5); // last month
    b.U8(0x09).I32(6); // current month
    b.U8(0x0A);        // last month's ad days: null
    b.U8(0x09).I32(7); // current month's ad days
    const Bytes& records = *d.levelMetas;
    // An array body is its id, length, element type and raw elements. Id 3 resolves the levelMetas
    // reference above, and the length is taken from the record bytes instead of being written out.
    b.U8(0x0F).I32(3).I32(static_cast<std::int32_t>(records.size())).U8(0x02).Raw(records);
    b.U8(0x0F).I32(4).I32(2).U8(0x08).Ints({0x0F, 0x100});
    b.U8(0x0F).I32(5).I32(4).U8(0x08).Ints({2026, 2, 1, 2});
    b.U8(0x0F).I32(6).I32(3).U8(0x08).Ints({2026, 3, 5});
    b.U8(0x0F).I32(7).I32(1).U8(0x08).Ints({5});
    // End-of-message record. It is required: the truncation test also cuts off just this byte and
    // expects a refusal.
    b.U8(0x0B);
    return b.bytes;
}

std::optional<BackupData> Decode(const Bytes& bytes) {
    // An empty result covers both a stream the reader refuses, such as one over the codec's
    // limits, and a readable graph with the wrong layout.
    auto read = engine::NrbfReader(Codec::Limits()).Read(bytes);
    if (!read) {
        return std::nullopt;
    }
    return Codec::Decode(read.value());
}

Bytes Encode(const BackupData& data) { return engine::NrbfWriter().Write(Codec::Encode(data)).value(); }

struct BackupDataTest : level_test::LevelFixture<archive_test::ArchiveTest> {};

TEST_F(BackupDataTest, StoredFormIsTheObjectGraphOfTheRecord) {
    // Comparing with hand-laid bytes catches a mistake made alike in encoder and decoder, which a
    // round trip would miss.
    EXPECT_EQ(Encode(Full()), FullStream());
    auto archive = runtime::Archives::GetArchive<CoreArchive>("bubble_core_archive");
    EXPECT_EQ(archive->ArchiveName(), "bubble_core_archive.bin");
    Await(archive->WriteAllAsync(FullStream()));
    ASSERT_TRUE(archive->Value());
    EXPECT_EQ(*archive->Value(), Full());
    EXPECT_EQ(Await(archive->ReadAllAsync()), FullStream());

    // Read back, the records object is rebuilt only on request.
    BackupData read = *Decode(FullStream());
    EXPECT_FALSE(read.LevelMetas());
    read.OverWriteMetas();
    ASSERT_TRUE(read.LevelMetas());
    EXPECT_EQ(*read.LevelMetas(), *Full().LevelMetas());
    EXPECT_EQ(read.Invalid(), std::nullopt);
}

TEST_F(BackupDataTest, RecordsObjectAndItsByteForm) {
    BackupData d;
    // Three situations are kept apart: setting no records gives bytes that are present but empty,
    // reset() leaves no bytes at all, and OverWriteMetas on absent bytes yields no object.
    d.SetLevelMetas(std::nullopt);
    EXPECT_EQ(d.levelMetas, Bytes{});
    d.levelMetas.reset();
    d.OverWriteMetas();
    EXPECT_FALSE(d.LevelMetas());
    d.SetLevelMetas(Records({Meta(2, 10)}));
    EXPECT_EQ(d.levelMetas, Records({Meta(2, 10)}).GetBytes());
}

TEST_F(BackupDataTest, DecoderAcceptsOnlyTheExactLayout) {
    const engine::NrbfValue good = Codec::Encode(Full());
    // Each change works on a copy of the valid graph, so the cases do not build on one another.
    auto mutate = [&](auto change) {
        engine::NrbfValue graph = good;
        change(*graph.AsObject());
        return Codec::Decode(graph);
    };
    using engine::NrbfTypeInfo;
    using engine::NrbfValue;
    struct Case {
        const char* what;
        std::function<void(engine::NrbfObject&)> change;
    };
    const Case cases[] = {
        {"other class", [](auto& o) { o.className = "Backup.Other"; }},
        {"other library", [](auto& o) { o.libraryName = "Elsewhere"; }},
        {"renamed member", [](auto& o) { o.members[1].name = "goldAmout"; }},
        {"wider member",
         [](auto& o) {
             o.members[1] = {"goldAmount", NrbfTypeInfo::Primitive(engine::NrbfPrimitiveType::Int64),
                             NrbfValue::Of<std::int64_t>(1)};
         }},
        {"members swapped", [](auto& o) { std::swap(o.members[2], o.members[3]); }},
        {"member missing", [](auto& o) { o.members.pop_back(); }},
        {"member added", [](auto& o) { o.Add("extra", NrbfValue::Of<std::int32_t>(1)); }},
        {"string for an array",
         [](auto& o) {
             // Index 16 is guideFlags, counted from zero in the member table of FullStream().
             o.members[16] = {"guideFlags", NrbfTypeInfo::String(), NrbfValue::String("0F")};
         }},
        {"too many flag words",
         [](auto& o) {
             o.members[16].value = NrbfValue::ArrayOf(std::vector<std::int32_t>(BackupData::MaxFlagWords + 1, 1));
         }},
        {"too long a month",
         [](auto& o) {
             // Index 33 is dailyChallenge_CurrentMonthDay. The 2 covers year and month, so the
             // list is one day longer than MaxMonthDays.
             o.members[33].value = NrbfValue::ArrayOf(std::vector<std::int32_t>(2 + BackupData::MaxMonthDays + 1, 1));
         }},
    };
    // The unchanged graph must decode, otherwise the refusals below would prove nothing.
    EXPECT_TRUE(mutate([](auto&) {}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(mutate(c.change));
    }
    EXPECT_FALSE(Codec::Decode(NrbfValue::String("Backup.BackupData")));
}

TEST_F(BackupDataTest, DamagedStreamsAreRefusedOrKeepTheLayout) {
    const Bytes stream = FullStream();
    // Every cut ends the stream early.
    for (std::size_t length = 0; length < stream.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(Decode(Bytes(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(length))));
    }
    Bytes trailing = stream;
    trailing.push_back(0);
    EXPECT_FALSE(Decode(trailing));

    // Random damage: never a crash or a read outside the stream (the sanitizer build checks), and
    // what still decodes is a record of the same layout, which the value checks then judge.
    std::mt19937 random(20260101);
    int decoded = 0;
    // The generator is seeded with a constant, so a failing round comes back on the next run.
    for (int round = 0; round < 20000; ++round) {
        Bytes damaged = stream;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i) {
            // The same position may be drawn twice, and the new byte may equal the old one, so a
            // round can leave the stream intact and rightly decode.
            damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        }
        if (auto data = Decode(damaged)) {
            ++decoded;
            // Both calls must cope with whatever survived. The verdict is ignored because damage
            // may turn one valid value into another; only encoding the record again has to
            // succeed.
            data->OverWriteMetas();
            static_cast<void>(data->Invalid());
            EXPECT_TRUE(engine::NrbfWriter().Write(Codec::Encode(*data)).ok());
        }
    }
    // At least one round must be refused, or the decoder would be taking any damage.
    EXPECT_LT(decoded, 20000);

    // A stream far larger than any record is refused before it is read.
    BackupData huge = Full();
    // One record more than MaxLevelRecords, at 21 bytes each. Encode succeeds on it, so the
    // refusal comes from the reading side.
    huge.levelMetas = Bytes((BackupData::MaxLevelRecords + 1) * 21, 0);
    EXPECT_FALSE(Decode(Encode(huge)));
}

TEST_F(BackupDataTest, InvalidNamesWhatCannotBeRestored) {
    struct Case {
        const char* what;
        std::function<void(BackupData&)> change;
        bool valid;
    };
    // Some limits are tested from both sides: MaxCount coins pass while the largest Int32 does
    // not, and with two records a maxLevel of 2 passes while 3 does not.
    const Case cases[] = {
        {"as written", [](BackupData&) {}, true},
        {"no level records", [](BackupData& d) { d.levelMetas.reset(); }, false},
        {"a record cut short", [](BackupData& d) { d.levelMetas->pop_back(); }, false},
        {"a wrong length prefix", [](BackupData& d) { (*d.levelMetas)[0] = 16; }, false},
        {"unknown star bits", [](BackupData& d) { (*d.levelMetas)[4] = 0xFF; }, false},
        {"negative coins", [](BackupData& d) { d.goldAmount = -1; }, false},
        {"coins near overflow", [](BackupData& d) { d.goldAmount = std::numeric_limits<std::int32_t>::max(); }, false},
        {"most coins allowed", [](BackupData& d) { d.goldAmount = BackupData::MaxCount; }, true},
        {"negative boosters", [](BackupData& d) { d.rocketCount = -3; }, false},
        {"negative piggy bank", [](BackupData& d) { d.goldPigProgress = -3; }, false},
        {"NaN ability", [](BackupData& d) { d.playerAbility = std::nanf(""); }, false},
        {"infinite ability", [](BackupData& d) { d.playerAbility = INFINITY; }, false},
        {"maxLevel beyond the records", [](BackupData& d) { d.maxLevel = 3; }, false},
        {"maxLevel at INT_MAX", [](BackupData& d) { d.maxLevel = std::numeric_limits<std::int32_t>::max(); }, false},
        {"negative maxLevel", [](BackupData& d) { d.maxLevel = -1; }, false},
        {"month 13",
         [](BackupData& d) {
             d.dailyChallenge_CurrentMonthDay = std::vector<std::int32_t>{2026, 13};
         },
         false},
        {"a month without year", [](BackupData& d) { d.dailyChallenge_LastMonthDay = std::vector<std::int32_t>{3}; },
         false},
        {"no month lists",
         [](BackupData& d) {
             // One list is absent and the other present but empty; both count as no month, so no
             // year is demanded.
             d.dailyChallenge_LastMonthDay.reset();
             d.dailyChallenge_CurrentMonthDay = std::vector<std::int32_t>{};
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BackupData d = Full();
        c.change(d);
        // Rebuilds the records object from the changed bytes. Full() had already set it from good
        // records, so without this step damaged bytes might go unnoticed.
        d.OverWriteMetas();
        EXPECT_EQ(!d.Invalid().has_value(), c.valid) << d.Invalid().value_or("");
    }
}

} // namespace
