#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "localisation/LocaleBinding.h"

#include <string>
#include <utility>
#include <vector>

namespace Languages {

/// Shows its key in the text mesh of its own object; nothing when the object has none.
class LocaleTextMeshBinder : public detail::LocaleComponent<LocaleTextMeshBinder, engine::Behaviour> {
public:
    LocaleTextMeshBinder() = default;
    explicit LocaleTextMeshBinder(std::string key, std::vector<std::string> arguments = {})
        : key(std::move(key)), arguments(std::move(arguments)) {}

    void Prepare() { _textMesh = engine::Handle<engine::Text>(gameObject()->GetComponent<engine::Text>()); }
    void Bind() {
        if (engine::Text* mesh = _textMesh.Get()) {
            BindText(key, arguments, mesh->text);
        }
    }

    std::string key;
    std::vector<std::string> arguments;

private:
    engine::Handle<engine::Text> _textMesh;
};

} // namespace Languages
