#pragma once

#include "engine/scene/Vector.h"

#include <map>
#include <optional>
#include <string>

namespace engine {

/// A material: the shader it was made with, the pass last set for immediate-mode drawing and the
/// properties fed to it. The headless backend has no shaders, so the state is what tests read.
class Material {
public:
    explicit Material(std::string shaderName) : m_shader(std::move(shaderName)) {}
    const std::string& shaderName() const noexcept { return m_shader; }
    /// Makes `pass` current for the next drawing; true when the material has it (pass 0 always).
    bool SetPass(int pass);
    int PassesSet() const noexcept { return m_passesSet; }

    void SetFloat(const std::string& name, float value) { m_floats[name] = value; }
    /// The float set under `name`, or none.
    std::optional<float> GetFloat(const std::string& name) const {
        auto found = m_floats.find(name);
        return found != m_floats.end() ? std::optional<float>(found->second) : std::nullopt;
    }

    void SetInt(const std::string& name, int value) { m_ints[name] = value; }
    std::optional<int> GetInt(const std::string& name) const {
        auto found = m_ints.find(name);
        return found != m_ints.end() ? std::optional<int>(found->second) : std::nullopt;
    }
    void SetVector(const std::string& name, Vector4 value) { m_vectors[name] = value; }
    std::optional<Vector4> GetVector(const std::string& name) const {
        auto found = m_vectors.find(name);
        return found != m_vectors.end() ? std::optional<Vector4>(found->second) : std::nullopt;
    }

    /// A texture's placement: offset and scale of its coordinates (the scale defaults to 1, 1).
    void SetTextureOffset(const std::string& name, Vector2 offset) { m_textureOffsets[name] = offset; }
    Vector2 GetTextureOffset(const std::string& name) const {
        auto found = m_textureOffsets.find(name);
        return found != m_textureOffsets.end() ? found->second : Vector2{};
    }
    void SetTextureScale(const std::string& name, Vector2 scale) { m_textureScales[name] = scale; }
    Vector2 GetTextureScale(const std::string& name) const {
        auto found = m_textureScales.find(name);
        return found != m_textureScales.end() ? found->second : Vector2{1, 1};
    }
    /// A texture property by the texture's name (empty: none).
    void SetTexture(const std::string& name, std::string texture) { m_textures[name] = std::move(texture); }
    std::optional<std::string> GetTexture(const std::string& name) const {
        auto found = m_textures.find(name);
        return found != m_textures.end() ? std::optional<std::string>(found->second) : std::nullopt;
    }
    /// Drawing order among transparent things: higher draws later.
    int renderQueue = 2000;

private:
    std::string m_shader;
    int m_passesSet = 0;
    std::map<std::string, float> m_floats;
    std::map<std::string, int> m_ints;
    std::map<std::string, Vector4> m_vectors;
    std::map<std::string, Vector2> m_textureOffsets;
    std::map<std::string, Vector2> m_textureScales;
    std::map<std::string, std::string> m_textures;
};

} // namespace engine
