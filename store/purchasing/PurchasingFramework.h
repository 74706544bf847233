#pragma once

#include "runtime/core/KContainer.h"

namespace Kelvra {

/// The store's entries of the framework's registration table: the purchasing settings and the game's
/// purchasing module, published as IPurchasing.
class PurchasingFramework {
public:
    static KTypeTable& AddTo(KTypeTable& table);
};

} // namespace Kelvra
