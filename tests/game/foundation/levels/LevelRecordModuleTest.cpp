/*
 * Covers the move of level records from legacy part files into the record archive. The GamePart
 * tests work on bytes alone and fix which streams the reader takes. The module tests write part
 * files, await LoadModule through Run, and then inspect the shared archive, the files left on disk
 * and the console. Between two loads, or before checking what reached the disk, they call
 * ResetForTests so that the archive is opened afresh. The faulty fixture repeats the setup on a
 * file system that can be told to fail.
 */
#include "game/foundation/levels/LevelRecordModule.h"

#include "NrbfBytes.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/LevelTestSupport.h"
#include "game/foundation/levels/BinaryStore.h"
#include "game/foundation/levels/DataPaths.h"
#include "game/foundation/levels/GamePart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using engine::NrbfTypeInfo;
using engine::NrbfValue;
using game::BinaryStore;
using game::FoundationServices;
using game::GamePart;
using game::LegacyLevelMeta;
using game::LevelRecordModule;
using level_test::Meta;
using level_test::Records;

using Bytes = std::vector<std::uint8_t>;

using Stream = nrbf_test::ByteBuilder;

/// A part 0 file with two levels and a null entry, as the legacy writer lays it out: header, library,
/// the GamePart, the __LevelMeta[] it references, then the two metas (the second reusing the first's
/// layout through ClassWithId).
Bytes HandBuiltPart() {
    // The records are spelled out without NrbfWriter, so the reader is tested against bytes that
    // the writer had no part in.
    Stream s;
    s.U8(0x00).I32(1).I32(-1).I32(1).I32(0);         // SerializationHeader: root 1, version 1.0
    s.U8(0x0C).I32(2).Str("Assembly-CSharp");        // BinaryLibrary 2
    s.U8(0x05).I32(1).Str("__IO__.GamePart").I32(2); // ClassWithMembersAndTypes, object 1
    s.Str("part").Str("metas");
    s.U8(0).U8(4);                                      // Primitive, Class
    s.U8(8).Str("__IO__.__LevelMeta[]").I32(2);         // Int32; ClassTypeInfo
    s.I32(2);                                           // library of the class
    s.I32(0);                                           // part = 0
    s.U8(0x09).I32(3);                                  // metas -> object 3
    // RejectsDamagedStreams searches for the first five bytes of this record and patches the
    // length at its end, so a change to the layout here must be carried over there.
    s.U8(0x07).I32(3).U8(0).I32(1).I32(3);              // BinaryArray 3: Single, rank 1, length 3
    s.U8(4).Str("__IO__.__LevelMeta").I32(2);           // of Class __IO__.__LevelMeta
    s.U8(0x09).I32(4).U8(0x09).I32(5).U8(0x0A);         // -> 4, -> 5, null
    s.U8(0x05).I32(4).Str("__IO__.__LevelMeta").I32(5); // object 4
    s.Str("level").Str("star").Str("startTime").Str("costTime").Str("scores");
    s.U8(0).U8(0).U8(0).U8(0).U8(0);
    s.U8(8).U8(8).U8(9).U8(11).U8(8); // Int32, Int32, Int64, Single, Int32
    s.I32(2);
    s.I32(0).I32(3).I64(1'600'000'000'000).F32(61.0f).I32(4200);
    // This record has no member names or types. It gives its own id and the id of the object whose
    // layout it shares, so the values below must follow the order of object 4.
    s.U8(0x01).I32(5).I32(4); // ClassWithId 5, layout of object 4
    s.I32(1).I32(2).I64(1'600'000'100'000).F32(30.0f).I32(-7);
    s.U8(0x0B); // MessageEnd
    return s.bytes;
}

GamePart Part(int number, std::vector<std::optional<LegacyLevelMeta>> metas) {
    GamePart part;
    part.part = number;
    part.metas = std::move(metas);
    return part;
}

/// `count` played levels from `first`, each with `stars`.
GamePart Played(int number, int count, int stars = 3, int first = 0) {
    std::vector<std::optional<LegacyLevelMeta>> metas;
    for (int i = 0; i < count; ++i) {
        // Level and score count from `first`, the start time only from i: the last entry of
        // Played(1, 30, 2, 100) is level 129 with start time 1029 and score 12900.
        metas.push_back(LegacyLevelMeta{first + i, stars, 1000 + i, 50.0f, 100 * (first + i)});
    }
    return Part(number, std::move(metas));
}

// Base chooses the file system, plain or faulty. The module under test and the reading helpers are
// the same for both.
template <class Base>
struct ModuleFixture : level_test::LevelFixture<Base> {
    // Tests that load a second time put a new module here instead of running the finished one
    // again.
    std::shared_ptr<LevelRecordModule> module = std::make_shared<LevelRecordModule>();

    void TearDown() override {
        // FoundationServices outlives the test, while the hooks set in FollowingLoadsStartInOrder
        // capture that test's locals by reference. Without this reset a later test would call into
        // destroyed variables.
        auto& foundation = FoundationServices::Get();
        foundation.LoadAbilityData = nullptr;
        foundation.LoadDDAConfig = nullptr;
        foundation.LoadDate = nullptr;
        foundation.LoadUserData = nullptr;
        level_test::LevelFixture<Base>::TearDown();
    }
    void Run() { this->Await(module->LoadModule()); }
    // Null until the module has handed the archive over, which the failure test relies on.
    std::shared_ptr<level_test::RecordArchive> Loaded() const { return game::LevelResources::Assets().LevelRecord; }
    int Count() const { return game::LevelResources::Assets().RecordCount(); }
};

struct LevelRecordModuleTest : ModuleFixture<archive_test::ArchiveTest> {
    void WriteFile(int part, const Bytes& bytes) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(engine::WriteFileAtomic(BinaryStore::PartPath(part), bytes));
    }
    void WritePart(const GamePart& part) { WriteFile(part.part, part.GetBytes().value()); }
    bool PartExists(int part) { return engine::FileSystem::Default().Exists(BinaryStore::PartPath(part)); }
};

struct LevelRecordModuleFaultyTest : ModuleFixture<archive_test::FaultyArchiveTest> {
    void WritePart(const GamePart& part) {
        // The directory is made through the inner file system, past the layer that injects
        // failures.
        EXPECT_TRUE(faulty.Inner().CreateDirectories(data.Path()));
        Write(BinaryStore::PartPath(part.part).string(), part.GetBytes().value());
    }
};

} // namespace

TEST(GamePart, ReadsAHandBuiltStream) {
    auto read = GamePart::Read(HandBuiltPart());
    ASSERT_TRUE(read) << read.error().reason << " at " << read.error().offset;
    // LegacyLevelMeta is filled in the order level, star, start time, cost time, score. The null
    // entry must come back as an empty optional and keep its place in the list.
    const GamePart expected = Part(0, {LegacyLevelMeta{0, 3, 1'600'000'000'000, 61.0f, 4200},
                                       LegacyLevelMeta{1, 2, 1'600'000'100'000, 30.0f, -7}, std::nullopt});
    EXPECT_EQ(read.value(), expected);
    EXPECT_EQ(expected.GetBytes().value(), HandBuiltPart()) << "the writer lays a part out the same way";
    // Meta takes star, score, start time and cost time, an order unlike that of the legacy struct.
    // The level number is not carried over, because in the archive the position of a record is its
    // level.
    EXPECT_EQ(read.value().metas->at(0)->ToLevelMeta(), Meta(3, 4200, 1'600'000'000'000, 61.0f));
}

TEST(GamePart, AcceptsOnlyTheTwoLegacyClasses) {
    // Builds a record with the five legacy members in order. Only the class name and the star
    // value vary, so that a case can spoil either one.
    auto meta = [](std::string className, NrbfValue star) {
        NrbfValue value = NrbfValue::Object(std::move(className), "Assembly-CSharp");
        value.AsObject()
            ->Add("level", NrbfValue::Of(0))
            .Add("star", std::move(star))
            .Add("startTime", NrbfValue::Of(std::int64_t{0}))
            .Add("costTime", NrbfValue::Of(1.0f))
            .Add("scores", NrbfValue::Of(5));
        return value;
    };
    // The declared type of metas is set apart from its value, which lets a case declare
    // System.Object[] over an otherwise good array.
    auto root = [](std::string className, NrbfValue metas, std::string metasType = "__IO__.__LevelMeta[]") {
        NrbfValue value = NrbfValue::Object(std::move(className), "Assembly-CSharp");
        value.AsObject()
            ->Add("part", NrbfValue::Of(0))
            .Add("metas", NrbfTypeInfo::Class(std::move(metasType), "Assembly-CSharp"), std::move(metas));
        return value;
    };
    auto metas = [](std::vector<NrbfValue> elements, std::string className = "__IO__.__LevelMeta") {
        return NrbfValue::ArrayOf(NrbfTypeInfo::Class(std::move(className), "Assembly-CSharp"), std::move(elements));
    };
    auto good = [&] { return meta("__IO__.__LevelMeta", NrbfValue::Of(3)); };
    NrbfValue extraMember = root("__IO__.GamePart", metas({good()}));
    extraMember.AsObject()->Add("extra", NrbfValue::Of(1));
    NrbfValue missingMember = NrbfValue::Object("__IO__.GamePart", "Assembly-CSharp");
    missingMember.AsObject()->Add("part", NrbfValue::Of(0));

    struct Case {
        const char* name;
        NrbfValue tree;
    };
    const Case cases[] = {
        {"another root class", root("__IO__.Other", metas({good()}))},
        {"a root that is no class", NrbfValue::String("__IO__.GamePart")},
        {"another element class", root("__IO__.GamePart", metas({meta("System.Diagnostics.Process", NrbfValue::Of(3))},
                                                                "System.Diagnostics.Process"))},
        {"an element of another class in the array",
         root("__IO__.GamePart", metas({meta("__IO__.Evil", NrbfValue::Of(3))}))},
        {"a member of another type",
         root("__IO__.GamePart", metas({meta("__IO__.__LevelMeta", NrbfValue::Of(std::int64_t{3}))}))},
        {"a string member", root("__IO__.GamePart", metas({meta("__IO__.__LevelMeta", NrbfValue::String("3"))}))},
        {"an extra member", extraMember},
        {"a missing member", missingMember},
        {"metas of another declared type", root("__IO__.GamePart", metas({good()}), "System.Object[]")},
        {"metas as numbers",
         root("__IO__.GamePart", NrbfValue::ArrayOf(std::vector<std::int32_t>{1, 2}), "System.Int32[]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The writer has to accept each tree. That way a refusal below comes from the reader's
        // check of classes and members, not from a stream that could not be encoded.
        auto bytes = engine::NrbfWriter().Write(c.tree);
        ASSERT_TRUE(bytes) << bytes.error().reason;
        EXPECT_FALSE(GamePart::Read(bytes.value()));
    }
    // The counterpart to the refusals: the same builders, given the right classes and a null
    // element, yield a stream that is accepted. Without it, a mistake in the builders could make
    // the whole table pass.
    const NrbfValue accepted = root("__IO__.GamePart", metas({good(), NrbfValue::Null()}));
    EXPECT_TRUE(GamePart::Read(engine::NrbfWriter().Write(accepted).value()));
}

TEST(GamePart, RejectsDamagedStreams) {
    const Bytes whole = HandBuiltPart();
    Bytes hugeArray = whole;
    // The array's length, after its record type, id, array kind and rank.
    const std::uint8_t arrayRecord[] = {0x07, 0x03, 0x00, 0x00, 0x00};
    const auto found = std::search(whole.begin(), whole.end(), std::begin(arrayRecord), std::end(arrayRecord));
    ASSERT_NE(found, whole.end());
    // The length follows one byte of record type, four of id, one of array kind and four of rank:
    // 1 + 4 + 1 + 4 = 10.
    const auto lengthAt = static_cast<std::size_t>(found - whole.begin()) + 10;
    // The four bytes become FF FF FF 7F, which is 2147483647 in little-endian order. The reader
    // has to refuse a positive length that the stream cannot possibly fill.
    std::memset(&hugeArray[lengthAt], 0xFF, 3);
    hugeArray[lengthAt + 3] = 0x7F;
    const std::string text = "not an object graph";
    // 17 bytes are exactly the header, one byte of record type and four Int32 values. The last
    // size lacks only the closing MessageEnd byte, so even a stream with complete data must be
    // refused without its end mark.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{17}, whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(GamePart::Read(std::span(whole.data(), size)));
    }
    EXPECT_FALSE(GamePart::Read(hugeArray));
    EXPECT_FALSE(GamePart::Read(Bytes(text.begin(), text.end())));
}

TEST_F(LevelRecordModuleTest, WithoutLegacyFilesTheArchiveIsHandedOverAsLoaded) {
    Catalogue(500);
    auto stored = OpenRecords();
    stored->SetValue(Records({Meta(2, 20)}));
    ASSERT_TRUE(Await(stored->Save()));
    // Drops the opened archive, so that Run has to load the saved record from disk.
    runtime::Archives::ResetForTests();

    Run();
    EXPECT_TRUE(module->IsCompleted());
    EXPECT_EQ(module->Name(), "LevelRecord");
    EXPECT_EQ(module->Total(), 20);
    ASSERT_NE(Loaded(), nullptr);
    EXPECT_EQ(*Loaded()->Value(), Records({Meta(2, 20)}));
    EXPECT_FALSE(console.Contains("本地关卡数据需要迁移"));
}

TEST_F(LevelRecordModuleTest, WholePartsMigrateUntilTheFirstShortOne) {
    Catalogue(500);
    WritePart(Played(0, 100));
    WritePart(Played(1, 30, 2, 100));
    WritePart(Played(2, 100)); // after a short part: never read, never deleted
    Run();
    // Part 0 is full with 100 entries, so the scan goes on. Part 1 has only 30 and ends it, which
    // makes 100 + 30 = 130.
    ASSERT_EQ(Count(), 130);
    EXPECT_EQ(Loaded()->MemoryValue()->levelMetas[129], Meta(2, 12900, 1029, 50.0f));
    EXPECT_TRUE(console.Contains("BackupManager::本地关卡数据需要迁移---》130"));
    EXPECT_FALSE(PartExists(0));
    EXPECT_FALSE(PartExists(1));
    EXPECT_TRUE(PartExists(2));
    runtime::Archives::ResetForTests();
    EXPECT_EQ(OpenRecords()->Value()->Count(), 130) << "saved before the files went";
}

TEST_F(LevelRecordModuleTest, AnUnplayedEntryEndsTheScan) {
    Catalogue(500);
    GamePart first = Played(0, 100);
    // Zero stars mark a level as not played. Entries 0 to 8 are taken, hence a count of 9, and
    // nothing behind the gap is moved even though those entries have stars.
    first.metas->at(9)->star = 0;
    WritePart(first);
    WritePart(Played(1, 100, 3, 100));
    Run();
    EXPECT_EQ(Count(), 9);
    // The part in which the scan stopped was read and is deleted, while part 1 was never reached
    // and stays.
    EXPECT_FALSE(PartExists(0));
    EXPECT_TRUE(PartExists(1));

    WritePart(Part(0, {LegacyLevelMeta{0, 1, 0, 1.0f, 1}, std::nullopt, LegacyLevelMeta{2, 1, 0, 1.0f, 1}}));
    runtime::Archives::ResetForTests();
    // The shared assets still hold the archive of the first run. Clearing it makes sure that the
    // count below comes from the second load.
    game::LevelResources::Assets().LevelRecord = nullptr;
    module = std::make_shared<LevelRecordModule>();
    Run();
    EXPECT_EQ(Count(), 9) << "a null entry ends the scan after one record, which is no better than the stored one";
}

TEST_F(LevelRecordModuleTest, TheCatalogueBoundsTheMigration) {
    Catalogue(150);
    WritePart(Played(0, 100));
    WritePart(Played(1, 100, 3, 100));
    Run();
    // Part 0 gives 100 levels and part 1 only its first 50, up to level 149. Both files still go,
    // since the rest has no level in the catalogue.
    EXPECT_EQ(Count(), 150);
    EXPECT_FALSE(PartExists(0));
    EXPECT_FALSE(PartExists(1));
}

TEST_F(LevelRecordModuleTest, LegacyRecordsNeverReplaceBetterProgress) {
    Catalogue(500);
    auto stored = OpenRecords();
    stored->SetValue(Records({Meta(1, 900), Meta(3, 100), Meta(2, 500), Meta(2, 1), Meta(1, 1)}));
    ASSERT_TRUE(Await(stored->Save()));
    runtime::Archives::ResetForTests();
    // Level 0: more stars. Level 1: fewer stars, higher score. Level 2: equal stars, higher score.
    WritePart(Part(0, {LegacyLevelMeta{0, 2, 7, 1.0f, 10}, LegacyLevelMeta{1, 2, 7, 1.0f, 9999},
                       LegacyLevelMeta{2, 2, 7, 1.0f, 600}}));
    Run();
    // Stars outrank the score. Level 0 takes 2 stars over 1 although its score falls from 900 to
    // 10, level 1 keeps 3 stars against a score of 9999, and level 2 has equal stars, so 600 beats
    // 500. Levels 3 and 4 have no legacy entry and stay as they were.
    EXPECT_EQ(*Loaded()->Value(),
              Records({Meta(2, 10, 7, 1.0f), Meta(3, 100), Meta(2, 600, 7, 1.0f), Meta(2, 1), Meta(1, 1)}));
    EXPECT_FALSE(PartExists(0));

    // Legacy progress that is no better changes nothing stored, and its file still goes.
    WritePart(Part(0, {LegacyLevelMeta{0, 1, 7, 1.0f, 1}}));
    // Taken before the second run and compared byte for byte after it, so the stored file must
    // come out identical.
    const auto before = engine::FileSystem::Default().ReadAll(ObjectFile("levelRecord.bytes"));
    runtime::Archives::ResetForTests();
    module = std::make_shared<LevelRecordModule>();
    Run();
    EXPECT_EQ(engine::FileSystem::Default().ReadAll(ObjectFile("levelRecord.bytes")), before);
    EXPECT_FALSE(PartExists(0));
}

TEST_F(LevelRecordModuleTest, ADamagedFileEndsTheScanAndIsSetAside) {
    Catalogue(500);
    WritePart(Played(0, 100));
    const Bytes damaged{'n', 'o', 't', ' ', 'N', 'R', 'B', 'F'};
    WriteFile(1, damaged);
    Run();
    EXPECT_TRUE(module->IsCompleted());
    EXPECT_EQ(Count(), 100) << "the parts before the damaged one move";
    const std::string path = BinaryStore::PartPath(1).string();
    EXPECT_TRUE(console.Contains("load gamepart failed of path:" + path + " exception=>"));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, path + " is damaged ("));
    EXPECT_TRUE(console.Contains(engine::LogType::Error,
                                 "); none of its legacy level records were moved; the damaged file is kept as " + path +
                                     ".corrupt"));
    // The file has left its old name and is no longer found as part 1, but its bytes survive
    // unchanged under the new one.
    EXPECT_FALSE(PartExists(1));
    EXPECT_EQ(engine::FileSystem::Default().ReadAll(path + ".corrupt"), damaged);
}

TEST_F(LevelRecordModuleTest, FollowingLoadsStartInOrder) {
    Catalogue(10);
    std::vector<std::string> order;
    FoundationServices::Get().LoadAbilityData = [&] { order.push_back("ability"); };
    FoundationServices::Get().LoadDDAConfig = [&] { order.push_back("dda"); };
    // This hook suspends halfway. "date" can only come before "tasks" if the module awaits
    // LoadDate to its end before it starts LoadUserData. The first entry also shows that the
    // records are already in place by then.
    FoundationServices::Get().LoadDate = [&]() -> engine::Task<void> {
        order.push_back("records seen: " + std::to_string(Loaded() != nullptr));
        co_await engine::RunOnPool([] {});
        order.push_back("date");
    };
    FoundationServices::Get().LoadUserData = [&]() -> engine::Task<void> {
        order.push_back("tasks");
        co_return;
    };
    Run();
    EXPECT_EQ(order, (std::vector<std::string>{"ability", "dda", "records seen: 1", "date", "tasks"}));
}

TEST_F(LevelRecordModuleFaultyTest, AFailedSaveKeepsTheLegacyFiles) {
    Catalogue(500);
    WritePart(Played(0, 20));
    // The failures are armed only after the legacy part has been written. Both operations fail
    // many times over, so a repeated attempt does not get through either.
    faulty.FailNext(engine::FaultyFileSystem::Op::Write, 100, "levelRecord");
    faulty.FailNext(engine::FaultyFileSystem::Op::Rename, 100, "levelRecord");
    Run();
    EXPECT_TRUE(module->IsError());
    // Legacy files may go only after the archive has been saved. Deleting them earlier would lose
    // the progress when the save fails, as it does here.
    EXPECT_TRUE(Exists(BinaryStore::PartPath(0).string()));
    EXPECT_EQ(game::LevelResources::Assets().LevelRecord, nullptr) << "the steps after the failure do not run";
}
