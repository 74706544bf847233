/*
 * Runs the board algorithms on small boards drawn as text: the colour fill from a shot, the search
 * for falling bubbles, the search for parasites and the neighbour test. Each row string describes
 * one row, even rows with 11 cells and odd rows with 10 that sit half a cell to the right, and a
 * cell's ID is row * 11 + column. The fill yields a RoundResult with one ring per wave, which the
 * helpers flatten into nested vectors for comparison. Falling and parasite searches depend on the
 * table's set of anchor cells, which some tests change by hand.
 */
#include "game/field/board/TableAlgorithm.h"

#include "../BoardFixture.h"
#include "game/field/FieldServices.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace game::test {
namespace {

using Algorithm::ChainRing;
using Algorithm::Node;
using Algorithm::RoundResult;
using Algorithm::TableAlgorithm;
using Rings = std::vector<std::vector<int>>;

// Keeps empty rings as empty vectors, because the fill's closing ring without bubbles is part of
// what the tests expect.
Rings RingIds(const RoundResult& result) {
    Rings rings;
    for (const Node<ChainRing>* ring = result.LoopGroups(); ring != nullptr; ring = ring->Next.get()) {
        auto& ids = rings.emplace_back();
        for (auto* n = ring->Value.BubbleNode.get(); n != nullptr; n = n->Next.get()) {
            ids.push_back(n->bubble->ID);
        }
    }
    return rings;
}

Rings RingKinds(const RoundResult& result) {
    Rings rings;
    for (const Node<ChainRing>* ring = result.LoopGroups(); ring != nullptr; ring = ring->Next.get()) {
        auto& kinds = rings.emplace_back();
        for (auto* n = ring->Value.BubbleNode.get(); n != nullptr; n = n->Next.get()) {
            kinds.push_back(EliminateExtension::Value(n->Eliminate()));
        }
    }
    return rings;
}

/// The cells of the hit attachments' bubbles, ring by ring.
Rings RingHittables(const RoundResult& result) {
    Rings rings;
    for (const Node<ChainRing>* ring = result.LoopGroups(); ring != nullptr; ring = ring->Next.get()) {
        auto& owners = rings.emplace_back();
        for (auto* h = ring->Value.HittableNode.get(); h != nullptr; h = h->Next.get()) {
            // The cast is unchecked and holds only while the attachments on the test boards are
            // CountingHittable objects.
            owners.push_back(static_cast<CountingHittable*>(h->Value)->ownerId);
        }
    }
    return rings;
}

// Builds the expected kinds with the same shape as the ID rings, so a case needs to spell out
// kinds only where they differ from Color.
Rings AllColor(const Rings& rings) {
    Rings kinds;
    for (const auto& ring : rings) {
        kinds.emplace_back(ring.size(), EliminateExtension::Value(Eliminate::Color));
    }
    return kinds;
}

// One board with the rings expected right after the fill and the state of the first ring after
// cleaning. The last three members have defaults, so a case may leave them out or pass empty
// braces.
struct ShotCase {
    std::string name;
    std::vector<std::string> board;
    Rings rings;
    int colorCount;
    int eliminateCount;
    Rings kinds = {};                          ///< empty: every bubble of kind Color
    Rings hittables = {};                      ///< empty: no ring has hittables
    std::vector<int> firstRingAfterClean = {}; ///< ring 0 after CleanUp (a match) or CleanWithHittable
};

// Ring order follows from inserting behind the head, in the bubble list and in the wave list
// alike. In RingsFollowTheWaveListOrder the shot 27 finds 37, 26 and 16 in that order, so the ring
// reads 27, 16, 26, 37 and the wave 37, 16, 26. The next wave then finds 48, 6 and 25, which gives
// the ring 48, 25, 6. The last ring has no bubbles but still records the snow beside bubble 6.
std::vector<ShotCase> ShotCases() {
    // A further ring is opened only if the wave before it found a bubble that carries the fill.
    // That is why the paint case and the case with a hit-broken neighbour have a single ring,
    // while a pair ends with an empty second one. A hit-broken bubble bursts only beside the shot
    // itself: beside bubble 3, one step further on, it is left out.
    return {
        {"PairDoesNotMatchButHitsItsAttachments",
         {". . R Bs . . . . . . .", " . . R! Yn . . . . . ."},
         {{13, 2}, {}},
         2,
         0,
         {},
         {{Id(1, 3), Id(0, 3)}, {}},
         {13}},
        {"RingsFollowTheWaveListOrder",
         {". . . . . . R Bs . . .", " . . . . . R . . . .", ". . . R R R! . . . . .", " . . . . R . . . . .",
          ". . . . R . . . . . ."},
         {{27, 16, 26, 37}, {48, 25, 6}, {}},
         7,
         0,
         {},
         {{}, {}, {Id(0, 7)}},
         {27, 16, 26, 37}},
        {"HitBrokenNeighbourBurstsWithTheShot",
         {". . * . . . . . . . .", " . . R! . . . . . . ."},
         {{13, 2}},
         1,
         1,
         {{1, 8}},
         {},
         {13, 2}},
        {"HitBrokenTwoStepsAwayIsLeftAlone",
         {". . R R * . . . . . .", " . . R! . . . . . . ."},
         {{13, 3, 2}, {}},
         3,
         0,
         {},
         {},
         {13, 3, 2}},
        {"MetalInMetalStateKeepsGroupsApart",
         {"R R Rm R R . . . . . .", " R! . . . . . . . . ."},
         {{11, 1, 0}, {}},
         3,
         0,
         {},
         {},
         {11, 1, 0}},
        {"MetalWithoutMetalStatePassesTheFill",
         {"R R RM R R . . . . . .", " R! . . . . . . . . ."},
         {{11, 1, 0}, {2}, {3}, {4}, {}},
         6,
         0,
         {},
         {},
         {11, 1, 0}},
        {"CoinMatchesThePlainColourItStandsFor",
         {". . $ . . . . . . . .", " . . G! . . . . . . ."},
         {{13, 2}, {}},
         2,
         0,
         {},
         {},
         {13}},
        {"SecondColourMatches",
         {". . R/3 . . . . . . . .", " . . B! . . . . . . ."},
         {{13, 2}, {}},
         2,
         0,
         {},
         {},
         {13}},
        {"PaintIsDyedAndDoesNotCarryTheFill",
         {". R ~ . . . . . . . .", " . . R! . . . . . . ."},
         {{13, 2}},
         1,
         0,
         {{1, 0}},
         {},
         {13}},
        {"AirNextToTheShotGoesToTheColourTest",
         {". . A/1 A . . . . . . .", " . . R! . . . . . . ."},
         {{13, 2}, {}},
         2,
         0,
         {},
         {},
         {13}},
    };
}

struct TableAlgorithmTest : FieldTest {};

TEST_F(TableAlgorithmTest, ShotRingsCountersAndCleaning) {
    for (const ShotCase& c : ShotCases()) {
        SCOPED_TRACE(c.name);
        Board board(c.board);
        // Stops the test if the drawing has no cell marked with an exclamation mark, as the fill
        // needs a starting bubble.
        ASSERT_NE(board.Shot(), nullptr);
        TableAlgorithm algorithm(board.table);

        auto result = algorithm.Calculate(board.Shot());
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(RingIds(*result), c.rings);
        EXPECT_EQ(RingKinds(*result), c.kinds.empty() ? AllColor(c.rings) : c.kinds);
        // One empty list per expected ring, since the comparison also covers the number of rings.
        Rings noHittables(c.rings.size());
        EXPECT_EQ(RingHittables(*result), c.hittables.empty() ? noHittables : c.hittables);
        EXPECT_EQ(result->GetColorCount(), c.colorCount);
        EXPECT_EQ(result->GetEliminateCount(), c.eliminateCount);
        // States the rule independently of the result: one eliminated bubble is enough, otherwise
        // it takes three of the colour. The pair cases with counts 2 and 0 fail it, the hit-broken
        // case with 1 and 1 passes.
        const bool matches = c.eliminateCount > 0 || c.colorCount >= 3;
        EXPECT_EQ(result->Matches(), matches);

        // What the level play does with the result.
        if (matches) {
            result->CleanUp();
        } else {
            // Without a match only the shot stays in the first ring, for example 13 out of 13 and
            // 2.
            result->CleanWithHittable();
        }
        const Rings cleaned = RingIds(*result);
        ASSERT_FALSE(cleaned.empty());
        EXPECT_EQ(cleaned.front(), c.firstRingAfterClean);
        // Short of a colour group, cleaning leaves just the first ring, even if the round matched
        // through an eliminated bubble.
        if (!result->EraseColor()) {
            EXPECT_EQ(cleaned.size(), 1u);
        }
        RoundResult::Recycle(std::move(result));
    }
}

// The snow cell (0,3) touches both the shot at (1,2) and the red bubble at (0,2), so it could be
// met twice during the fill. Its counter must still be 1.
TEST_F(TableAlgorithmTest, NoMatchHitsTheAttachmentsOfTheFirstRingOnce) {
    Board board({". . R Bs . . . . . . .", " . . R! Yn . . . . . ."});
    TableAlgorithm algorithm(board.table);
    auto result = algorithm.Calculate(board.Shot());
    ASSERT_FALSE(result->Matches());
    result->CleanWithHittable();
    EXPECT_EQ(board.At(0, 3)->snow.hits, 1);
    EXPECT_EQ(board.At(1, 3)->membrane.hits, 1);
}

TEST_F(TableAlgorithmTest, CleanUpKeepsEveryRingOfAColourGroup) {
    Board board({". . R R * . . . . . .", " . . R! . . . . . . ."});
    TableAlgorithm algorithm(board.table);
    auto result = algorithm.Calculate(board.Shot());
    result->CleanUp();
    // The empty closing ring survives as well; the hit-broken bubble at (0,4) is missing because
    // it does not touch the shot.
    EXPECT_EQ(RingIds(*result), (Rings{{13, 3, 2}, {}}));
}

TEST_F(TableAlgorithmTest, CountedBubblesAreReportedToTheMoveRecorder) {
    // A static vector can be used by the lambda without a capture. It outlives the test, so it is
    // cleared before use.
    static std::vector<int> reported;
    reported.clear();
    FieldServices::Get().RemoveBubble = [](int id) { reported.push_back(id); };
    Board board({". R ~ * . . . . . . .", " . . R! R . . . . . ."});
    TableAlgorithm algorithm(board.table);
    // The reports come from the fill itself; no cleaning call is needed. The red bubble at (0,1)
    // is not among them, because only the paint lies between it and the shot.
    auto result = algorithm.Calculate(board.Shot());
    // The shot, then its neighbours in search order: the red, the hit-broken bomb; the dyed paint
    // counts nothing.
    EXPECT_EQ(reported, (std::vector<int>{13, 14, 3}));
}

TEST_F(TableAlgorithmTest, GoneBubblesAreNotRecorded) {
    Board board({". . R R . . . . . . .", " . . R! . . . . . . ."});
    // The bubble is still in the table but marked as destroyed, so the fill has to check the mark
    // and not just whether the cell is occupied.
    board.At(0, 3)->destroyed = true;
    TableAlgorithm algorithm(board.table);
    auto result = algorithm.Calculate(board.Shot());
    EXPECT_EQ(RingIds(*result), (Rings{{13, 2}, {}}));
    EXPECT_EQ(algorithm.Calculate(nullptr), nullptr);
}

TEST_F(TableAlgorithmTest, FlatBubbleIdsListsTheBurstingBubblesRingByRing) {
    // The paint at (2,6) touches the shot and is dyed in the first ring, but it does not burst and
    // so must be absent from the lists below.
    Board board({". . . . . . R . . . .", " . . . . . R . . . .", ". . . R R R! ~ . . . .", " . . . . R . . . . .",
                 ". . . . R . . . . . ."});
    TableAlgorithm algorithm(board.table);
    auto result = algorithm.Calculate(board.Shot());
    std::vector<int> indexes;
    EXPECT_EQ(result->FlatBubbleIds(1, indexes), (std::vector<int>{27, 16, 26, 37}));
    EXPECT_EQ(indexes, (std::vector<int>{0, 0, 0, 0}));
    indexes.clear();
    // A limit above the number of rings is allowed. The second vector runs parallel to the IDs and
    // gives the ring of each one: four zeros for the first ring, three ones for the second.
    EXPECT_EQ(result->FlatBubbleIds(5, indexes), (std::vector<int>{27, 16, 26, 37, 48, 25, 6}));
    EXPECT_EQ(indexes, (std::vector<int>{0, 0, 0, 0, 1, 1, 1}));
    indexes.clear();
    EXPECT_TRUE(result->FlatBubbleIds(0, indexes).empty());
    EXPECT_TRUE(indexes.empty());
}

TEST_F(TableAlgorithmTest, SingleNodeFillStartsBesideTheCellWithoutTheHitTest) {
    // No table has been made current yet, so this static entry point has no board to search and
    // returns null.
    EXPECT_EQ(TableAlgorithm::CalculateSingNodeColor(0, 1, Eliminate::SkillLightning), nullptr);

    Board board({"R R * R . . . . . . .", " . . . . . . . . . ."});
    FieldContext::SetCurrentTable(&board.table);
    // The fill starts at cell 1 but leaves that cell out of the result. It finds the red bubble at
    // 0 and, unlike a shot, ignores the hit-broken one at 2, which also shields the red bubble at
    // 3.
    auto result = TableAlgorithm::CalculateSingNodeColor(Id(0, 1), 1, Eliminate::SkillLightning);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(RingIds(*result), (Rings{{0}, {}}));
    EXPECT_EQ(RingKinds(*result), (Rings{{6}, {}}));
    EXPECT_EQ(result->GetEliminateCount(), 1);
    EXPECT_EQ(result->GetColorCount(), 0);

    // A cell outside the field gives a result with one empty ring, not null, so callers have to
    // tell the two answers apart.
    auto outside = TableAlgorithm::CalculateSingNodeColor(500, 1, Eliminate::None);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(RingIds(*outside), (Rings{{}}));
}

TEST_F(TableAlgorithmTest, FillCoversAWholeBoardOfOneColour) {
    std::vector<std::string> rows;
    for (int r = 0; r < 40; ++r) {
        rows.emplace_back(r % 2 == 0 ? "R R R R R R R R R R R" : " R R R R R R R R R R");
    }
    Board board(rows);
    TableAlgorithm algorithm(board.table);
    auto result = algorithm.Calculate(board.At(39, 5));
    // 20 even rows of 11 and 20 odd rows of 10 make 420 bubbles, each of which must be counted
    // once although the waves meet it from several sides.
    EXPECT_EQ(result->GetColorCount(), 20 * 11 + 20 * 10);
    std::vector<int> indexes;
    const auto ids = result->FlatBubbleIds(1000, indexes);
    // The set drops duplicates, so equal sizes prove that no ID was listed twice.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());
}

// The falling IDs are compared in order, bottom row first and left to right within a row; the row
// count tells how many rows they occupy.
struct FallCase {
    std::string name;
    std::vector<std::string> board;
    std::vector<int> falling;
    int fallingRows;
};

TEST_F(TableAlgorithmTest, FallingTest) {
    // A bubble stays if a chain of neighbours links it to an anchor. In the first case the empty
    // row 1 cuts off 23, 24 and 33, so they fall from two rows. The membrane bubble at 33 stays
    // but does not hold its neighbour 23, whereas the mesh at 23 holds both 24 and 33. A bubble
    // marked f passes support on, as from (0,0) to (2,1), and is not listed even when nothing
    // holds it.
    const std::vector<FallCase> cases = {
        {"CutOffGroupFallsFromTheBottomRowUp",
         {"R R R . . . . . . . .", " . . . . . . . . . .", ". G G . . . . . . . .", " R . . . . . . . . ."},
         {33, 23, 24},
         2},
        {"MembraneNeverFalls",
         {"R R R . . . . . . . .", " . . . . . . . . . .", ". G G . . . . . . . .", " Rn . . . . . . . . ."},
         {23, 24},
         1},
        {"OccupiedMeshCellHoldsItsGroup",
         {"R R R . . . . . . . .", " . . . . . . . . . .", ". Gh G . . . . . . . .", " R . . . . . . . . ."},
         {},
         0},
        {"AdhesionFlagAnchors",
         {"R R R . . . . . . . .", " . . . . . . . . . .", ". . . . . . . . . . .", " Ra . . . . . . . . ."},
         {},
         0},
        {"BubblesThatDoNotHangCarrySupportButAreNotListed",
         {"R . . . . . . . . . .", " Rf . . . . . . . . .", ". R . . . . . . . . .", " . . . Rf . . . . . ."},
         {},
         0},
        {"ConnectedFieldStays",
         {"R R R R R R R R R R R", " G . G . G . G . G .", ". B . B . B . B . B .", " Y . . . . . . . . Y"},
         {},
         0},
    };
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.name);
        Board board(c.board);
        TableAlgorithm algorithm(board.table);
        // Starts at an impossible value so that the cases without falling bubbles prove that 0 is
        // written.
        int rows = -1;
        std::vector<int> ids;
        for (BubbleComponent* b : algorithm.CalculateFalling(rows)) {
            ids.push_back(b->ID);
        }
        EXPECT_EQ(ids, c.falling);
        EXPECT_EQ(rows, c.fallingRows);
    }
}

TEST_F(TableAlgorithmTest, WithoutAnchorsEveryHangingBubbleBelowRowZeroFalls) {
    Board board({"R R . . . . . . . . .", " R . . . . . . . . .", "R . . . . . . . . . ."});
    // With the anchors gone nothing is held, yet the bubbles of row 0 are still not reported.
    for (int id : board.table.AdhesionFields()) {
        board.table.RemoveAdhesionBubble(id);
    }
    TableAlgorithm algorithm(board.table);
    int rows = 0;
    const auto falling = algorithm.CalculateFalling(rows);
    ASSERT_EQ(falling.size(), 2u);
    EXPECT_EQ(falling[0]->ID, 22);
    EXPECT_EQ(falling[1]->ID, 11);
    EXPECT_EQ(rows, 2);
}

TEST_F(TableAlgorithmTest, EmptyAnchorCellStillHoldsItsNeighbours) {
    Board board({". . . . . . . . . . .", " . . . . . . . . . .", ". . R . . . . . . . ."});
    TableAlgorithm algorithm(board.table);
    int rows = 0;
    // The lone bubble at (2,2) has no link to row 0 and falls until an anchor is added beside it.
    EXPECT_EQ(algorithm.CalculateFalling(rows).size(), 1u);

    // Cell (1,2) is empty, but as an anchor it holds the neighbour below it at (2,2).
    board.table.AddAdhesionBubble(Id(1, 2));
    board.table.AddAdhesionBubble(Id(50, 0)); // below the field: nothing to hold
    EXPECT_TRUE(algorithm.CalculateFalling(rows).empty());
    EXPECT_EQ(rows, 0);
}

TEST_F(TableAlgorithmTest, FallingTestOfAnEmptyTable) {
    BubbleTable table;
    TableAlgorithm algorithm(table);
    // A stale count from the caller must be overwritten even if there is nothing to search.
    int rows = 7;
    EXPECT_TRUE(algorithm.CalculateFalling(rows).empty());
    EXPECT_EQ(rows, 0);
}

TEST_F(TableAlgorithmTest, ParasiticSearchFindsLoneParasitesAndDropsEmptyAnchors) {
    Board board({"H . R H R . . . . . .", " . . . . . . . . . ."});
    // Makes an empty cell an anchor so that the search has one to remove.
    board.table.AddAdhesionBubble(Id(0, 6));
    TableAlgorithm algorithm(board.table);
    const auto parasitic = algorithm.SearchNeighborParasitic();
    // The parasite at 0 has no neighbour and is returned; the one at 3 sits between two red
    // bubbles and is not. The search also changes the table: it drops the empty anchor at 6 and
    // keeps the occupied one at 2.
    ASSERT_EQ(parasitic.size(), 1u);
    EXPECT_EQ(parasitic[0]->ID, 0);
    EXPECT_FALSE(board.table.AdhesionSet().Contains(Id(0, 6)));
    EXPECT_TRUE(board.table.AdhesionSet().Contains(Id(0, 2)));

    BubbleTable empty;
    EXPECT_TRUE(TableAlgorithm(empty).SearchNeighborParasitic().empty());
}

TEST_F(TableAlgorithmTest, HasNeighbors) {
    Board board({"R . . . . . . . . . .", " . . . . . . . . . ."});
    TableAlgorithm algorithm(board.table);
    // Cell (1,0) is empty itself but touches the bubble at (0,0), so the question can be asked for
    // a free cell.
    EXPECT_TRUE(algorithm.HasNeighbors(Id(1, 0)));
    EXPECT_TRUE(algorithm.HasNeighbors(Id(0, 1)));
    // A bubble does not count as its own neighbour. An invalid cell is answered with false as
    // well.
    EXPECT_FALSE(algorithm.HasNeighbors(Id(0, 0)));
    EXPECT_FALSE(algorithm.HasNeighbors(Id(1, 5)));
    EXPECT_FALSE(algorithm.HasNeighbors(-1));
}

} // namespace
} // namespace game::test
