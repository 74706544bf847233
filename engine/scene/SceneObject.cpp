/*
 * Holds the tree of scene objects together: ownership, active state, placement in the world, and
 * search by tag or name. A parent's child list or a scene's root list owns each object, so
 * reparenting, scene moves and destruction first take it out of that list and then place or free
 * it. Changes to active flags or parents refresh the stored hierarchy state of the whole subtree
 * before component callbacks run, so callbacks read settled values. World placement is computed on
 * demand from the local values up the parent chain, except for objects on a canvas, which go
 * through the drawing code. A process-wide index of tag holders shortens searches for a single
 * object.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace engine {

SceneObject* SceneObject::Create(std::string name) {
    auto& scenes = Engine::Current().Scenes();
    // With no active scene, the new object goes to the scene that survives loads, so it has an
    // owner either way.
    Scene* scene = scenes.ActiveScene() ? scenes.ActiveScene() : &scenes.DontDestroyOnLoadScene();
    // The constructor is private, so std::make_unique could not call it.
    auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), scene));
    SceneObject* raw = object.get();
    scene->m_roots.push_back(std::move(object));
    return raw;
}

namespace {

// Visits an object before its children, in sibling order, which makes the first entry in `found`
// the first match of the hierarchy.
void CollectTagged(SceneObject& object, std::string_view tag, bool firstOnly, std::vector<SceneObject*>& found,
                   bool byName) {
    if (!object.activeSelf() || object.IsDestroying()) {
        return; // an inactive object hides its children too
    }
    if ((byName ? object.name() : object.tag()) == tag) {
        found.push_back(&object);
        if (firstOnly) {
            return;
        }
    }
    for (auto& child : object.children()) {
        // The recursion returns nothing, so a filled `found` is the signal that stops the
        // remaining siblings at every level.
        if (firstOnly && !found.empty()) {
            return;
        }
        CollectTagged(*child, tag, firstOnly, found, byName);
    }
}

constexpr std::string_view DefaultTag = "Untagged";

/// The objects holding each tag but the default, so a search for a tag held once looks at one object.
std::map<std::string, std::vector<SceneObject*>, std::less<>>& Holders() {
    // The transparent std::less<> lets a string_view be looked up without building a std::string.
    static std::map<std::string, std::vector<SceneObject*>, std::less<>> holders; // each leaves as it is freed
    return holders;
}

void Unlist(SceneObject* object, std::string_view tag) {
    if (tag == DefaultTag) {
        return;
    }
    auto& holders = Holders();
    if (auto it = holders.find(tag); it != holders.end()) {
        std::erase(it->second, object);
        // Dropping emptied entries keeps the map to tags that some object holds now.
        if (it->second.empty()) {
            holders.erase(it);
        }
    }
}

/// Whether the search by tag reaches the object: it and everything above it active and not going,
/// at the top a root of one of the searched scenes.
bool Reached(const SceneObject* object, const std::vector<Scene*>& scenes) {
    const SceneObject* root = object;
    for (const SceneObject* o = object; o != nullptr; o = o->parent()) {
        if (!o->activeSelf() || o->IsDestroying()) {
            return false;
        }
        root = o;
    }
    if (std::find(scenes.begin(), scenes.end(), root->scene()) == scenes.end()) {
        return false;
    }
    const auto roots = root->scene()->GetRootGameObjects();
    return std::find(roots.begin(), roots.end(), root) != roots.end();
}

std::vector<SceneObject*> FindTagged(std::string_view tag, bool firstOnly, bool byName = false) {
    std::vector<SceneObject*> found;
    if (!Engine::HasCurrent()) {
        return found;
    }
    auto& manager = Engine::Current().Scenes();
    // Appended last, the surviving scene is also searched last.
    std::vector<Scene*> scenes = manager.LoadedScenes();
    scenes.push_back(&manager.DontDestroyOnLoadScene());
    // Names are not indexed and holders of the default tag are not listed, so those searches take
    // the full walk below.
    if (firstOnly && !byName && tag != DefaultTag) {
        // The only holder the search can reach is the one it finds; with two or more it decides.
        const auto& holders = Holders();
        const auto it = holders.find(tag);
        SceneObject* reached = nullptr;
        int count = 0;
        // Counting stops at two. With holders A (inactive), B and C (both reachable), the count
        // goes 0, 1, 2. Holders are listed in the order they were tagged, which says nothing about
        // hierarchy order, so two reachable ones need the walk to tell which comes first.
        for (std::size_t i = 0; it != holders.end() && i < it->second.size() && count < 2; ++i) {
            if (Reached(it->second[i], scenes) && ++count == 1) {
                reached = it->second[i];
            }
        }
        // Zero reachable holders is a final answer too: the empty result comes back without
        // walking any scene.
        if (count <= 1) {
            if (reached != nullptr) {
                found.push_back(reached);
            }
            return found;
        }
    }
    for (Scene* scene : scenes) {
        for (SceneObject* root : scene->GetRootGameObjects()) {
            CollectTagged(*root, tag, firstOnly, found, byName);
            if (firstOnly && !found.empty()) {
                return found;
            }
        }
    }
    return found;
}

} // namespace

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    auto found = FindTagged(tag, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<SceneObject*> SceneObject::FindGameObjectsWithTag(std::string_view tag) { return FindTagged(tag, false); }

SceneObject* SceneObject::Find(std::string_view name) {
    auto found = FindTagged(name, true, true);
    return found.empty() ? nullptr : found.front();
}

SceneObject::SceneObject(std::string name, Scene* scene) : m_name(std::move(name)), m_scene(scene) {}

// The old tag must leave the index before m_tag is overwritten, since Unlist finds the entry by
// it. Objects start with the default tag and enter the index here for the first time.
void SceneObject::SetTag(std::string tag) {
    if (tag == m_tag) {
        return;
    }
    Unlist(this, m_tag);
    m_tag = std::move(tag);
    if (m_tag != DefaultTag) {
        Holders()[m_tag].push_back(this);
    }
}

// The index holds raw pointers, so an object has to leave it before its memory goes.
SceneObject::~SceneObject() { Unlist(this, m_tag); }

// Sets this object's state before descending, because each child reads its parent's stored value.
// No enable or disable call is made here; that is left to PropagateActive.
void SceneObject::RefreshActiveInHierarchy() {
    const bool now = m_active && (m_parent == nullptr || m_parent->m_activeInHierarchy);
    if (now == m_activeInHierarchy) {
        return; // what lies below follows only this object's state, which holds
    }
    m_activeInHierarchy = now;
    if (now && Engine::HasCurrent()) {
        for (auto& component : m_components) {
            if (component->m_startAside) {
                Engine::Current().BehaviourMayRun(component.get());
            }
        }
    }
    for (auto& child : m_children) {
        child->RefreshActiveInHierarchy();
    }
}

// Callbacks follow the effective state, not the flag: switching on an object under an inactive
// parent changes m_active, but both hierarchy readings are false and nothing is called.
void SceneObject::SetActive(bool active) {
    if (m_active == active) {
        return;
    }
    bool wasActive = activeInHierarchy();
    m_active = active;
    RefreshActiveInHierarchy();
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) {
        PropagateActive(nowActive);
    }
}

void SceneObject::PropagateActive(bool nowActive) {
    // Components first, then children: engines wake a parent before its children.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Behaviour* component = m_components[i].get();
        if (component->IsDestroying()) {
            continue;
        }
        if (nowActive) {
            component->RunAwake();
            // Read after Awake, which may have switched the component off.
            if (component->m_enabled) {
                component->RunEnable();
            }
        } else {
            if (Engine::HasCurrent()) {
                Engine::Current().Routines().StopAllOf(component);
            }
            component->RunDisable();
        }
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        SceneObject* child = m_children[i].get();
        // A child whose own flag is off was inactive before and stays so, therefore its whole
        // subtree is skipped.
        if (child->m_active) {
            child->PropagateActive(nowActive);
        }
    }
}

// typeid on the reference gives the component's dynamic class, so all instances of one class share
// a slot. The lock is needed because the table is shared, while the cast tables in As are kept per
// thread.
std::uint32_t SceneObject::TypeSlotOf(const Behaviour& component) {
    // Process-wide facts about classes, never stale: nothing to reset between tests.
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::uint32_t> slots;
    std::lock_guard lock(mutex);
    // The first class gets 0 + 1 = 1, the next 2; a known class keeps its number, as try_emplace
    // does not overwrite. Slot 0 stays free to mean "not attached yet", for which As uses a plain
    // dynamic_cast.
    return slots.try_emplace(std::type_index(typeid(component)), static_cast<std::uint32_t>(slots.size() + 1))
        .first->second;
}

// Owner and type slot are set before anything looks at the component, and it is stored and
// registered before Awake, so Awake can already find it on its object. On an inactive object Awake
// waits for PropagateActive.
void SceneObject::Attach(std::unique_ptr<Behaviour> component) {
    Behaviour* raw = component.get();
    raw->m_owner = this;
    raw->m_typeSlot = TypeSlotOf(*raw);
    // Only ever goes from false to true, so a false value proves that GetComponent can skip the
    // search for a RectTransform.
    m_mayHoldRect = m_mayHoldRect || As<RectTransform>(*raw) != nullptr;
    m_components.push_back(std::move(component));
    if (Engine::HasCurrent()) {
        Engine::Current().RegisterBehaviour(raw);
    }
    if (activeInHierarchy()) {
        raw->RunAwake();
        // Awake may have destroyed or deactivated its own object.
        if (raw->m_enabled && !raw->IsDestroying() && !IsDestroying() && activeInHierarchy()) {
            raw->RunEnable();
        }
    }
}

// Hands ownership to the caller, who must store the pointer or let it free this object. The list
// is chosen by m_parent and m_scene, so call this before changing either. Returns nullptr when the
// object is not in that list.
std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
    auto& siblings = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& o) { return o.get() == this; });
    if (it == siblings.end()) {
        return nullptr;
    }
    // Moved out first: erasing an element that still owned the object would destroy it.
    auto self = std::move(*it);
    siblings.erase(it);
    return self;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (auto& child : m_children) {
        child->SetSceneRecursive(scene);
    }
}

// Keeps the world position across the move; local scale and rotation stay as they are, so their
// world values can change with the new parent. The old active state and position are read before
// the links change.
void SceneObject::SetParent(SceneObject* parent) {
    if (parent == m_parent) {
        return;
    }
    // Starting at the new parent itself also rejects making an object its own parent.
    for (SceneObject* p = parent; p != nullptr; p = p->m_parent) {
        if (p == this) {
            return; // would make a cycle
        }
    }
    bool wasActive = activeInHierarchy();
    Vector3 world = position();
    auto self = DetachFromOwner();
    if (!self) {
        return;
    }
    m_parent = parent;
    if (parent != nullptr) {
        SetSceneRecursive(parent->m_scene);
        parent->m_children.push_back(std::move(self));
    } else {
        // m_scene is left alone, so an object that loses its parent becomes a root of the scene it
        // was in.
        m_scene->m_roots.push_back(std::move(self));
    }
    // Brought up to date before the position is set and before callbacks run; those come last,
    // when the tree is complete.
    RefreshActiveInHierarchy();
    SetPosition(world);
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) {
        PropagateActive(nowActive);
    }
}

// Looks at direct children only, whether active or not.
SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (auto& child : m_children) {
        if (child->m_name == name) {
            return child.get();
        }
    }
    return nullptr;
}

int SceneObject::GetSiblingIndex() const {
    const auto& siblings = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& o) { return o.get() == this; });
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void SceneObject::SetAsLastSibling() {
    auto& siblings = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& o) { return o.get() == this; });
    if (it != siblings.end()) {
        // Rotating keeps the others in order: for B in [A, B, C, D] the result is [A, C, D, B].
        std::rotate(it, it + 1, siblings.end());
    }
}

void SceneObject::SetSiblingIndex(int index) {
    auto& siblings = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& o) { return o.get() == this; });
    if (it == siblings.end()) {
        return;
    }
    const auto from = static_cast<std::ptrdiff_t>(it - siblings.begin());
    const auto last = static_cast<std::ptrdiff_t>(siblings.size()) - 1;
    // The object was found, so `last` is at least 0 and the clamp range is valid. Among four
    // siblings, index -1 becomes 0 and 99 becomes 3.
    const std::ptrdiff_t to = std::clamp<std::ptrdiff_t>(index, 0, last);
    // Only the span between the two places shifts. In [A, B, C, D], moving D to 0 gives [D, A, B,
    // C]; moving B to 2 takes the other branch and gives [A, C, B, D].
    if (to < from) {
        std::rotate(siblings.begin() + to, it, it + 1);
    } else if (to > from) {
        std::rotate(it, it + 1, siblings.begin() + to + 1);
    }
}

Vector3 SceneObject::position() const {
    if (GetComponent<RectTransform>() != nullptr) {
        const int width = Application::screenWidth();
        const int height = Application::screenHeight();
        if (auto pivot = SceneDrawer::PivotOnScreen(*this, width, height)) {
            Vector3 world = SceneDrawer::ScreenToWorld(pivot->screen, width, height);
            // The screen gives no depth, so z comes from the parent chain instead.
            world.z = m_parent != nullptr ? m_parent->position().z + localPosition.z * m_parent->lossyScale().z
                                          : localPosition.z;
            return world;
        }
    }
    if (m_parent == nullptr) {
        return localPosition;
    }
    // Scales the local offset, turns it by the summed parent rotations, then adds the parent's
    // position. With a parent at (10, 0), scale 2, turned 90 degrees, local (3, 0) becomes (6, 0),
    // then (0, 6), and lands at (10, 6). The object's own rotation plays no part.
    Vector3 origin = m_parent->position();
    Vector3 scale = m_parent->lossyScale();
    float radians = 0;
    for (const SceneObject* p = m_parent; p != nullptr; p = p->m_parent) {
        radians += p->localRotationZ * std::numbers::pi_v<float> / 180.0f;
    }
    float x = localPosition.x * scale.x;
    float y = localPosition.y * scale.y;
    // Unturned parents are the rule: cos(±0) is 1 and sin(±0) is that zero, without the calls.
    float c = radians == 0 ? 1.0f : std::cos(radians);
    float s = radians == 0 ? radians : std::sin(radians);
    return {origin.x + x * c - y * s, origin.y + x * s + y * c, origin.z + localPosition.z * scale.z};
}

void SceneObject::SetPosition(Vector3 world) {
    if (auto* rect = GetComponent<RectTransform>()) {
        const int width = Application::screenWidth();
        const int height = Application::screenHeight();
        // In line first, so the local position reads where the move takes it.
        SceneDrawer::AlignPositions(*this, width, height);
        if (auto pivot = SceneDrawer::PivotOnScreen(*this, width, height); pivot) {
            const Vector2 to = SceneDrawer::WorldToScreen(world, width, height);
            // Converts screen pixels to anchored units: at 2 pixels per unit under a parent scale
            // of 1.5, one unit covers 3 pixels, so a 30-pixel move is 10 units.
            const float perX = pivot->pixelsPerUnit * pivot->parentScale.x;
            const float perY = pivot->pixelsPerUnit * pivot->parentScale.y;
            // Under a parent at scale 0 every place is drawn on one point: nothing to move.
            if (perX != 0 && perY != 0) {
                rect->MoveBy({(to.x - pivot->screen.x) / perX, (to.y - pivot->screen.y) / perY});
            }
            return;
        }
    }
    if (m_parent == nullptr) {
        localPosition = world;
        return;
    }
    Vector3 origin = m_parent->position();
    Vector3 scale = m_parent->lossyScale();
    float radians = 0;
    for (const SceneObject* p = m_parent; p != nullptr; p = p->m_parent) {
        radians += p->localRotationZ * std::numbers::pi_v<float> / 180.0f;
    }
    // Undoes position() in reverse order: subtract the origin, turn back, divide by scale. World
    // (10, 6) under the parent at (10, 0), scale 2, turned 90 degrees gives (0, 6), then (6, 0),
    // then local (3, 0).
    float dx = world.x - origin.x;
    float dy = world.y - origin.y;
    float c = std::cos(-radians);
    float s = std::sin(-radians);
    float x = dx * c - dy * s;
    float y = dx * s + dy * c;
    // An axis with scale 0 has no inverse, so its local value becomes 0 rather than an infinity or
    // NaN.
    localPosition = {scale.x != 0 ? x / scale.x : 0, scale.y != 0 ? y / scale.y : 0,
                     scale.z != 0 ? (world.z - origin.z) / scale.z : 0};
}

// Multiplies axis by axis and ignores rotation: own 0.5 under 2 under 3 gives 3.
Vector3 SceneObject::lossyScale() const {
    Vector3 scale = localScale;
    for (const SceneObject* p = m_parent; p != nullptr; p = p->m_parent) {
        scale = {scale.x * p->localScale.x, scale.y * p->localScale.y, scale.z * p->localScale.z};
    }
    return scale;
}

// The sum is not wrapped to a full turn: 270 under 180 reads 450.
float SceneObject::rotationZ() const {
    float degrees = 0;
    for (const SceneObject* o = this; o != nullptr; o = o->m_parent) {
        degrees += o->localRotationZ;
    }
    return degrees;
}

// Dividing by 360 instead of 180 yields the half angle a quaternion needs: 90 degrees gives
// sin(45°), about 0.707.
float SceneObject::rotationQuaternionZ() const { return std::sin(rotationZ() * std::numbers::pi_v<float> / 360.0f); }

void SceneObject::SetRotationZ(float worldDegrees) {
    localRotationZ = worldDegrees - (m_parent != nullptr ? m_parent->rotationZ() : 0.0f);
}

void SceneObject::DontDestroyOnLoad() {
    if (m_parent != nullptr || !Engine::HasCurrent()) {
        return; // only roots survive scene loads, as in engines
    }
    Scene* persistent = &Engine::Current().Scenes().DontDestroyOnLoadScene();
    if (m_scene == persistent) {
        return;
    }
    // Must precede the scene change, because a root's list is found through m_scene.
    auto self = DetachFromOwner();
    SetSceneRecursive(persistent);
    persistent->m_roots.push_back(std::move(self));
}

void SceneObject::RemoveComponent(Behaviour* component) {
    auto it =
        std::find_if(m_components.begin(), m_components.end(), [component](auto& c) { return c.get() == component; });
    if (it != m_components.end()) {
        // Taken out before the erase, so the component's destructor runs at the end of this block,
        // when the list no longer contains it.
        auto owned = std::move(*it);
        m_components.erase(it);
    }
}

void SceneObject::DestroyNow() {
    m_destroying = true;
    // Children go first, then components, then the object leaves its owner (which frees it).
    while (!m_children.empty()) {
        Object::DestroyImmediate(m_children.back().get());
    }
    // Read once, so all components are treated alike even if a callback changes the active state.
    bool wasActive = activeInHierarchy();
    // Components go in reverse order of attachment. Each is disabled first, then told of its
    // destruction, then has its routines stopped and is unregistered; it is freed last, so the
    // earlier steps still work on a live object.
    while (!m_components.empty()) {
        Behaviour* component = m_components.back().get();
        if (wasActive) {
            component->RunDisable();
        }
        component->m_destroying = true;
        component->OnDestroy();
        if (Engine::HasCurrent()) {
            Engine::Current().Routines().StopAllOf(component);
            Engine::Current().UnregisterBehaviour(component);
        }
        m_components.pop_back();
    }
    auto self = DetachFromOwner();
    // `self` frees this object when it goes out of scope.
}

} // namespace engine
