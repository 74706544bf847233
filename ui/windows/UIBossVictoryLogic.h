#pragma once

#include "engine/scene/Object.h"
#include "game/foundation/hub/LogicBase.h"
#include "game/foundation/hub/LogicData.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class PlayableDirector;
class SceneObject;
class Text;
} // namespace engine

namespace game::ui {

class SwitchImage;

/// The opening data of "UI-GetBox"; `action` runs once the box has closed.
struct UIBossVictoryData : LogicData {
    bool isBoss = false;
};

/// "UI-GetBox": the treasure box opens, reveals one unlocked booster and gives it once, or twice
/// after a rewarded advertisement; the booster flies into the bar and the window closes. The
/// player's second box ends in the rating window.
///
/// The offer ends with the first grant or the unloading: from then on no button acts and a late
/// advertisement result grants nothing; while the advertisement is pending the single reward waits.
class UIBossVictoryLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    static constexpr const char* RewardScene = "VictoryBox";
    static constexpr float RewardTimeout = 6;
    static constexpr int RewardFrom = 2;
    static constexpr float BoxOpenSeconds = 2.4f;
    static constexpr float SkipHideSeconds = 3.4f;
    static constexpr float FlySeconds = 0.4f;

    /// The boosters in the box's order: bomb, nectar, laser, rocket.
    enum class Booster { Bomb = 0, Nectar = 1, Laser = 2, Rocket = 3 };

    engine::Handle<engine::SceneObject> wenzi;
    engine::Handle<engine::Button> skipBtn;
    std::vector<std::string> _SkillSprites;
    engine::Handle<engine::Button> _ClaimButton;
    std::array<engine::Handle<engine::Image>, 4> images;     ///< _BombImage, _PaintImage, _HLaserImage, _VLaserImage
    std::array<engine::Handle<engine::SceneObject>, 4> bars; ///< _BombBar, _PaintBar, _HLaserBar, _VLaserBar
    std::array<engine::Handle<engine::Text>, 4> counts;      ///< _BombCount, _PaintCount, ...
    std::array<engine::Handle<engine::Image>, 4> barImages;  ///< _BombSkillBarImage, ...
    engine::Handle<engine::SceneObject> _DoublePropSprite;
    engine::Handle<engine::Image> _ProgressTarget;
    engine::Handle<engine::Text> _ProgressText;
    engine::Handle<engine::Button> _NoThanksTarget;
    engine::Handle<engine::Button> firstButton;
    std::vector<engine::Handle<SwitchImage>> switchImages;
    bool bombEnable = false;
    bool vLaserEnable = false;
    bool paintEnable = false;
    bool hLaserEnable = false;
    int netErrorCount = 0;
    std::function<void()> action;

    /// The booster the box holds.
    Booster Chosen() const;

    void NoThanks();
    void OnSkipBtn();
    void ClaimReward();
    void IncreateProp();
    void SetSkillBar();
    void ShowButton();
    void SaveResult();
    void GotPrize(bool delay);

    void OnUnload() override;

    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    engine::PlayableDirector* Timeline() const;
    void OnRewardResult(bool success);
    void FlyGold();
    void Close();

    bool m_waiting = false;   ///< the doubled reward's advertisement is pending
    bool m_offerOver = false; ///< granted or unloaded: nothing acts any more
    bool m_closed = false;
};

} // namespace game::ui
