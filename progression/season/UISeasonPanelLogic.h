#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/hub/LogicBase.h"
#include "progression/season/SeasonTasks.h"
#include "ui/widgets/ScrollList.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
} // namespace engine

namespace game::ui {
class SwitchImage;
}

namespace game::progression {

class SeasonListView;

/// One row of the season track: number, connector lines, one or three reward faces, and the
/// lock / collect / collected states; its button collects a waiting reward.
class TaskItem : public ui::ScrollListItem<ISeasonTask*> {
public:
    engine::Handle<engine::Text> indexTex;
    engine::Handle<engine::SceneObject> upLick, downLick;
    engine::Handle<engine::SceneObject> oneGo;
    engine::Handle<engine::Image> oneImg;
    engine::Handle<engine::Text> oneCount;
    engine::Handle<engine::SceneObject> moveGo;
    std::vector<engine::Handle<engine::Image>> propImage;
    std::vector<engine::Handle<engine::Text>> propCountTex;
    engine::Handle<ui::SwitchImage> taskIcon;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::SceneObject> BtnGet, ImgOk, ImgLock;

    ISeasonTask* _task = nullptr;
    std::function<void()> btnAction;

    void SetRewards(SeasonListView& listView, ISeasonTask* task, std::function<void()> action);
    void SetTaskStatus(ISeasonTask& task);
    void ClickActionButton();

protected:
    void Awake() override;
};

/// The recycled list of the panel's 25 tasks, over its own scroll view (gap 0, top padding 60).
class SeasonListView : public engine::Behaviour {
public:
    using List = ui::VerticalScrollList<ISeasonTask*>;

    std::string itemPrefab;
    /// GOLD, BOMB, H_LASER, NECTAR, ROCKET.
    std::array<std::string, 5> rewardsSprites{};

    void SetPreparedListener(std::function<void()> listener);
    void AddRenderCallback(std::function<void(TaskItem* row, ISeasonTask* task, bool isRefresh)> callback);
    void SetData(const std::vector<ISeasonTask*>& tasks);
    float ContentHeight();
    void ScrollToPosition(float x, float y);
    void JumpTo(int index);
    int ItemCount();
    /// The picture of a reward type; any other type throws ArgumentOutOfRangeError naming "type".
    const std::string& GetPropSprite(Rewards::RewardType type, int count) const;
    List& list();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<List> _listView;
};

/// A shine strip that sweeps across its parent every 3 s of game time.
class TaskSunShine : public engine::Behaviour {
public:
    static constexpr float Duration = 3.0f;
    bool _enable = false;
    float _left = 0, _right = 0;

protected:
    void Awake() override;
    void OnEnable() override { _enable = true; }
    void OnDisable() override { _enable = false; }
    void OnDestroy() override { _enable = false; }
    void Update() override;
};

/// "UI-SeasonPanel": the season's number, the current task with its bar, the time left and the
/// track with its collect buttons and a collect-all. On a new week it pays what the old season
/// left waiting ("UI_CommonGet") and starts the new one. The close runs the data's action.
class UISeasonPanelLogic : public LogicBase {
public:
    static constexpr float BarWidth = 935.9288f;
    static constexpr float BarHeight = 52.0f;
    static constexpr float RowHeight = 182.0f;

    engine::Handle<SeasonListView> listView;
    engine::Handle<engine::Text> seasonTex, taskIndexTex, countDownTimerTex, progressTex;
    engine::Handle<engine::RectTransform> progressImage;
    engine::Handle<engine::RectTransform> contentTransform;
    engine::Handle<engine::Button> getAllButton, closeButton;
    engine::Handle<engine::SceneObject> rotation;
    engine::Handle<engine::SceneObject> btnBg;
    engine::Handle<ui::SwitchImage> bubbleImage;
    float speed = 90.0f;
    float _lastViewTime = 0;
    std::function<void()> action;

    Answer PayingNothingAnswer() override;
    void UpdateBtnBg();
    void GetAllTasks();
    void UpdateLeastDays();
    void Back();

    static void RegisterLayoutKinds();

protected:
    void OnLoad(LogicData& data) override;
    void OnUnload() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Unsubscribe();

    EventCallback<> m_update;
    bool m_subscribed = false;
};

} // namespace game::progression
