#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "progression/rewards/RewardData.h"
#include "progression/rewards/RewardFlightLogic.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {
class Button;
class SceneObject;
} // namespace engine

namespace game::progression {

/// "UI-GetReward" and "UI-GetRewardTask": the rewards a feature has just paid, one coin row and one
/// row per booster type; Get bursts ten coins into the map's coin counter, then flies one icon per
/// booster type to the map's booster area, and closes. It grants nothing itself.
class UIGetRewardLogic : public RewardFlightLogic {
public:
    static constexpr int CoinCount = 10;

    engine::Handle<engine::Button> GetButton;
    engine::Handle<engine::SceneObject> root, coin, skill, upParent, downParent, skillParent, getskill, jinbi,
        baoEffect, daBaoEffect, bg;
    std::vector<std::string> skillSprites; ///< NECTAR, BOMB, H_LASER, ROCKET

    std::shared_ptr<GetRewardData> getRewardData;
    int coinCount = 0;
    std::vector<std::string> skills;

    /// The level map's coin counter and booster area (world positions), written by the map.
    static engine::Vector3& coinend();
    static engine::Vector3& skillend();

    Answer PayingNothingAnswer() override;
    void OnGet();

    /// The coin offsets' draws (tests).
    static std::mt19937& Random();
    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;
    std::function<void(bool)>* CloseReport() override;

private:
    void GetSkill();
    void CoinLanded();
    bool m_got = false;
    int m_landed = 0;
};

} // namespace game::progression
