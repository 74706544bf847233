#pragma once

#include "localisation/IRuntime.h"

namespace Languages::Generated {

/// The game's answers to the localisation library: the texts and the two pictures of Locale.
class LanguageRuntime : public IRuntime {
public:
    LocalLanguage GetDefaultLanguage() override;
    std::optional<std::string> FindProperty(std::string_view key) override;
    /// "CoinLevelCongratulation" or "PlaygroundTip5"; any other key throws NotSupportedError
    /// "Can't find picture for key " and the key.
    std::optional<engine::Sprite> FindPicture(std::string_view key) override;
};

} // namespace Languages::Generated
