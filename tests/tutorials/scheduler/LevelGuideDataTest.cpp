/*
 * Checks how LevelGuideData turns level cells and placed bubbles into a set of guide keys, and how
 * attaching a level also asks the play-level guides. The keys sit in static state that grows with
 * each attach until it is cleared, so the tests clear or reset between cases. The last test takes
 * the same path through the service hooks instead of calling the class directly.
 */
#include "tutorials/scheduler/LevelGuideData.h"

#include "engine/core/ResetRegistry.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/board/BubbleData.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/levels/Level.h"
#include "game/play/PlayServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

using game::BubbleAttachment;
using game::BubbleColor;
using game::BubbleDecorator;
using game::FlagKey;
using game::tutorials::LevelGuideData;

struct LevelGuideDataTest : ::testing::Test {
    ~LevelGuideDataTest() override { engine::ResetRegistry::ResetAll(); }
};

// Packs two colours into one int: the main colour in the low byte, the second from bit 8 up. Main
// 1 with second 2 gives 1 | 512 = 513; a left-out second colour adds no bits.
constexpr int Cell(BubbleColor main, BubbleColor second = BubbleColor{}) {
    return static_cast<int>(main) | (static_cast<int>(second) << 8);
}

TEST_F(LevelGuideDataTest, KeysOfOneCellTable) {
    struct Case {
        const char* name;
        game::BubbleData cell;
        std::set<FlagKey> keys;
    };
    // In each cell the first number holds the packed colours, the third the attachment bits and
    // the fourth the decorator bits. A plain colour yields no key, and a two-colour bubble yields
    // one named key instead of a key per colour.
    const Case cases[] = {
        {"plain red", {Cell(BubbleColor::RED), 0, 0, 0, 0}, {}},
        {"red and blue", {Cell(BubbleColor::RED, BubbleColor::BLUE), 0, 0, 0, 0}, {"BubbleTaiji"}},
        {"stone with ice",
         {Cell(BubbleColor::STONE), 0, static_cast<int>(BubbleAttachment::ICE), 0, 0},
         {BubbleColor::STONE, BubbleAttachment::ICE}},
        // A special main colour wins over the second colour.
        {"stone with a second colour", {Cell(BubbleColor::STONE, BubbleColor::BLUE), 0, 0, 0, 0}, {BubbleColor::STONE}},
        {"two attachments and a decorator",
         {Cell(BubbleColor::GREEN), 0,
          static_cast<int>(BubbleAttachment::SNOW) | static_cast<int>(BubbleAttachment::VINE),
          static_cast<int>(BubbleDecorator::Treasure), 0},
         {BubbleAttachment::SNOW, BubbleAttachment::VINE, BubbleDecorator::Treasure}},
        // The same bit in two enumerations stays two keys: SNOW 8 is not Effect 8.
        {"fire power is not mesh",
         {Cell(BubbleColor::RED), 0, 0, static_cast<int>(BubbleDecorator::FirePower), 0},
         {BubbleDecorator::FirePower}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelGuideData::ClearFlags();
        game::Level level;
        level.bubbles = {c.cell, c.cell}; // a repeat adds nothing
        LevelGuideData::AttachFlags(level);
        EXPECT_EQ(LevelGuideData::GuideKeys(), c.keys);

        // Without this clear, the second check could pass on keys left by the level above.
        LevelGuideData::ClearFlags();
        game::BubbleComponent bubble;
        bubble.ColorType = static_cast<BubbleColor>(c.cell.colors & 0xFF);
        // Undoes the packing in Cell: 513 >> 8 is 2, and the mask keeps three bits, so a second
        // colour in the table must lie in 0 to 7.
        bubble.ComposeColor = static_cast<BubbleColor>((c.cell.colors >> 8) & 7);
        bubble.Attachment = static_cast<BubbleAttachment>(c.cell.attachments);
        bubble.Decorators = static_cast<BubbleDecorator>(c.cell.decorators);
        LevelGuideData::AttachFlags(bubble);
        EXPECT_EQ(LevelGuideData::GuideKeys(), c.keys) << "a placed bubble";
    }
}

// Records the arguments of each query and gives an answer the test can flip between calls.
struct AskedAction : game::IGuideAction {
    bool answer = false;
    std::vector<game::GuideArgs> asked;
    bool ShouldGuide(const game::GuideArgs& args) override {
        asked.push_back(args);
        return answer;
    }
    bool Recursion() override { return true; }
    int Priority() override { return 2; }
    void StartGuide(std::function<void(bool)> done, const game::GuideArgs&) override { done(true); }
    void OnGuideCompleted() override {}
};

TEST_F(LevelGuideDataTest, LevelRecordAnswersThePlayLevelQueryWithNoArguments) {
    auto action = std::make_shared<AskedAction>();
    game::GuideManager::Instance().RegisterGuideAction(game::GuideTrigger::PLAY_LEVEL, action);
    game::Level level;
    level.bubbles = {{Cell(BubbleColor::BOOM), 0, 0, 0, 0}, {}};
    // The return value is the guide's answer, not a sign that keys were found: BOOM is attached
    // here and the result is still false.
    EXPECT_FALSE(LevelGuideData::AttachFlags(level));
    action->answer = true;
    EXPECT_TRUE(LevelGuideData::AttachFlags(level));
    // One query per attach; the assertion also guards the index on the next line.
    ASSERT_EQ(action->asked.size(), 2u);
    EXPECT_TRUE(action->asked[0].empty());
    EXPECT_TRUE(LevelGuideData::HasFlag(BubbleColor::BOOM));
    EXPECT_FALSE(LevelGuideData::HasFlag(static_cast<BubbleColor>(0))) << "an empty cell is no key";
    game::GuideManager::Instance().UnregisterGuideAction(game::GuideTrigger::PLAY_LEVEL, action);
}

TEST_F(LevelGuideDataTest, SeamsRecordTheBoardAndTheIdleStateEmptiesIt) {
    LevelGuideData::InstallSeams();
    game::BubbleComponent bubble;
    bubble.ColorType = BubbleColor::PAINT;
    hooks::Call(game::play::PlayServices::Get().AttachFlags, bubble);
    game::Level level;
    level.bubbles = {{Cell(BubbleColor::RED), 0, static_cast<int>(BubbleAttachment::MUD), 0, 0}};
    // No guide action is registered in this test, so the query has nothing to say yes.
    EXPECT_FALSE(hooks::Ask(game::play::PlayServices::Get().LevelGuideAttachFlags, level));
    // The placed bubble and the level add to the same set: PAINT comes from the first call, MUD
    // from the second, and plain RED adds nothing.
    EXPECT_EQ(LevelGuideData::GuideKeys(), (std::set<FlagKey>{BubbleColor::PAINT, BubbleAttachment::MUD}));
    // Leaving or restarting the level goes IDLE before the board is built again.
    hooks::Call(game::FoundationServices::Get().ClearLevelGuideFlags);
    EXPECT_TRUE(LevelGuideData::GuideKeys().empty());
}

} // namespace
