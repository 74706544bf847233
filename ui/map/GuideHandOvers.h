#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/foundation/guides/IGuideAction.h"
#include "game/foundation/levels/LevelInfo.h"

#include <functional>
#include <optional>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace game::ui {

class LevelLoader;
class NewLevelOperator;

// What the level map and its stations hand the level-list guide steps. The map objects are held
// by handles, so a step that runs after the map has gone finds them gone instead of dangling.

/// The treasure-box steps.
struct BoxOpenAction {
    static constexpr const char* KeyOpenBoxLevel = "OpenBoxLevel";

    /// The 0-based index of the box level just won ("OpenBoxLevel"), 0 for none.
    static inline int openBoxLevel = 0;
    /// The next box level above it, 0 when none was won.
    static inline int nextOpenBoxLevel = 0;
    static inline engine::Handle<NewLevelOperator> LevelOperator;
    static inline engine::Handle<NewLevelOperator> nextLevelOperator;
    static inline engine::Handle<LevelLoader> levelLoader;

    /// Reads "OpenBoxLevel" (default 0) and works out `nextOpenBoxLevel`: the smallest index above
    /// it whose 1-based number is a box level, searched up to `levelCount` (0 when there is none).
    static void SetData(int levelCount);
};

struct ShowBoxAction {
    static inline engine::Handle<LevelLoader> levelLoader;
};

/// The level-list guide of the recorded star fly-in: the station of the "guidestartlevel" level
/// listens for ID_STAR_FLIGHT while the road is built; the guide posts it once under the input
/// lock, with the step's completion.
class GetStarAction final : public IGuideAction {
public:
    static constexpr const char* KeyGuideStartLevel = "guidestartlevel";
    /// The star tutorial's level as the play reads it, and the star count the play records.
    static inline int levelIndex = -1;
    static inline int starCount = 0;

    /// A station listens and "guidestartlevel" (default -1) is 0 or more.
    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return true; }
    int Priority() override { return 170; }
    /// Locks, stores -1 under "guidestartlevel" and posts the flight; the fly-in's callback unlocks
    /// and completes.
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}
};

/// The season banner's flight starts at the station of the level just below the current one.
struct SeasonBannerAction {
    static inline engine::Handle<engine::SceneObject> startPosition;
};

/// The level-start guide of the level list: back on the map after a victory (or when the daily
/// challenge asks for it) it plays the play button's effect and opens "UI_Start" for the level the
/// map offers, then lets the lower guides run at once.
class LevelDialogGuideAction final : public IGuideAction {
public:
    static constexpr const char* KeyLevelDialogGuide = "LevelDialogGuide";
    static constexpr const char* KeyTopestLevelMax = "TopestLevelMax";
    static constexpr float EffectSeconds = 0.7f;

    /// The parent of the map's play button (particles and the clip "Default").
    static inline engine::Handle<engine::SceneObject> okBtn;
    /// The level the map's play button offers; absent before the first road build.
    static inline std::optional<LevelInfo> levelInfo;

    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return true; }
    int Priority() override { return 70; }
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}
};

/// The daily-task guide updates the map's coin label when it pays coins.
struct TaskAction {
    static inline engine::Handle<engine::Text> GoldText;
};

/// Where the reward windows fly coins and booster icons to: the map's coin counter and its booster
/// area (world positions). The map writes them when it is made; they keep their last value after it.
struct RewardFlightTargets {
    static inline engine::Vector3 coinend{};
    static inline engine::Vector3 skillend{};
};

/// Clears every hand-over (tests, and a fresh map).
void ResetGuideHandOvers();

} // namespace game::ui
