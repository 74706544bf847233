/*
 * Draws a path as one textured quad per leg and puts particle ghosts on its points. SetPositions
 * stores the path and places the ghosts once; UpdateLine, called from the game manager's
 * UpdateEvent while the component listens, redraws the legs from the stored points.
 * ClearPositions, which OnDisable also calls, empties the path, so UpdateLine draws nothing until
 * new points arrive. The selection markers are separate from the path: the two Display methods
 * take them from a pool and HideSelections gives them back.
 */
#include "game/play/shooter/TrackRender.h"

#include "engine/core/ProcessState.h"
#include "engine/io/Addressables.h"
#include "engine/scene/Graphics.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/CellExtension.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/board/ShooterMode.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/SceneObjectRelease.h"
#include "game/play/PlayServices.h"
#include "game/play/shooter/ISelectionPool.h"
#include "game/play/shooter/modes/ShootModeStateMachine.h"

#include <cmath>

namespace game {

namespace {

void SetShown(engine::SceneObject* object, bool shown) {
    if (object != nullptr && object->activeSelf() != shown) {
        object->SetActive(shown);
    }
}

engine::Vector3 Cross(engine::Vector3 a, engine::Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(engine::Vector3 a, engine::Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
engine::Vector3 Normalised(engine::Vector3 v) {
    const float length = v.magnitude();
    return length > 0 ? v * (1 / length) : engine::Vector3{};
}

void SetStart(engine::ParticleSystem& system, engine::Color value) {
    system.startColorMin = {value.r, value.g, value.b, system.startColorMin.a};
    system.startColorMax = {value.r, value.g, value.b, system.startColorMax.a};
}

} // namespace

// ---- GhostFireComponent -------------------------------------------------------------------------

void GhostFireComponent::SetColor(engine::Color value) {
    if (value == color) {
        return;
    }
    color = value;
    for (auto& system : particleSystems) {
        if (engine::ParticleSystem* s = system.Get()) {
            SetStart(*s, value);
        }
    }
}

void GhostFireComponent::SetExColor(engine::Color value) {
    for (auto& system : exparticleSystems) {
        if (engine::ParticleSystem* s = system.Get()) {
            SetStart(*s, value);
        }
    }
}

// ---- TrackRender --------------------------------------------------------------------------------

std::array<engine::Mesh, 3>& TrackRender::MESH_CACHES() {
    static engine::ProcessState<std::array<engine::Mesh, 3>> caches{"game::TrackRender::MESH_CACHES"};
    return *caches;
}

void TrackRender::Awake() {
    if (const auto shader = engine::Addressables::LoadShader("LineShader.shader")) {
        _LineMaterial = std::make_shared<engine::Material>(shader->name);
        _LineMaterial->renderQueue = LineRenderQueue;
    }
    engine::SceneObject* self = gameObject();
    for (const auto& child : self->children()) {
        if (child->name() == "FirstLineGhost") {
            _FirstGhost = child.get();
        } else if (child->name() == "EndLineGhost") {
            _EndGhost = child.get();
        }
    }
    const auto& children = self->children();
    // The limit counts children of any kind, not ghosts found, so a ghost on the fifth child is
    // not collected.
    for (std::size_t i = 0; i < children.size() && i < static_cast<std::size_t>(MAX_MIDDLE_GHOST_SIZE); ++i) {
        if (auto* ghost = children[i]->GetComponent<GhostFireComponent>()) {
            middleGhost.emplace_back(ghost);
        }
    }
}

void TrackRender::OnEnable() {
    // The flag keeps UpdateLine from being added twice; without a manager it stays false, and
    // OnDisable then has nothing to remove.
    if (GameManager* manager = GameManager::Instance(); manager != nullptr && !m_listening) {
        manager->UpdateEvent.Add(EventCallback<>::Bind<&TrackRender::UpdateLine>(*this));
        m_listening = true;
    }
}

void TrackRender::OnDisable() {
    if (GameManager* manager = GameManager::Instance(); manager != nullptr && m_listening) {
        manager->UpdateEvent.Remove(EventCallback<>::Bind<&TrackRender::UpdateLine>(*this));
    }
    m_listening = false;
    ClearPositions();
}

void TrackRender::OnDestroy() { _BoomGroup = {}; }

bool TrackRender::InBubbleMode() const {
    const ShootModeStateMachine* machine = shootModeStateMachine.Get();
    return machine != nullptr && machine->CurrentMode() == ShooterMode::Bubble;
}

void TrackRender::SetPositions(std::span<const engine::Vector3> points) {
    // A path needs two points; a shorter one would have no leg to put the end ghost on.
    if (points.size() < 2) {
        return;
    }
    positions.assign(points.begin(), points.end());
    const std::size_t count = positions.size();
    // Outside bubble mode, or without a state machine, the first ghost is still moved but its
    // shown state is left as it is.
    if (InBubbleMode()) {
        SetShown(_FirstGhost.Get(), true);
    }
    SetShown(_EndGhost.Get(), true);
    if (engine::SceneObject* first = _FirstGhost.Get()) {
        first->SetPosition(positions[0]);
    }
    if (engine::SceneObject* last = _EndGhost.Get()) {
        // Its forward axis along the last leg: in the plane, a turn about z.
        const engine::Vector3 leg = positions[count - 1] - positions[count - 2];
        // The factor turns radians into degrees: a leg of (1, 1) gives 0.785 and so 45.
        last->SetRotationZ(std::atan2(leg.y, leg.x) * 57.29578f);
        last->SetPosition(positions[count - 1]);
    }
    // Only the inner points get a middle ghost, point i using ghost i - 1: a path of 5 points uses
    // ghosts 0 to 2 for points 1 to 3.
    for (std::size_t i = 1; i + 1 < count; ++i) {
        if (middleGhost.size() < i && ghostTemplate) {
            if (engine::SceneObject* made = ghostTemplate()) {
                made->SetParent(gameObject());
                auto* ghost = made->GetComponent<GhostFireComponent>();
                if (ghost == nullptr) {
                    ghost = made->AddComponent<GhostFireComponent>();
                }
                middleGhost.emplace_back(ghost);
            }
        }
        // Without a template, or when it made nothing, this point has no ghost and the points
        // after it go without too.
        if (i - 1 >= middleGhost.size()) {
            break;
        }
        if (GhostFireComponent* ghost = middleGhost[i - 1].Get()) {
            ghost->gameObject()->SetPosition(positions[i]);
            ghost->SetColor(currentColor);
            SetShown(ghost->gameObject(), true);
        }
    }
    // Ghosts beyond the inner points may still show from a longer path and are hidden: 4 points
    // use ghosts 0 and 1, so hiding starts at 2.
    for (std::size_t i = count >= 2 ? count - 2 : 0; i < middleGhost.size(); ++i) {
        if (GhostFireComponent* ghost = middleGhost[i].Get()) {
            SetShown(ghost->gameObject(), false);
        }
    }
}

void TrackRender::UpdateLine() {
    if (positions.size() < 2) {
        return;
    }
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
        DrawLine(static_cast<int>(i), positions[i], positions[i + 1]);
    }
}

// The first three legs use meshes shared by all renderers, later legs this renderer's own: leg 5
// maps to extra slot 2, and the loop fills the slots up to it. The extra meshes sit behind
// unique_ptr, so a returned reference stays valid when the vector grows.
engine::Mesh& TrackRender::GetMesh(int index) {
    if (index < 3) {
        return MESH_CACHES()[static_cast<std::size_t>(index)];
    }
    const auto extra = static_cast<std::size_t>(index - 3);
    while (m_extraMeshes.size() <= extra) {
        m_extraMeshes.push_back(std::make_unique<engine::Mesh>());
    }
    return *m_extraMeshes[extra];
}

void TrackRender::DrawLine(int index, engine::Vector3 start, engine::Vector3 end) {
    engine::Mesh& mesh = GetMesh(index);
    const float length = engine::Vector3::Distance(start, end);
    // A leg of 2.5 with a suitMaterialLength of 1 repeats the picture 2.5 times; a
    // suitMaterialLength of 0 or less gives 0 and avoids the division.
    const float repeats = suitMaterialLength > 0 ? length / suitMaterialLength : 0.0f;
    mesh.vertices.assign(MESH_VERTICES.begin(), MESH_VERTICES.end());
    mesh.triangles.assign(MESH_TRIANGLES.begin(), MESH_TRIANGLES.end());
    mesh.uv = {{0, 0}, {repeats, 0}, {0, 1}, {repeats, 1}};
    engine::Graphics::DrawMesh(mesh, GetLineTRSMatrix(start, end, {0, 0, 1}, LineWidth), _LineMaterial.get(),
                               BubbleScreen::LayerDefault());
}

// Builds the matrix by columns: the mesh's x runs along the leg, y across it, z along the facing
// direction, and the last column is the start point. The taper comes from MESH_VERTICES: with a
// width of 0.64 the far end is 0.7 * 0.64 = 0.448 across. A leg of zero length leaves d and u
// zero, so the quad has no area.
engine::Matrix4x4 TrackRender::GetLineTRSMatrix(engine::Vector3 startPos, engine::Vector3 endPos,
                                                engine::Vector3 forward, float width) {
    const engine::Vector3 delta = endPos - startPos;
    const float length = delta.magnitude();
    const engine::Vector3 d = Normalised(delta);
    // Taking away the part of forward that lies along the leg keeps the axes perpendicular. For a
    // leg to the right, d is (1, 0, 0), f is (0, 0, 1) and u is (0, -1, 0).
    const engine::Vector3 f = Normalised(forward - d * Dot(forward, d));
    const engine::Vector3 u = Normalised(Cross(d, f));
    engine::Matrix4x4 matrix;
    matrix.SetColumn(0, d * length, 0);
    matrix.SetColumn(1, u * width, 0);
    matrix.SetColumn(2, f, 0);
    matrix.SetColumn(3, startPos, 1);
    return matrix;
}

void TrackRender::SetMaterialTextures(const TextureAtlas& atlas) {
    // Atlases are compared by content, so a different atlas with the same names sets no textures.
    // Only the address is kept, so the atlas last passed has to stay alive until the next call.
    if (lastAtlas != nullptr && *lastAtlas == atlas) {
        return;
    }
    lastAtlas = &atlas;
    if (_LineMaterial) {
        _LineMaterial->SetTexture("_MainTex", atlas._MainTexture);
        _LineMaterial->SetTexture("_TopTex", atlas._TopTexture);
        _LineMaterial->SetTexture("_BottomTex", atlas._BottomTexture);
    }
}

void TrackRender::ClearPositions() {
    positions.clear();
    if (ISelectionPool* pool = hooks::Call(play::PlayServices::Get().SelectionPool); pool != nullptr) {
        HideSelections(pool);
    }
    DisableParticle();
    SetShown(_BoomGroup.Get(), false);
}

void TrackRender::DisableParticle() {
    // Ghosts added for a long path are removed from the back until 4 remain, and those are hidden
    // for reuse: of 6, the last 2 go.
    while (middleGhost.size() > static_cast<std::size_t>(MAX_MIDDLE_GHOST_SIZE)) {
        if (GhostFireComponent* ghost = middleGhost.back().Get()) {
            SceneObjectRelease::RemoveSceneObject(ghost->gameObject());
        }
        middleGhost.pop_back();
    }
    for (auto& ghost : middleGhost) {
        if (ghost.IsAlive()) {
            SetShown(ghost->gameObject(), false);
        }
    }
    SetShown(_FirstGhost.Get(), false);
    SetShown(_EndGhost.Get(), false);
}

void TrackRender::DisplayBoomGroupPosition(ISelectionPool* poolManager, std::span<const int> locations) {
    // Old markers go back before new ones are taken, so each call replaces the previous selection;
    // with no pool they are removed and nothing is shown.
    HideSelections(poolManager);
    if (poolManager == nullptr) {
        return;
    }
    for (int id : locations) {
        if (engine::SceneObject* marker = poolManager->RetrieveSelection()) {
            marker->localPosition =
                BubbleComponent::GetLocalPosition(CellExtension::Row(id), CellExtension::Column(id));
            SelectionObjects.emplace_back(marker);
        }
    }
}

void TrackRender::DisplaySelections(ISelectionPool* poolManager, std::span<engine::SceneObject* const> rowBubbles) {
    HideSelections(poolManager);
    if (poolManager == nullptr) {
        return;
    }
    for (engine::SceneObject* bubble : rowBubbles) {
        if (bubble == nullptr) {
            continue;
        }
        if (engine::SceneObject* marker = poolManager->RetrieveSelection()) {
            // This copies the bubble's world position, while DisplayBoomGroupPosition sets a local
            // one from row and column, which depends on the marker's parent.
            marker->SetPosition(bubble->position());
            SelectionObjects.emplace_back(marker);
        }
    }
}

void TrackRender::HideSelections(ISelectionPool* poolManager) {
    // Callers pass the pool the markers came from, since the list does not record it. Markers
    // already destroyed are skipped.
    for (auto& marker : SelectionObjects) {
        if (!marker.IsAlive()) {
            continue;
        }
        if (poolManager != nullptr) {
            poolManager->RecycleSelection(marker.Get());
        } else {
            SceneObjectRelease::RemoveSceneObject(marker.Get());
        }
    }
    SelectionObjects.clear();
}

} // namespace game
