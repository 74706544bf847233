/*
 * Holds the data side of the shop: what a product is (its definition), what the store says about
 * it (its metadata) and the Product that joins the two. A Product starts with a definition alone
 * and answers the localized getters with empty values until SetProductMetadata supplies the rest.
 * ProductDefinitionSet removes duplicates by value through the hash and equality functors, and the
 * builder fills such a set.
 */
#pragma once

#include "engine/formats/Decimal.h"
#include "runtime/services/IProduct.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

namespace Kelvra {

using engine::Decimal;

/// "Consumable", "NonConsumable", "Subscription" (the number for a value outside the enumeration).
std::string ToString(ProductType type);

// Has no setters, so its hash cannot change while it is a key in a ProductDefinitionSet.
class ProductDefinition final : public IProductDefinition {
public:
    ProductDefinition(std::optional<std::string> id, Kelvra::ProductType type) : m_id(std::move(id)), m_type(type) {}

    const std::optional<std::string>& Id() const override { return m_id; }
    // The return type is qualified because this method's name hides the enumeration inside the
    // class.
    Kelvra::ProductType ProductType() const override { return m_type; }

    /// Equal when both are ProductDefinitions with the same id (ordinal) and type.
    bool Equals(const IProductDefinition& other) const;
    /// hash(Id) * 397 ^ type, or the type alone without an id.
    std::size_t GetHashCode() const;

private:
    // None and an empty string are different ids, both for Equals and for the set.
    std::optional<std::string> m_id;
    Kelvra::ProductType m_type;
};

// Public fields are filled in directly and read back through the interface. Product keeps it as a
// pointer to const, so fill it before handing it over.
class ProductMetadata final : public IProductMetadata {
public:
    const std::optional<std::string>& LocalizedPriceString() const override { return PriceString; }
    const std::optional<std::string>& LocalizedTitle() const override { return Title; }
    const std::optional<std::string>& LocalizedDescription() const override { return Description; }
    const std::optional<std::string>& IsoCurrencyCode() const override { return CurrencyCode; }
    Decimal LocalizedPrice() const override { return Price; }

    std::optional<std::string> PriceString;
    std::optional<std::string> Title;
    std::optional<std::string> Description;
    std::optional<std::string> CurrencyCode;
    Decimal Price;
};

/// A catalogue product: its definition, the store's data once queried and the latest transaction's ids.
class Product final : public IProduct {
public:
    /// Throws std::invalid_argument naming "productDefinition" when there is none.
    explicit Product(std::shared_ptr<const IProductDefinition> productDefinition);

    /// "{Id:x, ProductType:Consumable, LocalizedPriceString:..., LocalizedTitle:...}", empty for missing parts.
    std::string ToString() const;

    const std::optional<std::string>& TransactionID() const override { return m_transactionId; }
    // Passing std::nullopt clears the id; PurchasingModule::ConfirmPendingPurchase then does
    // nothing for this product.
    void SetTransactionID(std::optional<std::string> value) { m_transactionId = std::move(value); }
    const std::optional<std::string>& OrderId() const override { return m_orderId; }
    void SetOrderId(std::optional<std::string> value) { m_orderId = std::move(value); }

    // Null until metadata is set, which is how PurchasingModule::AvailableProducts tells queried
    // products from the others.
    const std::shared_ptr<const IProductMetadata>& ProductMetadata() const noexcept { return m_metadata; }
    void SetProductMetadata(std::shared_ptr<const IProductMetadata> metadata) { m_metadata = std::move(metadata); }
    // Never dangles while the product lives, since the constructor refuses a null definition and
    // nothing replaces it later.
    const IProductDefinition& Definition() const noexcept { return *m_definition; }

    const std::optional<std::string>& Id() const override { return m_definition->Id(); }
    Kelvra::ProductType ProductType() const override { return m_definition->ProductType(); }
    const std::optional<std::string>& LocalizedPriceString() const override;
    const std::optional<std::string>& LocalizedTitle() const override;
    const std::optional<std::string>& LocalizedDescription() const override;
    const std::optional<std::string>& IsoCurrencyCode() const override;
    Decimal LocalizedPrice() const override;

private:
    std::shared_ptr<const IProductMetadata> m_metadata;
    // Never null after construction; shared, so the same definition may also sit in a
    // ProductDefinitionSet.
    std::shared_ptr<const IProductDefinition> m_definition;
    std::optional<std::string> m_transactionId;
    std::optional<std::string> m_orderId;
};

// Use together with ProductDefinitionEqual: both treat a ProductDefinition by value and any other
// implementation by address, as an unordered set requires equal keys to have equal hashes.
struct ProductDefinitionHash {
    std::size_t operator()(const std::shared_ptr<const IProductDefinition>& d) const;
};
struct ProductDefinitionEqual {
    bool operator()(const std::shared_ptr<const IProductDefinition>& a,
                    const std::shared_ptr<const IProductDefinition>& b) const;
};
using ProductDefinitionSet =
    std::unordered_set<std::shared_ptr<const IProductDefinition>, ProductDefinitionHash, ProductDefinitionEqual>;

// The two Build overloads do different jobs: without arguments it hands out the collected set,
// with an id and a type it makes one definition.
class IProductDefinitionBuilder {
public:
    virtual ~IProductDefinitionBuilder() = default;
    virtual IProductDefinitionBuilder& AddProduct(std::optional<std::string> productId, ProductType productType) = 0;
    virtual ProductDefinitionSet Build() = 0;
    virtual std::shared_ptr<const IProductDefinition> Build(std::optional<std::string> productId,
                                                            ProductType productType) = 0;
};

class ProductDefinitionBuilder final : public IProductDefinitionBuilder {
public:
    /// Adds a definition of exactly that id (no trimming); an equal one already added stays single.
    IProductDefinitionBuilder& AddProduct(std::optional<std::string> productId, ProductType productType) override;
    /// The definitions collected so far; the builder starts over empty.
    ProductDefinitionSet Build() override;
    // Makes a single definition without adding it to the set; AddProduct uses it for its insert.
    std::shared_ptr<const IProductDefinition> Build(std::optional<std::string> productId,
                                                    ProductType productType) override;

private:
    // Emptied by the Build without arguments, so definitions from one round do not leak into the
    // next.
    ProductDefinitionSet m_set;
};

} // namespace Kelvra
