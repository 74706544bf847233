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

void RegisterLayoutKinds() {
    using namespace LayoutNodes;
    engine::ComponentRegistry::Register<AnimateText>("AnimateText");
    engine::ComponentRegistry::Register<AnimateProgress>("AnimateProgress",
                                                         [](AnimateProgress& p, engine::LayoutFields& f) {
                                                             p.sprite = f.String("sprite", p.sprite);
                                                             p.color = f.Colour("color", p.color);
                                                             p.raycastTarget = f.Bool("raycastTarget", false);
                                                             p.fillAmount = f.Float("fillAmount", 0);
                                                         });
    engine::ComponentRegistry::Register<PlaygroundTaskBanner>("PlaygroundTaskBanner",
                                                              [](PlaygroundTaskBanner& b, engine::LayoutFields& f) {
                                                                  b.textNormal = Node(f, "textNormal");
                                                                  b.textDifficulty = Node(f, "textDifficulty");
                                                                  b.textSuperHard = Node(f, "textSuperHard");
                                                              });
    engine::ComponentRegistry::Register<SkillButton>("SkillButton", [](SkillButton& b, engine::LayoutFields& f) {
        b._SkillDisable = Node(f, "_SkillDisable");
        b._SkillCounter = Node(f, "_SkillCounter");
        b._SkillSprite = Component<engine::Image>(f, "_SkillSprite");
        b.infinite = Node(f, "infinite");
        b.switchImage = Component<SwitchesImage>(f, "switchImage");
    });
    engine::ComponentRegistry::Register<BulletADComponent>(
        "BulletADComponent", [](BulletADComponent& c, engine::LayoutFields& f) {
            c._Loading = Node(f, "_Loading");
            c._ProgressImage = Component<engine::Image>(f, "_ProgressImage");
            c._BagObject = Node(f, "_BagObject");
            c._BubbleImage = Component<SwitchImage>(f, "_BubbleImage");
        });
    engine::ComponentRegistry::Register<BottomUIComponent>(
        "BottomUIComponent", [](BottomUIComponent& b, engine::LayoutFields& f) {
            b.SkipPanel = Node(f, "SkipPanel");
            b._SkillBmob = Component<SkillButton>(f, "_SkillBmob");
            b._SkillRainbow = Component<SkillButton>(f, "_SkillRainbow");
            b._SkillHLaser = Component<SkillButton>(f, "_SkillHLaser");
            b._SkillVLaser = Component<SkillButton>(f, "_SkillVLaser");
            b._BmobAmount = Component<AnimateProgress>(f, "_BmobAmount");
            b._RocketAmount = Component<AnimateProgress>(f, "_RocketAmount");
            b.rocketArrowTag = Node(f, "rocketArrowTag");
            b.cancelButton = Component<SwitchImage>(f, "cancelButton");
            b.input = Component<engine::RectTransform>(f, "input");
            b._MessageText = Node(f, "_MessageText");
            b._MoveLeftText = Component<engine::Text>(f, "_MoveLeftText");
        });
    engine::ComponentRegistry::Register<TopUIComponent>(
        "TopUIComponent", [](TopUIComponent& t, engine::LayoutFields& f) {
            t._GameCounter = Component<engine::Text>(f, "_GameCounter");
            t._GameCounterHard = Component<engine::Text>(f, "_GameCounterHard");
            t._VerticalLine = Component<SwitchesImage>(f, "_VerticalLine");
            t._BubbleCollectBg = Component<SwitchesImage>(f, "_BubbleCollectBg");
            t._ProgressImageBg = Component<SwitchesImage>(f, "_ProgressImageBg");
            t._GroupSprite = Component<SwitchesImage>(f, "_GroupSprite");
            t._PauseButtonSprite = Component<SwitchesImage>(f, "_PauseButtonSprite");
            t.bgMask = Component<SwitchesImage>(f, "bgMask");
            t._Star1Sprite = Component<SwitchesImage>(f, "_Star1Sprite");
            t._Star2Sprite = Component<SwitchesImage>(f, "_Star2Sprite");
            t._Star3Sprite = Component<SwitchesImage>(f, "_Star3Sprite");
            t._ProgressImage = Component<engine::Image>(f, "_ProgressImage");
            t._LevelModeIcon = Component<SwitchImage>(f, "_LevelModeIcon");
            t._BubbleCollectImage = Component<SwitchImage>(f, "_BubbleCollectImage");
            t._ScoreText = Component<AnimateText>(f, "_ScoreText");
            t._ScoreTextHard = Component<AnimateText>(f, "_ScoreTextHard");
            t._ScoreTextSuperHard = Component<AnimateText>(f, "_ScoreTextSuperHard");
            t._StateObject = Node(f, "_StateObject");
            t.startRoot = Node(f, "startRoot");
            t.pauseGo = Node(f, "pauseGo");
            t.CoinDayTxt = Component<engine::Text>(f, "CoinDayTxt");
            t.CoinMonthTxt = Component<engine::Text>(f, "CoinMonthTxt");
            t.commongos = NodeList(f, "commongos");
            t.coingos = NodeList(f, "coingos");
        });
    engine::ComponentRegistry::Register<WordsController>(
        "WordsController", [](WordsController& w, engine::LayoutFields& f) {
            w._Words = Node(f, "_Words");
            w._BoomEffect = Node(f, "_BoomEffect");
            w._RocketEffect = Node(f, "_RocketEffect");
            w._GoodEffect = Node(f, "_GoodEffect");
            w._GreatEffect = Node(f, "_GreatEffect");
            w._ExcellentEffect = Node(f, "_ExcellentEffect");
            w._UnbelievableEffect = Node(f, "_UnbelievableEffect");
            w._CombText = Component<engine::Text>(f, "_CombText");
            w._ADComponent = Component<BulletADComponent>(f, "_ADComponent");
            w.TopManager = Component<TopUIComponent>(f, "TopManager");
            w.BottomUIComponent = Component<game::ui::BottomUIComponent>(f, "BottomUIComponent");
            w.taskMessage = Component<PlaygroundTaskBanner>(f, "taskMessage");
        });
}

void InstallSeams() {
    play::PlayServices& play = play::PlayServices::Get();
    play.TopUIActive = [](bool show) {
        if (TopUIComponent* top = TopUIComponent::Current(); top != nullptr) {
            top->TopUIActive(show);
        }
    };
    play.SetTopUIStarState = [](int state) {
        if (TopUIComponent* top = TopUIComponent::Current(); top != nullptr && state >= 0 && state <= 2) {
            top->starState = static_cast<FlyStarState>(state);
        }
    };
    play.CancelStarAnimation = [] {
        if (TopUIComponent* top = TopUIComponent::Current(); top != nullptr) {
            top->CancelStarAnimation();
        }
    };
    play.ToggleMenu = [](bool shown, bool showCancel) {
        if (BottomUIComponent* bottom = BottomUIComponent::Current(); bottom != nullptr) {
            bottom->ToggleMenu(shown, showCancel);
        }
    };
    play.InspireEliminate = &WordsController::InspireEliminate;
    play.InspireDrop = &WordsController::InspireDrop;
    play.InspireCommand = &WordsController::InspireCommand;
}

} // namespace

void InstallHud() {
    RegisterLayoutKinds();
    InstallSeams();
}

} // namespace game::ui
