/*
 * Implements value comparison for product definitions, the read side of a product and the builder
 * that collects definitions into a set. The set's hash and equality functors go through
 * ProductDefinition's own GetHashCode and Equals, so two separately made definitions with the same
 * id and type count as one.
 */
#include "store/purchasing/Product.h"

#include <functional>
#include <stdexcept>

namespace Kelvra {

namespace {
// The accessors below return references, so the "no metadata" answer needs an object that outlives
// the call; a temporary would dangle.
const std::optional<std::string> None;
}

std::string ToString(ProductType type) {
    switch (type) {
    case ProductType::Consumable: return "Consumable";
    case ProductType::NonConsumable: return "NonConsumable";
    case ProductType::Subscription: return "Subscription";
    }
    // A number cast to the enumeration from outside its range gets here, so 7 would print as "7".
    return std::to_string(static_cast<std::int32_t>(type));
}

// Another implementation of the interface is never equal, even with the same id. Two definitions
// without ids are equal when their types match.
bool ProductDefinition::Equals(const IProductDefinition& other) const {
    const auto* same = dynamic_cast<const ProductDefinition*>(&other);
    return same != nullptr && same->m_id == m_id && same->m_type == m_type;
}

std::size_t ProductDefinition::GetHashCode() const {
    const auto type = static_cast<std::size_t>(m_type);
    return m_id ? (std::hash<std::string>{}(*m_id) * 397) ^ type : type;
}

// The check is on the member, because the parameter has already been moved from. Id, ProductType
// and Definition dereference it unchecked.
Product::Product(std::shared_ptr<const IProductDefinition> productDefinition)
    : m_definition(std::move(productDefinition)) {
    if (m_definition == nullptr) {
        throw std::invalid_argument("Value cannot be null. (Parameter 'productDefinition')");
    }
}

const std::optional<std::string>& Product::LocalizedPriceString() const {
    return m_metadata ? m_metadata->LocalizedPriceString() : None;
}
const std::optional<std::string>& Product::LocalizedTitle() const {
    return m_metadata ? m_metadata->LocalizedTitle() : None;
}
const std::optional<std::string>& Product::LocalizedDescription() const {
    return m_metadata ? m_metadata->LocalizedDescription() : None;
}
const std::optional<std::string>& Product::IsoCurrencyCode() const {
    return m_metadata ? m_metadata->IsoCurrencyCode() : None;
}
Decimal Product::LocalizedPrice() const { return m_metadata ? m_metadata->LocalizedPrice() : Decimal{}; }

// The enumeration's ToString needs its namespace here, since this member hides it.
std::string Product::ToString() const {
    return "{Id:" + Id().value_or("") + ", ProductType:" + Kelvra::ToString(ProductType()) +
           ", LocalizedPriceString:" + LocalizedPriceString().value_or("") +
           ", LocalizedTitle:" + LocalizedTitle().value_or("") + "}";
}

// Must agree with ProductDefinitionEqual: a ProductDefinition hashes by value, anything else, null
// included, by address.
std::size_t ProductDefinitionHash::operator()(const std::shared_ptr<const IProductDefinition>& d) const {
    if (const auto* own = dynamic_cast<const ProductDefinition*>(d.get())) {
        return own->GetHashCode();
    }
    return std::hash<const void*>{}(d.get());
}

bool ProductDefinitionEqual::operator()(const std::shared_ptr<const IProductDefinition>& a,
                                        const std::shared_ptr<const IProductDefinition>& b) const {
    if (const auto* own = dynamic_cast<const ProductDefinition*>(a.get()); own != nullptr && b != nullptr) {
        return own->Equals(*b);
    }
    // Foreign definitions and null are equal only to the same pointer.
    return a == b;
}

IProductDefinitionBuilder& ProductDefinitionBuilder::AddProduct(std::optional<std::string> productId,
                                                                ProductType productType) {
    m_set.insert(Build(std::move(productId), productType));
    return *this;
}

// Swapping hands over the collected set and leaves m_set empty for the next round.
ProductDefinitionSet ProductDefinitionBuilder::Build() {
    ProductDefinitionSet out;
    out.swap(m_set);
    return out;
}

std::shared_ptr<const IProductDefinition> ProductDefinitionBuilder::Build(std::optional<std::string> productId,
                                                                          ProductType productType) {
    return std::make_shared<ProductDefinition>(std::move(productId), productType);
}

} // namespace Kelvra
