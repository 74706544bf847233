#pragma once

#include "engine/io/Layout.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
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

namespace detail {

template <typename Member>
struct FieldReader;

template <typename T>
struct FieldReader<engine::Handle<T>> {
    static engine::Handle<T> Read(engine::LayoutFields& fields, std::string_view name) {
        if constexpr (std::is_same_v<T, engine::SceneObject>) {
            return Node(fields, name);
        } else {
            return Component<T>(fields, name);
        }
    }
};

template <typename T>
struct FieldReader<std::vector<engine::Handle<T>>> {
    static std::vector<engine::Handle<T>> Read(engine::LayoutFields& fields, std::string_view name) {
        if constexpr (std::is_same_v<T, engine::SceneObject>) {
            return NodeList(fields, name);
        } else {
            return Components<T>(fields, name);
        }
    }
};

} // namespace detail

/// One row of a logic's field table: the field's name in the layout and the member it fills. The
/// member's type says how the field reads: an object, a component, or a list of either.
template <typename Logic>
class Field {
public:
    template <typename Owner, typename Member>
    Field(std::string_view name, Member Owner::*member)
        : m_read([name, member](Logic& logic, engine::LayoutFields& fields) {
              logic.*member = detail::FieldReader<Member>::Read(fields, name);
          }) {}

    void Read(Logic& logic, engine::LayoutFields& fields) const { m_read(logic, fields); }

private:
    std::function<void(Logic&, engine::LayoutFields&)> m_read;
};

/// Reads a logic's field table into it, row by row, so the first bad field is the one reported.
template <typename Logic>
void Bind(Logic& logic, engine::LayoutFields& fields, std::initializer_list<Field<std::type_identity_t<Logic>>> table) {
    for (const auto& row : table) {
        row.Read(logic, fields);
    }
}

} // namespace LayoutNodes

/// Shows or hides the object a handle holds, when it still exists.
inline void SetShown(const engine::Handle<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* alive = object.Get()) {
        alive->SetActive(shown);
    }
}

} // namespace game::ui
