#pragma once

#include "engine/scene/Behaviour.h"

namespace game::ui {

/// Marks a plain object as a named node of its template's reference table.
class UINode : public engine::Behaviour {};

} // namespace game::ui
