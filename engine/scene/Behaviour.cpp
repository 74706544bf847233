/*
 * Drives a component's enable, disable and destroy callbacks and hands its coroutines to the
 * engine. The private Run methods keep flags so that Awake runs once and OnEnable and OnDisable
 * alternate, whoever calls them.
 */
#include "engine/scene/Behaviour.h"

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    if (enabled && m_startAside && Engine::HasCurrent()) {
        Engine::Current().BehaviourMayRun(this);
    }
    // Under an inactive object only the flag changes; no callback runs here.
    if (m_owner == nullptr || !m_owner->activeInHierarchy()) {
        return;
    }
    if (enabled) {
        RunAwake();
        RunEnable();
    } else {
        RunDisable();
    }
}

bool Behaviour::isActiveAndEnabled() const noexcept {
    return m_enabled && m_owner != nullptr && !m_destroying && !m_owner->IsDestroying() && m_owner->activeInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // The behaviour's own enabled flag is not tested, only its object's state and whether
    // destruction has begun.
    if (m_owner == nullptr || !m_owner->activeInHierarchy() || m_destroying) {
        Console::LogError("Coroutine couldn't be started because the game object '" +
                          (m_owner ? m_owner->name() : std::string("?")) + "' is inactive!");
        return {};
    }
    return Engine::Current().Routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) { Engine::Current().Routines().Stop(handle); }

void Behaviour::StopAllCoroutines() { Engine::Current().Routines().StopAllOf(this); }

void Behaviour::RunAwake() {
    if (!m_awoken) {
        // Set before the callback, so a nested call from inside Awake does not run it again.
        m_awoken = true;
        Awake();
    }
}

void Behaviour::RunEnable() {
    if (!m_enabledCalled && !m_destroying) {
        m_enabledCalled = true;
        OnEnable();
    }
}

void Behaviour::RunDisable() {
    // OnDisable runs only to match an earlier OnEnable.
    if (m_enabledCalled) {
        m_enabledCalled = false;
        OnDisable();
    }
}

void Behaviour::DestroyNow() {
    if (m_owner == nullptr) {
        return;
    }
    // Set first, so that OnDisable and OnDestroy can neither start a coroutine nor bring on
    // another OnEnable.
    m_destroying = true;
    RunDisable();
    OnDestroy();
    if (Engine::HasCurrent()) {
        Engine::Current().Routines().StopAllOf(this);
        Engine::Current().UnregisterBehaviour(this);
    }
    // Must stay last, after the engine has let go of the pointer: no member may be touched
    // afterwards.
    m_owner->RemoveComponent(this); // frees this
}

} // namespace engine
