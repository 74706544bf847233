#pragma once

#include "engine/Behaviour.h"

namespace game::ui {

/// Marks a plain object as a named node of its template's reference table.
class UINode : public engine::Behaviour {};

} // namespace game::ui
