#pragma once

#include "game/foundation/LogicData.h"

#include "engine/Behaviour.h"

#include <memory>

namespace game {

/// The base of every window's logic, on the window's root object.
class LogicBase : public engine::Behaviour {
public:
    /// Called once by the window manager when the window is made: keeps the data, then OnLoad.
    void Load(std::shared_ptr<LogicData> data) {
        m_data = data ? std::move(data) : std::make_shared<LogicData>();
        OnLoad(*m_data);
    }
    /// Asks the window manager to close this window.
    void CloseWindow();

protected:
    virtual void OnLoad(LogicData& data) = 0;
    const std::shared_ptr<LogicData>& Data() const noexcept { return m_data; }

private:
    std::shared_ptr<LogicData> m_data;
};

} // namespace game
