/*
 * Looks up a template's exposed components by kind and node name, and builds the lists that those
 * lookups read. A RefDicObj finds the list of a kind through an index made on first use, and the
 * RefDic it reaches finds the node through its own name map, also made on first use. The lists
 * come from InitTypeData, which gathers them from an object tree, or from the layout reader
 * registered at the end. Since both indexes are kept once built, the lists should be complete
 * before the first lookup.
 */
#include "ui/windows/RefDic.h"

#include "engine/core/Console.h"
#include "engine/scene/SceneObject.h"

#include <stdexcept>

namespace game::ui {

// Copies keys and values into a map on the first call and answers from it afterwards, so later
// edits of the two vectors do not show here. A key without a value at its index gets an empty
// handle, and kindName serves only the warning text.
engine::Behaviour* RefDic::Find(const std::string& key, const std::string& kindName) {
    if (!m_map) {
        m_map.emplace();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (m_map->contains(keys[i])) {
                engine::Console::LogWarning("[warning]  same key :" + keys[i] + "  type: " + kindName);
                continue;
            }
            m_map->emplace(keys[i], i < values.size() ? values[i] : engine::Handle<engine::Behaviour>());
        }
    }
    auto it = m_map->find(key);
    return it == m_map->end() ? nullptr : it->second.Get();
}

namespace {

// The search starts at the parent, so a table on the object itself does not count. That lets a
// nested table be assigned to the scope around it.
engine::SceneObject* NearestTableAbove(engine::SceneObject* object) {
    for (engine::SceneObject* up = object->parent(); up != nullptr; up = up->parent()) {
        if (up->GetComponent<RefDicObj>() != nullptr) {
            return up;
        }
    }
    return nullptr;
}

// Visits the object before its children, depth first. This order decides the order of a built list
// and which of two equal names is kept.
void Walk(engine::SceneObject* object, const std::function<void(engine::SceneObject*)>& visit) {
    visit(object);
    for (const auto& child : object->children()) {
        Walk(child.get(), visit);
    }
}

} // namespace

// Tests each component at and below root against three conditions: the kind, the exposed tag and
// the scope. For root R with a nested table N, an exposed label under R goes into R's list, and
// one under N is skipped because its nearest table is N's.
RefDic RefDic::InitTypeData(engine::SceneObject* root, const std::string& kind,
                            const std::function<bool(engine::Behaviour*)>& isKind) {
    RefDic made;
    made.type = kind;
    const bool kindIsTable = kind == engine::ComponentRegistry::NameOf<RefDicObj>();
    Walk(root, [&](engine::SceneObject* object) {
        for (const auto& component : object->components()) {
            if (!isKind(component.get()) || object->tag() != RefDicObj::ExposedTag) {
                continue;
            }
            // Root has no enclosing scope to look for; its own components count only if it carries
            // a table itself.
            if (object == root) {
                if (root->GetComponent<RefDicObj>() == nullptr) {
                    engine::Console::LogError("[error] " + kind + " on " + object->name() +
                                              ": a kind's list and its reference table must not share an object");
                    continue;
                }
            } else {
                engine::SceneObject* scope = NearestTableAbove(object);
                if (scope == nullptr) {
                    engine::Console::LogError("[error]父物体至少需要一个RefdicObj : " + object->name());
                    continue;
                }
                const bool ownTable = object->GetComponent<RefDicObj>() != nullptr;
                // An object with its own table keeps its other components in that table, so they
                // are skipped here. Its table component is the exception: when the kind is
                // RefDicObj, the outer list takes it, which links the outer scope to the nested
                // one.
                if (scope != root || (!kindIsTable && ownTable)) {
                    continue;
                }
            }
            // Keys are node names, so the first object of a name wins. Two matching components on
            // one object clash in the same way.
            if (std::find(made.keys.begin(), made.keys.end(), object->name()) != made.keys.end()) {
                engine::Console::LogError("[Error] Init Refdic Add Same Key Item : " + object->name() +
                                          " of  type:" + kind);
                continue;
            }
            made.keys.push_back(object->name());
            made.values.emplace_back(component.get());
        }
    });
    return made;
}

// Maps each kind to its index in Refs: lists for kinds A and B give A to 0 and B to 1. After lists
// are reordered or removed, Clear must run before the next lookup. The map is filled locally
// first, so a throw leaves m_kinds unset and the next call checks again.
void RefDicObj::InitMap() {
    if (m_kinds) {
        return;
    }
    std::map<std::string, std::size_t> kinds;
    for (std::size_t i = 0; i < Refs.size(); ++i) {
        if (!kinds.emplace(Refs[i].type, i).second) {
            throw std::logic_error("the reference table of " +
                                   (gameObject() ? gameObject()->name() : std::string("?")) + " holds two lists of " +
                                   Refs[i].type);
        }
    }
    m_kinds = std::move(kinds);
}

// The name is used only for the log. The pointer returned points into Refs and does not survive a
// change of that vector's size.
RefDic* RefDicObj::ListOf(const std::string& kind, const std::string& name) {
    InitMap();
    auto it = m_kinds->find(kind);
    if (it == m_kinds->end()) {
        engine::Console::LogError("[error] No Such Node :" + name);
        return nullptr;
    }
    return &Refs[it->second];
}

engine::Behaviour* RefDicObj::FindNode(const std::string& kind, const std::string& name) {
    RefDic* list = ListOf(kind, name);
    return list != nullptr ? list->Find(name, kind) : nullptr;
}

// Keeps the list's order and length, with nullptr where a handle yields no component. A present
// but empty list gives an empty vector, unlike the nullopt of a missing kind.
std::optional<std::vector<engine::Behaviour*>> RefDicObj::AllNodes(const std::string& kind) {
    InitMap();
    auto it = m_kinds->find(kind);
    if (it == m_kinds->end()) {
        return std::nullopt;
    }
    std::vector<engine::Behaviour*> all;
    for (const auto& value : Refs[it->second].values) {
        all.push_back(value.Get());
    }
    return all;
}

void RefDicObj::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<RefDicObj>("RefDicObj", [](RefDicObj& table, engine::LayoutFields& f) {
        const nlohmann::json& refs = f.Raw("Refs");
        if (refs.is_null()) {
            return;
        }
        if (!refs.is_array()) {
            f.Fail("Refs", "wants a list");
        }
        for (std::size_t i = 0; i < refs.size(); ++i) {
            const std::string field = "Refs[" + std::to_string(i) + "]";
            const nlohmann::json& list = refs[i];
            // The size test rejects extra members: with the three names present, a count of 3
            // leaves room for nothing else. The code below indexes both arrays with k and relies
            // on their equal lengths.
            if (!list.is_object() || !list.contains("type") || !list["type"].is_string() || !list.contains("keys") ||
                !list["keys"].is_array() || !list.contains("values") || !list["values"].is_array() ||
                list["keys"].size() != list["values"].size() || list.size() != 3) {
                f.Fail(field, "wants {\"type\": kind, \"keys\": [...], \"values\": [...]} of equal lengths");
            }
            RefDic dic;
            dic.type = list["type"].get<std::string>();
            // The kind has to be registered before a layout that refers to it is read.
            if (engine::ComponentRegistry::Find(dic.type) == nullptr) {
                f.Fail(field + ".type", "names an unknown component: " + dic.type);
            }
            for (std::size_t k = 0; k < list["keys"].size(); ++k) {
                const std::string valueField = field + ".values[" + std::to_string(k) + "]";
                if (!list["keys"][k].is_string() || !list["values"][k].is_string()) {
                    f.Fail(valueField, "wants texts for the key and the path");
                }
                engine::SceneObject& node = f.ObjectAt(list["values"][k].get<std::string>(), valueField);
                engine::Behaviour* value = nullptr;
                for (const auto& component : node.components()) {
                    // The kind by its registered name: the same text lookups use.
                    const engine::Behaviour& held = *component;
                    // Compares the exact runtime type, so a component derived from the wanted kind
                    // does not match under its own name. The first match on the object is taken.
                    if (engine::ComponentRegistry::NameOf(typeid(held)) == dic.type) {
                        value = component.get();
                        break;
                    }
                }
                if (value == nullptr) {
                    f.Fail(valueField, "names an object without a " + dic.type);
                }
                dic.keys.push_back(list["keys"][k].get<std::string>());
                dic.values.emplace_back(value);
            }
            table.Refs.push_back(std::move(dic));
        }
    });
}

} // namespace game::ui
