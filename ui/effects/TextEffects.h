#pragma once

#include "engine/ui/UIMesh.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
}

namespace game::ui {

/// Both text effects act on the mesh graphic or the glyph label on their object; switching one on or
/// off has the text rebuilt.

/// Widens every glyph quad of a text by the outline distance and hands its shader what it needs to draw
/// the outline inside: the glyph's own texture rectangle (uv1, uv2), the distance (uv3) and the colour
/// (tangent).
class TextOutline : public engine::BaseMeshEffect {
public:
    engine::Color outlineColor = engine::Color::black();
    engine::Vector2 outlineDistance{1, 1};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ModifyMesh(engine::VertexHelper& vh) override;
};

/// Moves the characters of a text apart by a letter spacing and its lines apart by a line spacing.
class TextSpacing : public engine::BaseMeshEffect {
public:
    float spacing_x = 0;
    float spacing_y = 0;

    void OnEnable() override;
    void OnDisable() override;
    void ModifyMesh(engine::VertexHelper& vh) override;

private:
    std::vector<engine::UIVertex> mVertexList;
};

/// Gives the element's graphic a material whose shader moves a highlight across it.
class UIFlowLight : public engine::Behaviour {
public:
    bool useMask = false;
    std::string flowTexture;
    float startDelay = 0;
    float duration = 1;
    float interval = 0;

    static constexpr int RenderQueue = 3000;

    void Awake() override;
    /// Copies the fields into the material.
    void RefreshMaterial();
    const std::shared_ptr<engine::Material>& material() const noexcept { return m_material; }

private:
    std::shared_ptr<engine::Material> m_material;
};

} // namespace game::ui
