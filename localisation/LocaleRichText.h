#pragma once

#include "engine/ui/Text.h"
#include "localisation/LocaleBinding.h"

#include <string>
#include <utility>
#include <vector>

namespace Languages {

/// A rich-text label in the scene that shows its key in the current language. The engine's text
/// label reads the colour tags itself.
class LocaleRichText : public detail::LocaleComponent<LocaleRichText, engine::Text> {
public:
    LocaleRichText() = default;
    explicit LocaleRichText(std::string key, std::vector<std::string> arguments = {})
        : key(std::move(key)), arguments(std::move(arguments)) {}

    void Bind() { BindText(key, arguments, text); }

    std::string key;
    std::vector<std::string> arguments;
};

} // namespace Languages
