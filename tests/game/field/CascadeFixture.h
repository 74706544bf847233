/*
 * Drives the real cascade code over a board of bubble objects, while the stubs append text lines
 * to one shared log that tests can compare for content and order. A test calls Start to install
 * the play, fills the table with Lay or Put, then calls Land, which hands the shot's rings to the
 * current loop. StubSession, StubPools and StageRecorder then answer the cascade's calls.
 * CascadeTest owns the log, table and pools, so TearDown lets the running routines finish before
 * it takes the stubs away. ExpectBoardConsistent and Lines serve the checks afterwards.
 */
#pragma once

// A running play of a level on the manual clock with real bubble objects: a stub level play that
// logs what the cascade asks of it, stub playground pools and attachments, and a stage recorder.

#include "PlayFixture.h"
#include "engine/core/Console.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldSession.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/TableAlgorithm.h"
#include "game/field/bubbles/DynamicBubbleComponent.h"
#include "game/field/bubbles/IAttachmentHandle.h"
#include "game/field/bubbles/IBubbleDecorator.h"
#include "game/field/bubbles/IBubblePools.h"
#include "game/field/bubbles/IHittable.h"
#include "game/field/bubbles/StaticBubbleComponent.h"
#include "game/field/cascade/BoomManager.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/field/rounds/RoundDispatcherImpl.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/foundation/signals/CompletedSemaphore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace game::test {

using Log = std::vector<std::string>;

// Gives a packed cell id as "row,column", so row 2, column 3 reads "2,3". The session's log lines
// end in this form.
inline std::string Cell(int id) {
    return std::to_string(CellExtension::Row(id)) + "," + std::to_string(CellExtension::Column(id));
}

/// The level play the cascade calls, logging each call.
class StubSession final : public FieldSession {
public:
    // May stay null, in which case Write drops the line.
    Log* log = nullptr;
    // Has no null check in the methods below, so it must be set before a bubble is cleared or a
    // falling check runs; Start does this.
    BubbleTable* table = nullptr;
    int fallingBatterCount = 0;
    int cleared = 0;
    std::vector<int> scores; ///< the score argument of each call
    /// Run by CheckParasitic, when set.
    std::function<void(Chain&, LoopTransaction&)> parasitic;

    // Takes the bubble out of the table under its own ID, so the ID must still name the cell it
    // occupies.
    void ClearBubble(BubbleComponent& bubble) override {
        ++cleared;
        Write("clear " + Cell(bubble.ID));
        table->ClearBubble(bubble.ID);
    }
    // The sign picks the label: a negative score is logged as "score", zero or more as
    // "fall-score". A score of -1 at row 0, column 3 gives "score 0,3"; the amount itself goes
    // only into scores.
    void IncrementBubbleScore(engine::Vector3, int score, int id) override {
        scores.push_back(score);
        Write(std::string(score < 0 ? "score " : "fall-score ") + Cell(id));
    }
    int FallingBatterCount() const override { return fallingBatterCount; }
    // Returns the count after raising it, so the first call on a new session gives 1.
    int StartFalling() override { return ++fallingBatterCount; }
    void CheckParasitic(Chain& chain, LoopTransaction& transaction) override {
        Write("parasitic");
        if (parasitic) {
            parasitic(chain, transaction);
        }
    }
    /// The falling test: every bubble without support falls and lands at once.
    engine::Task<void> LoopChecking(bool collected) override {
        // The body has no co_await, so once it runs it goes through to the end in one go and no
        // frame passes between the falls and the clean-up.
        Write(std::string("falling check") + (collected ? " collected" : ""));
        int rows = 0;
        // Fetched before the list of falling bubbles exists, so this call is made even when
        // nothing falls; CommitFalling is told the outcome afterwards.
        const int streak = LoopManager::Instance().LoopStartFalling(*this);
        std::vector<BubbleComponent*> falling = Algorithm::TableAlgorithm(*table).CalculateFalling(rows);
        for (BubbleComponent* bubble : falling) {
            // Only a bubble that accepts the fall is completed. Its score grows with the streak:
            // at a streak of 2 each bubble is given twice FallingScore.
            if (bubble->StartFalling(streak)) {
                bubble->CompletedFalling(streak * GameManager::FallingScore);
            }
        }
        LoopManager::Instance().CommitFalling(*this, !falling.empty());
        // Comes after the loop over the falling bubbles, so it works on the table as the falls
        // left it.
        table->DeleteEmptyRows();
        LoopManager::Instance().MakeDataClearly();
        co_return;
    }
    engine::Task<void> PostEffect() override {
        Write("post effect");
        // The two stages are awaited in turn, so EndRound starts only after PostEffect is done,
        // and "round end" is logged after both.
        co_await RoundManager::Instance().SyncRoundState(RoundLifecycle::PostEffect);
        co_await RoundManager::Instance().SyncRoundState(RoundLifecycle::EndRound);
        Write("round end");
    }

private:
    void Write(std::string line) {
        if (log != nullptr) {
            log->push_back(std::move(line));
        }
    }
};

/// An attachment object: the kind's answers, and what happened to it.
class StubAttachment : public IAttachmentHandle, public IHittable {
public:
    // The log must not be null, because Recycle writes to it unchecked. StubPools passes its own
    // log here.
    StubAttachment(BubbleAttachment kind, bool fallingRecycle, bool interrupts, Log* log)
        : kind(kind), fallingRecycle(fallingRecycle), interrupts(interrupts), log(log) {}

    BubbleAttachment kind;
    bool fallingRecycle;
    bool interrupts;
    Log* log;
    BubbleComponent* bubble = nullptr;
    // True until the first attach. Nothing in this class sets it back, so a recycled or destroyed
    // stub still refuses a new bubble.
    bool fresh = true;
    bool recycled = false;
    bool destroyed = false;
    int hits = 0;
    int parentResets = 0;

    BubbleAttachment Type() const override { return kind; }
    bool IsFallingRecycle() const override { return fallingRecycle; }
    bool IsBoomInterrupted() const override { return interrupts; }
    BubbleComponent* Bubble() const noexcept override { return bubble; }
    // A second call returns false and leaves the current bubble as it was.
    bool AttachToBubble(BubbleComponent* target) override {
        if (!fresh) {
            return false;
        }
        fresh = false;
        bubble = target;
        return true;
    }
    // Lets go of the bubble first, then records the event. Only isFalling affects the log line, by
    // adding " falling" after the kind's number.
    void Recycle(bool, bool, int, bool isFalling) override {
        Detach();
        recycled = true;
        log->push_back("recycle " + std::to_string(BubbleAttachExtension::Value(kind)) + (isFalling ? " falling" : ""));
    }
    // Unlike Recycle this writes no log line, so a test has to read the destroyed flag.
    void Destroy() override {
        Detach();
        destroyed = true;
    }
    void SetPosition(engine::Vector3) override {}
    // Counts only calls that clear the parent; being given a real parent leaves no trace.
    void SetParent(engine::SceneObject* parent) override {
        if (parent == nullptr) {
            ++parentResets;
        }
    }
    void OnHit() override { ++hits; }

private:
    void Detach() {
        if (BubbleComponent* b = bubble) {
            // Cleared before RemoveAttachment is called, so if the bubble calls back into Recycle
            // or Destroy, the nested Detach finds null and does not remove the attachment twice.
            bubble = nullptr;
            b->RemoveAttachment(*this);
        }
    }
};

/// A decorator object.
class StubDecorator : public IBubbleDecorator {
public:
    // The three answers are fixed per object, so a test chooses how the decorator behaves in a
    // fall when it creates it.
    StubDecorator(BubbleDecorator point, bool falls, bool destroys) : point(point), falls(falls), destroys(destroys) {}
    BubbleDecorator point;
    bool falls;
    bool destroys;
    int recycled = 0;

    // There is no scene object behind this stub, so callers get null.
    engine::SceneObject* GetSceneObject() const override { return nullptr; }
    BubbleDecorator Point() const override { return point; }
    bool DecoratedFalling() const override { return falls; }
    bool FallingDestroy() const override { return destroys; }
    void Move(engine::Vector3) override {}
    void Recycle(bool) override { ++recycled; }
};

/// A burst effect that logs where it played.
class StubExplose : public IBubbleExplose {
public:
    // Filled in by StubPools each time it hands the effect out; Play uses it without a check.
    Log* log = nullptr;
    void Play(BubbleColor colour, engine::Vector3) override {
        log->push_back("effect " + std::to_string(BubbleColorExtension::Value(colour)));
    }
};

/// The playground pools: plain bubbles are counted back in, special colours have real pools.
class StubPools : public IBubblePools {
public:
    Log* log = nullptr;
    /// Attachment kinds with a pool: (falls-recycle, interrupts).
    std::map<BubbleAttachment, std::pair<bool, bool>> attachmentKinds{
        {BubbleAttachment::ICE, {false, true}},
        {BubbleAttachment::MESH, {true, false}},
        {BubbleAttachment::SNOW, {true, false}},
        {BubbleAttachment::BURNING_METEOR, {false, false}},
    };
    // Shares ownership of each attachment created, so a test can still read its flags after the
    // bubble has released it.
    std::vector<std::shared_ptr<StubAttachment>> handedOut;
    // Colours for which RetrieveBubbleExplose returns null. A test can change the list to try a
    // burst with or without an effect.
    std::vector<BubbleColor> noEffect{BubbleColor::STONE};
    // Keeps the order of return and any duplicates, which lets ExpectBoardConsistent notice a
    // bubble that came back twice.
    std::vector<StaticBubbleComponent*> staticBack;
    // Not owned by the pools. It stays null until a test sets it, and the same object is then
    // returned for every treasure.
    StubDecorator* gem = nullptr;
    StubExplose explose;

    // A kind that is not in attachmentKinds gets null. For a known kind the pair supplies the two
    // answers: ICE is built with fallingRecycle false and interrupts true.
    std::shared_ptr<IAttachmentHandle> RetrieveAttachmentHandle(BubbleAttachment kind) override {
        auto it = attachmentKinds.find(kind);
        if (it == attachmentKinds.end()) {
            return nullptr;
        }
        auto handle = std::make_shared<StubAttachment>(kind, it->second.first, it->second.second, log);
        handedOut.push_back(handle);
        return handle;
    }
    void RecycleAttachmentHandle(BubbleAttachment, std::shared_ptr<IAttachmentHandle>) override {}
    // One effect object serves every colour, since Play receives the colour as an argument.
    IBubbleExplose* RetrieveBubbleExplose(BubbleColor colour, bool) override {
        explose.log = log;
        return std::find(noEffect.begin(), noEffect.end(), colour) == noEffect.end() ? &explose : nullptr;
    }
    void RecycleStaticBubble(StaticBubbleComponent* bubble) override {
        staticBack.push_back(bubble);
        // The object is switched off but not destroyed, so the pointer kept in staticBack can
        // still be compared and its state read.
        bubble->gameObject()->SetActive(false);
    }
    BubbleRecycler<DynamicBubbleComponent>& GetDynamicRecycler(BubbleColor colour) override {
        // BOOM is the only colour with a dynamic pool here; asking for another one throws.
        if (colour != BubbleColor::BOOM) {
            throw std::runtime_error("BubbleColor 【" + std::to_string(BubbleColorExtension::Value(colour)) +
                                     "】 not dynamic bubbles");
        }
        // Built on the first request and reused from then on, so its idle count carries over
        // between calls. The factory yields a null handle and creates no bubble.
        if (!m_dynamic) {
            m_parked = engine::SceneObject::Create("DynamicBubblePool");
            m_dynamic = std::make_unique<BubbleRecycler<DynamicBubbleComponent>>(
                1, [] { return engine::Handle<DynamicBubbleComponent>(nullptr); }, nullptr, nullptr, m_parked, nullptr);
        }
        return *m_dynamic;
    }
    IBubbleDecorator* CreateTreasure(BubbleTreasure) override { return gem; }
    // Gives 0 when no dynamic pool was ever requested.
    int DynamicIdle() const { return m_dynamic ? m_dynamic->IdleCount() : 0; }

private:
    engine::SceneObject* m_parked = nullptr;
    std::unique_ptr<BubbleRecycler<DynamicBubbleComponent>> m_dynamic;
};

/// Logs the stages the cascade enters.
class StageRecorder final : public RoundDispatcherImpl {
public:
    // Registers this object by pointer for each stage in the list, so the log passed in must
    // outlive the recorder.
    explicit StageRecorder(Log& log) : RoundDispatcherImpl("stage recorder"), m_log(&log) {
        for (RoundLifecycle stage : Stages) {
            RoundManager::Instance().RegisterRoundDispatcher(stage, this);
        }
    }
    ~StageRecorder() override {
        // Walks the same list as the constructor, so no stage keeps a pointer to a destroyed
        // recorder.
        for (RoundLifecycle stage : Stages) {
            RoundManager::Instance().UnregisterRoundDispatcher(stage, this);
        }
    }
    SemaphorePtr Dispatch(RoundLifecycle stage) override {
        // The stage is logged as the number of its enum value, so changing the enum's order
        // changes the expected lines.
        m_log->push_back("stage " + std::to_string(static_cast<int>(stage)));
        // An already completed semaphore means the recorder never holds a stage back.
        return CompletedSemaphore::Instance();
    }

private:
    static constexpr RoundLifecycle Stages[] = {RoundLifecycle::StartLoop,  RoundLifecycle::EndLoop,
                                                RoundLifecycle::HangSkill,  RoundLifecycle::PostSkill,
                                                RoundLifecycle::PostEffect, RoundLifecycle::EndRound};
    Log* m_log;
};

/// A play with bubble objects on a board; one ring per step, 0.1 s apart.
struct CascadeTest : PlayTest {
    static constexpr float RingDelay = 0.1f;

    Log log;
    BubbleTable table;
    StubPools pools;
    // Null until Start runs. The session field inherited from PlayTest is separate and is not set
    // by Start.
    StubSession* play = nullptr;
    engine::SceneObject* board = nullptr;
    engine::SceneObject* node = nullptr;
    std::unique_ptr<StageRecorder> stages;
    // Handles and not raw pointers, because a bubble may be destroyed during the play; Get then
    // gives null and the check skips it.
    std::vector<engine::Handle<BubbleComponent>> made;

    void SetUp() override {
        // Must run first: it creates the hub and the sync contexts that the rest of the set-up and
        // the cascade rely on.
        PlayTest::SetUp();
        SaveRules({{99, 1, RingDelay}});
        // LoopManager is a single instance shared by all tests, so events left by an earlier one
        // are dropped here. The coin count below is reset for the same reason.
        LoopManager::Instance().CancelLoopEvent();
        LoopManager::Instance().ClearLoopEvent();
        CoinLevelManager::Ins().coinCount = 0;
        pools.log = &log;
        s_pools = &pools;
        board = engine::SceneObject::Create("board");
        node = engine::SceneObject::Create("bubbles");
        node->SetParent(board);
        stages = std::make_unique<StageRecorder>(log);
    }
    void TearDown() override {
        // Let every routine of the cascade find its play gone and stop.
        GameManager::GameData().SessionId += 100;
        // Runs 30 frames of 0.1 s, 3 s of game time, so that delayed routines wake and see the
        // changed session id while the log, table and pools still exist.
        engine.StepFrames(30, RingDelay);
        // Only after the frames above, since a routine may still enter a stage during them.
        stages.reset();
        LoopManager::Instance().CancelLoopEvent();
        LoopManager::Instance().ClearLoopEvent();
        s_pools = nullptr;
        PlayTest::TearDown();
    }

    // Replaces the boom rules and supplies one clip, a default explosion and no eliminate handles.
    // SetUp calls it with a single rule that uses RingDelay.
    static void SaveRules(std::vector<BoomCondition> rules) {
        BoomSettings s;
        s.exploseAudio =
            std::vector<engine::AudioClipRef>{std::make_shared<engine::AudioClip>(engine::AudioClip{"a", 1})};
        s.defaultExplosionPrefab = [] { return engine::SceneObject::Create("explosion"); };
        s.eliminateHandles = std::vector<EliminateObject>{};
        s.boomConditions = std::move(rules);
        BoomManager::SaveBoomSettings(&s);
    }

    /// A playing level with the stub play, the pools and the loop of this play.
    void Start() {
        auto* object = engine::SceneObject::Create("Session");
        play = object->AddComponent<StubSession>();
        play->log = &log;
        play->table = &table;
        manager->SetSession(play);
        manager->State = GameState::STARTED;
        FieldContext::SetCurrentTable(&table);
        // Reads s_pools at each call and captures nothing, so if the function outlives the test it
        // returns null after TearDown, not a pointer into a dead fixture.
        FieldServices::Get().Pools = []() -> IBubblePools* { return s_pools; };
        // Done last, when the play, its state and the table are in place. Land needs the current
        // loop this prepares.
        LoopManager::Instance().SaveLoopSession();
    }

    /// A plain bubble of the colour in the cell, in the table.
    template <typename T = StaticBubbleComponent>
    T* Put(int row, int column, BubbleColor color, BubbleAttachment attachments = BubbleAttachment::None,
           BubbleDecorator decorators = BubbleDecorator::None) {
        auto* object = engine::SceneObject::Create("bubble");
        object->AddComponent<engine::SpriteRenderer>();
        T* bubble = object->AddComponent<T>();
        object->SetParent(node);
        // The cell has to be set before AddBubble, which receives only the bubble and no row or
        // column.
        bubble->SetLocation(CellExtension::RowId(row, column));
        bubble->Initialize(color, BubbleColor{}, attachments, decorators, BubbleFlags::None);
        table.AddBubble(bubble);
        made.emplace_back(bubble);
        return bubble;
    }

    /// Lays out a board: one string per row, '.' for empty, else R Y B P O C G (the simple colours)
    /// or S (stone); the top row anchors the field.
    void Lay(const std::vector<std::string>& rows) {
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            std::istringstream tokens(rows[static_cast<std::size_t>(row)]);
            std::string token;
            // Tokens are split at white space and the column advances for "." too, so "R . B"
            // fills columns 0 and 2. Leading spaces don't count, so odd rows may be indented to
            // show their offset.
            for (int column = 0; tokens >> token; ++column) {
                if (token != ".") {
                    // Only the first character of a token is read, and an unknown letter makes
                    // ColorOf throw.
                    Put(row, column, ColorOf(token[0]));
                }
            }
        }
    }

    static BubbleColor ColorOf(char c) {
        switch (c) {
        case 'R': return BubbleColor::RED;
        case 'Y': return BubbleColor::YELLOW;
        case 'B': return BubbleColor::BLUE;
        case 'P': return BubbleColor::PINK;
        case 'O': return BubbleColor::ORANGE;
        case 'C': return BubbleColor::CYAN;
        case 'G': return BubbleColor::GREEN;
        case 'S': return BubbleColor::STONE;
        default: throw std::invalid_argument(std::string("unknown kind ") + c);
        }
    }

    /// The shot: the flood fill from the cell, its rings merged into the current loop's default
    /// chain, and the chain signal notified.
    void Land(int row, int column, AsyncSemaphore& signal) {
        // The cell must already hold the landed bubble, so Put it there first.
        auto result = Algorithm::TableAlgorithm(table).Calculate(table.GetBubble(row, column));
        if (result->Matches()) {
            result->CleanUp();
            // The rings are moved out of the result, so this has to happen before the result is
            // recycled below.
            LoopManager::Instance().CurrentLoop().DefaultChain().Transaction().MergeChainNode(result->TakeRings());
        }
        Algorithm::RoundResult::Recycle(std::move(result));
        // Notified with or without a match, so a waiter isn't left hanging after a miss. It comes
        // after the merge, so the woken code finds the rings in the chain.
        signal.Notify();
    }

    /// Every cell holds a hanging bubble that is not back in its pool, and every bubble made that
    /// left the field has gone back.
    void ExpectBoardConsistent() const {
        for (int row = 0; row < table.Count(); ++row) {
            for (int column = 0; column < RowData::Count; ++column) {
                BubbleComponent* bubble = table.GetBubble(row, column);
                if (bubble == nullptr) {
                    continue;
                }
                SCOPED_TRACE(Cell(CellExtension::RowId(row, column)));
                EXPECT_EQ(bubble->State, BubbleState::HANG);
                EXPECT_EQ(bubble->ID, CellExtension::RowId(row, column));
                EXPECT_TRUE(std::find(pools.staticBack.begin(), pools.staticBack.end(), bubble) ==
                            pools.staticBack.end());
            }
        }
        for (const auto& handle : made) {
            BubbleComponent* bubble = handle.Get();
            // Destroyed bubbles and those still in HANG are passed over; what remains has left the
            // field.
            if (bubble == nullptr || bubble->State == BubbleState::HANG) {
                continue;
            }
            // Exactly one return is required: 0 means the bubble was lost, 2 that it was recycled
            // twice.
            EXPECT_EQ(std::count(pools.staticBack.begin(), pools.staticBack.end(), bubble), 1);
        }
    }

    /// The lines of the log that start with `prefix`.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const std::string& line : log) {
            // Matches at position 0 only, so the prefix "score " doesn't pick up "fall-score "
            // lines. The result keeps the order of the log.
            if (line.rfind(prefix, 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // Static so that the pool function installed by Start can reach it without a capture. SetUp
    // points it at this test's pools and TearDown clears it.
    static inline StubPools* s_pools = nullptr;
};

} // namespace game::test
