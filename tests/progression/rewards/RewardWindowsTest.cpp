// The reward windows over their shipped layouts: rows, callbacks and the box's opening.
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/rewards/UIGetBoxTaskLogic.h"
#include "progression/rewards/UIGetRewardLogic.h"
#include "tests/progression/ProgressionFixture.h"
#include "ui/windows/WindowUIConfig.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace game::progression::test {
namespace {

using Rewards::RewardType;
using Rewards::TaskRewards;

// Chains the rewards in the order given. The tail pointer follows the node that Append returns, so
// each new reward goes behind the last one while the head alone owns the chain. An empty
// initializer leaves the head null, and the result is then a null pointer, not a chain with no
// values.
std::shared_ptr<const RewardList> List(std::initializer_list<TaskRewards> rewards) {
    std::unique_ptr<RewardList> head;
    RewardList* tail = nullptr;
    for (const TaskRewards& reward : rewards) {
        if (!head) {
            head = std::make_unique<RewardList>(reward);
            tail = head.get();
        } else {
            tail = tail->Append(reward);
        }
    }
    return std::shared_ptr<const RewardList>(std::move(head));
}

// Follows Next through borrowed pointers and copies the values out, so chains can be compared as
// plain vectors. A null list gives an empty vector.
std::vector<TaskRewards> Values(const RewardList* list) {
    std::vector<TaskRewards> values;
    for (; list != nullptr; list = list->Next.get()) {
        values.push_back(list->Value);
    }
    return values;
}

// A row without a "Text" child yields an empty string, so a comparison shows the difference
// instead of the test crashing on a null child.
std::string RowText(engine::SceneObject* row) {
    engine::SceneObject* text = row->FindChild("Text");
    return text != nullptr ? text->GetComponent<engine::Text>()->text : "";
}

/// The shown rows under a holder, in order, as "name text".
std::vector<std::string> Rows(const engine::Handle<engine::SceneObject>& holder) {
    std::vector<std::string> rows;
    for (const auto& child : holder->children()) {
        // Inactive children are left out, so an expected list names just what the player would see
        // under the holder.
        if (child->activeSelf()) {
            rows.push_back(child->name() + " " + RowText(child.get()));
        }
    }
    return rows;
}

using RewardWindowsTest = ProgressionTest;

// With two kinds of reward the coins lead the lower row and the upper holder is hidden; with three
// kinds the coins move alone to the upper row. Amounts of one type are added up first: 10 + 20
// coins show as X30, and 1 + 2 bombs as X3.
TEST_F(RewardWindowsTest, RowsMergeTypesAndPutCoinsFirstOrOnTheirOwnUpperRow) {
    auto data = std::make_shared<GetRewardData>();
    data->taskRewards =
        List({{RewardType::GOLD, 10}, {RewardType::BOMB, 1}, {RewardType::GOLD, 20}, {RewardType::BOMB, 2}});
    auto* window = Open<UIGetRewardLogic>(ui::WindowUIConfig::UI_GetReward, data);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->coinCount, 30);
    EXPECT_EQ(Rows(window->downParent), (std::vector<std::string>{"Coin X30", "Skill X3"}));
    EXPECT_FALSE(window->upParent->activeSelf());
    // One sprite entry, not two: the two bomb rewards were merged into a single row before the
    // sprites were gathered.
    EXPECT_EQ(window->skills, (std::vector<std::string>{window->skillSprites[1]}));
    Manager().CloseWindow(ui::WindowUIConfig::UI_GetReward);
    // Gives the closing window a second of frames, so that the next Open under the same config
    // starts from a closed one.
    Frames(60);

    data = std::make_shared<GetRewardData>();
    // The coins sit in the middle of this list, which shows that their upper row comes from their
    // type and not from their position.
    data->taskRewards = List({{RewardType::ROCKET, 1}, {RewardType::GOLD, 5}, {RewardType::NECTAR, 2}});
    window = Open<UIGetRewardLogic>(ui::WindowUIConfig::UI_GetReward, data);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->upParent->activeSelf());
    EXPECT_EQ(Rows(window->upParent), (std::vector<std::string>{"Coin X5"}));
    EXPECT_EQ(Rows(window->downParent), (std::vector<std::string>{"Skill X1", "Skill X2"})) << "first-appearance order";
}

TEST_F(RewardWindowsTest, TheTaskWindowsRowsStartAtNothingAndGrowInWithTheirCounts) {
    auto data = std::make_shared<GetRewardData>();
    data->isTask = true;
    data->taskRewards = List({{RewardType::GOLD, 30}, {RewardType::BOMB, 2}});
    // Opens under a different config from the other tests, with isTask set to match; this is the
    // variant whose rows grow in.
    auto* window = Open<UIGetRewardLogic>(ui::WindowUIConfig::UI_GetRewardTask, data);
    ASSERT_NE(window, nullptr);
    std::vector<engine::SceneObject*> rows;
    for (const auto& child : window->downParent->children()) {
        if (child->activeSelf()) {
            rows.push_back(child.get());
        }
    }
    // Stops here if the count is off, because the loops below would otherwise pass without
    // checking a row.
    ASSERT_EQ(rows.size(), 2u);
    for (engine::SceneObject* row : rows) {
        EXPECT_LT(row->localScale.x, 0.5f) << "set to nothing as the window loads, then growing";
        // Measures the drawn rectangle on a 1080 x 1920 canvas instead of trusting the scale
        // field. A row at scale 0.25, for example, must draw its 160-wide count 40 wide.
        const engine::Rect count = *engine::SceneDrawer::CanvasRect(*row->FindChild("Text"), 1080, 1920);
        EXPECT_NEAR(count.width, 160 * row->localScale.x, 0.01f) << "the count grows with its row";
    }
    Frames(60);
    for (engine::SceneObject* row : rows) {
        EXPECT_FLOAT_EQ(row->localScale.x, 1.0f);
        const engine::Rect picture = *engine::SceneDrawer::CanvasRect(*row->FindChild("Image"), 1080, 1920);
        const engine::Rect count = *engine::SceneDrawer::CanvasRect(*row->FindChild("Text"), 1080, 1920);
        EXPECT_FLOAT_EQ(picture.width, 120.0f) << "grown to the template's size";
        EXPECT_FLOAT_EQ(count.width, 160.0f);
        // The canvas y axis points up in this check: y + height is the top edge of the count, and
        // it has to lie below the middle of the picture.
        EXPECT_LT(count.y + count.height, picture.y + picture.height / 2) << "the count under its picture";
    }
}

TEST_F(RewardWindowsTest, GetCallsBackInItsOrderForEachKindOfList) {
    // Each row pairs the window's options with the exact order of callbacks. With the flight on,
    // "coin" arrives once per reward in these lists, even for the booster that holds no gold.
    // Without the flight it does not arrive, and closeEarly adds a "close" ahead of the flight
    // while the final one still follows.
    const struct {
        const char* name;
        std::shared_ptr<const RewardList> rewards;
        bool showRewardAni;
        bool closeEarly;
        std::vector<std::string> calls;
    } cases[] = {
        {"coins and a booster",
         List({{RewardType::GOLD, 30}, {RewardType::BOMB, 1}}),
         true,
         false,
         {"get", "coin", "coin", "close"}},
        {"no flight", List({{RewardType::GOLD, 30}, {RewardType::BOMB, 1}}), false, false, {"get", "close"}},
        {"close early", List({{RewardType::GOLD, 30}}), true, true, {"get", "close", "coin", "close"}},
        {"booster only", List({{RewardType::H_LASER, 2}}), true, false, {"get", "coin", "close"}},
        {"empty list", nullptr, true, false, {"get", "close"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh vector for each case; the callbacks hold a reference to it, so the window has to
        // finish inside the same pass of the loop.
        std::vector<std::string> calls;
        auto data = std::make_shared<GetRewardData>();
        data->taskRewards = c.rewards;
        data->showRewardAni = c.showRewardAni;
        data->closeEarly = c.closeEarly;
        data->OnGet = [&calls] { calls.push_back("get"); };
        data->OnAddCoin = [&calls] { calls.push_back("coin"); };
        data->OnClose = [&calls](bool ok) { calls.push_back(ok ? "close" : "close false"); };
        auto* window = Open<UIGetRewardLogic>(ui::WindowUIConfig::UI_GetReward, data);
        ASSERT_NE(window, nullptr);
        window->GetButton->Click();
        window->GetButton->Click(); // a second tap is ignored
        // Six seconds at 60 frames each, enough for the longest case to fly its rewards and close;
        // the IsShow check below relies on the window being gone.
        Frames(60 * 6);
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(Manager().IsShow(ui::WindowUIConfig::UI_GetReward));
    }
}

TEST_F(RewardWindowsTest, TheBoxIgnoresGetUntilItsRewardsAreLaidOut) {
    std::vector<std::string> calls;
    auto data = std::make_shared<GetBoxData>();
    data->boxType = 1;
    // The box takes a plain vector instead of a chain and does not merge types, so the two gold
    // rewards keep separate slots and show X20 and X5.
    data->taskRewards = {{RewardType::GOLD, 20}, {RewardType::BOMB, 1}, {RewardType::GOLD, 5}};
    data->OnAddCoin = [&calls] { calls.push_back("coin"); };
    data->OnClose = [&calls](bool) { calls.push_back("close"); };
    auto* window = Open<UIGetBoxTaskLogic>(ui::WindowUIConfig::UI_GetBoxTask, data);
    ASSERT_NE(window, nullptr);
    // Open at 0.7 + 3 x 0.2 + 0.1 = 1.4 s of game time.
    Frames(60 + 17);
    // 77 frames are about 1.28 s, just short of the 1.4 s opening, so this tap must be dropped.
    // The ten frames after it reach about 1.45 s, where isOpen has to be true.
    window->GetButton->Click();
    EXPECT_FALSE(window->isOpen);
    Frames(10);
    EXPECT_TRUE(calls.empty()) << "the early tap did nothing";
    ASSERT_TRUE(window->isOpen);
    ASSERT_EQ(window->skillGOs.size(), 3u);
    // Holder 2 lays out three rewards at "skillPos0".."skillPos2".
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject* slot = window->skillPos[2]->FindChild("skillPos" + std::to_string(i));
        ASSERT_NE(slot, nullptr);
        // Compares positions, not parents, because the reward may hang anywhere in the scene as
        // long as it ends on its slot.
        EXPECT_NEAR(window->skillGOs[static_cast<std::size_t>(i)]->position().x, slot->position().x, 1e-3);
        EXPECT_EQ(RowText(window->skillGOs[static_cast<std::size_t>(i)].Get()),
                  "X" + std::to_string(data->taskRewards[static_cast<std::size_t>(i)].number));
    }
    window->GetButton->Click();
    Frames(60 * 4);
    // Two gold rewards give two "coin" calls and the bomb gives none, unlike the reward window
    // above, where a booster also reports one.
    EXPECT_EQ(calls, (std::vector<std::string>{"coin", "coin", "close"})) << "one call per coin reward";
    EXPECT_FALSE(Manager().IsShow(ui::WindowUIConfig::UI_GetBoxTask));
}

// Callers that leave these fields alone rely on the defaults: the flight plays, the window closes
// late, and a box type of -1 stands until one is set.
TEST(RewardWindowData, ConstructorDefaults) {
    const GetRewardData reward;
    EXPECT_TRUE(reward.showRewardAni);
    EXPECT_FALSE(reward.closeEarly);
    EXPECT_FALSE(reward.isTask);
    EXPECT_EQ(GetBoxData().boxType, -1);
}

TEST(RewardChain, AppendedCopiesGoAtTheEndInOrderAndLeaveTheSourceWhole) {
    const TaskRewards gold{RewardType::GOLD, 5};
    const TaskRewards bomb{RewardType::BOMB, 2};
    const TaskRewards nectar{RewardType::NECTAR, 1};
    const auto source = List({bomb, nectar});
    std::unique_ptr<RewardList> chain;
    // A null source is a valid empty chain: nothing is appended and the target stays null. The
    // next call then has to create the head itself.
    AppendCopies(chain, nullptr);
    EXPECT_EQ(chain, nullptr);
    AppendCopies(chain, source.get());
    EXPECT_EQ(Values(chain.get()), (std::vector<TaskRewards>{bomb, nectar}));
    // The temporary list dies at the end of this statement, so the chain is only valid afterwards
    // if it holds copies of the nodes.
    AppendCopies(chain, List({gold}).get());
    AppendCopies(chain, source.get());
    EXPECT_EQ(Values(chain.get()), (std::vector<TaskRewards>{bomb, nectar, gold, bomb, nectar}));
    // Two appends from the same source must not have linked its own nodes into the chain; it still
    // ends after its second value.
    EXPECT_EQ(Values(source.get()), (std::vector<TaskRewards>{bomb, nectar}));
}

} // namespace
} // namespace game::progression::test
