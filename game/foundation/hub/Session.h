#pragma once

#include "engine/core/ProcessState.h"
#include "engine/scene/Behaviour.h"

namespace game {

/// The play of one level, as the foundation sees it. The level play derives from it; the game
/// manager holds the current one by handle.
class Session : public engine::Behaviour {
public:
    ~Session() override = default;

    /// Row 1 acts as the ceiling row (the layout's row 0 is empty); cleared by every level reset.
    static inline engine::ProcessState<bool> isIgnoreOneLine{"game::Session::isIgnoreOneLine", false};

protected:
    Session() = default;
};

} // namespace game
