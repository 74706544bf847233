#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/foundation/board/LevelProps.h"
#include "progression/rewards/RewardFlightLogic.h"
#include "ui/windows/UIBossVictoryLogic.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game::progression {

/// What the box window is opened with: the box guide's step to run once the window has loaded.
struct BoxVictoryData : ui::UIBossVictoryData {
    std::function<void()> opened;
};

/// "UI-GetBox", the victory treasure box: the chest opens and its prize (10 coins, or every third
/// box one booster by a fixed cycle) is granted at once; double takes a rewarded advertisement and
/// grants a second copy. Then the prize flies to the map's counters and the window closes, followed
/// at the player's second box by the rating window.
class UIBoxVictoryLogic : public RewardFlightLogic {
public:
    static constexpr const char* KeyBoxCount = "boxcount";
    static constexpr const char* StateOpen = "UI_TresureChestGet_New";
    static constexpr const char* StateClose = "UI_TresureChestGet_New_Close";
    static constexpr const char* RewardScene = "VictoryBox";
    static constexpr float RewardTimeout = 6;
    static constexpr int RewardFrom = 2;
    static constexpr int CoinPrize = 10;
    static constexpr int FlyingCoins = 10;

    /// The id of the animator parameter "GetDouble".
    static const std::int32_t GetDouble;

    std::vector<std::string> propSprites; ///< Bomb, Nectar, Laser, Rocket (LevelPropsExtension::Index), then the coin
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Button> doubleButton, singleButton, oneButton;
    engine::Handle<engine::SceneObject> boxPropGo;
    engine::Handle<engine::Image> boxPropImage;
    engine::Handle<engine::Text> propCountTex;
    engine::Handle<engine::Image> progressImage;
    engine::Handle<engine::Text> progressTex;
    engine::Handle<engine::SceneObject> skillParent, baoEffect, daBaoEffect, jinbi;
    LevelProps _levelProps = LevelProps::None;
    int coinCoin = -1; ///< the coin prize; -1 while the prize is a booster
    bool _getDouble = false;
    int _netErrorCount = 0;

    /// Opens "UI-GetBox" with {action = userAction, isBoss}; a window that cannot be made calls
    /// userAction at once.
    /// Opens the window; `opened` (the box guide's) runs at the end of its loading.
    static void OpenBox(std::function<void()> userAction, bool isBoss, std::function<void()> opened = {});
    /// The prize of the box opened after n boxes: 10 coins, or for n mod 3 = 2 a booster by
    /// (n div 3) mod 6 through bomb, rocket, bomb, nectar, rocket, laser.
    void IncreaseProp_B(int n);
    /// Grants the prize once ("treasure_1x").
    void PrePropGet(LevelProps prop);

    void ClickSingle();
    void ClickDouble();
    void OnAdProgress(float p);
    void OnAdResult(bool success);
    /// Shows the count, grants the doubled copy ("treasure_2x") when asked, tells the booster bar and
    /// the chest, then starts the flight after 0.2 s.
    void PostPropGot(bool isDouble, LevelProps prop);
    void ClickSkip();
    /// Closes the box (once), with the rating window first at the player's second box.
    void OnEndClose() { Close(); }

    Answer PayingNothingAnswer() override;
    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;
    void OnClose() override;

private:
    void SetButtons(bool interactable);
    void FlyCoins();
    void FlyBoosters();

    bool m_chosen = false;
    int m_landed = 0;
};

} // namespace game::progression
