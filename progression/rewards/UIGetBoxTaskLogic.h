#pragma once

#include "engine/scene/Object.h"
#include "progression/rewards/RewardData.h"
#include "progression/rewards/RewardFlightLogic.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class SceneObject;
} // namespace engine

namespace game::progression {

/// "UI-GetBoxTask": a reward box opens and lays its rewards out one by one (Get does nothing until
/// all are out, `isOpen`); Get then flies each to the map's coin counter or booster area.
class UIGetBoxTaskLogic : public RewardFlightLogic {
public:
    engine::Handle<engine::Button> GetButton;
    engine::Handle<engine::SceneObject> root, skill, skillParent, getskill, baoEffect;
    std::vector<std::string> skillSprites; ///< by RewardType, GOLD first
    /// Holder k lays out k + 1 rewards, in its children "skillPos0", "skillPos1", ...
    std::vector<engine::Handle<engine::SceneObject>> skillPos;
    engine::Handle<engine::Image> boxgai, baodi, baodi2;
    std::vector<std::string> boxgais, baodis, baodis2;

    std::shared_ptr<GetBoxData> getBoxData;
    bool isOpen = false;
    std::vector<std::string> skills;
    std::vector<engine::Handle<engine::SceneObject>> skillGOs;

    Answer PayingNothingAnswer() override;
    void GetSkill();

    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;
    std::function<void(bool)>* CloseReport() override;

private:
    void LayOut(std::size_t index);
    bool m_flying = false;
};

} // namespace game::progression
