/*
 * Looks texts up through one replaceable function, held in a function-local static so that it
 * exists whenever it is first needed.
 */
#include "game/foundation/Locale.h"

namespace game {

namespace {
Locale::Lookup& CurrentLookup() {
    static Locale::Lookup lookup;
    return lookup;
}
} // namespace

std::string Locale::GetProperty(std::string_view key) {
    const auto& lookup = CurrentLookup();
    return lookup ? lookup(key) : std::string(key);
}

void Locale::SetLookup(Lookup lookup) { CurrentLookup() = std::move(lookup); }

} // namespace game
