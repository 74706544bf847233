/*
 * Fills a task card with its icons, texts, progress bar and row of day slots. ReadCard binds the
 * parts from the layout, MakeCardSlots then clones the slot template, and FillCard can afterwards
 * be called for each new state of the record. Filling before the slots exist leaves the row empty
 * without an error. Parts the layout does not bind are skipped, so a card may leave some out.
 * CopyTree also serves the banner's flying icons.
 */
#include "progression/tasks/TaskCard.h"

#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/hub/EnumTaskType.h"
#include "progression/tasks/TaskSystemManager.h"
#include "ui/windows/LayoutNodes.h"

#include <string_view>

namespace game::progression {

namespace {

void SetSprite(const engine::Handle<engine::Image>& image, const std::vector<std::string>& sprites, int index) {
    // An index outside the list keeps the sprite already shown, so data that names an unknown icon
    // leaves the old picture.
    if (engine::Image* i = image.Get(); i != nullptr && index >= 0 && index < static_cast<int>(sprites.size())) {
        i->sprite = sprites[static_cast<std::size_t>(index)];
    }
}

// Walks the path one name at a time. For "completeState/text" the slash at 13 ends the first name
// and the search goes on from 14 below the child found. A missing step gives null, which Show and
// Label ignore.
engine::SceneObject* Child(engine::SceneObject* slot, std::string_view path) {
    engine::SceneObject* at = slot;
    std::size_t from = 0;
    while (at != nullptr && from <= path.size()) {
        const std::size_t slash = path.find('/', from);
        at = at->FindChild(path.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from));
        if (slash == std::string_view::npos) {
            break;
        }
        from = slash + 1;
    }
    return at;
}

void Show(engine::SceneObject* slot, std::string_view path, bool shown) {
    if (engine::SceneObject* part = Child(slot, path)) {
        part->SetActive(shown);
    }
}

void Label(engine::SceneObject* slot, std::string_view path, int number) {
    if (engine::SceneObject* part = Child(slot, path)) {
        if (auto* text = part->GetComponent<engine::Text>()) {
            text->text = std::to_string(number);
        }
    }
}

} // namespace

void TaskCard::ReadCard(engine::LayoutFields& f) {
    RewardIcons = f.Strings("RewardIcons");
    TaskIcons = f.Strings("TaskIcons");
    ui::LayoutNodes::Bind(*this, f,
                          {
                              {"TxtTaskCount", &TaskCard::TxtTaskCount},
                              {"TxtRewardCount", &TaskCard::TxtRewardCount},
                              {"TxtTaskName", &TaskCard::TxtTaskName},
                              {"TxtProgress", &TaskCard::TxtProgress},
                              {"TxtTime", &TaskCard::TxtTime},
                              {"TaskIndex", &TaskCard::TaskIndex},
                              {"TaskGroup", &TaskCard::TaskGroup},
                              {"ImgRewardIcon", &TaskCard::ImgRewardIcon},
                              {"ImgProgress", &TaskCard::ImgProgress},
                              {"ImgTaskIcon", &TaskCard::ImgTaskIcon},
                              {"slicedFilledImage", &TaskCard::slicedFilledImage},
                          });
}

// Meant to run once, after ReadCard. Another call would clone a second row and forget the handles
// of the first, which would then no longer be updated.
void TaskCard::MakeCardSlots() { taskIndexs = MakeSlots(TaskIndex.Get(), TaskGroup.Get()); }

void TaskCard::FillCard(const TaskUserData& record, const TaskData& task, const RewardData& reward) {
    SetSprite(ImgRewardIcon, RewardIcons, reward.categoryConvert);
    SetText(TxtRewardCount, "x" + std::to_string(reward.number));
    // Task categories count from 1 and the sprites from 0, so category 1 takes the first icon. The
    // reward's index above is used unchanged.
    SetSprite(ImgTaskIcon, TaskIcons, task.category - 1);
    if (engine::Text* badge = TxtTaskCount.Get()) {
        const bool goLevel = task.category == static_cast<int>(EnumTaskType::GoLevel);
        // Shown or hidden on every fill, because the same card is reused when the next task has
        // another category.
        badge->gameObject()->SetActive(goLevel);
        if (goLevel) {
            badge->text = std::to_string(task.number);
        }
    }
    SetText(TxtTaskName, TaskSystemManager::GetTaskTitle(task.category, task.number));
    SetText(TxtProgress, std::to_string(record.count) + "/" + std::to_string(task.number));
    // A target of 0 or less is met already: a full bar.
    SetFill(ImgProgress, task.number > 0 ? static_cast<float>(record.count) / static_cast<float>(task.number) : 1.0f);
    FillSlots(taskIndexs, slicedFilledImage.Get(), record.indexTask);
}

std::vector<engine::Handle<engine::SceneObject>> TaskCard::MakeSlots(engine::SceneObject* templ,
                                                                     engine::SceneObject* parent) {
    std::vector<engine::Handle<engine::SceneObject>> slots;
    if (templ == nullptr) {
        return slots;
    }
    // The template serves only as the source and stays hidden. CopyTree does not set the active
    // state of the copy it returns, so each slot is switched on below.
    templ->SetActive(false);
    for (int i = 0; i < TaskSystemManager::DayTaskCount; ++i) {
        engine::SceneObject* slot = CopyTree(*templ, parent != nullptr ? parent : templ->parent());
        const float step = static_cast<float>(i) * 80.0f;
        // A laid-out slot is placed by its anchored position, as its template is.
        if (auto* rect = slot->GetComponent<engine::RectTransform>()) {
            // Added, not assigned, since the copy already has the template's anchored position:
            // slot 0 covers the template's place and slot 3 lies 240 to its right.
            rect->anchoredPosition.x += step;
        } else {
            slot->localPosition = templ->localPosition + engine::Vector3{step, 0, 0};
        }
        slot->SetActive(true);
        slots.emplace_back(slot);
    }
    return slots;
}

// With indexTask 2 the slots 0 to 2 get the complete look with the labels 1 to 3, slot 2 also gets
// the go mark, and the later ones get the plain look. The bar stands at 2/6 and is full at index
// 6.
void TaskCard::FillSlots(const std::vector<engine::Handle<engine::SceneObject>>& slots, engine::Image* bar,
                         int indexTask) {
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        engine::SceneObject* slot = slots[static_cast<std::size_t>(i)].Get();
        if (slot == nullptr) {
            continue;
        }
        // Slots are reused from one fill to the next, so the looks of the previous state have to
        // go first.
        for (const char* look : {"completeState", "goState", "noState"}) {
            Show(slot, look, false);
        }
        if (i <= indexTask) {
            Show(slot, "completeState", true);
            Label(slot, "completeState/text", i + 1);
            Show(slot, "goState", i == indexTask);
        } else {
            Show(slot, "noState", true);
            Label(slot, "noState/text", i + 1);
        }
    }
    if (bar != nullptr) {
        bar->fillAmount = static_cast<float>(indexTask) / 6.0f;
    }
}

// Rebuilds an object and its children by hand. Only name, position, scale, layer, RectTransform,
// Image and Text are carried over; a template that relies on another component or on a rotation
// needs it added here.
engine::SceneObject* TaskCard::CopyTree(const engine::SceneObject& from, engine::SceneObject* parent) {
    engine::SceneObject* copy = engine::SceneObject::Create(from.name());
    // The parent is set before the position and scale, because both are local values relative to
    // it.
    copy->SetParent(parent);
    copy->localPosition = from.localPosition;
    copy->localScale = from.localScale;
    copy->SetLayer(from.layer());
    if (const auto* rect = from.GetComponent<engine::RectTransform>()) {
        auto* made = copy->AddComponent<engine::RectTransform>();
        made->anchorMin = rect->anchorMin;
        made->anchorMax = rect->anchorMax;
        made->pivot = rect->pivot;
        made->anchoredPosition = rect->anchoredPosition;
        made->sizeDelta = rect->sizeDelta;
    }
    if (const auto* image = from.GetComponent<engine::Image>()) {
        auto* made = copy->AddComponent<engine::Image>();
        made->sprite = image->sprite;
        made->color = image->color;
        made->type = image->type;
        made->fillAmount = image->fillAmount;
    }
    if (const auto* text = from.GetComponent<engine::Text>()) {
        auto* made = copy->AddComponent<engine::Text>();
        made->text = text->text;
        made->color = text->color;
        made->fontSize = text->fontSize;
        made->alignment = text->alignment;
    }
    for (const auto& child : from.children()) {
        // Children take over their own active state, so hidden parts stay hidden in the copy. The
        // state of the topmost copy is left to the caller.
        CopyTree(*child, copy)->SetActive(child->activeSelf());
    }
    return copy;
}

void TaskCard::SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) {
        t->text = value;
    }
}

void TaskCard::SetFill(const engine::Handle<engine::Image>& image, float fill) {
    if (engine::Image* i = image.Get()) {
        i->fillAmount = fill;
    }
}

} // namespace game::progression
