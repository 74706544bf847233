/*
 * Connects a window's logic to its surroundings: named nodes come from the reference table on the
 * same object, and closing goes through a FoundationServices hook. The typed getters pass through
 * GetNode and FindNode to refNodes, which looks the table up and remembers it.
 */
#include "game/foundation/hub/LogicBase.h"

#include "game/foundation/FoundationServices.h"

namespace game {

LogicBase::Answer LogicBase::AnswerBy(AnswerKind kind, const engine::Behaviour* control) {
    // A null control still gives an answer of the requested kind, only with no object to tap.
    return {kind, control != nullptr ? control->gameObject() : nullptr};
}

void LogicBase::CloseWindow() {
    // Before Load there is no data, so the hook then gets an empty name.
    hooks::Call(FoundationServices::Get().CloseWindow, m_data ? m_data->uiName : std::string());
}

} // namespace game

#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

INodeTable* LogicBase::refNodes() {
    // The handle holds the table as a Behaviour, so a destroyed one is noticed and searched for
    // again; a failed search is not remembered and repeats on the next call.
    if (!m_refNodes.IsAlive() && gameObject() != nullptr) {
        for (engine::Behaviour* component : gameObject()->GetComponents<engine::Behaviour>()) {
            if (dynamic_cast<INodeTable*>(component) != nullptr) {
                m_refNodes = component;
                break;
            }
        }
    }
    return dynamic_cast<INodeTable*>(m_refNodes.Get());
}

engine::Behaviour* LogicBase::FindNode(std::type_index kind, const std::string& name) {
    INodeTable* table = refNodes();
    return table != nullptr ? table->FindNode(engine::ComponentRegistry::NameOf(kind), name) : nullptr;
}

std::vector<engine::Behaviour*> LogicBase::AllNodes(std::type_index kind) {
    INodeTable* table = refNodes();
    if (table == nullptr) {
        return {};
    }
    // A table without a list of this kind gives an empty vector, so callers can loop without a
    // check.
    return table->AllNodes(engine::ComponentRegistry::NameOf(kind)).value_or(std::vector<engine::Behaviour*>{});
}

engine::Text* LogicBase::GetUIText(const std::string& name) { return GetNode<engine::Text>(name); }
engine::Text* LogicBase::GetUIRichText(const std::string& name) { return GetNode<engine::Text>(name); }
engine::Image* LogicBase::GetUIImage(const std::string& name) { return GetNode<engine::Image>(name); }
engine::Button* LogicBase::GetUIButton(const std::string& name) { return GetNode<engine::Button>(name); }
engine::Canvas* LogicBase::GetUICanvas(const std::string& name) { return GetNode<engine::Canvas>(name); }

} // namespace game
