#pragma once

#include "engine/io/Layout.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

#include <string_view>

namespace Kelvra::LayoutNodes {

/// The layout field `name`, a path from the template's top object, as that object's T; none when the
/// field is absent (a template may leave a node out). A path naming no object or no T fails the layout.
template <typename T>
engine::Handle<T> Component(engine::LayoutFields& fields, std::string_view name) {
    if (!fields.Has(name)) {
        return {};
    }
    engine::SceneObject& object = fields.ObjectAt(fields.String(name, ""), name);
    T* component = object.GetComponent<T>();
    if (component == nullptr) {
        fields.Fail(name, "names an object without that component");
    }
    return component;
}

/// The layout field `name` as an object of the template, or none when absent.
inline engine::Handle<engine::SceneObject> Node(engine::LayoutFields& fields, std::string_view name) {
    if (!fields.Has(name)) {
        return {};
    }
    return &fields.ObjectAt(fields.String(name, ""), name);
}

} // namespace Kelvra::LayoutNodes
