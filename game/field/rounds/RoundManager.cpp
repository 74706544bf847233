/*
 * Keeps a list of dispatchers per stage and runs one list when its stage is entered. Each
 * registration is a shared node held by both the list and the dispatcher; its list pointer tells
 * where it is registered, and its value is cleared when the dispatcher goes away. Entering a stage
 * works on a copy of the nodes and gathers the answers in one counting semaphore.
 */
#include "game/field/rounds/RoundManager.h"

#include "game/field/cascade/AttackWeightRegistry.h"
#include "game/field/rounds/GlobalRoundEffectDispatcher.h"
#include "game/field/rounds/GlobalRoundReadyDispatcher.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/signals/CompletedSemaphore.h"
#include "game/foundation/signals/SyncSemaphore.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace game {
namespace {

// Stays null until Instance() first runs, so Forget can do its work without creating the manager.
RoundManager* s_instance = nullptr;

} // namespace

RoundManager& RoundManager::Instance() {
    // Never destroyed, so dispatchers destroyed at exit can still forget their registrations.
    static RoundManager* instance = [] {
        auto* manager = new RoundManager();
        s_instance = manager;
        manager->RegisterRoundDispatcher(RoundLifecycle::RoundReady, manager->m_ready.get());
        manager->RegisterRoundDispatcher(RoundLifecycle::PostEffect, manager->m_effect.get());
        return manager;
    }();
    return *instance;
}

RoundManager::RoundManager()
    : m_ready(std::make_unique<GlobalRoundReadyDispatcher>()),
      m_effect(std::make_unique<GlobalRoundEffectDispatcher>()) {
    _dispatchers.reserve(10);
}

void RoundManager::RegisterRoundDispatcher(RoundLifecycle stage, IRoundDispatcher* dispatcher) {
    if (dispatcher == nullptr) {
        return;
    }
    List& list = _dispatchers[stage];
    auto node = std::make_shared<LinkedNode<IRoundDispatcher>>();
    node->value = dispatcher;
    // The address stays good: an unordered_map doesn't move its elements when it grows, and no
    // stage entry is ever erased.
    node->list = &list;
    list.push_back(node);
    dispatcher->SaveNode(std::move(node));
}

void RoundManager::UnregisterRoundDispatcher(RoundLifecycle stage, IRoundDispatcher* dispatcher) {
    if (dispatcher == nullptr) {
        return;
    }
    RoundDispatcherNode node = dispatcher->FetchNode();
    if (!node) {
        return;
    }
    auto it = _dispatchers.find(stage);
    if (it == _dispatchers.end() || it->second.empty()) {
        return;
    }
    List& list = it->second;
    const bool contains =
        std::any_of(list.begin(), list.end(), [dispatcher](const auto& n) { return n->value == dispatcher; });
    // The stored node may belong to another stage's list, or be out already: nothing to take out then.
    if (!contains || node->list != &list) {
        return;
    }
    auto at = std::find(list.begin(), list.end(), node);
    if (at != list.end()) {
        list.erase(at);
        // Marks the saved node as out, so a second call does nothing. The value stays set, so an
        // entry already running still calls this dispatcher.
        node->list = nullptr;
    }
}

SemaphorePtr RoundManager::SyncRoundState(RoundLifecycle stage) {
    // Set before any dispatcher runs, so they all see the new stage; StartRound has also cleared
    // the attack count by then.
    CurrentCycle = stage;
    OnSyncRoundLifecycle(stage);
    auto it = _dispatchers.find(stage);
    if (it == _dispatchers.end() || it->second.empty()) {
        return CompletedSemaphore::Instance();
    }
    const std::vector<RoundDispatcherNode> dispatchers(it->second.begin(), it->second.end());
    // Every node must call Sync exactly once, whichever way the loop goes, or the round would hang
    // or go on early. With three dispatchers, one completed, one throwing and one pending, two
    // calls come at once and the third with the pending signal.
    auto sync = std::make_shared<SyncSemaphore>(static_cast<int>(dispatchers.size()));
    for (const RoundDispatcherNode& node : dispatchers) {
        IRoundDispatcher* dispatcher = node->value;
        if (dispatcher == nullptr) {
            sync->Sync(); // destroyed by an earlier dispatcher of this entry
            continue;
        }
        // Stays null when Dispatch throws, which then counts as done just like an empty answer.
        SemaphorePtr semaphore;
        try {
            semaphore = dispatcher->Dispatch(stage);
        } catch (const std::exception& e) {
            // A failing feature must not leave the round waiting for ever.
            Quenmark::Log::E("[RoundManager]:{0} failed at stage {1}: {2}", dispatcher->GetName(),
                             static_cast<int>(stage), std::string(e.what()));
        } catch (...) {
            Quenmark::Log::E("[RoundManager]:{0} failed at stage {1}", dispatcher->GetName(), static_cast<int>(stage));
        }
        if (!semaphore || semaphore->IsCompleted()) {
            sync->Sync();
            continue;
        }
        // The continuation lives inside the semaphore, so the raw pointer is valid when it runs.
        Semaphore* pending = semaphore.get();
        // Holding the semaphore by shared pointer here would make it own itself. The captured sync
        // keeps the combined signal alive until the last answer.
        semaphore->OnCompleted([pending, sync] {
            pending->Dump();
            sync->Sync();
        });
    }
    return sync;
}

bool RoundManager::StartAttack() {
    if (_attackByWeightCount >= AttackWeightRegistry::MaxAttackCount) {
        return false;
    }
    ++_attackByWeightCount;
    return true;
}

void RoundManager::OnSyncRoundLifecycle(RoundLifecycle stage) {
    if (stage == RoundLifecycle::StartRound) {
        _attackByWeightCount = 0;
    }
}

void RoundManager::Forget(const IRoundDispatcher* dispatcher) noexcept {
    if (s_instance != nullptr && dispatcher != nullptr) {
        s_instance->RemoveAll(dispatcher);
    }
}

// Searches every stage by address instead of using the saved node, which only knows the latest
// registration. Clearing the value matters as much as erasing: a running entry still holds the
// node in its copy and skips it on null.
void RoundManager::RemoveAll(const IRoundDispatcher* dispatcher) noexcept {
    for (auto& [stage, list] : _dispatchers) {
        for (auto at = list.begin(); at != list.end();) {
            if ((*at)->value == dispatcher) {
                (*at)->value = nullptr;
                (*at)->list = nullptr;
                at = list.erase(at);
            } else {
                ++at;
            }
        }
    }
}

// Uses find so that asking about an unused stage adds no entry.
int RoundManager::DispatcherCount(RoundLifecycle stage) const {
    auto it = _dispatchers.find(stage);
    return it == _dispatchers.end() ? 0 : static_cast<int>(it->second.size());
}

} // namespace game
