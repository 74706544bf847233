#include "game/field/bubbles/BubbleComponent.h"

#include "../CascadeFixture.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleScreen.h"
#include "game/foundation/hub/EnumTaskType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace game::test {
namespace {

// Adds a running loop, whose default chain the bursts need, and counters fed by the field
// services.
struct BubbleComponentTest : CascadeTest {
    std::vector<EnumTaskType> tasks;
    int followAttached = 0;
    BubbleLoop loop;

    // The base fixture has to be ready before Start and before the services are filled. The
    // callbacks write to this object's members, so they are installed anew for each test.
    void SetUp() override {
        CascadeTest::SetUp();
        Start();
        FieldServices& services = FieldServices::Get();
        services.AttachFollowOperators = [this](BubbleComponent&) { ++followAttached; };
        services.AddTaskCount = [this](int count, EnumTaskType kind) {
            // Stores the kind once per counted task, so a comparison with a vector checks number
            // and kind together.
            tasks.insert(tasks.end(), static_cast<std::size_t>(count), kind);
        };
        // Accepting paint every time means that a refused skill in the tests is the bubble's own
        // decision.
        services.PaintSkill = [](BubbleComponent&, int) { return true; };
        loop.DefaultChain().Begin();
    }
    // The loop is reset while the base fixture's objects still exist, in reverse order of the
    // setup.
    void TearDown() override {
        loop.Reset();
        CascadeTest::TearDown();
    }

    // Bursts on the loop's own chain; deep decides whether the burst goes through attachments that
    // would stop a shallow one. The returned event is left to the caller to invoke.
    FollowEvent Burst(BubbleComponent* bubble, bool deep = false) {
        return bubble->BangBubble(&loop.DefaultChain(), BoomCase{deep, false, 1});
    }
    // Index i counts attachments in the order in which the pools handed them out; at() throws on a
    // wrong index instead of reading past the end.
    StubAttachment& Handle(std::size_t i) { return *pools.handedOut.at(i); }
};

TEST_F(BubbleComponentTest, InitializeHangsTheBubbleWithItsCarriedObjects) {
    StaticBubbleComponent* bubble =
        Put(2, 3, BubbleColor::RED, BubbleAttachment::SNOW | BubbleAttachment::ICE | BubbleAttachment::EARTH_DRAGON,
            BubbleDecorator::Treasure);
    EXPECT_EQ(bubble->State, BubbleState::HANG);
    EXPECT_EQ(bubble->ID, CellExtension::RowId(2, 3));
    EXPECT_TRUE(bubble->TreasureBubble);
    // One object per bit, ascending; a kind without a pool is left out.
    ASSERT_EQ(pools.handedOut.size(), 2u);
    EXPECT_EQ(Handle(0).kind, BubbleAttachment::ICE);
    EXPECT_EQ(Handle(1).kind, BubbleAttachment::SNOW);
    // The mask is corrected to what was really attached, so the requested EARTH_DRAGON bit is
    // gone.
    EXPECT_EQ(bubble->Attachment, BubbleAttachment::ICE | BubbleAttachment::SNOW);
    EXPECT_EQ(Handle(0).bubble, bubble);
    EXPECT_EQ(followAttached, 1);
    EXPECT_EQ(bubble->FindHittable(BubbleAttachment::SNOW), &Handle(1));
    EXPECT_EQ(bubble->FindHittable(BubbleAttachment::MEMBRANE), nullptr);

    // Again from the pool: a gem bubble never keeps a second colour; the state is set anew.
    bubble->State = BubbleState::DESTROYED;
    bubble->RoundFlag = true;
    bubble->Initialize(BubbleColor::BLUE, BubbleColor::RED, BubbleAttachment::None, BubbleDecorator::Treasure,
                       BubbleFlags::Adhesion);
    EXPECT_EQ(bubble->State, BubbleState::HANG);
    EXPECT_EQ(bubble->ComposeColor, BubbleColor{});
    EXPECT_FALSE(bubble->RoundFlag);
    EXPECT_TRUE(bubble->HasFlag(BubbleFlags::Adhesion));
    // The same colours without the treasure keep the second one, so it was the decorator that
    // removed it above.
    bubble->Initialize(BubbleColor::BLUE, BubbleColor::RED, BubbleAttachment::None, BubbleDecorator::None,
                       BubbleFlags::None);
    EXPECT_EQ(bubble->ComposeColor, BubbleColor::RED);
}

// Each case changes one condition against the first, which bursts. A paused game still allows it,
// a won one does not.
TEST_F(BubbleComponentTest, OnlyAHangingBubbleOfABurstingKindBurstsDuringPlay) {
    struct Case {
        const char* name;
        BubbleState state;
        BubbleColor kind;
        GameState game;
        bool bursts;
    };
    const Case cases[] = {
        {"hanging", BubbleState::HANG, BubbleColor::RED, GameState::STARTED, true},
        {"paused", BubbleState::HANG, BubbleColor::RED, GameState::PAUSE, true},
        {"bursting", BubbleState::BOOM, BubbleColor::RED, GameState::STARTED, false},
        {"falling", BubbleState::FALLING, BubbleColor::RED, GameState::STARTED, false},
        {"prepared", BubbleState::PREPARED_BOOM, BubbleColor::RED, GameState::STARTED, false},
        {"destroyed", BubbleState::DESTROYED, BubbleColor::RED, GameState::STARTED, false},
        {"quick sand", BubbleState::HANG, BubbleColor::QUICK_SAND, GameState::STARTED, false},
        {"dragon egg", BubbleState::HANG, BubbleColor::DRAGON_EGG, GameState::STARTED, false},
        {"victory", BubbleState::HANG, BubbleColor::RED, GameState::VICTORY, false},
    };
    int column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Row 1 is an odd row with ten cells, enough for the nine cases to get a column each.
        StaticBubbleComponent* bubble = Put(1, column++, c.kind);
        // Set after Put, which hangs the bubble and would overwrite the case's state.
        bubble->State = c.state;
        manager->State = c.game;
        // Drops entries from earlier steps, so the lines checked below belong to this burst.
        log.clear();
        Burst(bubble);
        EXPECT_EQ(!Lines("clear").empty(), c.bursts);
        // A burst bubble must have left its table cell, and a refused burst must leave the cell
        // occupied.
        EXPECT_EQ(table.GetBubble(bubble->ID) == nullptr, c.bursts);
    }
    manager->State = GameState::STARTED;
    manager->SetSession(nullptr); // no level play
    // Set once more after the session is removed, so that the missing session is the only reason
    // left for the burst to be refused.
    manager->State = GameState::STARTED;
    StaticBubbleComponent* alone = Put(2, 0, BubbleColor::RED);
    log.clear();
    Burst(alone);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(alone->State, BubbleState::HANG);
}

TEST_F(BubbleComponentTest, AnAttachmentThatStopsBurstsTakesOnlyAShallowBurst) {
    // Attached out of bit order: the burst still takes them by bit.
    StaticBubbleComponent* shallow = Put(1, 0, BubbleColor::RED);
    shallow->AddAttachment(BubbleAttachment::MESH);
    shallow->AddAttachment(BubbleAttachment::ICE);
    table.AddBubble(shallow); // files the mesh cell
    ASSERT_TRUE(table.HasMeshes());
    // An empty follow event tells the caller that nothing is to follow, since the bubble did not
    // burst.
    EXPECT_FALSE(Burst(shallow));
    // ICE (bit 1) goes first and stops the burst; the mesh stays and the bubble hangs on.
    EXPECT_EQ(log, (Log{"recycle 1"}));
    EXPECT_EQ(shallow->State, BubbleState::HANG);
    EXPECT_EQ(table.GetBubble(shallow->ID), shallow);
    EXPECT_EQ(shallow->Attachment, BubbleAttachment::MESH);
    EXPECT_TRUE(table.HasMeshes());

    log.clear();
    StaticBubbleComponent* deep = Put(1, 1, BubbleColor::RED, BubbleAttachment::ICE | BubbleAttachment::MESH);
    Burst(deep, true);
    // The deep burst takes both attachments in bit order. Only then is the cell cleared, followed
    // by the score and the effect.
    EXPECT_EQ(log, (Log{"recycle 1", "recycle 2", "clear 1,1", "score 1,1", "effect 1"}));
    EXPECT_EQ(deep->State, BubbleState::DESTROYED);
    EXPECT_EQ(deep->Attachment, BubbleAttachment::None);
}

TEST_F(BubbleComponentTest, ABurstHandsOnItsFollowEventScoresOnceAndGoesBackOnce) {
    StaticBubbleComponent* bubble = Put(1, 0, BubbleColor::SMALL_GOLDCOIN_1);
    int follows = 0;
    // The operator runs during the burst, but the work it returns is deferred until the caller
    // invokes the event.
    bubble->AddFollowOperator(FollowOperatorDelegate::From([&](Chain* chain, BubbleComponent* self) {
        EXPECT_EQ(chain, &loop.DefaultChain());
        EXPECT_EQ(self, bubble);
        return FollowEvent([&](LoopTransaction&) { ++follows; });
    }));
    // An operator may return an empty event; it must not add to the count, which therefore is 1
    // and not 2 below.
    bubble->AddFollowOperator(FollowOperatorDelegate::From([](Chain*, BubbleComponent*) { return FollowEvent{}; }));
    // The manager is a singleton, so the count is set to a known start before the burst adds its
    // hit.
    LoopManager::Instance().SetHitCount(0);

    FollowEvent follow = Burst(bubble);
    EXPECT_EQ(follow.Count(), 1u);
    follow.Invoke(loop.DefaultChain().Transaction());
    EXPECT_EQ(follows, 1);
    // The operators are used up by the burst and cannot act again when the object is reused.
    EXPECT_TRUE(bubble->FollowOperator.empty());
    EXPECT_EQ(bubble->State, BubbleState::DESTROYED);
    EXPECT_EQ(LoopManager::Instance().HitCount(), 1);
    EXPECT_EQ(tasks, (std::vector<EnumTaskType>{EnumTaskType::Eliminate}));
    EXPECT_EQ(CoinLevelManager::Ins().coinCount, 1);
    EXPECT_EQ(play->scores, (std::vector<int>{-1}));
    // On this layer the bubble no longer blocks raycasts while its effect is still playing.
    EXPECT_EQ(bubble->gameObject()->layer(), BubbleScreen::LayerIgnoreRaycast());

    // Whatever reaches it later does nothing more.
    bubble->PlayBoomAnimation(false, 2);
    bubble->SkillKill();
    Burst(bubble);
    EXPECT_EQ(play->scores.size(), 1u);
    // One entry proves that the three late calls did not hand the same object to the pool again,
    // where it could be given out twice.
    EXPECT_EQ(pools.staticBack, (std::vector<StaticBubbleComponent*>{bubble}));
}

TEST_F(BubbleComponentTest, SkillKillTakesAHangingBubbleWithoutItsFollowOperatorsOrAHit) {
    StaticBubbleComponent* bubble = Put(1, 0, BubbleColor::RED, BubbleAttachment::ICE);
    int follows = 0;
    bubble->AddFollowOperator(FollowOperatorDelegate::From([&](Chain*, BubbleComponent*) {
        ++follows;
        // The event is empty, and the counter above it shows whether the operator was called at
        // all.
        return FollowEvent{};
    }));
    LoopManager::Instance().SetHitCount(0);
    // The first kill is tried in a state without play and must leave the bubble hanging, so that
    // the second one finds it unchanged.
    manager->State = GameState::IDLE;
    bubble->SkillKill();
    EXPECT_EQ(bubble->State, BubbleState::HANG); // not while the game is not playing
    manager->State = GameState::STARTED;
    bubble->SkillKill();
    // ICE would stop a shallow burst, but here it is recycled and the kill goes on to clear the
    // cell.
    EXPECT_EQ(log, (Log{"recycle 1", "clear 1,0", "score 1,0", "effect 1"}));
    EXPECT_EQ(bubble->State, BubbleState::DESTROYED);
    EXPECT_EQ(follows, 0);
    EXPECT_EQ(LoopManager::Instance().HitCount(), 0);
}

TEST_F(BubbleComponentTest, AFallingBubbleScoresTheFallAndCountsAsDropped) {
    StaticBubbleComponent* bubble = Put(3, 0, BubbleColor::RED, BubbleAttachment::ICE | BubbleAttachment::MESH);
    // The cell is cleared at the start of the fall, so the board counts it as free before the
    // bubble has landed.
    EXPECT_TRUE(bubble->StartFalling(2));
    // The mesh does not fall with it; the ice does, loose from the bubble's node.
    EXPECT_EQ(log, (Log{"recycle 2 falling", "clear 3,0"}));
    EXPECT_EQ(bubble->State, BubbleState::FALLING);
    EXPECT_EQ(bubble->Attachment, BubbleAttachment::ICE);
    // Handle 0 is the ICE, as objects are handed out in bit order. It stays attached and is
    // recycled only at the end of the fall.
    EXPECT_EQ(Handle(0).parentResets, 1);
    EXPECT_EQ(bubble->gameObject()->parent(), nullptr);
    EXPECT_FALSE(bubble->StartFalling(2)); // falling already

    log.clear();
    // The given score is passed on as it is, and the task counts as Fail instead of Eliminate. The
    // repeated call below must add neither a score nor a second return to the pool.
    bubble->CompletedFalling(40);
    EXPECT_EQ(log, (Log{"recycle 1 falling", "fall-score 3,0", "effect 1"}));
    EXPECT_EQ(play->scores, (std::vector<int>{40}));
    EXPECT_EQ(tasks, (std::vector<EnumTaskType>{EnumTaskType::Fail}));
    bubble->CompletedFalling(40);
    EXPECT_EQ(play->scores.size(), 1u);
    EXPECT_EQ(pools.staticBack.size(), 1u);
}

TEST_F(BubbleComponentTest, AGemBubbleIsDestroyedWhereItHangsInsteadOfFalling) {
    // The second argument tells whether the decorator falls along with its bubble. The stubs live
    // on the stack and the bubble keeps plain pointers to them.
    StubDecorator gem(BubbleDecorator::Treasure, false, true);
    StubDecorator fire(BubbleDecorator::FirePower, true, false);
    StaticBubbleComponent* bubble = Put(3, 0, BubbleColor::RED);
    // The gem is added last, so a check that looked only at the first decorator would let the
    // bubble fall.
    bubble->AddDecorator(&fire);
    bubble->AddDecorator(&gem);
    // False means no fall was started. The bubble is scored at once with the factor passed in, 2
    // times FallingScore.
    EXPECT_FALSE(bubble->StartFalling(2));
    EXPECT_EQ(play->scores, (std::vector<int>{2 * GameManager::FallingScore}));
    EXPECT_EQ(gem.recycled, 1);
    EXPECT_EQ(fire.recycled, 1); // it would fall, but its bubble does not
    EXPECT_EQ(bubble->Decorators, BubbleDecorator::None);
    EXPECT_EQ(bubble->State, BubbleState::BOOM);
    EXPECT_EQ(pools.staticBack.size(), 1u);

    // A bubble whose decorators all fall with it falls.
    StubDecorator falls(BubbleDecorator::FirePower, true, false);
    StaticBubbleComponent* other = Put(3, 1, BubbleColor::RED);
    other->AddDecorator(&falls);
    EXPECT_TRUE(other->StartFalling(1));
    EXPECT_EQ(falls.recycled, 0);
    // The decorator remains on the falling bubble, neither recycled nor removed from the list.
    EXPECT_EQ(other->DecoratorObjects().size(), 1u);
}

TEST_F(BubbleComponentTest, DecoratorsRecycleByPointFromTheLast) {
    StubDecorator a(BubbleDecorator::Treasure, false, true);
    StubDecorator b(BubbleDecorator::FirePower, true, false);
    StubDecorator c(BubbleDecorator::Treasure, false, true);
    StaticBubbleComponent* bubble = Put(1, 0, BubbleColor::RED);
    for (auto* d : {&a, &b, &c}) {
        bubble->AddDecorator(d);
    }
    EXPECT_EQ(bubble->Decorators, BubbleDecorator::Treasure | BubbleDecorator::FirePower);
    // With true as second argument only one match goes, searched from the end: c, although a has
    // the same kind and was added first.
    bubble->RecycleTargetDecorator(BubbleDecorator::Treasure, true, false);
    EXPECT_EQ(c.recycled, 1);
    EXPECT_EQ(a.recycled, 0);
    // Adding c again restores two treasures, so the next call, with false, has to take both. That
    // makes 1 recycling for a and 2 for c.
    bubble->AddDecorator(&c);
    bubble->RecycleTargetDecorator(BubbleDecorator::Treasure, false, false);
    EXPECT_EQ(a.recycled, 1);
    EXPECT_EQ(c.recycled, 2);
    EXPECT_EQ(bubble->DecoratorObjects(), (BubbleComponent::DecoratorList{&b}));
    // The treasure bit is cleared once no object of that kind remains, while the kind of b keeps
    // its bit.
    EXPECT_EQ(bubble->Decorators, BubbleDecorator::FirePower);
    // This overload picks by object type instead of by kind, which is why it reaches b.
    bubble->RecycleTargetDecorator<StubDecorator>(true);
    EXPECT_EQ(b.recycled, 1);
    EXPECT_TRUE(bubble->DecoratorObjects().empty());
}

TEST_F(BubbleComponentTest, ColourSkillsAndIceFollowTheLifeState) {
    StaticBubbleComponent* paint = Put(1, 0, BubbleColor::PAINT);
    EXPECT_TRUE(paint->DoLifeSkill(BubbleSkill::Paint, 3));
    EXPECT_FALSE(paint->DoLifeSkill(BubbleSkill::Erase, 3)); // a static bubble takes only paint
    // Freezing adds ICE to the bubble, and that alone changes the answers of the next two calls.
    EXPECT_TRUE(paint->FreezingIce());
    EXPECT_FALSE(paint->FreezingIce());                      // has it
    EXPECT_FALSE(paint->DoLifeSkill(BubbleSkill::Paint, 3)); // it took the skill, but carries ICE
    // A new bubble without ICE, so that the refusals can come only from its falling state.
    StaticBubbleComponent* falling = Put(1, 1, BubbleColor::PAINT);
    falling->State = BubbleState::FALLING;
    EXPECT_FALSE(falling->DoLifeSkill(BubbleSkill::Paint, 3));
    EXPECT_FALSE(falling->FreezingIce());
    EXPECT_FALSE(Put(1, 2, BubbleColor::QUICK_SAND)->FreezingIce());
}

TEST_F(BubbleComponentTest, CellsAndBoardPointsMapBothWays) {
    for (int row = 0; row < 6; ++row) {
        // The last column depends on the row, 10 in even rows and 9 in odd ones, so the round trip
        // also covers the shifted rows.
        for (int column = 0; column <= CellExtension::LastColumn(row); ++column) {
            SCOPED_TRACE(Cell(CellExtension::RowId(row, column)));
            const engine::Vector3 p = BubbleComponent::GetLocalPosition(row, column);
            EXPECT_EQ(BubbleComponent::GetIDByLocationPosition(p.x, p.y), CellExtension::RowId(row, column));
            EXPECT_EQ(BubbleComponent::GetColumnByX(p.x, row), column);
        }
    }
    const engine::Vector3 left = BubbleComponent::GetLocalPosition(2, 0);
    const engine::Vector3 oddRight = BubbleComponent::GetLocalPosition(3, 9);
    const float step = BubbleScreen::BubbleTargetSize;
    // Beside a row there is no cell, rather than the neighbouring row's end cell.
    EXPECT_EQ(BubbleComponent::GetIDByLocationPosition(left.x - step, left.y), CellExtension::NoCell);
    EXPECT_EQ(BubbleComponent::GetIDByLocationPosition(oddRight.x + step, oddRight.y), CellExtension::NoCell);
    // The column lookup clamps to the row's last cell, whereas the ID lookup for the same point
    // reports no cell.
    EXPECT_EQ(BubbleComponent::GetColumnByX(oddRight.x + step, 3), 9);
    const engine::Vector3 above = BubbleComponent::GetLocalPosition(0, 4);
    EXPECT_EQ(BubbleComponent::GetIDByLocationPosition(above.x, above.y + step), CellExtension::NoCell);

    StaticBubbleComponent* bubble = Put(2, 3, BubbleColor::RED);
    // Moves the board after the bubble was hung, so the world position has to include the board's
    // offset while the local one stays the same.
    board->SetPosition({0, 1.5f, 0});
    const engine::Vector3 world = bubble->GetWorldPosition(2, 3);
    EXPECT_FLOAT_EQ(world.x, BubbleComponent::GetLocalPosition(2, 3).x);
    EXPECT_FLOAT_EQ(world.y, BubbleComponent::GetLocalPosition(2, 3).y + 1.5f);
    // The bubble's real position must agree with the computed one, which shows that it moved along
    // with the board.
    EXPECT_FLOAT_EQ(bubble->WorldPosition().y, world.y);
}

TEST_F(BubbleComponentTest, ToStringDescribesTheBubbleForTheBoardPanel) {
    StaticBubbleComponent* bubble =
        Put(3, 4, BubbleColor::RED, BubbleAttachment::ICE | BubbleAttachment::SNOW, BubbleDecorator::Treasure);
    // The flag is set after the bubble was hung and must still appear, as the text is built from
    // the current members.
    bubble->AddFlag(BubbleFlags::Adhesion);
    // The whole text is compared, so changing a label, the order of the lines or a separator fails
    // the test. The ID is 3 * 11 + 4 = 37, an unset second colour prints as 0, and the attachments
    // are listed in bit order.
    EXPECT_EQ(bubble->ToString(), "--------------------------------\n"
                                  "State: HANG\n"
                                  "ID:37\n"
                                  "Position:[3,4]\n"
                                  "类型:RED\n"
                                  "第二色: 0\n"
                                  "宝藏: True\n"
                                  "附着物: ICE, SNOW\n"
                                  "力场: True\n"
                                  "Parent:True\n"
                                  "--------------------------------");
}

} // namespace
} // namespace game::test
