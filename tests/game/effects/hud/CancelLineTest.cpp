/*
 * Checks when the cancel hint is offered and how its line is shown, lit and hidden. The offer
 * rests on a count in PlayerPrefs: EnterGame reads it into static state, and SetHavedCancel raises
 * it. Show, SetColor and Hide then work on the line itself, where both the level index and the lit
 * state change the result. The level has to be set before each of these steps, since the rules
 * differ below level 3.
 */
#include "game/effects/hud/CancelLine.h"

#include "HudFixture.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/media/Animation.h"
#include "game/effects/hud/SwitchesImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

using CancelLineTest = testing::HudTest;

// The default of -1 tells a missing key from a stored 0.
int Stored() { return engine::PlayerPrefs::GetInt("havedCancelLine", -1); }

/// One level entry; a cancel in it when `cancel`. Answers whether the hint was offered.
bool Enter(int levelIndex, bool cancel, CancelLine& line) {
    testing::HudTest::AtLevel(levelIndex);
    CancelLine::EnterGame();
    const bool offered = !CancelLine::havedCancel;
    if (cancel && offered) {
        // A cancel is reported only while the hint is offered, so an entry without an offer leaves
        // the count alone.
        line.SetHavedCancel();
    }
    return offered;
}

TEST_F(CancelLineTest, TheStoredCountDecidesWhetherTheHintIsOfferedAtEntry) {
    struct Case {
        int stored; // -1: nothing stored
        bool offered;
    };
    // The limit is 2: counts of 0 and 1 still offer the hint, and 2 or more end it. A missing key
    // counts as 0.
    for (const Case c : {Case{-1, true}, Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}}) {
        SCOPED_TRACE(c.stored);
        if (c.stored < 0) {
            engine::PlayerPrefs::DeleteKey("havedCancelLine");
        } else {
            engine::PlayerPrefs::SetInt("havedCancelLine", c.stored);
        }
        CancelLine::havedCancel = !c.offered; // the last play's state must not leak into the entry
        CancelLine::EnterGame();
        EXPECT_EQ(CancelLine::havedCancel, !c.offered);
        EXPECT_EQ(CancelLine::startIndex, c.stored < 0 ? 0 : c.stored);
    }
}

TEST_F(CancelLineTest, AFirstCancelOnTheFirstThreeLevelsEndsTheHint) {
    CancelLine& line = MakeLine();
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        engine::PlayerPrefs::DeleteKey("havedCancelLine");
        ASSERT_TRUE(Enter(level, true, line));
        // One cancel on levels 0 to 2 stores 3, which is past the limit of 2, so neither the next
        // level nor a later one offers the hint again.
        EXPECT_EQ(Stored(), 3);
        EXPECT_TRUE(line.IsHavedCancel()); // off for the rest of the play
        EXPECT_FALSE(Enter(level + 1, false, line));
        EXPECT_FALSE(Enter(7, false, line));
    }
}

TEST_F(CancelLineTest, FromLevelThreeOnTwoCancelsInTwoPlaysEndTheHint) {
    CancelLine& line = MakeLine();
    // From level 3 on a cancel adds one. The count goes 1, stays 1 through level 4 where nothing
    // is cancelled, and reaches the limit of 2 on level 5.
    ASSERT_TRUE(Enter(3, true, line));
    EXPECT_EQ(Stored(), 1);
    ASSERT_TRUE(Enter(4, false, line)); // offered again in the next level
    EXPECT_EQ(Stored(), 1);
    ASSERT_TRUE(Enter(5, true, line));
    EXPECT_EQ(Stored(), 2);
    EXPECT_FALSE(Enter(6, false, line));
    EXPECT_FALSE(Enter(1, false, line)); // a replayed early level does not bring it back
}

TEST_F(CancelLineTest, OnTheFirstLevelsTheLineIsShownButInvisible) {
    CancelLine& line = MakeLine();
    AtLevel(2);
    line.Show();
    line.SetColor(true);
    // The line keeps its shown and lit state and its object is active; only the alpha of 0 hides
    // it. Code that asks IsShow or IsHigth therefore works the same on the early levels.
    EXPECT_TRUE(line.IsShow());
    EXPECT_TRUE(line.IsHigth());
    EXPECT_TRUE(Active());
    EXPECT_EQ(Alpha(), 0);
    // An invisible line goes at once, lit or not.
    line.Hide();
    EXPECT_FALSE(Active());
    EXPECT_FALSE(line.IsShow());
}

TEST_F(CancelLineTest, TheLookFollowsTheFingerAndTheLevelsDifficulty) {
    CancelLine& line = MakeLine();
    AtLevel(3);
    line.Show();
    struct Case {
        bool lit;
        bool hard;
        SwitchesImage::State state;
        int texts;
    };
    // The six texts form two sets of three looks. Bits 0 and 3 are the plain look, 1 and 4 the
    // hard one, 2 and 5 the lit one, and a lit line looks the same on hard and plain levels.
    for (const Case c : {Case{false, false, SwitchesImage::State::DEFAULT, 0b001001},
                         Case{false, true, SwitchesImage::State::SKIN, 0b010010},
                         Case{true, false, SwitchesImage::State::HIGHLIGHT, 0b100100},
                         Case{true, true, SwitchesImage::State::HIGHLIGHT, 0b100100}}) {
        SCOPED_TRACE(c.lit * 10 + c.hard);
        GameManager::GameData().Difficult = c.hard;
        line.SetColor(c.lit);
        EXPECT_EQ(Alpha(), 1);
        EXPECT_EQ(TextsShown(), c.texts);
        for (const auto& image : line.images) {
            EXPECT_EQ(image->state(), c.state);
        }
    }
}

TEST_F(CancelLineTest, HidingAnUnlitLineDeactivatesItAtOnce) {
    CancelLine& line = MakeLine();
    AtLevel(5);
    line.Show();
    line.SetColor(false);
    EXPECT_TRUE(clips->IsPlaying("Default"));
    line.Hide();
    EXPECT_FALSE(Active());
    EXPECT_FALSE(line.IsShow());
}

TEST_F(CancelLineTest, HidingALitLineClosesItASecondLaterUnlessShownAgain) {
    CancelLine& line = MakeLine();
    AtLevel(5);
    line.Show();
    line.SetColor(true);
    line.Hide();
    EXPECT_FALSE(line.IsShow());
    EXPECT_TRUE(clips->IsPlaying("Close"));
    // The checks at 0.9 s and 1.1 s stand on both sides of the one-second wait, so no check falls
    // on the frame where it ends.
    engine.StepFrames(9, 0.1); // 0.9 s of game time
    EXPECT_TRUE(Active());
    engine.StepFrames(2, 0.1);
    EXPECT_FALSE(Active());

    line.Show();
    line.SetColor(true);
    line.Hide();
    engine.StepFrames(5, 0.1);
    line.Show(); // the finger comes back while "Close" plays
    EXPECT_TRUE(clips->IsPlaying("Default"));
    // This makes 1.1 s since Hide. Show has to call off the waiting close, or the line would
    // vanish under the finger.
    engine.StepFrames(6, 0.1); // past the second the hidden line waited
    EXPECT_TRUE(Active());
    EXPECT_TRUE(line.IsShow());
}

} // namespace
} // namespace game
