/*
 * Connects the HUD to the layout loader and to the play code. One half registers the HUD component
 * types under string names, with callbacks that fill a new component from its layout fields. The
 * other half fills function slots in PlayServices, through which the top bar, the bottom bar and
 * the words controller are reached. Most of those slots look up the current bar when they are
 * called, so they can be filled before any bar exists. InstallHud runs both halves.
 */
#include "ui/hud/HudInstall.h"

#include "engine/io/Layout.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/effects/hud/PlaygroundTaskBanner.h"
#include "game/play/PlayServices.h"
#include "ui/hud/AnimateText.h"
#include "ui/hud/BottomUIComponent.h"
#include "ui/hud/BulletADComponent.h"
#include "ui/hud/SkillButton.h"
#include "ui/hud/TopUIComponent.h"
#include "ui/hud/WordsController.h"
#include "ui/widgets/SmallWidgets.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/windows/LayoutNodes.h"

namespace game::ui {

namespace {

// Ties layout data to C++ members. The quoted kind and field names are the keys on the layout
// side, so renaming a member here is harmless as long as its string stays, while changing a string
// also means changing the layouts that use it. The strings repeat the member names exactly, odd
// spellings such as "_SkillBmob" included.
void RegisterLayoutKinds() {
    // Registered without a callback, so no layout fields are read for this kind here.
    engine::ComponentRegistry::Register<AnimateText>("AnimateText");
    // Reads plain values instead of binding handles. For sprite and color the fallback is the
    // value the component already holds, so a layout that omits them keeps the component's
    // defaults.
    engine::ComponentRegistry::Register<AnimateProgress>("AnimateProgress",
                                                         [](AnimateProgress& p, engine::LayoutFields& f) {
                                                             p.sprite = f.String("sprite", p.sprite);
                                                             p.color = f.Colour("color", p.color);
                                                             // Here the fallbacks are fixed: a layout that says
                                                             // nothing gets a gauge that takes no raycasts and
                                                             // starts empty, whatever the component held before.
                                                             p.raycastTarget = f.Bool("raycastTarget", false);
                                                             p.fillAmount = f.Float("fillAmount", 0);
                                                         });
    // Binds one text member for each of three difficulties; the table pairs a field name with a
    // pointer to member, so a wrong member name fails to compile but a wrong string does not.
    engine::ComponentRegistry::Register<PlaygroundTaskBanner>(
        "PlaygroundTaskBanner", [](PlaygroundTaskBanner& b, engine::LayoutFields& f) {
            LayoutNodes::Bind(b, f,
                              {
                                  {"textNormal", &PlaygroundTaskBanner::textNormal},
                                  {"textDifficulty", &PlaygroundTaskBanner::textDifficulty},
                                  {"textSuperHard", &PlaygroundTaskBanner::textSuperHard},
                              });
        });
    engine::ComponentRegistry::Register<SkillButton>("SkillButton", [](SkillButton& b, engine::LayoutFields& f) {
        LayoutNodes::Bind(b, f,
                          {
                              {"_SkillDisable", &SkillButton::_SkillDisable},
                              {"_SkillCounter", &SkillButton::_SkillCounter},
                              {"_SkillSprite", &SkillButton::_SkillSprite},
                              {"infinite", &SkillButton::infinite},
                              {"switchImage", &SkillButton::switchImage},
                          });
    });
    // The component tests these handles before using them. If _BagObject or _Loading is still
    // empty when Awake runs, that button gets no click listener and nothing reports it.
    engine::ComponentRegistry::Register<BulletADComponent>(
        "BulletADComponent", [](BulletADComponent& c, engine::LayoutFields& f) {
            LayoutNodes::Bind(c, f,
                              {
                                  {"_Loading", &BulletADComponent::_Loading},
                                  {"_ProgressImage", &BulletADComponent::_ProgressImage},
                                  {"_BagObject", &BulletADComponent::_BagObject},
                                  {"_BubbleImage", &BulletADComponent::_BubbleImage},
                              });
        });
    // Lists the public handles of the bottom bar. Its private ones, such as _menuObject and
    // _messageTip, cannot be named from here and so have no layout field in this table.
    engine::ComponentRegistry::Register<BottomUIComponent>(
        "BottomUIComponent", [](BottomUIComponent& b, engine::LayoutFields& f) {
            LayoutNodes::Bind(b, f,
                              {
                                  {"SkipPanel", &BottomUIComponent::SkipPanel},
                                  {"_SkillBmob", &BottomUIComponent::_SkillBmob},
                                  {"_SkillRainbow", &BottomUIComponent::_SkillRainbow},
                                  {"_SkillHLaser", &BottomUIComponent::_SkillHLaser},
                                  {"_SkillVLaser", &BottomUIComponent::_SkillVLaser},
                                  {"_BmobAmount", &BottomUIComponent::_BmobAmount},
                                  {"_RocketAmount", &BottomUIComponent::_RocketAmount},
                                  {"rocketArrowTag", &BottomUIComponent::rocketArrowTag},
                                  {"cancelButton", &BottomUIComponent::cancelButton},
                                  {"input", &BottomUIComponent::input},
                                  {"_MessageText", &BottomUIComponent::_MessageText},
                                  {"_MoveLeftText", &BottomUIComponent::_MoveLeftText},
                              });
        });
    // One table serves the normal and the hard looks of the top bar, so the counter and score
    // texts appear in several variants; a new variant needs both a member and a row here.
    engine::ComponentRegistry::Register<TopUIComponent>(
        "TopUIComponent", [](TopUIComponent& t, engine::LayoutFields& f) {
            LayoutNodes::Bind(t, f,
                              {
                                  {"_GameCounter", &TopUIComponent::_GameCounter},
                                  {"_GameCounterHard", &TopUIComponent::_GameCounterHard},
                                  {"_VerticalLine", &TopUIComponent::_VerticalLine},
                                  {"_BubbleCollectBg", &TopUIComponent::_BubbleCollectBg},
                                  {"_ProgressImageBg", &TopUIComponent::_ProgressImageBg},
                                  {"_GroupSprite", &TopUIComponent::_GroupSprite},
                                  {"_PauseButtonSprite", &TopUIComponent::_PauseButtonSprite},
                                  {"bgMask", &TopUIComponent::bgMask},
                                  {"_Star1Sprite", &TopUIComponent::_Star1Sprite},
                                  {"_Star2Sprite", &TopUIComponent::_Star2Sprite},
                                  {"_Star3Sprite", &TopUIComponent::_Star3Sprite},
                                  {"_ProgressImage", &TopUIComponent::_ProgressImage},
                                  {"_LevelModeIcon", &TopUIComponent::_LevelModeIcon},
                                  {"_BubbleCollectImage", &TopUIComponent::_BubbleCollectImage},
                                  {"_ScoreText", &TopUIComponent::_ScoreText},
                                  {"_ScoreTextHard", &TopUIComponent::_ScoreTextHard},
                                  {"_ScoreTextSuperHard", &TopUIComponent::_ScoreTextSuperHard},
                                  {"_StateObject", &TopUIComponent::_StateObject},
                                  {"startRoot", &TopUIComponent::startRoot},
                                  {"pauseGo", &TopUIComponent::pauseGo},
                                  {"CoinDayTxt", &TopUIComponent::CoinDayTxt},
                                  {"CoinMonthTxt", &TopUIComponent::CoinMonthTxt},
                                  {"commongos", &TopUIComponent::commongos},
                                  {"coingos", &TopUIComponent::coingos},
                              });
        });
    // In the "BottomUIComponent" row the name means the controller's own member, not the class of
    // the same name registered above.
    engine::ComponentRegistry::Register<WordsController>(
        "WordsController", [](WordsController& w, engine::LayoutFields& f) {
            LayoutNodes::Bind(w, f,
                              {
                                  {"_Words", &WordsController::_Words},
                                  {"_BoomEffect", &WordsController::_BoomEffect},
                                  {"_RocketEffect", &WordsController::_RocketEffect},
                                  {"_GoodEffect", &WordsController::_GoodEffect},
                                  {"_GreatEffect", &WordsController::_GreatEffect},
                                  {"_ExcellentEffect", &WordsController::_ExcellentEffect},
                                  {"_UnbelievableEffect", &WordsController::_UnbelievableEffect},
                                  {"_CombText", &WordsController::_CombText},
                                  {"_ADComponent", &WordsController::_ADComponent},
                                  {"TopManager", &WordsController::TopManager},
                                  {"BottomUIComponent", &WordsController::BottomUIComponent},
                                  {"taskMessage", &WordsController::taskMessage},
                              });
        });
}

// The lambdas capture nothing and ask for Current() on each call. They therefore hold no pointer
// to a bar that may since have been destroyed, and a call made while there is no bar does nothing.
void InstallSeams() {
    play::PlayServices& play = play::PlayServices::Get();
    play.TopUIActive = [](bool show) {
        if (TopUIComponent* top = TopUIComponent::Current(); top != nullptr) {
            top->TopUIActive(show);
        }
    };
    play.SetTopUIStarState = [](int state) {
        // The state arrives as a plain int, so the range is checked before the cast: 0, 1 and 2
        // are stored in starState, while -1 or 3 leaves the old state in place.
        if (TopUIComponent* top = TopUIComponent::Current(); top != nullptr && state >= 0 && state <= 2) {
            top->starState = static_cast<FlyStarState>(state);
        }
    };
    play.CancelStarAnimation = [] {
        if (TopUIComponent* top = TopUIComponent::Current(); top != nullptr) {
            top->CancelStarAnimation();
        }
    };
    // Both flags go through unchanged and in the same order; two bools swapped by mistake would
    // still compile.
    play.ToggleMenu = [](bool shown, bool showCancel) {
        if (BottomUIComponent* bottom = BottomUIComponent::Current(); bottom != nullptr) {
            bottom->ToggleMenu(shown, showCancel);
        }
    };
    // These three are stored directly, without a wrapper, so no check for a live controller is
    // made at this point.
    play.InspireEliminate = &WordsController::InspireEliminate;
    play.InspireDrop = &WordsController::InspireDrop;
    play.InspireCommand = &WordsController::InspireCommand;
}

} // namespace

// Call this before loading a layout that uses these kinds and before play code relies on the
// slots. The two steps do not depend on each other, since filling the slots creates no component.
void InstallHud() {
    RegisterLayoutKinds();
    InstallSeams();
}

} // namespace game::ui
