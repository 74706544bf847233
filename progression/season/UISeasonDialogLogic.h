#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/foundation/common/CallbackList.h"
#include "game/foundation/hub/LogicBase.h"
#include "progression/rewards/RewardData.h"

#include <functional>
#include <memory>

namespace engine {
class Button;
class RectTransform;
class SceneObject;
class Text;
} // namespace engine

namespace game::progression {

/// "UI-SeasonDialog": announces a new season. Its start first pays what the old season left
/// waiting (shown in "UI_CommonGet", whose close starts again), then starts the season and opens
/// the panel with the data's action; its close runs the action and starts nothing.
class UISeasonDialogLogic : public LogicBase {
public:
    engine::Handle<engine::Text> seasonTopText, seasonBottomText;
    engine::Handle<engine::RectTransform> contentTransform;
    engine::Handle<engine::Button> closeBtn, startBtn;
    bool _hasReward = false;
    std::function<void()> CloseAction;

    Answer PayingNothingAnswer() override;
    void Enter();
    void CloseDialog();

    static void RegisterLayoutKinds();

protected:
    void OnLoad(LogicData& data) override;
    void OnUnload() override;
};

/// The same dialog as a stand-alone object released by itself; `CloseAction` is raised once when
/// it closes. Its buttons are bound in its template.
class SeasonDialog : public engine::Behaviour {
public:
    engine::Handle<engine::Text> seasonTopText, seasonBottomText;
    engine::Handle<engine::RectTransform> contentTransform;
    bool _hasReward = false;
    /// Shared, so the panel the start opens can raise it after this object went.
    std::shared_ptr<CallbackList<>> CloseAction = std::make_shared<CallbackList<>>();

    void Enter();
    void CloseDialog();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

/// Pays what the old season left waiting, marks those tasks Got and saves, so a kill while the
/// reward window shows cannot pay them again; answers the paid chain.
std::shared_ptr<const Algorithm::Node<Rewards::TaskRewards>> PayLeftOverRewards();

} // namespace game::progression
