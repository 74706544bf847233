#pragma once

#include "engine/io/Layout.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace game::ui {

/// Readers of a window logic's fields in its layout file: each field names an object of the
/// layout by its path from the top object ("Panel/Next"). An absent or empty field leaves the
/// reference empty; a path to nothing, or to an object without the component, is a layout error.
namespace LayoutNodes {

inline engine::Handle<engine::SceneObject> Node(engine::LayoutFields& fields, std::string_view name) {
    const std::string path = fields.String(name, "");
    if (path.empty()) {
        return {};
    }
    return &fields.ObjectAt(path, name);
}

template <typename T>
engine::Handle<T> Component(engine::LayoutFields& fields, std::string_view name) {
    const std::string path = fields.String(name, "");
    if (path.empty()) {
        return {};
    }
    T* component = fields.ObjectAt(path, name).GetComponent<T>();
    if (component == nullptr) {
        fields.Fail(name, "names an object without the component " + path);
    }
    return component;
}

/// A list field: an array of paths.
inline std::vector<engine::Handle<engine::SceneObject>> NodeList(engine::LayoutFields& fields, std::string_view name) {
    std::vector<engine::Handle<engine::SceneObject>> objects;
    const nlohmann::json& raw = fields.Raw(name);
    if (raw.is_null()) {
        return objects;
    }
    if (!raw.is_array()) {
        fields.Fail(name, "is not a list of paths");
    }
    for (const auto& path : raw) {
        if (!path.is_string()) {
            fields.Fail(name, "is not a list of paths");
        }
        objects.emplace_back(&fields.ObjectAt(path.get<std::string>(), name));
    }
    return objects;
}

template <typename T>
std::vector<engine::Handle<T>> Components(engine::LayoutFields& fields, std::string_view name) {
    std::vector<engine::Handle<T>> components;
    for (const auto& object : NodeList(fields, name)) {
        T* component = object->template GetComponent<T>();
        if (component == nullptr) {
            fields.Fail(name, "names an object without the component " + object->name());
        }
        components.emplace_back(component);
    }
    return components;
}

} // namespace LayoutNodes

/// Shows or hides the object a handle holds, when it still exists.
inline void SetShown(const engine::Handle<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* alive = object.Get()) {
        alive->SetActive(shown);
    }
}

} // namespace game::ui
