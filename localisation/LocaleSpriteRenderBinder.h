#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "localisation/LocaleBinding.h"

#include <string>
#include <utility>

namespace Languages {

/// Shows the picture of its key (one of the two picture keys) in the sprite renderer of its own
/// object; no picture clears the sprite.
class LocaleSpriteRenderBinder : public detail::LocaleComponent<LocaleSpriteRenderBinder, engine::Behaviour> {
public:
    LocaleSpriteRenderBinder() = default;
    explicit LocaleSpriteRenderBinder(std::string key) : key(std::move(key)) {}

    void Prepare() {
        _renderer = engine::Handle<engine::SpriteRenderer>(gameObject()->GetComponent<engine::SpriteRenderer>());
    }
    void Bind() {
        engine::SpriteRenderer* renderer = _renderer.Get();
        if (key.empty() || renderer == nullptr) {
            return;
        }
        if (auto picture = FindPictureOf(key)) {
            renderer->sprite = *picture ? (*picture)->name : std::string();
        }
    }

    std::string key;

private:
    engine::Handle<engine::SpriteRenderer> _renderer;
};

} // namespace Languages
