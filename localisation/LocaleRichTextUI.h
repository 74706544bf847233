#pragma once

#include "engine/ui/Text.h"
#include "localisation/LocaleBinding.h"

#include <string>
#include <utility>
#include <vector>

namespace Languages {

/// A rich-text user-interface label that shows its key in the current language.
class LocaleRichTextUI : public detail::LocaleComponent<LocaleRichTextUI, engine::Text> {
public:
    LocaleRichTextUI() = default;
    explicit LocaleRichTextUI(std::string key, std::vector<std::string> arguments = {})
        : key(std::move(key)), arguments(std::move(arguments)) {}

    void Bind() { BindText(key, arguments, text); }

    std::string key;
    std::vector<std::string> arguments;
};

/// The same label under the name the window templates use.
class RichTextUIEx : public LocaleRichTextUI {
public:
    using LocaleRichTextUI::LocaleRichTextUI;
};

} // namespace Languages
