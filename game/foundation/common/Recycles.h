/*
 * Builds pools whose item type, producer and callbacks fit together, and gives the caller
 * ownership of each through a unique_ptr. A pool's Retrieve hands out an idle item after its reuse
 * step, or calls the producer when none is left. A fresh item skips that reuse step, so the
 * template-based producers here hang it under the reuse parent themselves.
 */
#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/common/IntSet.h"
#include "game/foundation/common/Recycler.h"
#include "game/foundation/common/SceneObjectRecyclers.h"
#include "game/foundation/settings/SceneObjectTemplate.h"

#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace game {

namespace detail {

// Chooses the set type for NewSet at compile time; an element type without a specialization gets
// std::unordered_set, whose iteration order is unspecified.
template <typename U>
struct PooledSet {
    using Type = std::unordered_set<U>;
};
// Integer sets list their members in insertion order: the grid searches depend on that order.
template <>
struct PooledSet<int> {
    using Type = IntSet;
};

template <typename Set>
void ClearSet(Set& set) noexcept {
    // IntSet spells it Clear and std::unordered_set spells it clear; only the branch that fits the
    // type is compiled.
    if constexpr (requires { set.Clear(); }) {
        set.Clear();
    } else {
        set.clear();
    }
}

// Hangs a new object under `parent` with the local placement it was made with.
inline void HangUnder(engine::SceneObject& object, engine::SceneObject* parent) {
    // SetParent keeps the world position and so changes the local one, which is why the local
    // value is saved first and written back after. Under an unrotated, unscaled parent at x = 10,
    // an object made at x = 1 ends at world x = 11; without the write-back it would stay at 1.
    engine::Vector3 local = object.localPosition;
    object.SetParent(parent);
    object.localPosition = local;
}

} // namespace detail

/// Factories for the usual pools.
class Recycles {
public:
    template <typename T>
    using Producer = typename Recycler<T>::Producer;
    template <typename T>
    using RecycleCallback = typename Recycler<T>::RecycleCallback;
    template <typename T>
    using ReuseCallback = typename Recycler<T>::ReuseCallback;

    template <typename U>
    using ListOf = std::vector<U>;
    template <typename U>
    using SetOf = typename detail::PooledSet<U>::Type;

    /// A pool of default-made objects; the pool owns the idle ones.
    template <typename U>
    static std::unique_ptr<Recycler<std::unique_ptr<U>>> NewSimple(int max) {
        // There are no callbacks, so an object comes out again in the state it went in.
        return std::make_unique<Recycler<std::unique_ptr<U>>>(max, [] { return std::make_unique<U>(); });
    }

    /// Lists are emptied when they go back (their buffers stay).
    template <typename U>
    static std::unique_ptr<Recycler<ListOf<U>>> NewList(int max) {
        // The third argument is the recycle callback. It runs on the list already stored in the
        // pool, so Retrieve gives out empty lists.
        return std::make_unique<Recycler<ListOf<U>>>(
            max, [] { return ListOf<U>{}; }, [](ListOf<U>& list) { list.clear(); });
    }

    template <typename U>
    static std::unique_ptr<Recycler<SetOf<U>>> NewSet(int max) {
        // SetOf<int> is IntSet, so an integer set from this pool also keeps its buffers between
        // uses.
        return std::make_unique<Recycler<SetOf<U>>>(
            max, [] { return SetOf<U>{}; }, [](SetOf<U>& set) { detail::ClearSet(set); });
    }

    /// Instances of the template, handed out as their U component; a new one hangs under the reuse
    /// parent (when given) with its own local placement.
    template <typename U>
    static std::unique_ptr<ReferenceComponentRecycler<U>>
    NewComponentRecycler(SceneObjectTemplate sceneTemplate, int max, RecycleCallback<engine::Handle<U>> recycleCallback,
                         ReuseCallback<engine::Handle<U>> reuseCallback, engine::SceneObject* recycleParent,
                         engine::SceneObject* reuseParent) {
        // The reuse parent goes in twice: to the producer for new objects, and to the pool for
        // idle ones handed out again.
        return std::make_unique<ReferenceComponentRecycler<U>>(
            max, TemplateComponentProducer<U>(std::move(sceneTemplate), reuseParent), std::move(recycleCallback),
            std::move(reuseCallback), recycleParent, reuseParent);
    }

    template <typename U>
    static std::unique_ptr<ReferenceComponentRecycler<U>>
    NewComponentRecycler(Producer<engine::Handle<U>> producer, int max,
                         RecycleCallback<engine::Handle<U>> recycleCallback,
                         ReuseCallback<engine::Handle<U>> reuseCallback, engine::SceneObject* recycleParent,
                         engine::SceneObject* reuseParent) {
        // The producer is used as given, so placing new items under the reuse parent is its job;
        // the pool moves an item only when it goes idle or is reused.
        return std::make_unique<ReferenceComponentRecycler<U>>(max, std::move(producer), std::move(recycleCallback),
                                                               std::move(reuseCallback), recycleParent, reuseParent);
    }

    template <typename U>
    static std::unique_ptr<BubbleRecycler<U>>
    NewBubbleRecycler(Producer<engine::Handle<U>> producer, int max, RecycleCallback<engine::Handle<U>> recycleCallback,
                      ReuseCallback<engine::Handle<U>> reuseCallback, engine::SceneObject* recycleParent,
                      engine::SceneObject* reuseParent) {
        // The recycle parent is what marks a bubble as parked, so it has to differ from the reuse
        // parent. With the same parent for both, a bubble still hanging there when it is given
        // back would count as parked and be disposed of instead of kept.
        return std::make_unique<BubbleRecycler<U>>(max, std::move(producer), std::move(recycleCallback),
                                                   std::move(reuseCallback), recycleParent, reuseParent);
    }

    /// Note the order: the reuse parent comes before the recycle parent here, and the one callback
    /// is the reuse callback.
    static std::unique_ptr<ReferenceSceneObjectRecycler>
    NewSceneObjectRecycler(SceneObjectTemplate sceneTemplate, int max, engine::SceneObject* reuseParent,
                           engine::SceneObject* recycleParent,
                           ReuseCallback<engine::Handle<engine::SceneObject>> callback = {}) {
        // The producer may run long after this call, so it captures a handle instead of the raw
        // pointer. If the parent is gone by then, Get() gives null and the new object stays where
        // the template put it.
        engine::Handle<engine::SceneObject> parent(reuseParent);
        auto producer = [sceneTemplate = std::move(sceneTemplate), parent]() -> engine::Handle<engine::SceneObject> {
            engine::SceneObject* object = sceneTemplate();
            if (object != nullptr && parent.Get() != nullptr) {
                detail::HangUnder(*object, parent.Get());
            }
            return object;
        };
        // The null is the recycle callback; the parents go in as recycle then reuse, the reverse
        // of this function's own parameters.
        return std::make_unique<ReferenceSceneObjectRecycler>(max, std::move(producer), nullptr, std::move(callback),
                                                              recycleParent, reuseParent);
    }

private:
    template <typename U>
    static Producer<engine::Handle<U>> TemplateComponentProducer(SceneObjectTemplate sceneTemplate,
                                                                 engine::SceneObject* reuseParent) {
        engine::Handle<engine::SceneObject> parent(reuseParent);
        return [sceneTemplate = std::move(sceneTemplate), parent]() -> engine::Handle<U> {
            engine::SceneObject* object = sceneTemplate();
            if (object == nullptr) {
                // Retrieve checks only idle items for absence, so this empty handle reaches the
                // caller, who has to test for it.
                return {};
            }
            if (parent.Get() != nullptr) {
                detail::HangUnder(*object, parent.Get());
            }
            return object->GetComponent<U>();
        };
    }
};

} // namespace game
