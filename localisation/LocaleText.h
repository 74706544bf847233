#pragma once

#include "engine/ui/Text.h"
#include "localisation/LocaleBinding.h"

#include <string>
#include <utility>
#include <vector>

namespace Languages {

/// A text label that shows its key in the current language.
class LocaleText : public detail::LocaleComponent<LocaleText, engine::Text> {
public:
    LocaleText() = default;
    explicit LocaleText(std::string key, std::vector<std::string> arguments = {})
        : key(std::move(key)), arguments(std::move(arguments)) {}

    void Bind() { BindText(key, arguments, text); }

    std::string key;
    std::vector<std::string> arguments;
};

} // namespace Languages
