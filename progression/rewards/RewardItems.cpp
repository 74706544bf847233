/*
 * Builds copies of template objects field by field and fills in their labels and pictures.
 * CopyItem makes the root and CopyLook walks the tree below it, carrying over RectTransform,
 * Image, Text and Animation; other components on a template are not copied. The two setters look a
 * child up by name and do nothing when the item, the child or its component is missing.
 */
#include "progression/rewards/RewardItems.h"

#include "engine/media/Animation.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game::progression {

namespace {

/// The template's look, down its whole tree: its place and size, pictures and labels as authored.
void CopyLook(const engine::SceneObject& from, engine::SceneObject& to) {
    // Expects a fresh target, because components are added without a check for existing ones. A
    // field that is not listed here keeps its default in the copy, so a template that starts to
    // use another one needs a line for it.
    to.localPosition = from.localPosition;
    to.localScale = from.localScale;
    to.localRotationZ = from.localRotationZ;
    if (const auto* rect = from.GetComponent<engine::RectTransform>()) {
        auto* copy = to.AddComponent<engine::RectTransform>();
        copy->anchorMin = rect->anchorMin;
        copy->anchorMax = rect->anchorMax;
        copy->pivot = rect->pivot;
        copy->anchoredPosition = rect->anchoredPosition;
        copy->sizeDelta = rect->sizeDelta;
    }
    if (const auto* image = from.GetComponent<engine::Image>()) {
        auto* copy = to.AddComponent<engine::Image>();
        copy->sprite = image->sprite;
        copy->color = image->color;
        copy->raycastTarget = image->raycastTarget;
        copy->type = image->type;
        copy->fillAmount = image->fillAmount;
    }
    if (const auto* text = from.GetComponent<engine::Text>()) {
        auto* copy = to.AddComponent<engine::Text>();
        copy->text = text->text;
        copy->color = text->color;
        copy->fontSize = text->fontSize;
        copy->alignment = text->alignment;
        copy->richText = text->richText;
        copy->raycastTarget = text->raycastTarget;
        copy->fontStyle = text->fontStyle;
    }
    if (const auto* clips = from.GetComponent<engine::Animation>()) {
        to.AddComponent<engine::Animation>()->CopyClipsFrom(*clips);
    }
    // Each child is created, parented and then filled by the same function, so nesting of any
    // depth is followed, in the template's order.
    for (const auto& child : from.children()) {
        engine::SceneObject* copy = engine::SceneObject::Create(child->name());
        copy->SetParent(&to);
        CopyLook(*child, *copy);
        copy->SetActive(child->activeSelf());
    }
}

} // namespace

// The root's own active state is not carried over, unlike that of its children, so a caller that
// hides its template must not expect the copy to follow it.
engine::SceneObject* CopyItem(const engine::SceneObject& templ, engine::SceneObject* parent) {
    engine::SceneObject* item = engine::SceneObject::Create(templ.name());
    item->SetParent(parent);
    CopyLook(templ, *item);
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
