#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Color.h"
#include "engine/scene/Object.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Vector.h"
#include "game/play/PlayServices.h"
#include "game/play/shooter/TrackConfig.h"

#include <functional>
#include <span>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class ISelectionPool;

/// The aim track: a start node at the bullet, a line per leg of the traced path, a node at each
/// reflection, an end node and, for the bubble shot, a ghost on the landing seat in the bullet's
/// colour. Each bullet colour and booster has a look (TrackConfig) chosen by SetTrackMode. It also
/// shows the cell markers of the booster previews. Main thread only.
class TrackRender2 : public engine::Behaviour {
public:
    /// The length of a line template at scale 1.
    static constexpr float UnitLength = 5.0f;

    using BigCoinSelection = game::BigCoinSelection;

    /// The looks, set up with the scene.
    std::vector<TrackConfig> trackConfigs;

    /// Chooses the look; Pink draws with the Pink_2 look; Invalidate or a mode without a look
    /// leaves none, so nothing is drawn.
    void SetTrackMode(TrackMode mode);
    /// Draws the path (world points: bullet, reflections, end) and the seat ghost (trackSeat < 0
    /// hides it). Throws std::invalid_argument when the look has no line template.
    void UpdatePosition(std::span<const engine::Vector3> points, int trackSeat, engine::Color color);
    /// Hides the drawing, the booster markers (while a play session exists) and the seat ghost.
    void ClearPositions();
    void RecycleAllTrackers();

    /// Markers on the cells; without a pool none are taken.
    void DisplaySelections(ISelectionPool* poolManager, std::span<const int> locations);
    /// Gives the markers back to the pool, or destroys them without one.
    void HideSelections(ISelectionPool* poolManager);

    const TrackConfig* CurrentConfig() const noexcept {
        return _currentConfig < 0 ? nullptr : &trackConfigs[static_cast<std::size_t>(_currentConfig)];
    }
    engine::SpriteRenderer* TrackSelection() const noexcept { return _trackSelection.Get(); }
    const std::vector<engine::Handle<engine::SceneObject>>& SelectionObjects() const noexcept {
        return _selectionObjects;
    }

protected:
    /// Takes the seat ghost from the current play's pool, hidden; none without a play session.
    void Start() override;

private:
    TrackConfig* Current() noexcept {
        return _currentConfig < 0 ? nullptr : &trackConfigs[static_cast<std::size_t>(_currentConfig)];
    }

    int _currentConfig = -1; ///< index into trackConfigs, −1 for none
    std::vector<engine::Handle<engine::SceneObject>> _selectionObjects;
    engine::Handle<engine::SpriteRenderer> _trackSelection;
};

} // namespace game
