/*
 * Makes the parts of an aim track on demand and keeps them for reuse. Connect nodes and lines
 * travel from a pool to the using list, from there to the spares by RecycleToFake, and back to the
 * pool by ClearFake or RecycleAll. If 5 lines were in use and the next drawing needs 3,
 * RecycleToFake makes 5 spares, GetConnectLine takes 3 of them and ClearFake returns 2.
 */
#include "game/play/shooter/TrackConfig.h"

#include "engine/scene/SceneObject.h"

#include <stdexcept>

namespace game {

engine::SceneObject* TrackConfig::GetSingle(engine::Handle<engine::SceneObject>& instance,
                                            const SceneObjectTemplate& make, engine::SceneObject* parent) {
    if (!make) {
        return nullptr;
    }
    engine::SceneObject* object = instance.Get();
    // An object already being destroyed counts as missing and is replaced. The parent is applied
    // only to a newly made object, so a later call with another parent does not move it.
    if (object == nullptr || object->IsDestroying()) {
        object = make();
        if (object == nullptr) {
            return nullptr;
        }
        object->SetParent(parent);
        instance = object;
    }
    if (!object->activeSelf()) {
        object->SetActive(true);
    }
    _dirty = true;
    return object;
}

engine::SceneObject* TrackConfig::GetStartNode(engine::SceneObject* parent) {
    return GetSingle(_startNodeInstance, startNode, parent);
}

engine::SceneObject* TrackConfig::GetEndNode(engine::SceneObject* parent) {
    return GetSingle(_endNodeInstance, endNoe, parent);
}

engine::SceneObject* TrackConfig::GetPooled(Pool& pool, const SceneObjectTemplate& make, Objects& spares,
                                            Objects& inUse, engine::SceneObject* parent) {
    _dirty = true;
    engine::SceneObject* object = nullptr;
    while (object == nullptr && !spares.empty()) {
        // A spare destroyed meanwhile (with its scene, say) is dropped.
        if (spares.back().IsAlive()) {
            object = spares.back().Get();
        }
        spares.pop_back();
    }
    if (object == nullptr) {
        if (!pool) {
            // The pool is made on first need with that call's parent; a different parent in a
            // later call does not reach it.
            pool = Recycles::NewSceneObjectRecycler(make, PoolSize, parent, parent);
        }
        object = pool->Retrieve().Get();
        if (object == nullptr) {
            return nullptr;
        }
    }
    inUse.emplace_back(object);
    return object;
}

engine::SceneObject* TrackConfig::GetConnectNode(engine::SceneObject* parent) {
    if (!connectNode) {
        return nullptr;
    }
    return GetPooled(_connectNodeRecycler, connectNode, _fakeConnectNods, _usingConnectNodes, parent);
}

engine::SceneObject* TrackConfig::GetConnectLine(engine::SceneObject* parent) {
    if (!connectLine) {
        throw std::invalid_argument("请先配置连接点的预制体！");
    }
    return GetPooled(_connectLineRecycler, connectLine, _fakeConnectLines, _usingConnectLines, parent);
}

void TrackConfig::RecycleToFake() {
    // The lists are appended to, not replaced, so spares left from before are kept.
    _fakeConnectLines.insert(_fakeConnectLines.end(), _usingConnectLines.begin(), _usingConnectLines.end());
    _fakeConnectNods.insert(_fakeConnectNods.end(), _usingConnectNodes.begin(), _usingConnectNodes.end());
    _usingConnectLines.clear();
    _usingConnectNodes.clear();
}

void TrackConfig::GiveBack(Pool& pool, Objects& objects) {
    for (auto& object : objects) {
        if (!object.IsAlive()) {
            continue;
        }
        if (pool) {
            pool->Recycle(object);
        } else {
            engine::Object::Destroy(object.Get());
        }
    }
    // Emptying the list keeps an object from being handed back twice.
    objects.clear();
}

void TrackConfig::ClearFake() {
    GiveBack(_connectLineRecycler, _fakeConnectLines);
    GiveBack(_connectNodeRecycler, _fakeConnectNods);
}

void TrackConfig::RecycleAll() {
    if (!_dirty) {
        return;
    }
    _dirty = false;
    // The single nodes are hidden, not destroyed, so GetSingle can show the same objects again.
    for (engine::SceneObject* single : {_startNodeInstance.Get(), _endNodeInstance.Get()}) {
        if (single != nullptr && single->activeSelf()) {
            single->SetActive(false);
        }
    }
    GiveBack(_connectLineRecycler, _usingConnectLines);
    GiveBack(_connectNodeRecycler, _usingConnectNodes);
    ClearFake();
}

} // namespace game
