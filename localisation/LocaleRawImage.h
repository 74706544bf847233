#pragma once

#include "engine/ui/RawImage.h"
#include "localisation/LocaleBinding.h"

#include <string>
#include <utility>

namespace Languages {

/// A user-interface raw image that shows the whole texture of its key's picture (one of the two
/// picture keys) in the current language; no picture leaves it without a texture.
class LocaleRawImage : public detail::LocaleComponent<LocaleRawImage, engine::RawImage> {
public:
    LocaleRawImage() = default;
    explicit LocaleRawImage(std::string key) : key(std::move(key)) {}

    void Bind() {
        if (auto picture = FindPictureOf(key)) {
            texture = *picture ? (*picture)->name : std::string();
        }
    }

    std::string key;
};

} // namespace Languages
