#pragma once

#include "engine/scene/Object.h"
#include "game/foundation/common/Recycles.h"
#include "game/play/shooter/TrackMode.h"

#include <memory>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

/// One look of the aim track: the templates of its start node, reflection node, line segment and
/// end node, and the objects made from them. Objects are made lazily and then only shown, hidden
/// and moved: each drawing first reuses what the previous one showed (the spares), and what it
/// does not reuse goes back to the pools at its end. Each pool keeps at most 3 idle objects.
class TrackConfig {
public:
    static constexpr int PoolSize = 3;

    TrackMode trackMode = TrackMode::Invalidate;
    SceneObjectTemplate startNode;   ///< may be empty
    SceneObjectTemplate connectNode; ///< may be empty
    SceneObjectTemplate connectLine; ///< required once a path of two points or more is drawn
    SceneObjectTemplate endNoe;      ///< the end node; may be empty

    /// The single start node, made under `parent` on first use and shown; nullptr without template.
    engine::SceneObject* GetStartNode(engine::SceneObject* parent);
    engine::SceneObject* GetEndNode(engine::SceneObject* parent);
    /// A spare node when there is one, else one from the pool; nullptr without a template.
    engine::SceneObject* GetConnectNode(engine::SceneObject* parent);
    /// As GetConnectNode for lines. Throws std::invalid_argument without a line template.
    engine::SceneObject* GetConnectLine(engine::SceneObject* parent);

    /// What is in use becomes spare (still shown) for the next drawing to reuse.
    void RecycleToFake();
    /// Spares not reused go back to their pools.
    void ClearFake();
    /// Hides everything shown since the last full clear.
    void RecycleAll();

    // What is shown, for the renderer and its tests.
    engine::SceneObject* StartNodeInstance() const noexcept { return _startNodeInstance.Get(); }
    engine::SceneObject* EndNodeInstance() const noexcept { return _endNodeInstance.Get(); }
    const std::vector<engine::Handle<engine::SceneObject>>& UsingConnectNodes() const noexcept {
        return _usingConnectNodes;
    }
    const std::vector<engine::Handle<engine::SceneObject>>& UsingConnectLines() const noexcept {
        return _usingConnectLines;
    }
    int IdleConnectNodes() const noexcept { return _connectNodeRecycler ? _connectNodeRecycler->IdleCount() : 0; }
    int IdleConnectLines() const noexcept { return _connectLineRecycler ? _connectLineRecycler->IdleCount() : 0; }
    bool IsDirty() const noexcept { return _dirty; }

private:
    using Pool = std::unique_ptr<ReferenceSceneObjectRecycler>;
    using Objects = std::vector<engine::Handle<engine::SceneObject>>;

    engine::SceneObject* GetSingle(engine::Handle<engine::SceneObject>& instance, const SceneObjectTemplate& make,
                                   engine::SceneObject* parent);
    engine::SceneObject* GetPooled(Pool& pool, const SceneObjectTemplate& make, Objects& spares, Objects& inUse,
                                   engine::SceneObject* parent);
    static void GiveBack(Pool& pool, Objects& objects);

    engine::Handle<engine::SceneObject> _startNodeInstance;
    engine::Handle<engine::SceneObject> _endNodeInstance;
    Pool _connectNodeRecycler;
    Pool _connectLineRecycler;
    Objects _usingConnectNodes;
    Objects _usingConnectLines;
    Objects _fakeConnectNods;
    Objects _fakeConnectLines;
    bool _dirty = false;
};

} // namespace game
