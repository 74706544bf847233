/*
 * Ends a coin level once the big coin bursts or loses its support. Boom and StartFalling both
 * start CoinLevelEndAsync, which lowers the board, bursts the coin, sends a kill wave outward and
 * finally recycles the coin and asks for the game state. One static link names the coin of the
 * current play, and Current, EdgeIds and the two coin-level questions read it through its play id.
 * The routine spans several waits, so it fetches the coin again after each one and goes on only in
 * the same play. InstallBigCoinSeams makes all this reachable from the level play and the
 * foundation.
 */
#include "game/effects/follow/BigCoinBubbles.h"

#include "engine/core/ResetRegistry.h"
#include "engine/core/Routine.h"
#include "engine/media/Animation.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/effects/follow/FollowSession.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldContext.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/ShakeManager.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/foundation/signals/CompletedSemaphore.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/PlayServices.h"
#include "game/play/session/Session.h"
#include "runtime/async/CoroutineAwaiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

namespace game {

namespace {

/// The coin of the current play as the level build linked it. A link of an earlier play (a retry
/// hands the same pooled object to the next play) is no link.
struct CoinLink {
    engine::Handle<BigCoinMainBubble> main;
    // Current() compares this with PlayId(). A cleared link also has an empty main handle, so it
    // reads as no coin whatever the id.
    int sessionId = -1;
    std::vector<int> edgeIds;
};

// A function-local static exists from the first call on, so the order of static initializers does
// not matter to its users.
CoinLink& Linked() {
    static CoinLink link;
    return link;
}

const engine::ResetOnce s_reset{"BigCoinMainBubble", [] { Linked() = CoinLink{}; }};

int PlayId() { return GameManager::GameData().SessionId; }

void ForgetLink() { Linked() = CoinLink{}; }

} // namespace

// Finds the parts by child name. A missing child leaves its handle empty, which is why every later
// use tests the handle first.
void BigCoinMainBubble::Awake() {
    DynamicBubbleComponent::Awake();
    engine::SceneObject* object = gameObject();
    if (object == nullptr) {
        return;
    }
    SelectionGo = object->FindChild(SelectionName);
    if (engine::SceneObject* boom = object->FindChild(BoomName); boom != nullptr) {
        BoomGo = boom->GetComponent<engine::ParticleSystem>();
    }
    Square = object->FindChild(SquareName);
    Animation = object->GetComponentInChildren<engine::Animation>();
}

void BigCoinMainBubble::OnInitialized(IBubblePools* pool) {
    DynamicBubbleComponent::OnInitialized(pool);
    // The ending sets this flag and does not clear it. Without this line a coin reused from the
    // pool would answer IsCoinExploding() with true from the start of its next play.
    IsExploding = false;
    if (engine::SceneObject* selection = SelectionGo.Get(); selection != nullptr) {
        selection->SetActive(false);
    }
    if (engine::ParticleSystem* boom = BoomGo.Get(); boom != nullptr && boom->gameObject() != nullptr) {
        boom->gameObject()->SetActive(false);
    }
    if (engine::SceneObject* square = Square.Get(); square != nullptr) {
        square->localScale = {1, 1, 1};
    }
}

// The empty event is enough, because the routine started here does the bursting itself instead of
// going through the chain.
FollowEvent BigCoinMainBubble::Boom(FieldSession& /*session*/, Chain* /*chain*/, const BoomCase& /*boomCase*/) {
    CoinLevelEnd();
    return {};
}

bool BigCoinMainBubble::StartFalling(int /*fallingStreak*/) {
    CoinLevelEnd();
    return false;
}

void BigCoinMainBubble::CoinLevelEnd() { engine::Forget(CoinLevelEndAsync()); }

float BigCoinMainBubble::TargetBoardHeight() {
    return 0.33f - 2 * BubbleScreen::BubbleVerticalOffset() - BubbleScreen::BubbleContainerVerticalOffset();
}

// Counts row steps plus column steps, corrects for the half-bubble shift and takes one off. From a
// coin at row 5, column 4 to row 6, column 6 that is 1 + 2 = 3, less 1 for the even column to the
// right of an odd row, less the final 1: step 1.
int BigCoinMainBubble::WaveDistance(int coinRow, int coinColumn, int row, int column) noexcept {
    int d = std::abs(coinRow - row) + std::abs(coinColumn - column);
    // Odd rows sit half a bubble to the right: the columns on the near side are a step closer.
    if (CellExtension::OddRow(coinRow) && column % 2 == 0 && column > coinColumn) {
        --d;
    }
    if (!CellExtension::OddRow(coinRow) && column % 2 == 1 && column < coinColumn) {
        --d;
    }
    // Cells one step away start the wave at 0. The coin's own cell stays 0 as well; both
    // corrections need a different column, so the count never drops below 0 and no delay turns
    // negative.
    return d > 0 ? d - 1 : d;
}

SemaphorePtr BigCoinMainBubble::SetBoardComponentPosition(float offset) {
    play::Session* session = FollowSession();
    engine::SceneObject* board = session != nullptr ? session->BoardComponent() : nullptr;
    if (board == nullptr) {
        // With no board to move, an already completed signal lets the awaiting routine carry on.
        return CompletedSemaphore::Instance();
    }
    const float distance = std::fabs(offset - board->position().y);
    // Short slides run slower: 2 units at factor 0.4 take as long as 5 units would at full speed.
    const float speed = BubbleScreen::MoveSpeed() * (distance <= SlowMoveDistance ? SlowMoveFactor : 1.0f);
    std::shared_ptr<AsyncSemaphore> signal = AsyncSemaphore::Await();
    // Completed once, at the end of the slide or when a reset of the play kills it.
    auto pending = std::make_shared<std::shared_ptr<AsyncSemaphore>>(signal);
    auto finish = [pending] {
        // Both callbacks share one slot through the outer pointer. The exchange empties it, so a
        // second call finds nothing and cannot notify a semaphore that was already recycled.
        if (std::shared_ptr<AsyncSemaphore> done = std::exchange(*pending, nullptr); done != nullptr) {
            done->NotifyAndRecycle();
        }
    };
    // A speed of 0 gives a duration of 0 instead of a division by zero.
    engine::Tweens::MoveYTo(board, offset, speed > 0 ? distance / speed : 0.0f).OnComplete(finish).OnKill(finish);
    return signal;
}

engine::Task<void> BigCoinMainBubble::CoinLevelEndAsync() {
    const engine::Handle<BigCoinMainBubble> self(this);
    const int play = PlayId();
    // The routine waits across frames: the coin may go back to its pool and a new play begin.
    auto coin = [&self, play]() -> BigCoinMainBubble* { return PlayId() == play ? self.Get() : nullptr; };
    // Set before the first wait, so IsCoinExploding() already holds while the board is still
    // sliding.
    IsExploding = true;
    PlaySound(SoundId::BigCoinBoom);
    Components::Handler::Delay(ShakeDelaySeconds, [] { ShakeManager::ShakeScreen(ShakeLevel, ShakeSeconds); });

    play::Session* session = FollowSession();
    const engine::SceneObject* board = session != nullptr ? session->BoardComponent() : nullptr;
    // The board is only ever lowered here; one at or below the target height stays put and the
    // burst follows without a slide.
    if (board != nullptr && board->position().y > TargetBoardHeight()) {
        co_await SetBoardComponentPosition(TargetBoardHeight());
    }
    BigCoinMainBubble* me = coin();
    if (me == nullptr || me->State != BubbleState::HANG) {
        co_return; // another ending got here first, or the play is over
    }
    me->PostBoomEvent();
    if (engine::ParticleSystem* boom = me->BoomGo.Get(); boom != nullptr && boom->gameObject() != nullptr) {
        boom->gameObject()->SetActive(true);
        boom->Play();
    }
    if (engine::Animation* animation = me->Animation.Get(); animation != nullptr) {
        animation->Play(DefaultClip);
    }
    // Taken only after the early exit above, so that exit has nothing to release. Each way out
    // from here on must call UnLock.
    hooks::Call(FieldServices::Get().Lock);
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    co_await runtime::CoroutineExtensions::GetAwaiter(engine::WaitForSeconds{BurstSeconds});
    me = coin();
    if (me == nullptr) {
        hooks::Call(FieldServices::Get().UnLock); // the lock is a flag: released whatever became of the play
        co_return;
    }
    // Set ahead of the scan below, which picks only hanging bubbles and so passes over the coin's
    // own cell.
    me->State = BubbleState::DESTROYED;
    me->Explosion(false, false, -1, -1);

    // Stays 0 when no bubble is left, and the closing wait is then just EndSeconds.
    int farthest = 0;
    if (const BubbleTable* table = FieldContext::CurrentTable(); table != nullptr) {
        const int r0 = me->Row();
        const int c0 = me->Column();
        for (int row = 0; row < table->Count(); ++row) {
            for (int column = 0; column < CellExtension::Columns; ++column) {
                BubbleComponent* bubble = table->GetBubble(row, column);
                if (bubble == nullptr || bubble->State != BubbleState::HANG) {
                    continue;
                }
                // The step becomes the delay of the kill: a bubble at step 4 goes after 4 * 0.035
                // = 0.14 s.
                const int d = WaveDistance(r0, c0, row, column);
                farthest = std::max(farthest, d);
                const engine::Handle<BubbleComponent> target(bubble);
                // A retry meanwhile hands this pooled bubble, hanging, to the next play: not killed then.
                Components::Handler::Delay(static_cast<float>(d) * WaveStepSeconds, [target, play] {
                    if (BubbleComponent* victim = target.Get(); victim != nullptr && PlayId() == play) {
                        victim->SkillKill();
                    }
                });
            }
        }
    }
    // Grows with the wave so that the last kill comes first: at a farthest step of 10 this waits
    // 1.0 s, while that kill is due after 0.35 s.
    co_await runtime::CoroutineExtensions::GetAwaiter(
        engine::WaitForSeconds{EndSeconds + static_cast<float>(farthest) * EndStepSeconds});
    me = coin();
    if (me == nullptr) {
        hooks::Call(FieldServices::Get().UnLock);
        co_return;
    }
    if (FieldSession* field = FieldSession::Current(); field != nullptr) {
        me->LeaveField(*field);
    }
    me->RecycleBubble();
    hooks::Call(FieldServices::Get().UnLock);
    // Cleared before the event below is posted, so IsCoinLevelEnd() is already true when a
    // listener asks. A link that names another coin is left alone.
    if (Linked().main.Get() == me) {
        ForgetLink();
    }
    EventBus::Instance().PostEvent(Events::ID_CHECK_GAME_STATE);
}

// The link and the rules' questions.

void BigCoinMainBubble::Link(BigCoinMainBubble& main, const std::vector<BubbleComponent*>& edges) {
    CoinLink& link = Linked();
    // Starting from an empty link keeps the edges of an earlier call out of the new list.
    link = {};
    link.main = &main;
    link.sessionId = PlayId();
    main.bigCoinEdgeBubbles.clear();
    for (BubbleComponent* bubble : edges) {
        // A null entry or a bubble of another kind fails the cast and is skipped.
        if (auto* edge = dynamic_cast<BigCoinEdgeBubble*>(bubble); edge != nullptr) {
            edge->bigCoinMainBubble = &main;
            main.bigCoinEdgeBubbles.emplace_back(edge);
            // The cell is copied as a number, so EdgeIds() goes on listing an edge after that edge
            // has burst.
            link.edgeIds.push_back(edge->ID);
        }
    }
}

BigCoinMainBubble* BigCoinMainBubble::Current() {
    const CoinLink& link = Linked();
    return link.sessionId == PlayId() ? link.main.Get() : nullptr;
}

// Also true when no coin was ever linked in this play, not just after an ending.
bool BigCoinMainBubble::IsCoinLevelEnd() { return Current() == nullptr; }

bool BigCoinMainBubble::IsCoinExploding() {
    const BigCoinMainBubble* main = Current();
    return main != nullptr && main->IsExploding;
}

const std::vector<int>& BigCoinMainBubble::EdgeIds() {
    // The result is a reference, so the empty answer needs an object that outlives the call. The
    // other answer refers to the live link and changes with it.
    static const std::vector<int> none;
    return Current() != nullptr ? Linked().edgeIds : none;
}

void InstallBigCoinSeams() {
    play::PlayServices& play = play::PlayServices::Get();
    play.LinkBigCoin = [](BubbleComponent& main, const std::vector<BubbleComponent*>& edges) {
        if (auto* coin = dynamic_cast<BigCoinMainBubble*>(&main); coin != nullptr) {
            BigCoinMainBubble::Link(*coin, edges);
        }
    };
    play.BigCoinLookup = [] {
        BigCoinSelection selection;
        // Without a current coin the selection goes back as it was default-made.
        if (BigCoinMainBubble* main = BigCoinMainBubble::Current(); main != nullptr) {
            selection.id = main->ID;
            selection.selectionGo = main->SelectionGo;
            selection.edgeIds = BigCoinMainBubble::EdgeIds();
        }
        return selection;
    };
    auto& foundation = FoundationServices::Get();
    foundation.IsCoinLevelEnd = [] { return BigCoinMainBubble::IsCoinLevelEnd(); };
    foundation.IsCoinExploding = [] { return BigCoinMainBubble::IsCoinExploding(); };
}

} // namespace game
