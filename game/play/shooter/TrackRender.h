#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Color.h"
#include "engine/scene/Material.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Object.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Vector.h"
#include "game/foundation/settings/SceneObjectTemplate.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace game {

class ISelectionPool;
class ShootModeStateMachine;

/// A particle ghost of the older aim track: its particle systems take the bullet's colour.
class GhostFireComponent : public engine::Behaviour {
public:
    std::vector<engine::Handle<engine::ParticleSystem>> particleSystems;
    std::vector<engine::Handle<engine::ParticleSystem>> exparticleSystems;
    /// The last colour applied.
    engine::Color color{0, 0, 0, 0};

    /// Sets the start colour range of every system to the colour's red, green and blue, each end
    /// keeping its own alpha; nothing when it is the colour already applied.
    void SetColor(engine::Color value);
    /// The same on the extra systems, always, without remembering the colour.
    void SetExColor(engine::Color value);
};

/// The older aim track: a textured line mesh per leg of the path, drawn every frame with the line
/// shader, and particle ghosts at the start, the reflections and the end. Nothing in the play feeds
/// it points; it is kept complete for scenes that carry it. Main thread only.
class TrackRender : public engine::Behaviour {
public:
    /// The three pictures of a look.
    struct TextureAtlas {
        std::string _MainTexture;
        std::string _TopTexture;
        std::string _BottomTexture;
        bool operator==(const TextureAtlas&) const = default;
    };

    static constexpr int MAX_MIDDLE_GHOST_SIZE = 4;
    static constexpr std::array<engine::Vector3, 4> MESH_VERTICES{
        engine::Vector3{0, -0.5f, 0}, engine::Vector3{1, -0.35f, 0}, engine::Vector3{0, 0.5f, 0},
        engine::Vector3{1, 0.35f, 0}};
    static constexpr std::array<int, 6> MESH_TRIANGLES{0, 1, 3, 3, 2, 0};
    static constexpr float LineWidth = 0.64f;
    static constexpr int LineRenderQueue = 2999;

    std::vector<engine::Vector3> positions;
    std::vector<engine::Handle<GhostFireComponent>> middleGhost;
    std::vector<engine::Handle<engine::SceneObject>> SelectionObjects;
    engine::Handle<engine::SceneObject> _BoomGroup;
    std::shared_ptr<engine::Material> _LineMaterial;
    /// The path length one repeat of the line's picture covers.
    float suitMaterialLength = 1;
    engine::Handle<ShootModeStateMachine> shootModeStateMachine;
    TextureAtlas _RedAtlas, _YellowAtlas, _BlueAtlas, _PinkAtlas, _OrangeAtlas, _CyanAtlas, _GreenAtlas, _PaintAtlas,
        _BombAtlas, _RocketAtlas, _LaserAtlas;
    const TextureAtlas* lastAtlas = nullptr;
    engine::Handle<engine::SceneObject> _FirstGhost;
    engine::Handle<engine::SceneObject> _EndGhost;
    /// Makes a middle ghost when there are too few.
    SceneObjectTemplate ghostTemplate;
    engine::Color currentColor = engine::Color::white();

    /// Loads "LineShader.shader" into the line material and finds the ghosts among its children.
    void Awake() override;
    /// Draws every frame from the game manager's frame list while enabled.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Takes a path of two or more points and puts the ghosts on it; fewer points change nothing.
    void SetPositions(std::span<const engine::Vector3> points);
    /// Draws each leg's line mesh (per frame).
    void UpdateLine();
    void DrawLine(int index, engine::Vector3 start, engine::Vector3 end);
    /// The placement of a line quad: x from start (0) to end (1), `width` across at the start.
    static engine::Matrix4x4 GetLineTRSMatrix(engine::Vector3 startPos, engine::Vector3 endPos, engine::Vector3 forward,
                                              float width);
    void SetMaterialTextures(const TextureAtlas& atlas);
    void SetBubbleColor(engine::Color /*color*/) {}
    void SetSkill(int /*mode*/) {}
    void ClearPositions();
    void DisableParticle();

    /// Pool markers on cells, and on the bubbles of a row.
    void DisplayBoomGroupPosition(ISelectionPool* poolManager, std::span<const int> locations);
    void DisplaySelections(ISelectionPool* poolManager, std::span<engine::SceneObject* const> rowBubbles);
    void HideSelections(ISelectionPool* poolManager);

private:
    engine::Mesh& GetMesh(int index);
    bool InBubbleMode() const;

    static std::array<engine::Mesh, 3>& MESH_CACHES();
    std::vector<std::unique_ptr<engine::Mesh>> m_extraMeshes; ///< legs from the fourth on, reused
    bool m_listening = false;
};

} // namespace game
