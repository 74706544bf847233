/*
 * Looks up what localised components show, leaving a component alone when its key is empty.
 */
#include "localisation/LocaleBinding.h"

#include "localisation/LocaleRuntime.h"

namespace Languages {

void BindText(const std::string& key, const std::vector<std::string>& arguments, std::string& text) {
    if (key.empty()) {
        return;
    }
    LocaleRuntime& runtime = LocaleRuntime::Instance();
    if (arguments.empty()) {
        // A key without text clears the label instead of keeping the old text.
        text = runtime.FindProperty(key).value_or(std::string());
        return;
    }
    if (FormatLocaleResult result = runtime.GetFormatLocale(key, arguments); !result.Failed()) {
        text = std::move(result.text);
    }
}

std::optional<std::optional<engine::Sprite>> FindPictureOf(const std::string& key) {
    if (key.empty()) {
        return std::nullopt;
    }
    // The outer optional is set even when no picture was found, so the caller clears its picture.
    return LocaleRuntime::Instance().FindPicture(key);
}

} // namespace Languages
