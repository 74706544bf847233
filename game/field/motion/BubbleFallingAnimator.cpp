/*
 * Drops groups of bubbles off the board and follows each group to its end. DropBubbleGroup filters
 * the list, sends bubbles that have a relocator another way and passes the rest to
 * StartFallingBubbles, which builds a shared GroupState and hands the group to FallingMonitor. The
 * monitor reports back through OnDead for a bubble and OnEnd for the group, and OnDead may send a
 * trail to the bomb with FlyTrail. The count of groups, the falling flag, the weak group list and
 * the trail handles are static and shared by all groups. Input locks taken here are released once
 * the matching semaphore has completed.
 */
#include "game/field/motion/BubbleFallingAnimator.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/motion/FallingSettings.h"
#include "game/field/motion/IFallingReLocator.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/signals/CombineSemaphore.h"
#include "game/foundation/signals/CompletedSemaphore.h"
#include "game/foundation/signals/RuntimeSemaphore.h"

#include <algorithm>
#include <memory>

namespace game {

// Gathers the changes to the animator's static bookkeeping. Started and Ended belong in pairs, one
// of each per group.
struct FallingGroupCount {
    static void Started() noexcept { ++BubbleFallingAnimator::s_groupsInFlight; }
    static void Ended() noexcept {
        // An end that arrives after Reset would take the count from 0 to -1; the clamp holds it at
        // 0.
        BubbleFallingAnimator::s_groupsInFlight = std::max(0, BubbleFallingAnimator::s_groupsInFlight - 1);
    }
    static void Reset() noexcept {
        BubbleFallingAnimator::s_groupsInFlight = 0;
        BubbleFallingAnimator::s_groups.clear();
        BubbleFallingAnimator::s_isFalling = false;
        BubbleFallingAnimator::s_trails.clear();
    }
    static void Track(const std::shared_ptr<FallingGroup>& list) {
        auto& groups = BubbleFallingAnimator::s_groups;
        // Only weak pointers are kept, so tracking does not prolong a group's life; expired
        // entries are swept out whenever a new group is added.
        std::erase_if(groups, [](const std::weak_ptr<FallingGroup>& group) { return group.expired(); });
        groups.push_back(list);
    }
};

namespace {

// A group cut off with its engine never ends: each test starts from none in flight, not falling
// and without trails (their objects went with the engine).
const engine::ResetOnce resetCount{"game::BubbleFallingAnimator.groups", &FallingGroupCount::Reset};

GameManager* Manager() { return GameManager::Instance(); }

/// The bomb button's floor line: the button's y plus 108 canvas units.
constexpr float BombLineCanvasOffset = 108.0f;

/// What one falling group shares between its dead callbacks, its trails and its end.
struct GroupState {
    // The same list the monitor works on and s_groups watches, so a bubble erased in OnDead also
    // drops out of ScoringBubblesInFlight.
    std::shared_ptr<FallingGroup> list;
    std::shared_ptr<RuntimeSemaphore> hold; ///< the first bomb-guide hold, when it applies
    engine::Vector3 bomb{};
    // Lower edge of the one-unit band of heights from which each trail's middle point is drawn.
    float bandLow = 0;
    int streak = 0;
    bool collects = false;
    int chargeIndex = 0;
    // Negative until the first charge sound has played, so that one is not held back by the time
    // gap.
    float lastChargeTime = -1;
};

void CountOnHold(GroupState& group) {
    if (group.hold) {
        group.hold->Sync();
    }
}

void FlyTrail(const std::shared_ptr<GroupState>& group, engine::Vector3 from) {
    engine::SceneObject* trail = hooks::Call(FieldServices::Get().RetrieveTrail);
    if (trail == nullptr) {
        // No trail to fly: the bubble still charges the bomb.
        EventBus::Instance().PostEvent<int>(Events::ID_BUBBLE_DROP, 1);
        return;
    }
    // Raised before the trail sets off and matched by the single Sync in finish; a trail without
    // its Sync would keep the input locked.
    if (group->hold) {
        group->hold->Increase();
    }
    // The accessor gives a const view, and the cast lets this code edit the shared list. Listing
    // the trail is what lets RecycleTrail find and destroy it.
    auto& trails = const_cast<std::vector<engine::Handle<engine::SceneObject>>&>(BubbleFallingAnimator::trailObjects());
    trails.emplace_back(trail);
    trail->SetPosition(from);
    // With the bomb at x = -2, the middle point's x lies between -2 and 2, which spreads the
    // trails of one group over different arcs.
    const float spread = std::abs(group->bomb.x);
    const engine::Vector3 middle{FallingRandom::Range(-spread, spread),
                                 FallingRandom::Range(group->bandLow, group->bandLow + 1), 0};
    // Shared by the update and completion callbacks, so a trail is counted off the hold once,
    // whichever of them ends it.
    auto finished = std::make_shared<bool>(false);
    engine::Handle<engine::SceneObject> handle(trail);
    auto finish = [group, finished, handle] {
        *finished = true;
        CountOnHold(*group);
        auto& list =
            const_cast<std::vector<engine::Handle<engine::SceneObject>>&>(BubbleFallingAnimator::trailObjects());
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const auto& h) { return h.Get() == nullptr || h.Get() == handle.Get(); }),
                   list.end());
    };
    // Held through a pointer because the update callback has to kill the very tween that runs it.
    auto tween = std::make_shared<engine::Tweener>();
    *tween = engine::Tweens::PathTo(trail, {middle, group->bomb}, FallingManager::GetMoveSpeed(),
                                    engine::PathType::CatmullRom, 10);
    // Makes the number given to PathTo a speed instead of a duration: at speed 10, a path 5 units
    // long takes 0.5 s.
    tween->SetSpeedBased(true);
    tween->SetDelay(0.1f)
        .OnUpdate([finished, finish, handle, tween] {
            GameManager* manager = Manager();
            // The flight goes on only while a manager exists and is playing. Otherwise the tween
            // is killed, the hold counted down and the trail destroyed, without charging the bomb.
            if (*finished || (manager != nullptr && manager->Playing())) {
                return;
            }
            tween->Kill();
            finish();
            engine::Object::Destroy(handle.Get());
        })
        .OnComplete([group, finished, finish, handle] {
            if (*finished) {
                return;
            }
            // Comes before the test of the manager, so the hold is counted down even if the game
            // has stopped running by the time the trail lands.
            finish();
            engine::SceneObject* object = handle.Get();
            GameManager* manager = Manager();
            if (manager == nullptr || !manager->Running()) {
                engine::Object::Destroy(object);
                return;
            }
            FieldServices& services = FieldServices::Get();
            if (services.RecycleTrail) {
                hooks::Call(services.RecycleTrail, object);
            } else {
                engine::Object::Destroy(object);
            }
            hooks::Call(services.PlayCollected, group->bomb);
            const float now = engine::Time::time();
            // Limits the sound, not the charge. For trails landing at 1.00, 1.05 and 1.10 s, the
            // first and third play with indexes 1 and 2; the second is silent but still posts its
            // drop event.
            if (group->lastChargeTime < 0 || now - group->lastChargeTime > 0.08f) {
                group->lastChargeTime = now;
                PlaySound(SoundId::BoomCollect, ++group->chargeIndex);
            }
            EventBus::Instance().PostEvent<int>(Events::ID_BUBBLE_DROP, 1);
        });
}

void OnDead(const std::shared_ptr<GroupState>& group, BubbleComponent* bubble, bool fly) {
    auto& list = *group->list;
    // Done ahead of all the early returns, so that what remains in the list is what OnEnd has to
    // recycle after a cancellation.
    list.erase(std::remove(list.begin(), list.end(), FallingBubble(bubble)), list.end());
    GameManager* manager = Manager();
    // When the session has changed or the manager is gone, the bubble is only recycled: it charges
    // nothing and does not complete its fall.
    if (manager == nullptr || !manager->CurrentSessionUnChanged()) {
        bubble->RecycleBubble();
        return;
    }
    if (bubble->IsDestroyed()) {
        return;
    }
    if (group->collects && manager->Running()) {
        if (fly) {
            FlyTrail(group, bubble->WorldPosition());
        } else {
            EventBus::Instance().PostEvent<int>(Events::ID_BUBBLE_DROP, 1);
        }
    }
    // Reached with or without a bomb charge; the streak is the one fixed when the whole group
    // started.
    bubble->CompletedFalling(group->streak);
}

void OnEnd(const std::shared_ptr<GroupState>& group, bool cancelled) {
    FallingGroupCount::Ended();
    EventBus::Instance().PostEvent<>(Events::ID_FALLING_ONCE_COMPLETED);
    // Follows the post above because it unregisters the event: done earlier, the listeners would
    // miss this group's end.
    BubbleFallingAnimator::ResetOnFallingOnceTime();
    if (group->hold) {
        auto hold = group->hold;
        // Waiting starts here, after the landings that could add trails. If no trail is in the air
        // the hold may be complete already, and the input is released directly; otherwise that is
        // left to the completion callback. Either way one UnLock answers the Lock taken in
        // StartFallingBubbles.
        hold->StartWaiting();
        auto release = [] { hooks::Call(FieldServices::Get().UnLock); };
        if (hold->IsCompleted()) {
            release();
        } else {
            hold->OnCompleted(release);
        }
    }
    if (cancelled) {
        // A cancelled group can still have bubbles that never reported dead; those that still
        // exist are recycled here.
        for (const FallingBubble& ref : *group->list) {
            if (ref.Exists()) {
                ref.Bubble->RecycleBubble();
            }
        }
    }
}

} // namespace

void BubbleFallingAnimator::ResetOnFallingOnceTime() noexcept {
    EventBus::Instance().Unregister(Events::ID_FALLING_ONCE_COMPLETED);
    s_isFalling = false;
}

int BubbleFallingAnimator::ScoringBubblesInFlight() {
    int count = 0;
    for (const auto& weak : s_groups) {
        if (const auto group = weak.lock()) {
            for (const FallingBubble& ref : *group) {
                // The condition adds 1 or 0: a bubble counts only while it exists, is falling and
                // would score on landing. Groups already released fail to lock and add nothing.
                count += ref.Exists() && ref.Bubble->State == BubbleState::FALLING && ref.Bubble->ScoresOnLanding();
            }
        }
    }
    return count;
}

void BubbleFallingAnimator::RecycleTrail() {
    int count = 0;
    for (const auto& handle : s_trails) {
        if (engine::SceneObject* trail = handle.Get(); trail != nullptr) {
            // The tween is stopped before its object is destroyed, so it does not go on driving a
            // trail that is gone.
            engine::Tweens::Kill(trail);
            engine::Object::Destroy(trail);
            ++count;
        }
    }
    s_trails.clear();
    engine::Console::Log("Retry时销毁的彩带数量: " + std::to_string(count));
}

// Edits the caller's vector: entries that no longer exist and those set aside for relocation are
// removed from it. The semaphore returned is already completed on every path, so it does not tell
// when the fall or a relocation is over.
SemaphorePtr BubbleFallingAnimator::DropBubbleGroup(Session* /*session*/, std::vector<BubbleComponent*>* bubbles,
                                                    bool needCollected, bool allowRelocate) {
    const SemaphorePtr done = CompletedSemaphore::Instance();
    if (bubbles == nullptr || bubbles->empty()) {
        return done;
    }
    std::vector<FallingReLocator> relocators;
    // Walking backwards keeps erasing simple: removing index 1 of three entries shifts only the
    // last one, which has been visited.
    for (std::size_t i = bubbles->size(); i-- > 0;) {
        BubbleComponent* bubble = (*bubbles)[i];
        if (!FallingBubble(bubble).Exists()) {
            bubbles->erase(bubbles->begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (allowRelocate) {
            if (IFallingReLocator* relocator = bubble->GetFallingReLocator(); relocator != nullptr) {
                relocators.emplace_back(bubble, relocator);
                bubbles->erase(bubbles->begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    // Set aside from the last entry back; re-locate them in list order.
    std::reverse(relocators.begin(), relocators.end());
    const RoundLifecycle stage = RoundManager::Instance().CurrentCycle;
    if (!relocators.empty() && (stage == RoundLifecycle::PostEffect || stage == RoundLifecycle::EndRound)) {
        hooks::Call(FieldServices::Get().Lock);
        BubbleTable* table = FieldContext::CurrentTable();
        if (table != nullptr) {
            table->CleanRelocateID();
        }
        // All relocating bubbles leave their cells, and then empty rows are deleted, before the
        // first Relocate call below. Merging the two loops would let early bubbles look for places
        // on a table that is still changing.
        for (auto& [bubble, relocator] : relocators) {
            relocator->StartFalling(bubble);
        }
        if (table != nullptr) {
            table->DeleteEmptyRows();
        }
        auto combined = std::make_shared<CombineSemaphore>();
        for (auto& [bubble, relocator] : relocators) {
            // A null signal means there is nothing to wait for from this bubble.
            if (SemaphorePtr signal = relocator->Relocate(bubble)) {
                combined->Combine(signal);
            }
        }
        if (combined->IsCompleted()) {
            hooks::Call(FieldServices::Get().UnLock);
        } else {
            // The callback holds the combined semaphore, which keeps it alive until the
            // relocations have finished and the input can be unlocked.
            combined->OnCompleted([combined] { hooks::Call(FieldServices::Get().UnLock); });
        }
    }
    if (!bubbles->empty()) {
        StartFallingBubbles(*bubbles, needCollected);
    }
    return done;
}

void BubbleFallingAnimator::StartFallingBubbles(std::vector<BubbleComponent*> bubbles, bool needCollected) {
    s_isFalling = true;
    // Counts the bubbles handed in, before any refuses: if two of five do not start falling, five
    // are still reported.
    hooks::Call(FieldServices::Get().CountFalls, static_cast<int>(bubbles.size()));
    // Fetched once before the loop, so all bubbles of the group fall with the same streak.
    const int streak = LoopManager::Instance().LoopStartFalling();
    for (std::size_t i = bubbles.size(); i-- > 0;) {
        if (!bubbles[i]->StartFalling(streak)) {
            bubbles.erase(bubbles.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (bubbles.empty()) {
        // CommitFalling follows LoopStartFalling on both paths; false reports that no bubble
        // actually fell.
        LoopManager::Instance().CommitFalling(false);
        return;
    }
    LoopManager::Instance().CommitFalling(true);

    auto group = std::make_shared<GroupState>();
    group->streak = streak;
    group->list = std::make_shared<FallingGroup>(bubbles.begin(), bubbles.end());
    RoleComponent* role = GameManager::Role();
    // Settled once for the whole group, so a later change in the role does not affect bubbles
    // already falling.
    group->collects = needCollected && role != nullptr && role->CollectBomb();
    group->bomb = EventBus::Instance().PostCall<engine::Vector3, LevelProps>(Events::GetPropPosition, LevelProps::Bomb);
    const float planY = group->bomb.y + BubbleScreen::CanvasDimension2PhysicSize(BombLineCanvasOffset);
    group->bandLow = hooks::Call(FieldServices::Get().BulletSwitchY);

    const int size = static_cast<int>(bubbles.size());
    // Until the bomb guide of its level has run, the drops that fill the gauge hold the input
    // until their trails have landed, so the guide finds the board at rest.
    if (int* counter = !GuideComponent::firstGuideBombCollected && group->collects
                           ? hooks::Call(FieldServices::Get().GuideCounter)
                           : nullptr;
        counter != nullptr) {
        // The group's own size is part of the test, so the very group that brings the counter up
        // to GuideFullCount is held, not the one after it.
        if (size + *counter >= GuideFullCount) {
            hooks::Call(FieldServices::Get().Lock);
            group->hold = std::make_shared<RuntimeSemaphore>();
        }
        *counter += size;
    }
    BubbleTable* table = FieldContext::CurrentTable();
    const int totalRows = table != nullptr ? table->Count() : 0;
    // Counted and tracked before the monitor gets the group, so an end reported straight away
    // would still find it counted.
    FallingGroupCount::Started();
    FallingGroupCount::Track(group->list);
    // Both callbacks share ownership of the group state, which therefore lasts as long as the
    // monitor keeps either of them or a trail is still flying.
    FallingMonitor::DoParabolaGroup(
        group->list, [group](BubbleComponent* bubble, bool fly) { OnDead(group, bubble, fly); },
        [group](bool cancelled) { OnEnd(group, cancelled); }, totalRows, planY, group->collects);
}

} // namespace game
