#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <type_traits>

namespace engine {

class SceneObject;

/// A component with the engine's lifecycle calls. Start runs before its first Update.
class Behaviour : public Object {
public:
    Behaviour() = default;
    ~Behaviour() override;

    SceneObject* gameObject() const noexcept { return m_owner; }
    bool enabled() const noexcept { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const noexcept;

    /// Starts a stepped routine hosted here; its first step runs inside this call. It stops when this
    /// behaviour is destroyed or disabled, or its object deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    /// A particle system on this behaviour's object stopped (see ParticleSystem).
    virtual void OnParticleSystemStopped() {}

protected:
    void DestroyNow() override;

    /// The per-frame calls a behaviour class overrides, as bits: the frame skips the others, which
    /// do nothing. Set by SceneObject::AddComponent; a behaviour made otherwise gets every call.
    enum FrameCall : std::uint8_t { CallsFixedUpdate = 1, CallsUpdate = 2, CallsLateUpdate = 4, CallsAll = 7 };
    template <typename T>
    static constexpr std::uint8_t FrameCallsOf() noexcept {
        return static_cast<std::uint8_t>(
            (Overrides<T, &Behaviour::FixedUpdate>(&T::FixedUpdate) ? CallsFixedUpdate : 0) |
            (Overrides<T, &Behaviour::Update>(&T::Update) ? CallsUpdate : 0) |
            (Overrides<T, &Behaviour::LateUpdate>(&T::LateUpdate) ? CallsLateUpdate : 0));
    }

private:
    friend class SceneObject;
    friend class Engine;
    /// A member that T only inherits from Behaviour has Behaviour's own type.
    template <typename T, auto Base, typename Member>
    static constexpr bool Overrides(Member) noexcept {
        return !std::is_same_v<Member, decltype(Base)>;
    }
    void RunAwake();
    void RunEnable();
    void RunDisable();

    SceneObject* m_owner = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false;
    std::uint8_t m_frameCalls = CallsAll;
    std::uint32_t m_typeSlot = 0;     ///< its class's number, given when attached (0: none)
    bool m_startAside = false;        ///< unstarted and set aside by the engine until it may run
    std::uint64_t m_registration = 0; ///< its number in the engine's registration order
};

} // namespace engine
