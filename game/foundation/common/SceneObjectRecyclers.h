#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/common/Recycler.h"
#include "game/foundation/hub/SceneObjectRelease.h"

#include <utility>

namespace game {

namespace detail {

/// Hands an idle object out: active, under the reuse parent (the scene root when there is none),
/// keeping its world position.
inline void ReuseSceneObject(engine::SceneObject& object, const engine::Handle<engine::SceneObject>& reuseParent) {
    if (!object.activeSelf()) {
        object.SetActive(true);
    }
    object.SetParent(reuseParent.Get());
}

/// Takes an object back: inactive, under the recycle parent, keeping its world position.
inline void ParkSceneObject(engine::SceneObject& object, const engine::Handle<engine::SceneObject>& recycleParent) {
    if (object.activeSelf()) {
        object.SetActive(false);
    }
    object.SetParent(recycleParent.Get());
}

} // namespace detail

/// A pool of components of scene objects. Items are weak handles, so an idle object destroyed
/// meanwhile (with its scene, say) is dropped instead of handed out.
template <typename T>
class ReferenceComponentRecycler : public Recycler<engine::Handle<T>> {
public:
    using Base = Recycler<engine::Handle<T>>;

    ReferenceComponentRecycler(int max, typename Base::Producer producer,
                               typename Base::RecycleCallback recycleCallback,
                               typename Base::ReuseCallback reuseCallback, engine::SceneObject* recycleParent,
                               engine::SceneObject* reuseParent)
        : Base(max, std::move(producer), std::move(recycleCallback), std::move(reuseCallback)),
          _recycleParent(recycleParent), _reuseParent(reuseParent) {}

    engine::SceneObject* RecycleParent() const noexcept { return _recycleParent.Get(); }
    engine::SceneObject* ReuseParent() const noexcept { return _reuseParent.Get(); }

protected:
    bool OnRetrieve(engine::Handle<T>& t) override {
        detail::ReuseSceneObject(*t->gameObject(), _reuseParent);
        return true;
    }
    bool OnRecycle(engine::Handle<T>& t) override {
        if (T* component = t.Get(); component != nullptr) {
            detail::ParkSceneObject(*component->gameObject(), _recycleParent);
        }
        return true;
    }
    void OnDestroy(engine::Handle<T>& t) override {
        if (T* component = t.Get(); component != nullptr) {
            SceneObjectRelease::RemoveSceneObject(component->gameObject());
        }
    }

    engine::Handle<engine::SceneObject> _recycleParent;
    engine::Handle<engine::SceneObject> _reuseParent;
};

/// A pool of whole scene objects.
class ReferenceSceneObjectRecycler : public Recycler<engine::Handle<engine::SceneObject>> {
public:
    using Base = Recycler<engine::Handle<engine::SceneObject>>;

    ReferenceSceneObjectRecycler(int max, Producer producer, RecycleCallback recycleCallback,
                                 ReuseCallback reuseCallback, engine::SceneObject* recycleParent,
                                 engine::SceneObject* reuseParent)
        : Base(max, std::move(producer), std::move(recycleCallback), std::move(reuseCallback)),
          recycleParent(recycleParent), reuseParent(reuseParent) {}

    engine::Handle<engine::SceneObject> recycleParent;
    engine::Handle<engine::SceneObject> reuseParent;

protected:
    bool OnRetrieve(engine::Handle<engine::SceneObject>& t) override {
        detail::ReuseSceneObject(*t, reuseParent);
        return true;
    }
    bool OnRecycle(engine::Handle<engine::SceneObject>& t) override {
        if (engine::SceneObject* object = t.Get(); object != nullptr) {
            detail::ParkSceneObject(*object, recycleParent);
        }
        return true;
    }
    void OnDestroy(engine::Handle<engine::SceneObject>& t) override { SceneObjectRelease::RemoveSceneObject(t.Get()); }
};

/// The bubble pool: hands out only bubbles still parked under its recycle parent and refuses one
/// that is already parked there, so a bubble given back twice is disposed of instead of pooled twice.
template <typename T>
class BubbleRecycler : public ReferenceComponentRecycler<T> {
public:
    using ReferenceComponentRecycler<T>::ReferenceComponentRecycler;

protected:
    bool OnRetrieve(engine::Handle<T>& t) override {
        if (!IsParked(t)) {
            return false;
        }
        return ReferenceComponentRecycler<T>::OnRetrieve(t);
    }
    bool OnRecycle(engine::Handle<T>& t) override {
        if (IsParked(t)) {
            return false;
        }
        return ReferenceComponentRecycler<T>::OnRecycle(t);
    }

private:
    bool IsParked(const engine::Handle<T>& t) const {
        T* component = t.Get();
        return component != nullptr && component->gameObject()->parent() == this->_recycleParent.Get();
    }
};

} // namespace game
