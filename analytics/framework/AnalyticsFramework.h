#pragma once

#include "runtime/core/KContainer.h"

namespace Kelvra {

/// The framework's registration table with the analytics module and its settings added: what the
/// game's composition root hands the container.
class AnalyticsFramework {
public:
    static KTypeTable Table();
    /// Adds the analytics entries to another table.
    static KTypeTable& AddTo(KTypeTable& table);
};

} // namespace Kelvra
