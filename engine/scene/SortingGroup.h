#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {

/// Draws its object and children as one group in the sorting order; disabling it lets them sort
/// on their own again. The headless backend only keeps the state.
class SortingGroup : public Behaviour {
public:
    int sortingOrder = 0;
};

} // namespace engine
