/*
 * Forwards text lookup and locale start-up to hooks in FoundationServices, keeping this layer
 * independent of the text system.
 */
#include "game/foundation/hub/Locale.h"

#include "game/foundation/FoundationServices.h"

namespace game {

std::string Locale::GetProperty(std::string_view key) {
    // The key itself is handed over as the fallback result.
    return hooks::CallOr(FoundationServices::Get().LocalisedText, std::string(key), key);
}

void Locale::Initialize() { hooks::Call(FoundationServices::Get().InitializeLocale); }

} // namespace game
