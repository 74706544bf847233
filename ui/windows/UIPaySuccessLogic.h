#pragma once

#include "engine/scene/Object.h"
#include "game/foundation/hub/LogicBase.h"
#include "game/foundation/hub/TaskRewards.h"
#include "ui/windows/PaySuccessData.h"

#include <memory>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace game::ui {

/// "UI_CommonGet": what the player has just received, either a purchased product's contents or
/// a list of task and season rewards; a tap on the panel closes it. Opened with a PaySuccessData.
/// The opener's OnClose runs once, with true, before the window closes.
class UIPaySuccessLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    engine::Handle<engine::SceneObject> title;  ///< heading for a purchase
    engine::Handle<engine::SceneObject> title1; ///< heading for rewards
    engine::Handle<engine::SceneObject> freeAD;
    engine::Handle<engine::SceneObject> goldObject;
    engine::Handle<engine::Text> goldCountTex;
    engine::Handle<engine::SceneObject> hLaserObject;
    engine::Handle<engine::Text> hLaserCountTex;
    engine::Handle<engine::SceneObject> bombObject;
    engine::Handle<engine::Text> bombCountTex;
    engine::Handle<engine::SceneObject> rainbowObject;
    engine::Handle<engine::Text> rainbowTex;
    engine::Handle<engine::SceneObject> rocketObject;
    engine::Handle<engine::Text> rocketTex;
    engine::Handle<engine::SceneObject> mainGO; ///< the whole panel, with the closing button
    std::shared_ptr<PaySuccessData> paySuccessData;

    /// Adds one reward to its row, which shows the type's total as "X{0}". A type outside 0 to 4
    /// throws ArgumentOutOfRangeError("type"); the rows set before stay shown.
    void SetRewards(Rewards::RewardType type, int count);
    /// The panel's tap.
    void OnClose();

    /// Registers the layout kind "UIPaySuccessLogic" (fields: the paths of its nodes).
    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    int _goldCount = 0;
    int _bombCount = 0;
    int _hLaserCount = 0;
    int _vLaserCount = 0; ///< the rockets
    int _rainbowCount = 0;
    bool m_closed = false;
};

} // namespace game::ui
