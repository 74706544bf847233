#pragma once

#include "engine/core/Task.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/foundation/common/EventBus.h"
#include "progression/season/SeasonTasks.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class ParticleSystem;
class SceneObject;
class Text;
} // namespace engine

namespace game::ui {
class SwitchImage;
}

namespace game::progression {

/// The level map's entry to the season, on the map's "SeasonBanner": a locked face below top level
/// index 30, else the season's number, the current task's number and progress with a bar, and a
/// red dot while a reward waits; a tap opens "UI-SeasonPanel". It hides itself while a new season
/// waits for its dialog, and plays the progress animation of a banking for SeasonBannerAction.
/// Does nothing while the daily-task switch is on.
class SeasonBanner : public engine::Behaviour {
public:
    static constexpr const char* TemplateName = "SeasonBanner";
    static constexpr int FlyingBubbles = 10;

    engine::Handle<engine::SceneObject> lockGo, unLockGo;
    engine::Handle<engine::Text> lockedTex, unlockedTex, _partTex, progressTex;
    engine::Handle<engine::Image> progressImage;
    engine::Handle<engine::SceneObject> point;
    engine::Handle<engine::ParticleSystem> effect1, effect2, effectPao, effectPaoBig;
    engine::Handle<engine::SceneObject> bubbleTagTarget, SpriteImage, BubbleTag;
    std::vector<std::string> Sprites;
    engine::Handle<ui::SwitchImage> bubbleImage, bubbleImage1;
    engine::Handle<engine::SceneObject> indicator, parts;
    engine::Vector2 _oriPosition{};
    /// The banner's own tap target.
    engine::Handle<engine::Button> button;

    /// Puts the banner's faces (its template) on the map's "SeasonBanner" object; nullptr, logged,
    /// when there is no such object or the template cannot be made.
    static SeasonBanner* Attach(engine::SceneObject* mapBanner);

    void InitializeSeasonState();
    void EnterSeason();
    void SetPointHide();
    void OnSeasonDialogClosed();
    void OnBackToLevel();
    /// The progress animation; ends when it has played (or the banner went).
    engine::Task<void> SetTaskResult(std::vector<TaskResult> results, int seasonEmitBubbles);
    engine::Routine LoadProgress(int start, int end, int total);
    void Locked();
    void Unlocked();
    void Reward();

    static void RegisterLayoutKind();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine PlayResults(std::vector<TaskResult> results);
    void FlyBubble(engine::Vector3 from);
    void ShowProgress(int counted, int total);

    bool m_active = false; ///< created with the daily-task switch off
    ScopedEventConnection m_resetPoint;
    ScopedEventConnection m_seasonInit;
    /// Armed while the new-season dialog waits; kept while the banner is hidden meanwhile.
    ScopedEventConnection m_seasonDialogClosed;
};

} // namespace game::progression
