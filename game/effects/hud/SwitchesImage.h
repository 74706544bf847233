#pragma once

#include "engine/scene/Behaviour.h"

#include <array>
#include <cstdint>
#include <string>

namespace game {

/// Three pictures for one image, one shown at a time: a change of state puts its picture on the
/// object's image, when it has one.
class SwitchesImage : public engine::Behaviour {
public:
    enum class State : std::int32_t { DEFAULT = 0, SKIN = 1, HIGHLIGHT = 2 };

    State state() const noexcept { return m_state; }
    void SetState(State state);
    /// The picture of the current state.
    const std::string& picture() const noexcept { return pictures[static_cast<std::size_t>(m_state)]; }

    std::array<std::string, 3> pictures; ///< by state: DEFAULT, SKIN, HIGHLIGHT

private:
    State m_state = State::DEFAULT;
};

} // namespace game
