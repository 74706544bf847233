#include "progression/rewards/RewardItems.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game::progression {

engine::SceneObject* CopyItem(const engine::SceneObject& templ, engine::SceneObject* parent) {
    engine::SceneObject* item = engine::SceneObject::Create(templ.name());
    item->SetParent(parent);
    item->localPosition = templ.localPosition;
    item->localScale = templ.localScale;
    if (const auto* image = templ.GetComponent<engine::Image>()) {
        item->AddComponent<engine::Image>()->sprite = image->sprite;
    }
    for (const auto& child : templ.children()) {
        engine::SceneObject* copy = engine::SceneObject::Create(child->name());
        copy->SetParent(item);
        copy->localPosition = child->localPosition;
        copy->localScale = child->localScale;
        if (const auto* text = child->GetComponent<engine::Text>()) {
            copy->AddComponent<engine::Text>()->text = text->text;
        }
        if (const auto* image = child->GetComponent<engine::Image>()) {
            copy->AddComponent<engine::Image>()->sprite = image->sprite;
        }
    }
    return item;
}

void SetChildText(engine::SceneObject* item, const char* child, const std::string& text) {
    if (engine::SceneObject* found = item != nullptr ? item->FindChild(child) : nullptr) {
        if (auto* label = found->GetComponent<engine::Text>()) {
            label->text = text;
        }
    }
}

void SetChildSprite(engine::SceneObject* item, const char* child, const std::string& sprite) {
    if (engine::SceneObject* found = item != nullptr ? item->FindChild(child) : nullptr) {
        if (auto* image = found->GetComponent<engine::Image>()) {
            image->sprite = sprite;
        }
    }
}

} // namespace game::progression
