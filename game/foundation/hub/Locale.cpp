#include "game/foundation/hub/Locale.h"

#include "runtime/core/Hooks.h"

namespace game {

namespace {
Locale::Services& Current() {
    static Locale::Services services;
    return services;
}
} // namespace

std::string Locale::GetProperty(std::string_view key) {
    const auto& lookup = Current().lookup;
    return lookup ? lookup(key) : std::string(key);
}

void Locale::Initialize() { hooks::Call(Current().initialize); }

void Locale::Install(Services services) { Current() = std::move(services); }

void Locale::SetLookup(Lookup lookup) { Current().lookup = std::move(lookup); }

} // namespace game
