/*
 * Drives the headless player through small hand-made levels and compares the outcome it returns
 * with the text it printed and the record left on disk. The play tests set up the catalogue, and
 * any role values or replaced file layer, before the play opens, because opening it reads them.
 * Two tests put their own file layer under the level records to hold or fail a save; they settle
 * pending writes before looking at the disk and drop the archives before that layer goes away. The
 * tests of judging and drawing a board need no engine: they fill a BubbleTable by hand, and
 * judging a shot must leave it as it was.
 */
#include "PlayFixture.h"
#include "app/HeadlessPlayer.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/rounds/RoundDispatcher.h"
#include "game/field/rounds/RoundLifecycle.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/hub/GameState.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/LevelEndController.h"
#include "ui/hud/BottomUIComponent.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace game {
/// Stage names in failure messages.
inline void PrintTo(RoundLifecycle stage, std::ostream* os) {
    // The table is indexed by the stage's numeric value, so its order has to follow the enum's. A
    // name out of place would mislabel stages in failure messages without failing any test.
    static constexpr const char* Names[] = {"?",         "StartRound", "Shooting",  "ShootCompleted",
                                            "StartLoop", "RoundReady", "HangSkill", "PostSkill",
                                            "EndLoop",   "PostEffect", "Cancel",    "EndRound"};
    // The cast to an unsigned type lets one comparison cover both ends: a negative value becomes a
    // huge index and prints "?" like one past the end.
    const auto index = static_cast<std::size_t>(stage);
    *os << (index < std::size(Names) ? Names[index] : "?");
}
} // namespace game

namespace game::app::test {
namespace {

// Colour numbers as the levels' rows and bullets carry them; ToBubble turns them into a bubble's
// colour. In the landing cases further down, 0 marks an empty cell.
constexpr int R = 1; // red
constexpr int Y = 2; // yellow
constexpr int B = 3; // blue
constexpr int P = 4; // pink

using Stage = RoundLifecycle;

/// Every stage a shot can pass through, with its name for the messages.
constexpr Stage AllStages[] = {Stage::StartRound, Stage::Shooting,  Stage::ShootCompleted, Stage::StartLoop,
                               Stage::RoundReady, Stage::HangSkill, Stage::PostSkill,      Stage::EndLoop,
                               Stage::PostEffect, Stage::Cancel,    Stage::EndRound};

using HeadlessPlay = PlayTest;

TEST_F(HeadlessPlay, WinsASmallLevelAndStoresItsRecord) {
    // One shot of red next to the five reds clears the field.
    Catalogue({MakeLevel({{R, R, R, R, R}}, {R, R, R}, 3)});
    OpenPlay();
    HeadlessPlayer player = Player();

    const HeadlessPlayer::Outcome outcome = player.Play(engine, 1, HeadlessPlayer::Continue::Stop);

    ASSERT_TRUE(outcome.Finished()) << outcome.error;
    ASSERT_EQ(outcome.results.size(), 1u);
    const HeadlessPlayer::Result& result = outcome.results[0];
    EXPECT_EQ(result.level, 1);
    EXPECT_TRUE(result.victory);
    EXPECT_EQ(result.shots, 1);
    EXPECT_EQ(result.bulletsUsed, 1);
    EXPECT_GT(result.score, 0);
    EXPECT_GT(result.stars, 0);
    EXPECT_NE(out.str().find("level 1: victory, score " + std::to_string(result.score)), std::string::npos)
        << out.str();

    // Results count levels from 1 while stored records are looked up from 0, so the record of
    // level 1 is at index 0.
    const std::optional<LevelMeta> stored = StoredRecord(0);
    ASSERT_TRUE(stored.has_value()) << "no record of the won level on disk";
    EXPECT_EQ(stored->Star(), result.stars);
    EXPECT_EQ(stored->Scores(), result.score);
}

/// Holds the writes of one file until the main thread lets them go, and tells what each line printed
/// found on the disk when it was printed.
struct HeldRecordWrites final : engine::ForwardingFileSystem, std::streambuf {
    // One object is both the file layer and the stream buffer the player prints to, so the end of
    // a printed line and the state of the disk are looked at in the same call.
    explicit HeldRecordWrites(std::filesystem::path record)
        : ForwardingFileSystem(engine::FileSystem::Posix()), m_record(std::move(record)) {}

    // Set by the thread that writes the record and read by the frame hook; "open" goes the other
    // way. Both cross threads, hence the atomics. Neither is set back, so once open, later writes
    // pass straight through.
    std::atomic<bool> held{false};
    std::atomic<bool> open{false};
    std::vector<std::pair<std::string, bool>> lines; ///< each line, and whether the record was on disk

    engine::FileResult WriteAll(const std::filesystem::path& p, std::span<const std::uint8_t> b) override {
        // The name is searched for within the path instead of comparing whole paths, so a write to
        // a temporary file whose name contains the record's is held as well.
        if (p.string().find(m_record.filename().string()) != std::string::npos) {
            held = true;
            // Spins until another thread sets "open". The record must therefore be written off the
            // thread that steps the engine: on that thread the hook could never run and the loop
            // would not end.
            while (!open) {
                std::this_thread::yield();
            }
        }
        return Inner().WriteAll(p, b);
    }

    // No put area is set on this buffer, so each character printed arrives here by itself. A line
    // is complete at its newline, and text without one stays in m_line.
    int overflow(int c) override {
        if (c == '\n') {
            // The exchange hands the finished line over and leaves m_line empty for the next. A
            // missing record has no size and counts as 0, so both a missing and an empty file are
            // noted as not on disk.
            lines.emplace_back(std::exchange(m_line, {}), Inner().FileSize(m_record).value_or(0) > 0);
        } else if (c != traits_type::eof()) {
            m_line += static_cast<char>(c);
        }
        return c;
    }

private:
    std::filesystem::path m_record;
    std::string m_line;
};

TEST_F(HeadlessPlay, TheResultLineWaitsForItsLevelRecordToReachTheDisk) {
    HeldRecordWrites disk(dataDir.Path() / "ObjectFiles" / "levelRecord.bytes");
    // Installed before the catalogue and the play are set up, so that the archives opened for them
    // work through this layer.
    engine::ScopedFileSystemOverride slowRecords(disk);
    // The archives hold this file layer: they go before it does, however the test ends.
    struct DropArchives {
        PlayTest& test;
        HeldRecordWrites& disk;
        ~DropArchives() {
            // An assertion that fails early returns with the write perhaps still held, so the gate
            // opens before anything else here. As a local declared after the disk and the
            // override, this object is destroyed before them.
            disk.open = true;
            test.Settle();
            test.records.reset();
            LevelResources::Assets().LevelRecord.reset();
            runtime::Archives::ResetForTests();
        }
    } drop{*this, disk};
    Catalogue({MakeLevel({{R, R, R, R, R}}, {R, R, R}, 3)});
    OpenPlay();
    // The held write goes on a few frames after it began, as slow storage would let it.
    int heldFrames = 0;
    // Frames count only once a write is held. Five frames pass with the gate shut and the sixth
    // opens it: if the first counted frame is 100, the write goes on at frame 105. A result line
    // printed without waiting would fall into that gap.
    engine.AddFrameHook(engine::FramePhase::Update, [&] {
        if (disk.held && ++heldFrames > 5) {
            disk.open = true;
        }
    });
    std::ostream printed(&disk);
    HeadlessPlayer::Options options;
    options.seed = 1;
    options.out = &printed;
    HeadlessPlayer player(options);

    const HeadlessPlayer::Outcome outcome = player.Play(engine, 1, HeadlessPlayer::Continue::Stop);

    ASSERT_TRUE(outcome.Finished()) << outcome.error;
    // A play that ended before the hook had counted far enough leaves the write held; opening the
    // gate here lets it finish.
    disk.open = true;
    Settle();
    const auto victory = std::find_if(disk.lines.begin(), disk.lines.end(),
                                      [](const auto& line) { return line.first.starts_with("level 1: victory"); });
    // The flag was taken when the line's newline was printed, so a record that reached the disk
    // only during Settle cannot make this check pass.
    ASSERT_NE(victory, disk.lines.end());
    EXPECT_TRUE(victory->second) << "\"" << victory->first << "\" was printed before its record was on disk";
}

/// The level records' file on a disk that fails it one way: the rest of the data folder is the real disk.
struct FailingRecordDisk final : engine::ForwardingFileSystem {
    // Each fault breaks a different step of a save: Immutable lets the data be written but refuses
    // the rename onto the record, Unreadable fails the read of the existing file, and Full refuses
    // the write itself.
    enum class Fault { Immutable, Unreadable, Full };
    FailingRecordDisk(std::filesystem::path record, Fault fault)
        : ForwardingFileSystem(engine::FileSystem::Posix()), m_record(std::move(record)), m_fault(fault) {}

    std::optional<engine::Bytes> ReadAll(const std::filesystem::path& p) override {
        // The exact path is compared, so reads of other files still reach the real disk.
        if (m_fault == Fault::Unreadable && p == m_record) {
            return std::nullopt;
        }
        return Inner().ReadAll(p);
    }
    engine::FileResult WriteAll(const std::filesystem::path& p, std::span<const std::uint8_t> b) override {
        // Matched by part of the name, unlike the read and the rename: the data is first written
        // under another name that contains the record's, and only the rename has the record itself
        // as its target.
        if (m_fault == Fault::Full && p.string().find(m_record.filename().string()) != std::string::npos) {
            return engine::FileResult::Failure("cannot write " + p.string() + ": No space left on device");
        }
        return Inner().WriteAll(p, b);
    }
    engine::FileResult Rename(const std::filesystem::path& f, const std::filesystem::path& t) override {
        if (m_fault == Fault::Immutable && t == m_record) {
            return engine::FileResult::Failure("cannot rename " + f.string() + ": Operation not permitted");
        }
        return Inner().Rename(f, t);
    }

private:
    std::filesystem::path m_record;
    Fault m_fault;
};

struct RecordFault {
    const char* name;
    FailingRecordDisk::Fault fault;
    // Text expected in the printed line after "not saved". For Immutable and Full it is the end of
    // the failure text made by the disk above; for Unreadable the disk returns no text, so the
    // words come from the code that reads the archive.
    const char* reason;
};

// GoogleTest finds this overload by the argument's type and names the case in its messages, where
// it would otherwise print the struct's raw bytes.
void PrintTo(const RecordFault& fault, std::ostream* os) { *os << fault.name; }

struct HeadlessRecordFaults : PlayTest, ::testing::WithParamInterface<RecordFault> {};

TEST_P(HeadlessRecordFaults, AWinWhoseRecordWasNotSavedIsSaidSoAndEndsTheRun) {
    const RecordFault& c = GetParam();
    const std::filesystem::path record = dataDir.Path() / "ObjectFiles" / "levelRecord.bytes";
    // An unreadable file is one that is there: it stays as it was.
    const std::string before = "kept as it was";
    // Only this fault needs a file beforehand. The other two start without one, which is what lets
    // the end of the test check that no record appeared.
    if (c.fault == FailingRecordDisk::Fault::Unreadable) {
        std::filesystem::create_directories(record.parent_path());
        std::ofstream(record, std::ios::binary) << before;
    }
    FailingRecordDisk disk(record, c.fault);
    engine::ScopedFileSystemOverride failing(disk);
    // The archives hold this file layer: they go before it does, however the test ends.
    struct DropArchives {
        PlayTest& test;
        ~DropArchives() {
            test.Settle();
            test.records.reset();
            LevelResources::Assets().LevelRecord.reset();
            runtime::Archives::ResetForTests();
        }
    } drop{*this};
    // Both levels can be won with one shot, so under NextOrRetry nothing but the failed save keeps
    // the run from reaching level 2.
    Catalogue({MakeLevel({{R, R, R, R, R}}, {R, R, R}, 3), MakeLevel({{R, R, R, R, R}}, {R, R, R}, 3)});
    OpenPlay();
    HeadlessPlayer player = Player();

    const HeadlessPlayer::Outcome outcome = player.Play(engine, 2, HeadlessPlayer::Continue::NextOrRetry);

    EXPECT_EQ(outcome.error, "the record of level 1 was not saved");
    EXPECT_EQ(out.str().find("victory, score"), std::string::npos) << out.str();
    const std::size_t line = out.str().find("level 1: victory, not saved: ObjectFiles/levelRecord.bytes (");
    ASSERT_NE(line, std::string::npos) << out.str();
    // The search starts at the "not saved" text, so the reason has to stand after it; the same
    // words printed earlier would not count.
    EXPECT_NE(out.str().find(c.reason, line), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("level 2:"), std::string::npos) << "the run went on: " << out.str();
    Settle();
    // The disk is checked after Settle, when pending saves are done. An unreadable record must
    // keep its old bytes, since its contents could not be loaded and saving would replace them;
    // the other faults must leave no record at all.
    if (c.fault == FailingRecordDisk::Fault::Unreadable) {
        std::ifstream kept(record, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), before);
    } else {
        EXPECT_FALSE(std::filesystem::exists(record));
    }
}

// The last argument turns the case's name into part of the test's name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    SaveFaults, HeadlessRecordFaults,
    ::testing::Values(RecordFault{"Immutable", FailingRecordDisk::Fault::Immutable, "Operation not permitted"},
                      RecordFault{"Unreadable", FailingRecordDisk::Fault::Unreadable, "cannot read"},
                      RecordFault{"FullDisk", FailingRecordDisk::Fault::Full, "No space left on device"}),
    [](const ::testing::TestParamInfo<RecordFault>& info) { return std::string(info.param.name); });

// A bomb is fired only when the level's mask offers it and the profile holds one. The three cases
// are both conditions met, then either one missing; boostersUsed is the expected count.
struct BoosterCase {
    const char* name;
    int propsMask;
    int bombs;
    int boostersUsed;
};

struct HeadlessBoosters : PlayTest, ::testing::WithParamInterface<BoosterCase> {};

TEST_P(HeadlessBoosters, AnOfferedBoosterThatBeatsEveryBubbleShotIsArmedAndFired) {
    const BoosterCase& c = GetParam();
    // Rows of alternating colours: no yellow shot bursts much, a bomb opens the middle.
    Level level = MakeLevel(
        {{R, Y, R, Y, R, Y, R, Y, R, Y, R}, {Y, R, Y, R, Y, R, Y, R, Y, R}, {R, Y, R, Y, R, Y, R, Y, R, Y, R}},
        {Y, Y, Y, Y, Y}, 3);
    level.propsMask = c.propsMask;
    Catalogue({level});
    // The profile is filled before the play opens, so the bar and the player see the bomb from the
    // first frame.
    GameManager::Role()->SetBoomCount(c.bombs);
    // The bottom bar, whose button arms the booster, shows from this top level on.
    GameManager::Role()->SetTopestLevel(ui::BottomUIComponent::ShownFromTopLevel);
    OpenPlay();
    HeadlessPlayer::Options options;
    options.out = &out;
    options.show = true; // the boards name each shot
    HeadlessPlayer player(options);
    const HeadlessPlayer::Outcome outcome = player.Play(engine, 1, HeadlessPlayer::Continue::Stop);
    ASSERT_TRUE(outcome.Finished()) << outcome.error;
    ASSERT_EQ(outcome.results.size(), 1u);
    EXPECT_EQ(outcome.results[0].boostersUsed, c.boostersUsed);
    // With one bomb offered the profile goes from 1 to 0; when the level offers none it stays at
    // 1, and an empty profile stays at 0 instead of going negative.
    EXPECT_EQ(GameManager::Role()->BoomCount(), c.bombs - c.boostersUsed) << "the fired bomb is charged";
    // The summary's wording follows the count: ", 1 booster used" but ", 0 boosters used". The
    // newline in the search text pins it to the end of a line.
    const std::string used = fmt::format(", {} booster{} used\n", c.boostersUsed, c.boostersUsed == 1 ? "" : "s");
    EXPECT_NE(out.str().find(used), std::string::npos) << out.str();
    if (c.boostersUsed > 0) {
        EXPECT_NE(out.str().find("bomb ("), std::string::npos) << "the shot names the booster";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Offers, HeadlessBoosters,
    ::testing::Values(BoosterCase{"OfferedAndInTheProfile", static_cast<int>(LevelProps::Bomb), 1, 1},
                      BoosterCase{"NotOfferedByTheLevel", 0, 1, 0},
                      BoosterCase{"NoneInTheProfile", static_cast<int>(LevelProps::Bomb), 0, 0}),
    [](const ::testing::TestParamInfo<BoosterCase>& info) { return std::string(info.param.name); });

// Nine bubbles of one colour show that colour plays no part here: only the cells listed burst, and
// what then hangs from nothing drops. Bursting the top three leaves 9 - 3 = 6 to drop, while the
// lone cell in the bottom row takes no red neighbour with it.
TEST(HeadlessPlayer, BoostersAreJudgedByWhatTheirCellsBurstAndDrop) {
    BubbleTable table;
    std::vector<std::unique_ptr<BubbleComponent>> bubbles;
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            auto bubble = std::make_unique<BubbleComponent>();
            bubble->ID = CellExtension::RowId(row, column);
            bubble->ColorType = BubbleColor::RED;
            table.AddBubble(bubble.get());
            // The table is given a raw pointer, so this vector owns the bubbles and has to keep
            // them while the table is used. The first one added is row 0, column 0, which the last
            // check relies on.
            bubbles.push_back(std::move(bubble));
        }
    }
    // The top row's three hold everything below them.
    const HeadlessPlayer::Landing top = HeadlessPlayer::EvaluateCells(
        table, {CellExtension::RowId(0, 0), CellExtension::RowId(0, 1), CellExtension::RowId(0, 2), 99});
    EXPECT_EQ(top.burst, 3) << "an empty cell bursts nothing";
    EXPECT_EQ(top.dropped, 6);
    const HeadlessPlayer::Landing low = HeadlessPlayer::EvaluateCells(table, {CellExtension::RowId(2, 1)});
    EXPECT_EQ(low.burst, 1);
    EXPECT_EQ(low.dropped, 0);
    EXPECT_EQ(table.LiveBubble(CellExtension::RowId(0, 0)), bubbles[0].get()) << "the field is not changed";
}

TEST_F(HeadlessPlay, AWonLevelsLeftoverBulletsAreScoredAndStored) {
    // The same one-shot level twice, with 3 and then 5 bullets: the victory's bullet show turns
    // each bullet left into 500 points, so the second play scores 2 × 500 more.
    const Level level = MakeLevel({{R, R, R, R, R}}, {R, R, R, R, R}, 3);
    Level roomier = level;
    // Only the number of bullets differs between the two levels, so the gap between the scores
    // comes from the bullets left over: 3 - 1 = 2 against 5 - 1 = 4.
    roomier.bulletCount = 5;
    Catalogue({level, roomier});
    OpenPlay();
    HeadlessPlayer player = Player();

    const HeadlessPlayer::Outcome outcome = player.Play(engine, 2, HeadlessPlayer::Continue::NextOrRetry);

    ASSERT_TRUE(outcome.Finished()) << outcome.error;
    ASSERT_EQ(outcome.results.size(), 2u);
    ASSERT_TRUE(outcome.results[0].victory && outcome.results[1].victory);
    // The expected gap holds only if both plays spent one bullet, so this is asserted before the
    // scores are compared.
    ASSERT_EQ(outcome.results[0].bulletsUsed, 1);
    ASSERT_EQ(outcome.results[1].bulletsUsed, 1);
    EXPECT_EQ(outcome.results[1].score - outcome.results[0].score, 2 * LevelEndController::ScorePerBullet);
    EXPECT_GE(outcome.results[0].score, 2 * LevelEndController::ScorePerBullet);
    for (int index : {0, 1}) {
        const std::optional<LevelMeta> stored = StoredRecord(index);
        ASSERT_TRUE(stored.has_value()) << "no record of level index " << index;
        EXPECT_EQ(stored->Scores(), outcome.results[static_cast<std::size_t>(index)].score);
    }
}

// Both bullets are spent without a burst, which gives two shots and a defeat. Continue::Stop ends
// the run there, so there is one result and no retry.
TEST_F(HeadlessPlay, LosesWithTooFewBulletsAndStoresNothing) {
    // Two pink bullets against a field without pink: nothing can burst.
    Catalogue({MakeLevel({{R, Y, B, R, Y, B, R, Y, B, R, Y}, {B, R, Y, B, R, Y, B, R, Y, B}}, {P, P}, 2)});
    OpenPlay();
    HeadlessPlayer player = Player();

    const HeadlessPlayer::Outcome outcome = player.Play(engine, 1, HeadlessPlayer::Continue::Stop);

    ASSERT_TRUE(outcome.Finished()) << outcome.error;
    ASSERT_EQ(outcome.results.size(), 1u);
    EXPECT_FALSE(outcome.results[0].victory);
    EXPECT_EQ(outcome.results[0].shots, 2);
    EXPECT_EQ(outcome.results[0].bulletsUsed, 2);
    EXPECT_NE(out.str().find("level 1: defeat"), std::string::npos) << out.str();
    EXPECT_FALSE(StoredRecord(0).has_value());
}

TEST_F(HeadlessPlay, OneShotPassesTheRoundStagesInOrder) {
    // A burst that leaves yellows behind: the play goes on after the shot.
    Catalogue({MakeLevel({{R, R, R, R, R, Y, Y, Y, Y, Y, Y}}, {R, Y, Y}, 10)});
    play::Session& session = OpenPlay();
    auto ready = [&] {
        // The checks run from the outside in: until the play is up there may be no manager or no
        // shooter, and the later conditions are reached only once the earlier ones hold.
        const GameManager* manager = GameManager::Instance();
        return manager != nullptr && manager->Running() && session.Shooter() != nullptr &&
               session.Shooter()->State == BubbleShooter::ShooterState::PREPARED;
    };
    // Bounded, so a play that never gets ready fails the assertion below instead of hanging. 600
    // frames are about ten seconds of game time.
    for (int i = 0; i < 600 && !ready(); ++i) {
        engine.Step();
    }
    ASSERT_TRUE(ready()) << "the play never became ready for a shot";

    std::vector<Stage> stages;
    std::vector<std::unique_ptr<RoundDispatcher>> recorders;
    // Every stage gets a recorder, even HangSkill and Cancel, which a plain shot does not enter:
    // entering either would add an entry and break the comparison. They are registered only once
    // the play is ready, so start-up stages are not recorded.
    for (Stage stage : AllStages) {
        recorders.push_back(std::make_unique<RoundDispatcher>("recorder", [&stages](Stage entered) {
            stages.push_back(entered);
            return SemaphorePtr{};
        }));
        // The manager gets a raw pointer, so the recorders must stay alive while rounds run. They
        // write into "stages", which is declared before them and so outlives them.
        RoundManager::Instance().RegisterRoundDispatcher(stage, recorders.back().get());
    }

    HeadlessPlayer player = Player();
    // TakeShot is used instead of Play so that exactly one round is recorded; the test then steps
    // the frames itself until the shooter is prepared again.
    ASSERT_TRUE(player.TakeShot(engine, session));
    for (int i = 0; i < 600 && !ready(); ++i) {
        engine.Step();
    }
    ASSERT_TRUE(ready()) << "the shot never completed";

    // The cascade starts its loop when the mode fires, before the bullet flies; the seat is
    // reached (RoundReady) before the shot's arrival is completed.
    const std::vector<Stage> expected = {Stage::StartRound, Stage::StartLoop,      Stage::Shooting,
                                         Stage::RoundReady, Stage::ShootCompleted, Stage::EndLoop,
                                         Stage::PostSkill,  Stage::PostEffect,     Stage::EndRound};
    EXPECT_EQ(stages, expected);
    recorders.clear(); // they forget their registrations
}

TEST_F(HeadlessPlay, GivesUpOnAPlayThatOutlastsTheFrameCap) {
    Catalogue({MakeLevel({{R, Y, B, R, Y, B, R, Y, B, R, Y}}, {P, P, P}, 30)});
    OpenPlay();
    HeadlessPlayer::Options options;
    options.frameCap = 20; // not even the enter sequence ends in that time
    options.out = &out;
    HeadlessPlayer player(options);

    const HeadlessPlayer::Outcome outcome = player.Play(engine, 1);

    EXPECT_FALSE(outcome.Finished());
    // A play that is cut off adds no result, not even a defeat; the error alone tells what
    // happened.
    EXPECT_TRUE(outcome.results.empty());
    EXPECT_EQ(outcome.error, "level 1 did not end within 20 frames (0.3 s of game time); open windows: none");
}

TEST(HeadlessPlayer, EvaluatesALandingOnACopyOfTheField) {
    // "burst" counts the landing bubble too: two reds and a landing red make 3, while one red and
    // the landing one make a pair, which bursts nothing. In the last case the blue in row 1,
    // column 1 touches columns 1 and 2 of row 0, a bursting red and an empty cell, so it drops and
    // takes the blue below it along: 2 dropped.
    struct Case {
        const char* name;
        std::vector<std::vector<int>> rows;
        int seat;
        int colour;
        int burst;
        int dropped;
    };
    // Row 1 is odd: its column c touches columns c and c + 1 of row 0.
    const Case cases[] = {
        {"two of a kind become three", {{R, R, B}}, CellExtension::RowId(1, 0), R, 3, 0},
        {"a pair stays a pair", {{R, B, B}}, CellExtension::RowId(1, 0), R, 0, 0},
        {"what hung from the burst group drops",
         {{R, R, 0, 0}, {0, B, 0}, {0, 0, B}},
         CellExtension::RowId(1, 0),
         R,
         3,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BubbleTable table;
        std::vector<std::unique_ptr<BubbleComponent>> bubbles;
        for (std::size_t row = 0; row < c.rows.size(); ++row) {
            for (std::size_t column = 0; column < c.rows[row].size(); ++column) {
                if (c.rows[row][column] == 0) {
                    continue;
                }
                auto bubble = std::make_unique<BubbleComponent>();
                bubble->ID = CellExtension::RowId(static_cast<int>(row), static_cast<int>(column));
                bubble->ColorType = BubbleColorExtension::ToBubble(c.rows[row][column]);
                table.AddBubble(bubble.get());
                bubbles.push_back(std::move(bubble));
            }
        }
        // The plain board text serves as a snapshot: comparing it afterwards covers the whole
        // field without looking at single bubbles.
        const std::string before = HeadlessPlayer::BoardText(table, false);

        const HeadlessPlayer::Landing landing = HeadlessPlayer::Evaluate(table, c.seat, c.colour);

        EXPECT_EQ(landing.burst, c.burst);
        EXPECT_EQ(landing.dropped, c.dropped);
        EXPECT_EQ(HeadlessPlayer::BoardText(table, false), before) << "the field was changed";
        // The seat is checked on its own: the landing bubble must not stay behind in the real
        // table.
        EXPECT_EQ(table.GetBubble(c.seat), nullptr);
    }
}

TEST(HeadlessPlayer, DrawsTheBoardWithOddRowsOffset) {
    BubbleTable table;
    std::vector<std::unique_ptr<BubbleComponent>> bubbles;
    // These are the corners of two rows: ids 0 and 10 are the first and last of row 0's eleven
    // cells, and column 9 is the last of row 1's ten.
    for (auto [id, colour] : {std::pair{0, R}, std::pair{10, B}, std::pair{CellExtension::RowId(1, 9), Y}}) {
        auto bubble = std::make_unique<BubbleComponent>();
        bubble->ID = id;
        bubble->ColorType = BubbleColorExtension::ToBubble(colour);
        table.AddBubble(bubble.get());
        bubbles.push_back(std::move(bubble));
    }
    // Each cell takes two characters and an odd row starts with one space more, so Y stands at
    // character 1 + 2 × 9 = 19, half a cell left of B at character 20.
    EXPECT_EQ(HeadlessPlayer::BoardText(table, false), "R . . . . . . . . . B \n . . . . . . . . . Y \n");
    // With the flag set, cells are wrapped in terminal colour codes; 31 is the ANSI code for red
    // text.
    EXPECT_NE(HeadlessPlayer::BoardText(table, true).find("\033[31m"), std::string::npos);
}

} // namespace
} // namespace game::app::test
