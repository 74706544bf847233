#pragma once

#include "engine/formats/Decimal.h"

#include <cstdint>
#include <optional>
#include <string>

// The purchasing framework's product interfaces: the store layer implements them, and the game's
// analytics (below the store) reads a product's order id, price and currency through them.

namespace Kelvra {

using engine::Decimal;

enum class ProductType : std::int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

/// A store product id with its type. Texts that may be missing are std::optional: none differs from "".
class IProductDefinition {
public:
    virtual ~IProductDefinition() = default;
    virtual const std::optional<std::string>& Id() const = 0;
    virtual Kelvra::ProductType ProductType() const = 0;
};

/// The store's data of one product, once a query has brought it.
class IProductMetadata {
public:
    virtual ~IProductMetadata() = default;
    virtual const std::optional<std::string>& LocalizedPriceString() const = 0;
    virtual const std::optional<std::string>& LocalizedTitle() const = 0;
    virtual const std::optional<std::string>& LocalizedDescription() const = 0;
    virtual const std::optional<std::string>& IsoCurrencyCode() const = 0;
    virtual Decimal LocalizedPrice() const = 0;
};

class IProduct : public IProductDefinition, public IProductMetadata {
public:
    virtual const std::optional<std::string>& TransactionID() const = 0;
    virtual const std::optional<std::string>& OrderId() const = 0;
};

} // namespace Kelvra
