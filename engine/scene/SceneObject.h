#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Behaviour;
class RectTransform;
class Scene;

/// A named object in a scene with a transform, children and components. Owned by its parent, or by
/// its scene when it is a root.
class SceneObject final : public Object {
public:
    /// Creates a root object in the active scene.
    static SceneObject* Create(std::string name = "GameObject");
    /// The first active object with the tag in the loaded scenes (the one that survives scene loads
    /// last), searched root by root, each depth first; nullptr when there is none.
    static SceneObject* FindWithTag(std::string_view tag);
    /// Every active object with the tag, in the order FindWithTag searches.
    static std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);
    /// The first active object of that name, searched as FindWithTag searches; nullptr when none.
    static SceneObject* Find(std::string_view name);
    ~SceneObject() override;

    const std::string& name() const noexcept { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const noexcept { return m_tag; }
    void SetTag(std::string tag);
    int layer() const noexcept { return m_layer; }
    void SetLayer(int layer) noexcept { m_layer = layer; }

    bool activeSelf() const noexcept { return m_active; }
    /// Active itself and every object above it active; kept as the tree changes, so a check is one read.
    bool activeInHierarchy() const noexcept { return m_activeInHierarchy; }
    void SetActive(bool active);

    SceneObject* parent() const noexcept { return m_parent; }
    /// Moves this object under `parent` (nullptr: a root of its scene).
    void SetParent(SceneObject* parent);
    const std::vector<std::unique_ptr<SceneObject>>& children() const noexcept { return m_children; }
    SceneObject* FindChild(std::string_view name) const;
    /// Position among the siblings (the parent's children, or the scene's roots); later draws on top.
    int GetSiblingIndex() const;
    /// Moves this object after all its siblings, in front of them.
    void SetAsLastSibling();
    /// Moves this object to that position among its siblings, clamped to the first and the last.
    void SetSiblingIndex(int index);
    Scene* scene() const noexcept { return m_scene; }

    // Transform, kept flat: local position, uniform-free scale and a z rotation in degrees.
    Vector3 localPosition{};
    Vector3 localScale{1, 1, 1};
    float localRotationZ = 0;
    /// The world position. An interface object (a rect transform inside a canvas) is where its
    /// pivot is drawn on the application's screen, seen through the main camera; setting it moves
    /// its anchored position there, so world moves and flights reach what they aim at.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    Vector3 lossyScale() const;
    /// The rotation about z in world space, in degrees (the sum of the local rotations up the tree).
    float rotationZ() const;
    void SetRotationZ(float worldDegrees);
    /// The z component of the world rotation as a unit quaternion (0, 0, sin(a/2), cos(a/2)): -1 to 1.
    float rotationQuaternionZ() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        if constexpr (requires {
                          &T::FixedUpdate;
                          &T::Update;
                          &T::LateUpdate;
                      }) {
            static_cast<Behaviour*>(raw)->m_frameCalls = Behaviour::FrameCallsOf<T>();
        }
        Attach(std::move(component));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, RectTransform>) {
            if (!m_mayHoldRect) {
                return nullptr; // asked by every position(): most objects never hold one
            }
        }
        for (auto& c : m_components) {
            if (c->IsDestroying()) {
                continue;
            }
            if (T* typed = As<T>(*c)) {
                return typed;
            }
        }
        return nullptr;
    }
    /// Every live component of type T on this object, in the order they were added.
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : m_components) {
            if (c->IsDestroying()) {
                continue;
            }
            if (T* typed = As<T>(*c)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    template <typename T>
    T* GetComponentInChildren() const {
        if (auto* own = GetComponent<T>()) {
            return own;
        }
        for (auto& child : m_children) {
            if (auto* found = child->GetComponentInChildren<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& components() const noexcept { return m_components; }

    /// Moves a root object into the scene that survives scene loads.
    void DontDestroyOnLoad();

protected:
    void DestroyNow() override;

private:
    friend class Scene;
    friend class Behaviour;
    /// The component as a T, or nullptr: what dynamic_cast gives, found once per type of component
    /// and thread, as lookups run many times a frame and a failing cast walks the class tree.
    template <typename T>
    static T* As(Behaviour& component) {
        const std::uint32_t slot = component.m_typeSlot;
        if (slot == 0) {
            return dynamic_cast<T*>(&component);
        }
        struct Cast {
            std::ptrdiff_t offset = 0; ///< from the component's address to its T
            std::uint8_t known = 0;    ///< 0: not looked at yet, 1: not a T, 2: a T at offset
        };
        thread_local std::vector<Cast> casts;
        if (slot >= casts.size()) {
            casts.resize(slot + 1);
        }
        Cast& cast = casts[slot];
        char* const at = reinterpret_cast<char*>(&component);
        if (cast.known == 0) {
            T* typed = dynamic_cast<T*>(&component);
            cast.known = typed != nullptr ? 2 : 1;
            cast.offset = typed != nullptr ? reinterpret_cast<char*>(const_cast<std::remove_cv_t<T>*>(typed)) - at : 0;
            return typed;
        }
        return cast.known == 2 ? reinterpret_cast<T*>(at + cast.offset) : nullptr;
    }
    /// A number of its own for each class of component attached, from 1 (the key of As's tables).
    static std::uint32_t TypeSlotOf(const Behaviour& component);
    explicit SceneObject(std::string name, Scene* scene);
    void Attach(std::unique_ptr<Behaviour> component);
    void PropagateActive(bool nowActive);
    /// Brings the kept hierarchy state of this object and those below it up to date with their own
    /// and their parents' flags, before any enable or disable call runs and asks for it.
    void RefreshActiveInHierarchy();
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<SceneObject> DetachFromOwner();
    void RemoveComponent(Behaviour* component);

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_active = true;
    bool m_activeInHierarchy = true;
    bool m_mayHoldRect = false; ///< a RectTransform was attached once (it may have gone since)
    SceneObject* m_parent = nullptr;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Behaviour>> m_components;
};

} // namespace engine
