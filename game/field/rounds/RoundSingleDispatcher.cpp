/*
 * Counts the users of a shared dispatcher and keeps it registered while there are any. The flag,
 * not the count, guards calls to the round manager, so repeated starts add no second node. A
 * static list of all instances lets a new play reset them together.
 */
#include "game/field/rounds/RoundSingleDispatcher.h"

#include "game/field/rounds/RoundManager.h"

#include <algorithm>

namespace game {

RoundSingleDispatcher::RoundSingleDispatcher(std::string name, RoundLifecycle stage)
    : RoundDispatcherImpl(std::move(name)), m_stage(stage) {
    List().push_back(this);
}

RoundSingleDispatcher::~RoundSingleDispatcher() { std::erase(List(), this); }

std::vector<RoundSingleDispatcher*>& RoundSingleDispatcher::List() {
    // Never destroyed: dispatchers that are statics themselves leave it at exit.
    static auto* list = new std::vector<RoundSingleDispatcher*>();
    return *list;
}

const std::vector<RoundSingleDispatcher*>& RoundSingleDispatcher::SingleDispatchers() { return List(); }

void RoundSingleDispatcher::Start() {
    m_count = std::max(1, m_count + 1);
    if (!m_registered) {
        RoundManager::Instance().RegisterRoundDispatcher(m_stage, this);
        m_registered = true;
    }
}

void RoundSingleDispatcher::Stop() {
    // After two starts, the first stop leaves 1 and the registration stays; the second reaches 0
    // and removes it. A further stop stays at 0 and changes nothing.
    m_count = std::max(0, m_count - 1);
    if (m_count == 0) {
        Unregister();
    }
}

void RoundSingleDispatcher::Reset() {
    Unregister();
    m_count = 0;
}

void RoundSingleDispatcher::Unregister() {
    if (m_registered) {
        RoundManager::Instance().UnregisterRoundDispatcher(m_stage, this);
        m_registered = false;
    }
}

void RoundSingleDispatcher::DetachAllDispatchers() {
    const auto dispatchers = List(); // a reset may not change the list, but stay safe if one does
    for (RoundSingleDispatcher* dispatcher : dispatchers) {
        // Virtual, so kinds with state of their own clear it here too.
        dispatcher->Reset();
    }
}

} // namespace game
