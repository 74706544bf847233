#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Vector.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

/// A layout file that does not parse, or asks for something unknown or of the wrong kind; the
/// message names the file and the field.
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The fields of one component in a layout file, read strictly: a field of the wrong kind, or one
/// the component does not have, is a LayoutError naming the file and the field's path.
class LayoutFields {
public:
    LayoutFields(const nlohmann::json& fields, std::string file, std::string path, SceneObject& root);

    bool Has(std::string_view name) const;
    float Float(std::string_view name, float fallback);
    int Int(std::string_view name, int fallback);
    bool Bool(std::string_view name, bool fallback);
    std::string String(std::string_view name, std::string fallback);
    Vector2 Vec2(std::string_view name, Vector2 fallback);
    Color Colour(std::string_view name, Color fallback);
    /// The raw value (marked read); null when absent.
    const nlohmann::json& Raw(std::string_view name);
    /// A list of texts, such as picture names by index: empty when absent or not a list; an entry
    /// that is not a text reads as empty, so the others keep their indices.
    std::vector<std::string> Strings(std::string_view name);
    /// An object of the layout by its path from the layout's top object ("" is the top object,
    /// "Panel/Close" a grandchild); a LayoutError when there is none.
    SceneObject& ObjectAt(const std::string& path, std::string_view field) const;
    /// Throws for every field that was not read.
    void RejectUnread() const;
    [[noreturn]] void Fail(std::string_view field, std::string_view what) const;

private:
    const nlohmann::json& Get(std::string_view name, nlohmann::json::value_t kind, const char* wanted);

    const nlohmann::json& m_fields;
    std::string m_file;
    std::string m_path;
    SceneObject& m_root;
    std::set<std::string, std::less<>> m_read;
};

class Text;

/// The fields every kind of label reads: "text", "color", "fontSize", "alignment", "richText",
/// "raycastTarget" and "fontStyle".
void ReadTextFields(Text& text, LayoutFields& fields);

/// Component kinds a layout file may name, by their type name ("engine::Image", "UILoadLogic").
/// Main thread only; the engine's own user-interface and drawing kinds are registered from the start.
class ComponentRegistry {
public:
    /// Adds the component to the object and reads its fields.
    using Reader = std::function<Behaviour*(SceneObject&, LayoutFields&)>;

    static void Register(std::string name, std::type_index type, Reader reader);
    template <typename T>
    static void Register(std::string name, std::function<void(T&, LayoutFields&)> read = {}) {
        Register(std::move(name), typeid(T), [read](SceneObject& object, LayoutFields& fields) -> Behaviour* {
            T* component = object.AddComponent<T>();
            if (read) {
                read(*component, fields);
            }
            return component;
        });
    }
    static const Reader* Find(std::string_view name);
    /// The registered name of a type; empty for one never registered.
    static std::string NameOf(std::type_index type);
    template <typename T>
    static std::string NameOf() {
        return NameOf(typeid(T));
    }
};

/// Builds an object tree from a layout file:
///   {"name": ..., "tag": ..., "layer": n, "active": bool,
///    "components": [{"type": "engine::Image", <fields>}, ...], "children": [<object>, ...]}
/// Every object exists before any component is added, so a field may name another object of the
/// layout by path; components are added deepest object first, so the ones below already exist. The tree is made
/// inactive and left so; on any error nothing is left behind.
class Layout {
public:
    /// Throws LayoutError (the file is named in the message) when the file is missing, does not
    /// parse or does not fit.
    static SceneObject* Instantiate(const std::filesystem::path& file, SceneObject* parent);
};

} // namespace engine
