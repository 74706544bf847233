#pragma once

#include "engine/core/ProcessState.h"
#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/hub/LogicBase.h"

#include <string>
#include <string_view>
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
class SwitchesImage;

/// "UI_OutBubbles": a lost level's offer to go on with extra bullets, for coins or for a rewarded
/// advertisement; the first offer of the player's life is free. Declined, it leads through an
/// interstitial to the store's don't-give-up offer (hard levels) or to "UI-FailedDialog".
///
/// Pay, watch and decline act once: from the start of the close no tap charges or revives again.
class UIDefeatDialogLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    static constexpr const char* RewardScene = "DefeatFreeOn";
    static constexpr float RewardTimeout = 6;
    static constexpr int RewardFrom = 3;
    static constexpr const char* InterstitialScene = "OutOfMoves";
    static constexpr const char* OfferColour = "#FF652F";
    /// Canvas units kept between the frame's lower rim and the level's bullet count below it.
    static constexpr float BulletCountGap = 16;

    /// Paid offers made in the current play; the play session sets it to 0 at every level start.
    static inline engine::ProcessState<int> count{"ui::UIDefeatDialogLogic::count"};
    /// The price of the last offer; the failed window reads it.
    static inline engine::ProcessState<int> price{"ui::UIDefeatDialogLogic::price"};

    /// The price of the next paid offer (count already raised): 200 × count + 200, at most 800.
    static int PaidPrice(int paidOffers) noexcept;
    /// The bullets an offer grants: 5 for count 0, count + 4 up to count 3, then 7.
    static int Bullets(int paidOffers) noexcept;
    /// The offer text: every "5" of the localised text becomes the bullets, then "yellow" the colour.
    static std::string OfferText(const std::string& localised, int bullets);

    engine::Handle<engine::Text> _Title;
    engine::Handle<engine::Text> _TitleHard;
    engine::Handle<engine::Text> _TitleSuper;
    engine::Handle<engine::SceneObject> tex;
    engine::Handle<engine::SceneObject> texHard;
    engine::Handle<engine::SceneObject> texSuper;
    engine::Handle<engine::SceneObject> _ProgressTarget;
    engine::Handle<engine::Image> _ProgressImg;
    engine::Handle<engine::Text> _ProgressText;
    engine::Handle<engine::Text> _GoldText;
    engine::Handle<engine::Text> priceTxt;
    engine::Handle<engine::Button> freeBtn;
    engine::Handle<engine::Button> playOnBtn;
    engine::Handle<engine::Button> closeBtn;
    engine::Handle<engine::Button> goldBtn;
    engine::Handle<engine::SceneObject> goldAdd;
    std::vector<engine::Handle<SwitchesImage>> _switchesImages;
    engine::Handle<SwitchImage> _bubbleImage;
    engine::Handle<engine::RectTransform> bgTran;
    bool _canceled = false;
    bool _waiting = false;
    int netErrorCount = 0;
    int zidancount = 0;

    void OnUnload() override;

    void PlayOn();
    void Free();
    void Close();
    void OpenShop();
    void SetPrice();
    void HideAd();
    void UpdateGoldCount();

    /// Registers the layout kind "UIDefeatDialogLogic" (fields: the paths of its nodes).
    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    engine::Routine Opening();
    void ShowLook();
    /// Raises the panel when the frame's lower rim would cut the level's bullet count.
    void KeepClearOfTheBulletCount();
    void ShowProgress(bool shown);
    void OnRewardResult(bool success);
    /// Once the offer is left (paid, revived or declined) no tap acts again.
    bool Leave();

    ScopedEventConnection m_gold;
    bool m_left = false;
};

/// "UI-FailedDialog": the lost level's last window; retry plays it again, close goes home.
/// Retry and close act once.
class UIFailedDialogLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    engine::Handle<engine::Button> closeBtn;
    engine::Handle<engine::Button> retryBtn;
    engine::Handle<engine::Text> txt;
    engine::Handle<engine::Text> txt1;
    engine::Handle<engine::Text> txt2;
    engine::Handle<engine::SceneObject> hard;
    engine::Handle<engine::SceneObject> superHard;
    engine::Handle<engine::SceneObject> txtbg;
    engine::Handle<engine::SceneObject> txtbg1;
    engine::Handle<engine::SceneObject> txtbg2;
    std::vector<engine::Handle<SwitchesImage>> _switchesImages;

    void OnUnload() override;
    void Retry();
    void Close();
    void SetInfo();

    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    bool m_left = false;
};

/// Difficulty look of a level-flow window: HIGHLIGHT for super hard (tested first), SKIN for hard.
void SetDifficultyLook(const std::vector<engine::Handle<SwitchesImage>>& images, bool superHard, bool hard);

} // namespace game::ui
