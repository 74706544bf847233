#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/foundation/board/LevelMode.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/hub/BackDispatchers.h"
#include "game/foundation/levels/LevelInfo.h"
#include "ui/map/CellItem.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Camera;
class CanvasGroup;
class SceneObject;
class Text;
} // namespace engine

namespace game::ui {

class Cell;
class RoadList;
class SwitchesImage;
template <typename T>
class ScrollListItem;

/// The level map's controller, on the map's canvas: it builds the road of level pages from the
/// catalogue and the player's progress, scrolls it to the player's level, shows the coins and the
/// play button of the top level, opens "UI_Start" for a chosen level and loads the play scene when
/// that window's play button posts ID_LOAD_GAME. It is made once; the map's objects are
/// deactivated while a level is played, and each activation is an arrival (road rebuilt, events
/// and the back key registered, level-list guides started).
class LevelLoader final : public engine::Behaviour, public IBackDispatcher {
public:
    static constexpr std::string_view KeyTopestLevelMax = "TopestLevelMax";
    static constexpr std::string_view KeyGuideStartLevel = "guidestartlevel";
    static constexpr float GoLevelSeconds = 0.5f;
    static constexpr float GoNextEffectSeconds = 0.8f;
    /// Where the target station stands below the top of the road's view.
    static constexpr int StationBelowTop = 800;

    int PAGE_LEVEL = 6;
    engine::Handle<RoadList> scrollView;
    engine::Handle<engine::Text> _GoldText;
    engine::Handle<engine::Button> _Button;
    engine::Handle<engine::SceneObject> _ButtonMask;
    engine::Handle<engine::CanvasGroup> _CanvasGroup;
    engine::Handle<engine::SceneObject> hei;
    engine::Handle<engine::SceneObject> bai;
    engine::Handle<engine::SceneObject> heibg;
    engine::Handle<engine::SceneObject> baibg;
    engine::Handle<engine::SceneObject> SeasonBanner;
    engine::Handle<engine::SceneObject> TaskBannerRoot;
    engine::Handle<engine::Button> goldPanel;
    engine::Handle<engine::SceneObject> goldPosition;
    engine::Handle<engine::SceneObject> goldAdd;
    engine::Handle<engine::SceneObject> otherUI;
    /// Templates by layout key: the flying star, its burst and the go-next effect.
    std::string GetStar;
    std::string GetStarBao;
    engine::Handle<engine::SceneObject> cloud;
    std::string GoLevelNextEffect;
    engine::Handle<engine::SceneObject> HardText;
    engine::Handle<engine::SceneObject> SuperHardText;
    /// Where the home icon bar is attached (it lives in the map's canvas, above the road).
    engine::Handle<engine::SceneObject> iconBarAnchor;

    /// Per slot, the height of the station above the centre of its page.
    static constexpr std::array<int, 6> LevelOffsets{-73, 96, 96, 297, 297, 473};

    /// The loader of the map while it exists.
    static LevelLoader* Current();

    void LoadLevelList();
    /// Scrolls to `golevel`, runs `action`, waits `time` s, scrolls back, runs `endaction`.
    void GoLevel(int golevel, std::function<void()> action, float time, std::function<void()> endaction);
    engine::Routine PlayGoLevelNextEffect(engine::Vector3 position);
    void StartGuide();
    void ShowLevelInfoDialog(const LevelInfo* levelInfo);
    void GoGameScene();
    void LoadGame();
    void LoadingScene(LevelMode mode);
    /// Throws game::ArgumentOutOfRangeError naming "mode" for a mode that is not a play scene's.
    void LoadingScened(LevelMode mode);
    void OnOpenShop();
    void OnGoldChanged();
    void OnLoadConfigEnd();
    void ShowSettings();
    void ClearGameWindow();
    bool CanvasInteractable() const;
    void ChangeInteractable(bool open);
    void ChangeDismiss(bool hide);
    bool HandleBackDispatch() override;
    void RenderCallback(ScrollListItem<CellItem>* listItem, const CellItem& item, bool isFresh);
    /// Shows the top-of-road cloud just above the road's last page while that page is in view,
    /// and hides it otherwise (also run after every frame's updates).
    void PlaceCloud();

    /// The road's scroll position that puts `level`'s station 800 units below the view's top.
    float PositionOfLevel(int level);

    const std::optional<LevelInfo>& CurrentLevelInfo() const noexcept { return _currentLevelInfo; }
    int NextLevel() const noexcept { return nextLevel; }
    int GuideStar() const noexcept { return guidestar; }
    int ItemCount() const noexcept { return itemCount; }
    float LastGoLevelPos() const noexcept { return lastGoLevelpos; }
    bool IsQuit() const noexcept { return isQuit; }
    /// Road builds that reached their end (the map then is interactive).
    int Builds() const noexcept { return m_builds; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    engine::Routine BuildRoad();

    std::optional<LevelInfo> _currentLevelInfo;
    engine::Handle<SwitchesImage> _buttonSwitch;
    engine::Handle<Cell> _cloudCell;
    engine::Handle<engine::Camera> _camera;
    bool isQuit = false;
    int nextLevel = 0;
    int guidestar = -1;
    int itemCount = 0;
    float lastGoLevelpos = 0;
    int m_builds = 0;
    int m_renderListener = 0;
    ScopedEventConnection m_levelInfo;
    ScopedEventConnection m_loadGame;
    ScopedEventConnection m_goldChanged;
    ScopedEventConnection m_refresh;
};

} // namespace game::ui
