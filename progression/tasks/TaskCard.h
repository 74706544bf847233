#pragma once

#include "engine/scene/Object.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class LayoutFields;
class SceneObject;
class Text;
} // namespace engine

namespace game {
struct TaskUserData;
}

namespace game::progression {

struct RewardData;
struct TaskData;

/// The current daily task as a card: its first reward, its icon and level badge, its title, its
/// progress and the day's seven slots. The map's task banner and the task window both show it,
/// read from the same fields of their templates. Main thread only.
class TaskCard {
public:
    std::vector<std::string> RewardIcons; ///< by RewardType value
    std::vector<std::string> TaskIcons;   ///< by EnumTaskType value - 1
    engine::Handle<engine::Text> TxtTaskCount, TxtRewardCount, TxtTaskName, TxtProgress, TxtTime;
    engine::Handle<engine::Image> ImgRewardIcon, ImgProgress, ImgTaskIcon, slicedFilledImage;
    /// The slot template and the object the seven slots are made under.
    engine::Handle<engine::SceneObject> TaskIndex, TaskGroup;
    std::vector<engine::Handle<engine::SceneObject>> taskIndexs;

    /// Reads the card's fields of a template.
    void ReadCard(engine::LayoutFields& fields);
    /// Makes the seven slots from the slot template.
    void MakeCardSlots();
    /// Shows `task` with `reward` and the record's progress and slots.
    void FillCard(const TaskUserData& record, const TaskData& task, const RewardData& reward);

    /// Fills the seven slots for `indexTask`, and the bar joining them.
    static void FillSlots(const std::vector<engine::Handle<engine::SceneObject>>& slots, engine::Image* bar,
                          int indexTask);
    /// Seven active copies of the slot template under `parent`; the template is hidden.
    static std::vector<engine::Handle<engine::SceneObject>> MakeSlots(engine::SceneObject* templ,
                                                                      engine::SceneObject* parent);
    /// A copy of an object and everything under it: names, places, active flags, rects, pictures and texts.
    static engine::SceneObject* CopyTree(const engine::SceneObject& from, engine::SceneObject* parent);
    static void SetText(const engine::Handle<engine::Text>& text, const std::string& value);
    static void SetFill(const engine::Handle<engine::Image>& image, float fill);
};

} // namespace game::progression
