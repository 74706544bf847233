#include "game/field/cascade/LoopRoutine.h"

#include "engine/core/Console.h"
#include "engine/core/TaskCheckpoint.h"
#include "engine/scene/Object.h"
#include "game/field/FieldSession.h"
#include "game/field/cascade/BoomManager.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/timers/Handler.h"
#include "runtime/async/CoroutineAwaiter.h"

#include <exception>
#include <string>
#include <utility>

namespace game {
namespace {

using Components::Handler;

/// The shot's play is still the current one, unchanged, and the loop was not cancelled.
struct PlayWatch {
    engine::Handle<FieldSession> play;
    int cancelSerial;

    bool Unchanged() const {
        GameManager* manager = GameManager::Instance();
        return manager != nullptr && manager->CurrentSessionUnChanged() && play.IsAlive() &&
               FieldSession::Current() == play.Get() && LoopManager::Instance().CancelSerial() == cancelSerial;
    }

    /// The routine ends here when the play changed or the loop was cancelled.
    engine::TaskCheckpoint Checkpoint() const { return engine::TaskCheckpoint(Unchanged()); }
};

/// One step of a chain; false, with the error logged and the chain's queue dropped, when it failed.
bool Step(Chain& chain, int rings) {
    try {
        chain.Transaction().DoNextWithTimes(rings);
        return true;
    } catch (const std::exception& error) {
        engine::Console::LogError("[LoopRoutine]:chain " + std::to_string(chain.ChainId) + " failed: " + error.what());
    } catch (...) {
        engine::Console::LogError("[LoopRoutine]:chain " + std::to_string(chain.ChainId) + " failed");
    }
    chain.Transaction().Reset();
    return false;
}

void Report(const char* what, std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        engine::Console::LogError(std::string("[LoopRoutine]:") + what + " failed: " + e.what());
    } catch (...) {
        engine::Console::LogError(std::string("[LoopRoutine]:") + what + " failed");
    }
}

/// One loop of a shot's cascade: its default chain is stepped by the loop routine, the extra
/// chains step themselves.
struct OpenedLoop {
    BubbleLoop& loop;
    Chain& chain;
    SemaphorePtr stageSignal;
    SemaphorePtr skillSignal; ///< the held or post skills released into the loop, if any
    BoomCondition condition;  ///< the pacing of this loop
};

/// Starts the next loop, releases the held skills (or else the post skills) into it, and takes
/// the first step of what is queued already; for a shot's first loop nothing is queued yet.
OpenedLoop OpenLoop(LoopManager& manager, RoundManager& rounds, bool isHangSkill, bool shouldPostSkill,
                    bool& hadPostSkill) {
    BubbleLoop& loop = manager.StartLoop();
    Chain& chain = loop.DefaultChain();
    LoopTransaction& transaction = chain.Transaction();
    SemaphorePtr stageSignal = rounds.SyncRoundState(RoundLifecycle::StartLoop);
    SemaphorePtr skillSignal;
    if (isHangSkill) {
        skillSignal = manager.ExecuteHangSkillRelease(transaction);
    } else if (shouldPostSkill) {
        skillSignal = manager.ExecutePostSkill(transaction);
        hadPostSkill = true;
    }
    const BoomCondition condition = BoomManager::GetBoomCondition(transaction.GetRingTurns());
    if (transaction.HasNext()) {
        Step(chain, condition.RingsPerStep());
    }
    return OpenedLoop{loop, chain, std::move(stageSignal), std::move(skillSignal), condition};
}

/// The round end of a failed cascade, so the shooter is handed the next bullet: after the shot
/// lands, the open loop closed and the post-effect phase run. A failure in it is logged.
engine::Task<void> EndRound(FieldSession& session, LoopManager& manager, PlayWatch watch, SemaphorePtr chainSignal) {
    try {
        if (chainSignal != nullptr) {
            // The shot has not landed yet: its round ends after it.
            SemaphorePtr signal = std::move(chainSignal);
            co_await signal;
            co_await watch.Checkpoint();
        }
        if (manager.CurrentLoop().IsStarted()) {
            co_await manager.EndLoop();
            co_await watch.Checkpoint();
        }
        co_await session.PostEffect();
    } catch (...) {
        Report("round end", std::current_exception());
    }
}

engine::Task<void> ChainRoutine(ChainPtr chain, bool autoCompleted, int cancelSerial) {
    const BoomCondition condition = BoomManager::GetBoomCondition(chain->Transaction().GetRingTurns());
    const int resetSerial = chain->ResetSerial();
    while (chain->HasNext()) {
        co_await LoopRoutine::WaitForStep(condition.Delay());
        GameManager* manager = GameManager::Instance();
        if (manager == nullptr || !manager->TheSessionPlaying() ||
            LoopManager::Instance().CancelSerial() != cancelSerial) {
            co_return; // the chain stays open until its loop is reset
        }
        if (chain->ResetSerial() != resetSerial) {
            co_return; // its owner ended it meanwhile
        }
        if (!Step(*chain, condition.RingsPerStep())) {
            // A failed chain ends whoever owns it, so its loop can complete.
            if (!chain->IsCompleted()) {
                chain->End();
            }
            co_return;
        }
    }
    if (autoCompleted && !chain->IsCompleted() && chain->ResetSerial() == resetSerial) {
        chain->End();
    }
}

} // namespace

engine::Task<void> LoopRoutine::WaitForStep(float ringDelay) {
    GameManager* manager = GameManager::Instance();
    if (manager != nullptr && manager->State == GameState::PAUSE) {
        co_await Handler::WaitingNoPause();
    } else {
        co_await runtime::CoroutineExtensions::GetAwaiter(Handler::Delay(ringDelay));
    }
}

void LoopRoutine::RunChain(ChainPtr chain, bool autoCompleted) {
    if (chain == nullptr) {
        return;
    }
    engine::Forget(ChainRoutine(std::move(chain), autoCompleted, LoopManager::Instance().CancelSerial()));
}

engine::Task<void> LoopRoutine::StartLoop(FieldSession& session, SemaphorePtr chainSignal, bool collected) {
    LoopManager& manager = LoopManager::Instance();
    RoundManager& rounds = RoundManager::Instance();
    const PlayWatch watch{engine::Handle<FieldSession>(&session), manager.CancelSerial()};
    bool isHangSkill = false;
    bool shouldPostSkill = false;
    bool hadPostSkill = false;
    bool postEffectStarted = false;
    Chain* chain = nullptr;
    std::exception_ptr failure;
    try {
        for (;;) {
            OpenedLoop opened = OpenLoop(manager, rounds, isHangSkill, shouldPostSkill, hadPostSkill);
            BubbleLoop& loop = opened.loop;
            chain = &opened.chain;
            LoopTransaction& transaction = chain->Transaction();
            SemaphorePtr& skillSignal = opened.skillSignal;
            const BoomCondition& condition = opened.condition;
            const int rings = condition.RingsPerStep();
            for (;;) {
                while (transaction.HasNext()) {
                    co_await WaitForStep(condition.Delay());
                    co_await watch.Checkpoint();
                    Step(*chain, rings);
                }
                co_await watch.Checkpoint();
                if (skillSignal != nullptr && !skillSignal->IsCompleted()) {
                    co_await skillSignal;
                    skillSignal = nullptr;
                    co_await watch.Checkpoint();
                    if (transaction.HasNext()) {
                        continue;
                    }
                }
                if (chainSignal != nullptr) {
                    SemaphorePtr signal = std::move(chainSignal);
                    chainSignal = nullptr;
                    co_await signal;
                    co_await watch.Checkpoint();
                    if (transaction.HasNext()) {
                        continue;
                    }
                }
                chain->End();
                co_await loop;
                co_await watch.Checkpoint();
                session.CheckParasitic(*chain, transaction);
                if (transaction.HasNext()) {
                    continue;
                }
                break;
            }
            co_await opened.stageSignal;
            co_await watch.Checkpoint();
            co_await session.LoopChecking(collected);
            co_await watch.Checkpoint();
            co_await manager.EndLoop();
            co_await watch.Checkpoint();
            if (manager.HasHangSkillReleases()) {
                isHangSkill = true;
                shouldPostSkill = false;
                co_await rounds.SyncRoundState(RoundLifecycle::HangSkill);
                co_await watch.Checkpoint();
                continue;
            }
            if (!hadPostSkill) {
                isHangSkill = false;
                co_await rounds.SyncRoundState(RoundLifecycle::PostSkill);
                co_await watch.Checkpoint();
                if (manager.HasPostSkills()) {
                    shouldPostSkill = true;
                    continue;
                }
            }
            break;
        }
        postEffectStarted = true;
        co_await session.PostEffect();
        // The last loop's chain, released by now; whatever it queues waits for the next shot's loop.
        if (watch.play.IsAlive()) {
            session.CheckParasitic(*chain, chain->Transaction());
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    Report("cascade", failure);
    // A failed cascade still ends its round, so the shooter is handed the next bullet. The round
    // end runs once: a failure inside it or after it ends the routine.
    if (postEffectStarted) {
        co_return;
    }
    co_await watch.Checkpoint();
    co_await EndRound(session, manager, watch, std::move(chainSignal));
}

} // namespace game
