#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Base of everything the engine owns (scene objects and their components). Ids are never reused,
/// so a handle to a destroyed object reports it gone instead of reaching a newer one.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t InstanceId() const noexcept { return m_id; }
    /// True from the moment Destroy was asked, before the object is actually freed.
    bool IsDestroying() const noexcept { return m_destroying; }

    /// Destroys at the end of the current frame, as engines do.
    static void Destroy(Object* object);
    /// Destroys now. Do not use on an object whose code is on the stack.
    static void DestroyImmediate(Object* object);

    /// The live object with this id, or nullptr.
    static Object* FromId(std::uint64_t id) noexcept;
    static std::size_t LiveCount() noexcept;

protected:
    friend class SceneObject;
    friend class Engine;
    virtual void DestroyNow() = 0;
    bool m_destroying = false;

private:
    std::uint64_t m_id;
};

/// A weak handle: Get() is nullptr once the object is destroyed.
template <typename T>
class Handle {
public:
    Handle() noexcept = default;
    Handle(T* object) noexcept : m_id(object ? object->InstanceId() : 0) {}

    T* Get() const noexcept {
        if (m_id == 0) {
            return nullptr;
        }
        Object* object = Object::FromId(m_id);
        return object ? static_cast<T*>(object) : nullptr;
    }
    /// Alive and not waiting for its deferred destroy.
    bool IsAlive() const noexcept {
        T* object = Get();
        return object != nullptr && !object->IsDestroying();
    }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    T* operator->() const noexcept { return Get(); }
    T& operator*() const noexcept { return *Get(); }
    std::uint64_t Id() const noexcept { return m_id; }
    bool operator==(const Handle& other) const noexcept { return m_id == other.m_id; }
    void Reset() noexcept { m_id = 0; }

private:
    std::uint64_t m_id = 0;
};

} // namespace engine
