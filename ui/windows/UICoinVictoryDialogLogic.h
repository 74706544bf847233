#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/LogicBase.h"

#include <string_view>
#include <vector>

namespace engine {
class Button;
class RectTransform;
class SceneObject;
class Text;
} // namespace engine

namespace game::ui {

/// "UI-CoinVictoryDialog", in place of the victory window after a won coin level: pays a share
/// of the coins collected at opening, and its collect button flies ten coins into the balance and
/// goes back to the level map. Coins and their late callbacks hold handles: a landing after the
/// window has gone does nothing.
class UICoinVictoryDialogLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    static constexpr double PayFactor = 0.4;
    static constexpr int FlyingCoins = 10;
    static constexpr float CollectDelaySeconds = 0.5f; ///< game time before the collect button works
    static constexpr float HomeDelaySeconds = 0.2f;    ///< real time after the last landing
    static constexpr std::string_view CoinScene = "daily_challenge_success";
    /// Canvas pixels of one world unit at the reference resolution: the flights' sizes and speeds are in world units.
    static constexpr float PixelsPerUnit = 100;

    engine::Handle<engine::SceneObject> Star1;
    engine::Handle<engine::SceneObject> Star2;
    engine::Handle<engine::SceneObject> Star3;
    engine::Handle<engine::Text> mScoreTex;
    engine::Handle<engine::Text> coinCount;
    engine::Handle<engine::RectTransform> coinIcon;
    engine::Handle<engine::RectTransform> startcoinIcon;
    engine::Handle<engine::Button> closeButton;
    std::vector<engine::Handle<engine::SceneObject>> hidegos;
    engine::Handle<engine::Text> titleTxt;
    engine::Handle<engine::SceneObject> baoEffect;
    engine::Handle<engine::SceneObject> daBaoEffect;
    engine::Handle<engine::SceneObject> jinbi;

    /// ⌊coins × 0.4⌋, truncated toward zero.
    static int Payment(int collected);

    void OnUnload() override;
    /// The collect button: starts the coins' flight (once).
    void Get();
    void GoHome();

    int LandedCoins() const noexcept { return m_landed; }

    /// Registers the layout kind "UICoinVictoryDialogLogic" (fields: the paths of its nodes).
    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    engine::Routine EnableCollect();
    void Landed(engine::Handle<engine::SceneObject> coin, engine::Vector2 at);

    GameData _scoreData;
    int m_landed = 0;
    bool m_collecting = false;
    bool m_goneHome = false;
    std::vector<engine::Handle<engine::SceneObject>> m_coins;
};

} // namespace game::ui
