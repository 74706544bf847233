#pragma once

namespace engine {
class SceneObject;
}

namespace game {

/// The playground's pool of selection markers (cell highlights), as the aim track uses it. The
/// play screen's pool manager implements it and hands itself out through
/// PlayServices::SelectionPool while a play session exists. Main thread only.
class ISelectionPool {
public:
    virtual ~ISelectionPool() = default;
    /// An active marker under the play layer, or nullptr.
    virtual engine::SceneObject* RetrieveSelection() = 0;
    virtual void RecycleSelection(engine::SceneObject* marker) = 0;
};

} // namespace game
