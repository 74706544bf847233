/*
 * Plays a short counting animation over a list of task results and then removes its own object.
 * Show instantiates the template and stores the results, and Start launches the Run coroutine. Run
 * walks a copy of the rows in order and hands each one to LoadProgress, which redraws the bar and
 * its text through ShowProgress once a frame. With no results, Run removes the object right after
 * its first wait.
 */
#include "progression/season/SeasonNotification.h"

#include "engine/io/Layout.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/field/motion/Animators.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/SceneObjectRelease.h"
#include "localisation/generated/Locale.h"
#include "progression/season/SeasonManager.h"
#include "ui/sound/AudioManager.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/ResourceLoad.h"

#include <algorithm>
#include <string>
#include <utility>

namespace game::progression {

namespace {
void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (text) {
        text->text = value;
    }
}
} // namespace

SeasonNotification* SeasonNotification::Show(std::vector<TaskResult> results, engine::SceneObject* parent) {
    try {
        engine::SceneObject* object = ui::ResourceLoad::Instance().Instantiate(TemplateName, parent);
        auto* notice = object != nullptr ? object->GetComponent<SeasonNotification>() : nullptr;
        if (notice != nullptr) {
            // The results have to arrive before Run ends its opening 0.6 second wait, because an
            // empty list at that point means there is nothing to show.
            notice->SetTaskResult(std::move(results));
        }
        return notice;
    } catch (const std::exception& e) {
        Quenmark::Log::E(std::string("SeasonNotification : ") + e.what());
        return nullptr;
    }
}

void SeasonNotification::ShowProgress(int counted, int total) {
    SetText(taskProgressTex, std::to_string(counted) + "/" + std::to_string(total));
    if (engine::RectTransform* bar = taskProgressImage.Get()) {
        // A task of no bubbles is full, not a division by zero.
        const float fill = total > 0 ? static_cast<float>(counted) / static_cast<float>(total) : 1.0f;
        // Only the bar is clamped, not the text: 70 of 60 reads "70/60" while the width stays at
        // the full 1061.32.
        bar->sizeDelta = {std::clamp(fill, 0.0f, 1.0f) * BarWidth, BarHeight};
    }
}

void SeasonNotification::SetTaskResult(std::vector<TaskResult> results) {
    _results = std::move(results);
    // An empty list leaves the row texts and the bar as the template has them; the title below is
    // written either way.
    if (!_results.empty()) {
        const TaskResult& first = _results.front();
        SetText(taskIndexTex, std::to_string(first.index + 1));
        ShowProgress(first.start, first.total);
    }
    SetText(notificationTitleTex, std::string(Languages::Generated::Locale::SeasonPanelTitle()) + " " +
                                      std::to_string(SeasonManager::GetSeasonIndex() + 1));
}

void SeasonNotification::Start() { StartCoroutine(Run()); }

engine::Routine SeasonNotification::LoadProgress(int start, int end, int total) {
    // A total of 300 gives 5 a frame, about 60 frames for a whole task. A total of 45 would give 0
    // and the loop would never end, so the step is at least 1.
    const int step = std::max(1, total / 60);
    while (start < end) {
        // The min makes the last step land exactly on end: from 298 with a step of 5 to an end of
        // 300, it shows 300 and not 303.
        start = std::min(end, start + step);
        ShowProgress(start, total);
        co_yield engine::WaitForEndOfFrame{};
    }
}

engine::Routine SeasonNotification::Run() {
    _audioSource = gameObject()->GetComponent<engine::AudioSource>();
    co_yield engine::WaitForSeconds{0.6f};
    if (_results.empty()) {
        SceneObjectRelease::RemoveSceneObject(gameObject());
        co_return;
    }
    const int max = SeasonManager::TaskCount;
    // The coroutine is suspended many times inside the loop, so it walks its own copy; replacing
    // _results meanwhile cannot invalidate the row reference.
    const std::vector<TaskResult> rows = _results;
    for (const TaskResult& row : rows) {
        SetText(taskIndexTex, std::to_string(row.index + 1));
        if (row.end >= row.total && ui::AudioManager::SoundEnable()) {
            if (engine::AudioSource* audio = _audioSource.Get()) {
                audio->Play();
            }
        }
        co_yield LoadProgress(row.start, row.end, row.total);
        if (row.end == row.total) {
            co_yield engine::WaitForSeconds{0.24f};
            // Moves the number on to the following task: index 3 was shown as 4 and now becomes 5.
            // After the last task the number stays at TaskCount.
            SetText(taskIndexTex, std::to_string(std::min(row.index + 2, max)));
        }
    }
    co_yield engine::WaitForSeconds{0.6f};
    if (auto* animator = gameObject()->GetComponent<engine::Animator>()) {
        animator->SetTrigger(Animators::Dismiss);
    }
    // The object stays for another 0.25 seconds after the trigger, which leaves the dismissal time
    // to be seen before the removal.
    co_yield engine::WaitForSeconds{0.25f};
    SceneObjectRelease::RemoveSceneObject(gameObject());
}

void SeasonNotification::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<SeasonNotification>(
        "SeasonNotification", [](SeasonNotification& n, engine::LayoutFields& f) {
            game::ui::LayoutNodes::Bind(n, f,
                                        {
                                            {"notificationTitleTex", &SeasonNotification::notificationTitleTex},
                                            {"taskProgressTex", &SeasonNotification::taskProgressTex},
                                            {"taskIndexTex", &SeasonNotification::taskIndexTex},
                                            {"taskProgressImage", &SeasonNotification::taskProgressImage},
                                        });
            // The "Dismiss" trigger's animator, where the template brings none.
            if (n.gameObject()->GetComponent<engine::Animator>() == nullptr) {
                n.gameObject()->AddComponent<engine::Animator>();
            }
        });
}

} // namespace game::progression
