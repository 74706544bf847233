/*
 * Draws the aiming path with scene objects borrowed from the chosen TrackConfig, and manages two
 * sorts of cell marker beside it: a single ghost taken in Start and a list filled by
 * DisplaySelections. SetTrackMode selects the config by index, and until it has found one
 * UpdatePosition returns without drawing. UpdatePosition rebuilds the path from its points on each
 * call; ClearPositions takes down the path, the ghost and, when there is a pool, the list. Markers
 * are held by handle and checked for life before use.
 */
#include "game/play/shooter/TrackRender2.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/field/board/CellExtension.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/play/PlayServices.h"
#include "game/play/shooter/ISelectionPool.h"

namespace game {

namespace {

// Compares with the object's own flag first, so repeating a request does not call SetActive again.
void SetShown(engine::SceneObject* object, bool shown) {
    if (object != nullptr && object->activeSelf() != shown) {
        object->SetActive(shown);
    }
}

} // namespace

void TrackRender2::Start() {
    ISelectionPool* pool = hooks::Call(play::PlayServices::Get().SelectionPool);
    if (pool == nullptr) {
        return;
    }
    // This marker stays with the component as the seat ghost. It is not put in _selectionObjects,
    // so HideSelections does not hand it back to the pool.
    if (engine::SceneObject* marker = pool->RetrieveSelection(); marker != nullptr) {
        _trackSelection = marker->GetComponent<engine::SpriteRenderer>();
        SetShown(marker, false);
    }
}

void TrackRender2::SetTrackMode(TrackMode mode) {
    // Pink is translated before the comparison below, so a second request for Pink matches the
    // stored Pink_2 look and returns early.
    const TrackMode look = mode == TrackMode::Pink ? TrackMode::Pink_2 : mode;
    if (TrackConfig* current = Current(); current != nullptr) {
        if (current->trackMode == look) {
            return;
        }
        // Recycle while the index still points at the old look; once it changes, Current() no
        // longer reaches those objects.
        current->RecycleAll();
        _currentConfig = -1;
    }
    if (mode == TrackMode::Invalidate) {
        return;
    }
    for (std::size_t i = 0; i < trackConfigs.size(); ++i) {
        if (trackConfigs[i].trackMode == look) {
            _currentConfig = static_cast<int>(i);
            return;
        }
    }
}

void TrackRender2::UpdatePosition(std::span<const engine::Vector3> points, int trackSeat, engine::Color color) {
    TrackConfig* config = Current();
    if (config == nullptr) {
        return;
    }
    if (points.empty()) {
        config->RecycleAll();
        return;
    }
    const std::size_t n = points.size();
    engine::SceneObject* parent = gameObject();
    // Both early returns lie above this call, so neither leaves RecycleToFake without the
    // ClearFake that follows the drawing.
    config->RecycleToFake();
    engine::SceneObject* start = config->GetStartNode(parent);
    if (start != nullptr) {
        start->SetPosition(points[0]);
    }
    // Inner points only: four points give nodes at 1 and 2, and one or two points give none.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        engine::SceneObject* node = config->GetConnectNode(parent);
        if (node == nullptr) {
            break;
        }
        node->SetPosition(points[i]);
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        engine::SceneObject* line = config->GetConnectLine(parent);
        if (line == nullptr) {
            continue;
        }
        const engine::Vector2 leg = (points[i + 1] - points[i]).xy();
        // The angle is measured from straight up, so a leg pointing up gives 0. The start node
        // takes the angle of the first leg.
        const float angle = engine::Vector2::SignedAngle({0, 1}, leg);
        line->SetRotationZ(angle);
        if (i == 0 && start != nullptr) {
            start->SetRotationZ(angle);
        }
        line->SetPosition(points[i]);
        if (config->trackMode != TrackMode::Rocket) {
            // A leg of length 10 gives a scale of 10 / 5 = 2. The Rocket look keeps its line's own
            // scale.
            line->localScale = {1, leg.magnitude() / UnitLength, 1};
        }
    }
    if (engine::SceneObject* end = config->GetEndNode(parent); end != nullptr) {
        end->SetPosition(points[n - 1]);
    }
    config->ClearFake();

    if (engine::SpriteRenderer* ghost = _trackSelection.Get(); ghost != nullptr) {
        engine::SceneObject* marker = ghost->gameObject();
        if (trackSeat >= 0) {
            marker->localPosition =
                BubbleComponent::GetLocalPosition(CellExtension::Row(trackSeat), CellExtension::Column(trackSeat));
            ghost->color = color;
            SetShown(marker, true);
        } else {
            SetShown(marker, false);
        }
    }
}

void TrackRender2::ClearPositions() {
    if (TrackConfig* config = Current(); config != nullptr) {
        config->RecycleAll();
    }
    // Without a pool HideSelections would destroy the markers, so the call is skipped and they
    // stay listed for a later one.
    if (ISelectionPool* pool = hooks::Call(play::PlayServices::Get().SelectionPool); pool != nullptr) {
        HideSelections(pool);
    }
    if (engine::SpriteRenderer* ghost = _trackSelection.Get(); ghost != nullptr) {
        SetShown(ghost->gameObject(), false);
    }
}

void TrackRender2::RecycleAllTrackers() {
    if (TrackConfig* config = Current(); config != nullptr) {
        config->RecycleAll();
    }
}

void TrackRender2::DisplaySelections(ISelectionPool* poolManager, std::span<const int> locations) {
    HideSelections(poolManager);
    const BigCoinSelection coin = hooks::CallOr(play::PlayServices::Get().BigCoinLookup, BigCoinSelection{});
    for (int id : locations) {
        // The big coin has its own selection object, so its cell takes no pooled marker and can be
        // shown even without a pool.
        if (coin.id >= 0 && id == coin.id && coin.selectionGo.IsAlive()) {
            SetShown(coin.selectionGo.Get(), true);
            continue;
        }
        if (poolManager == nullptr) {
            continue;
        }
        engine::SceneObject* marker = poolManager->RetrieveSelection();
        if (marker == nullptr) {
            continue;
        }
        marker->localPosition = BubbleComponent::GetLocalPosition(CellExtension::Row(id), CellExtension::Column(id));
        _selectionObjects.emplace_back(marker);
    }
}

void TrackRender2::HideSelections(ISelectionPool* poolManager) {
    if (const BigCoinSelection coin = hooks::CallOr(play::PlayServices::Get().BigCoinLookup, BigCoinSelection{});
        coin.id >= 0 && coin.selectionGo.IsAlive()) {
        SetShown(coin.selectionGo.Get(), false);
    }
    if (_selectionObjects.empty()) {
        return;
    }
    for (auto& marker : _selectionObjects) {
        // A marker already destroyed elsewhere is skipped; the clear below drops its handle with
        // the rest.
        if (!marker.IsAlive()) {
            continue;
        }
        if (poolManager != nullptr) {
            poolManager->RecycleSelection(marker.Get());
        } else {
            engine::Object::Destroy(marker.Get());
        }
    }
    _selectionObjects.clear();
}

} // namespace game
