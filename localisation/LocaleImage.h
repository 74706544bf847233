#pragma once

#include "engine/ui/Image.h"
#include "localisation/LocaleBinding.h"

#include <string>
#include <utility>

namespace Languages {

/// A user-interface image that shows the picture of its key (one of the two picture keys) in the
/// current language, as its override sprite; no picture clears the override, so the image's own
/// sprite shows again.
class LocaleImage : public detail::LocaleComponent<LocaleImage, engine::Image> {
public:
    LocaleImage() = default;
    explicit LocaleImage(std::string key) : key(std::move(key)) {}

    void Bind() {
        if (auto picture = FindPictureOf(key)) {
            overrideSprite = *picture ? (*picture)->name : std::string();
        }
    }

    std::string key;
};

} // namespace Languages
