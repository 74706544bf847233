#pragma once

// A loaded play on the manual clock for the cascade tests: a stage recorder on the round manager,
// the round ends and the loop commands counted, ring pacing of one ring per step 0.1 s apart, and
// shots landed by hand in place of the shoot modes.

#include "SessionFixture.h"
#include "game/field/cascade/BoomManager.h"
#include "game/field/cascade/BoomSettings.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/rounds/RoundDispatcherImpl.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/foundation/signals/CompletedSemaphore.h"

#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace game::play::test {

/// Records the stages of the cascade; `answer`, when set, answers them instead of completing at once.
class StageLog final : public RoundDispatcherImpl {
public:
    static constexpr RoundLifecycle Stages[] = {RoundLifecycle::StartLoop,  RoundLifecycle::EndLoop,
                                                RoundLifecycle::HangSkill,  RoundLifecycle::PostSkill,
                                                RoundLifecycle::PostEffect, RoundLifecycle::EndRound};
    std::vector<int> stages;
    std::function<SemaphorePtr(RoundLifecycle)> answer;

    StageLog() : RoundDispatcherImpl("stage log") {
        for (RoundLifecycle stage : Stages) {
            RoundManager::Instance().RegisterRoundDispatcher(stage, this);
        }
    }
    ~StageLog() override {
        for (RoundLifecycle stage : Stages) {
            RoundManager::Instance().UnregisterRoundDispatcher(stage, this);
        }
    }
    SemaphorePtr Dispatch(RoundLifecycle stage) override {
        stages.push_back(static_cast<int>(stage));
        return answer ? answer(stage) : CompletedSemaphore::Instance();
    }
};

/// A layout: one string per row, '.' for an empty seat, else R Y B G (plain colours) or S (stone).
inline std::vector<BubbleData> Layout(const std::vector<std::string>& rows) {
    std::vector<BubbleData> cells(rows.size() * 11);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        std::istringstream tokens(rows[row]);
        std::string token;
        for (int column = 0; tokens >> token; ++column) {
            int kind = 0;
            switch (token[0]) {
            case '.': continue;
            case 'R': kind = BubbleColorExtension::RED_VALUE; break;
            case 'Y': kind = BubbleColorExtension::YELLOW_VALUE; break;
            case 'B': kind = BubbleColorExtension::BLUE_VALUE; break;
            case 'G': kind = BubbleColorExtension::GREEN_VALUE; break;
            case 'S': kind = BubbleColorExtension::STONE_VALUE; break;
            default: throw std::invalid_argument("unknown kind " + token);
            }
            cells[row * 11 + static_cast<std::size_t>(column)] = Cell(kind);
        }
    }
    return cells;
}

struct CascadeTest : SessionTest {
    static constexpr float RingDelay = 0.1f;

    std::unique_ptr<StageLog> stages;
    int roundsCompleted = 0;       ///< ID_CHECK_GAME_STATE posts: the shooter's round ends
    std::vector<int> loopCommands; ///< ID_LOOP_COMMAND arguments
    /// Bubbles a test makes itself; they outlive the session.
    std::vector<std::unique_ptr<BubbleComponent>> owned;

    void SetUp() override {
        SessionTest::SetUp();
        BoomSettings settings;
        settings.exploseAudio =
            std::vector<engine::AudioClipRef>{std::make_shared<engine::AudioClip>(engine::AudioClip{"a", 1})};
        settings.defaultExplosionPrefab = [] { return engine::SceneObject::Create("explosion"); };
        settings.eliminateHandles = std::vector<EliminateObject>{};
        settings.boomConditions = std::vector<BoomCondition>{{99, 1, RingDelay}};
        BoomManager::SaveBoomSettings(&settings);
        LoopManager::Instance().CancelLoopEvent();
        LoopManager::Instance().ClearLoopEvent();
        stages = std::make_unique<StageLog>();
        m_connections.push_back(EventBus::Instance().Register<>(Events::ID_CHECK_GAME_STATE,
                                                                EventCallback<>::From([this] { ++roundsCompleted; })));
        m_connections.push_back(EventBus::Instance().Register<int>(
            Events::ID_LOOP_COMMAND,
            EventCallback<int>::From([this](const int& command) { loopCommands.push_back(command); })));
    }
    void TearDown() override {
        // Every routine of the cascade finds its play gone and stops.
        GameManager::GameData().SessionId += 100;
        engine.StepFrames(30, RingDelay);
        m_connections.clear();
        stages.reset();
        LoopManager::Instance().CancelLoopEvent();
        LoopManager::Instance().ClearLoopEvent();
        SessionTest::TearDown();
    }

    /// Plays the layout as level 0 once the enter sequence has handed over; a second call plays it
    /// again on the same session.
    void Play(const std::vector<std::string>& rows) {
        Catalogue({MakeLevel(Layout(rows))});
        if (session == nullptr) {
            StartLevel(0);
        } else {
            session->LoadLevel(0, true);
        }
        ASSERT_TRUE(StepUntil([&] { return manager->State == GameState::STARTED; }));
        LoopManager::Instance().SaveLoopSession();
        stages->stages.clear();
        roundsCompleted = 0;
        loopCommands.clear();
    }

    /// The shot is fired: the cascade starts on its chain signal.
    AsyncSemaphorePtr Fire(bool collected = true) {
        LoopManager::Instance().SaveLoopSession();
        AsyncSemaphorePtr signal = AsyncSemaphore::Await();
        session->StartLoop(signal, collected);
        return signal;
    }

    /// A bubble from the pool in the cell.
    BubbleComponent* Place(int row, int column, BubbleColor color) {
        BubbleComponent* bubble = pool->RetrieveBubble(color);
        pool->SetLocation(*bubble, CellExtension::RowId(row, column));
        pool->Initialize(*bubble, color, BubbleColor{}, BubbleAttachment::None, BubbleDecorator::None,
                         BubbleFlags::None);
        session->DataSet().AddBubble(bubble);
        return bubble;
    }

    /// The shot's bubble lands in the cell and is filled.
    BubbleComponent* Land(const AsyncSemaphorePtr& signal, int row, int column, BubbleColor color) {
        BubbleComponent* bubble = Place(row, column, color);
        session->CalculateExplosive(*bubble, {0, 1, 0}, signal);
        return bubble;
    }

    /// Runs the clock on in frames of 10 ms.
    void Run(float seconds) {
        for (int frames = static_cast<int>(seconds * 100 + 0.5f); frames > 0; --frames) {
            engine.Step(0.01);
        }
    }

    bool Holds(int row, int column) const { return session->DataSet().GetBubble(row, column) != nullptr; }

private:
    std::vector<ScopedEventConnection> m_connections;
};

} // namespace game::play::test
