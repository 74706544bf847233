#pragma once

#include "engine/io/Layout.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/foundation/hub/LogicBase.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game::ui {

/// One kind's named references of a template: the exposed components of that kind by node name.
struct RefDic {
    std::vector<std::string> keys;
    std::vector<engine::Handle<engine::Behaviour>> values; ///< parallel to keys
    std::string type;                                      ///< the kind's type name (ComponentRegistry)

    /// The node of that name as K, or nullptr (absent, or a value of another kind). The first
    /// lookup builds the name table; a repeated key keeps its first value and is warned about.
    template <typename K>
    K* GetValue(const std::string& key) {
        return dynamic_cast<K*>(Find(key, engine::ComponentRegistry::NameOf<K>()));
    }
    /// Every value in order, each as K or nullptr.
    template <typename K>
    std::vector<K*> GetAllValues() const {
        std::vector<K*> all;
        for (const auto& value : values) {
            all.push_back(dynamic_cast<K*>(value.Get()));
        }
        return all;
    }
    const std::string& UIType() const noexcept { return type; }
    /// Builds the list of kind K for the scope of root (an authoring step: the exposed components
    /// of K at and below root whose nearest reference table is root's).
    template <typename K>
    static RefDic InitTypeData(engine::SceneObject* root) {
        return InitTypeData(root, engine::ComponentRegistry::NameOf<K>(),
                            [](engine::Behaviour* b) { return dynamic_cast<K*>(b) != nullptr; });
    }
    static RefDic InitTypeData(engine::SceneObject* root, const std::string& kind,
                               const std::function<bool(engine::Behaviour*)>& isKind);

private:
    friend class RefDicObj;
    engine::Behaviour* Find(const std::string& key, const std::string& kindName);
    std::optional<std::map<std::string, engine::Handle<engine::Behaviour>>> m_map;
};

/// A template's reference table, on its top object and on any object that opens a nested scope.
class RefDicObj : public engine::Behaviour, public INodeTable {
public:
    static constexpr const char* ExposedTag = "ExposedReference";

    std::vector<RefDic> Refs; ///< at most one list per kind

    /// The node of kind K and that name, or nullptr. A kind the table lacks logs
    /// "[error] No Such Node :" + name; a missing name of a present kind is silent. Throws
    /// std::logic_error when Refs holds two lists of one kind.
    template <typename K>
    K* GetUINode(const std::string& name) {
        RefDic* list = ListOf(engine::ComponentRegistry::NameOf<K>(), name);
        return list != nullptr ? list->template GetValue<K>(name) : nullptr;
    }
    /// All nodes of kind K, or nothing when the table has no list of that kind.
    template <typename K>
    std::optional<std::vector<K*>> GetAllTypeNodes() {
        InitMap();
        auto it = m_kinds->find(engine::ComponentRegistry::NameOf<K>());
        if (it == m_kinds->end()) {
            return std::nullopt;
        }
        return Refs[it->second].template GetAllValues<K>();
    }
    // The window logics' lookups (LogicBase), by the kind's type name.
    engine::Behaviour* FindNode(const std::string& kind, const std::string& name) override;
    std::optional<std::vector<engine::Behaviour*>> AllNodes(const std::string& kind) override;

    /// Builds the kind table once.
    void InitMap();
    /// Drops the kind table; the next lookup rebuilds it from Refs.
    void Clear() noexcept { m_kinds.reset(); }

    /// Registers the layout kind "RefDicObj":
    ///   {"type": "RefDicObj", "Refs": [{"type": KIND, "keys": [...], "values": [PATH, ...]}]}
    /// where each value is the path, from the layout's top object, of an object carrying a KIND.
    static void RegisterLayoutKind();

private:
    RefDic* ListOf(const std::string& kind, const std::string& name);
    std::optional<std::map<std::string, std::size_t>> m_kinds;
};

} // namespace game::ui
