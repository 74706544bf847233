#pragma once

#include "engine/scene/Behaviour.h"
#include "game/foundation/hub/LogicData.h"

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {
class Button;
class Canvas;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game {

/// A template's table of named nodes, by component kind (the user-interface layer's reference
/// table implements it). Kinds are the layout registry's type names.
class INodeTable {
public:
    /// The node of that kind and name, or nullptr; a kind the table lacks is logged.
    virtual engine::Behaviour* FindNode(const std::string& kind, const std::string& name) = 0;
    /// Every node of the kind, or nothing when the table has no list of it.
    virtual std::optional<std::vector<engine::Behaviour*>> AllNodes(const std::string& kind) = 0;

protected:
    ~INodeTable() = default;
};

/// The base of every window's logic, on the window's top object. The window manager hands it its
/// data (Load, which calls OnLoad), tells it when the show clip has ended (DidFinishTransition) and
/// calls OnUnload before it releases the window; the logic closes itself with CloseWindow.
class LogicBase : public engine::Behaviour {
public:
    /// How a player who pays nothing answers the window.
    enum class AnswerKind {
        None,         ///< the window names no answer
        Decline,      ///< taps its close or no-thanks control
        TakeReward,   ///< taps the control that takes a free reward
        ClosesItself, ///< waits: the window goes by itself
        Road,         ///< a step of the play (next, play, retry, the privacy acceptance) answers it
    };
    struct Answer {
        AnswerKind kind = AnswerKind::None;
        /// What Decline and TakeReward tap; nullptr when the window has no such control on screen.
        engine::SceneObject* control = nullptr;
    };

    /// The name the window was opened under; set by the manager before Load.
    std::string uiName;

    /// The window's own answer for the scripted player; every window names one.
    virtual Answer PayingNothingAnswer() { return {}; }

    /// Called once by the window manager when the window is made: keeps the data, then OnLoad.
    void Load(std::shared_ptr<LogicData> data) {
        m_data = data ? std::move(data) : std::make_shared<LogicData>();
        OnLoad(*m_data);
    }

    // The manager's hooks, in slot order; empty in the base.
    virtual void DidFinishTransition() {}
    virtual void OnUnload() {}
    virtual void OnGoBack() {}
    /// Asks the window manager to close this window.
    virtual void CloseWindow();

    /// A named node of kind K of the template's reference table, or nullptr.
    template <typename K>
    K* GetNode(const std::string& name) {
        return dynamic_cast<K*>(FindNode(typeid(K), name));
    }
    /// Every node of kind K in the table; empty when it lists none of that kind.
    template <typename K>
    std::vector<K*> GetAllRefType() {
        std::vector<K*> all;
        for (engine::Behaviour* node : AllNodes(typeid(K))) {
            all.push_back(dynamic_cast<K*>(node));
        }
        return all;
    }
    engine::Text* GetUIText(const std::string& name);
    engine::Text* GetUIRichText(const std::string& name);
    engine::Image* GetUIImage(const std::string& name);
    engine::Button* GetUIButton(const std::string& name);
    engine::Canvas* GetUICanvas(const std::string& name);

protected:
    virtual void OnLoad(LogicData& /*data*/) {}
    /// An answer tapping that control's object; a missing control leaves none to tap.
    static Answer AnswerBy(AnswerKind kind, const engine::Behaviour* control);
    const std::shared_ptr<LogicData>& Data() const noexcept { return m_data; }
    /// The reference table on this object, found on first use.
    INodeTable* refNodes();

private:
    engine::Behaviour* FindNode(std::type_index kind, const std::string& name);
    std::vector<engine::Behaviour*> AllNodes(std::type_index kind);

    std::shared_ptr<LogicData> m_data;
    engine::Handle<engine::Behaviour> m_refNodes;
};

} // namespace game
