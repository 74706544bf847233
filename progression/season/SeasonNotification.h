#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "progression/season/SeasonTasks.h"

#include <vector>

namespace engine {
class AudioSource;
class RectTransform;
class SceneObject;
class Text;
} // namespace engine

namespace game::progression {

/// "SeasonNotification": plays one banking's results over the current screen (title, the number
/// of the task being filled, a bar counting up task by task with a sound per completed task), then
/// dismisses and releases itself. Waits in scaled game time.
class SeasonNotification : public engine::Behaviour {
public:
    static constexpr const char* TemplateName = "SeasonNotification";
    static constexpr float BarWidth = 1061.32f;
    static constexpr float BarHeight = 60.0f;

    engine::Handle<engine::Text> notificationTitleTex;
    engine::Handle<engine::Text> taskProgressTex;
    engine::Handle<engine::Text> taskIndexTex;
    engine::Handle<engine::RectTransform> taskProgressImage;
    std::vector<TaskResult> _results;
    engine::Handle<engine::AudioSource> _audioSource;

    /// Makes the notice from its template under `parent` (a scene root when none), hands it the
    /// results and lets its routine run; nullptr, logged, when the template cannot be made.
    static SeasonNotification* Show(std::vector<TaskResult> results, engine::SceneObject* parent = nullptr);

    /// Called by the creator before the routine starts: shows the first row.
    void SetTaskResult(std::vector<TaskResult> results);
    /// Counts the bar from `start` to `end`, max(1, total / 60) a frame.
    engine::Routine LoadProgress(int start, int end, int total);

    static void RegisterLayoutKind();

protected:
    void Start() override;

private:
    engine::Routine Run();
    void ShowProgress(int counted, int total);
};

} // namespace game::progression
