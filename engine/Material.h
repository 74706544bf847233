#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

/// A material's animated properties, kept as state: the headless backend has no shaders, so the
/// floats a component feeds its material are what tests read.
class Material {
public:
    void SetFloat(const std::string& name, float value) { m_floats[name] = value; }
    /// The float set under `name`, or none.
    std::optional<float> GetFloat(const std::string& name) const {
        auto found = m_floats.find(name);
        return found != m_floats.end() ? std::optional<float>(found->second) : std::nullopt;
    }

private:
    std::map<std::string, float> m_floats;
};

} // namespace engine
