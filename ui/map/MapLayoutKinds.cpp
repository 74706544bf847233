#include "ui/map/MapLayoutKinds.h"

#include "engine/io/Layout.h"
#include "engine/media/Animation.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "ui/map/LevelLoader.h"
#include "ui/map/LevelOperators.h"
#include "ui/map/RoadList.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/UIConfirmDialogLogic.h"

#include <type_traits>

namespace game::ui {

namespace {

/// The map's scroll, its road and the road's cells.
void RegisterRoadKinds() {
    using engine::ComponentRegistry;
    using engine::LayoutFields;
    using namespace LayoutNodes;
    ComponentRegistry::Register<LevelLoader>("LevelLoader", [](LevelLoader& l, LayoutFields& f) {
        l.scrollView = Component<RoadList>(f, "scrollView");
        l._GoldText = Component<engine::Text>(f, "_GoldText");
        l._Button = Component<engine::Button>(f, "_Button");
        l._ButtonMask = Node(f, "_ButtonMask");
        l._CanvasGroup = Component<engine::CanvasGroup>(f, "_CanvasGroup");
        l.hei = Node(f, "hei");
        l.bai = Node(f, "bai");
        l.heibg = Node(f, "heibg");
        l.baibg = Node(f, "baibg");
        l.SeasonBanner = Node(f, "SeasonBanner");
        l.TaskBannerRoot = Node(f, "TaskBannerRoot");
        l.goldPanel = Component<engine::Button>(f, "goldPanel");
        l.goldPosition = Node(f, "goldPosition");
        l.goldAdd = Node(f, "goldAdd");
        l.otherUI = Node(f, "otherUI");
        l.GetStar = f.String("GetStar", "");
        l.GetStarBao = f.String("GetStarBao", "");
        l.cloud = Node(f, "cloud");
        l.GoLevelNextEffect = f.String("GoLevelNextEffect", "");
        l.HardText = Node(f, "HardText");
        l.SuperHardText = Node(f, "SuperHardText");
        l.iconBarAnchor = Node(f, "iconBarAnchor");
        // The play and settings buttons are bound in the scene.
        if (const std::string path = f.String("playButton", ""); !path.empty()) {
            if (auto* button = f.ObjectAt(path, "playButton").GetComponent<engine::Button>()) {
                button->onClick.AddListener([h = engine::Handle<LevelLoader>(&l)] {
                    if (LevelLoader* alive = h.Get()) {
                        alive->GoGameScene();
                    }
                });
            }
        }
        if (const std::string path = f.String("settingsButton", ""); !path.empty()) {
            if (auto* button = f.ObjectAt(path, "settingsButton").GetComponent<engine::Button>()) {
                button->onClick.AddListener([h = engine::Handle<LevelLoader>(&l)] {
                    if (LevelLoader* alive = h.Get()) {
                        alive->ShowSettings();
                    }
                });
            }
        }
    });
    ComponentRegistry::Register<RoadList>("RoadList", [](RoadList& r, LayoutFields& f) {
        r.itemTemplate = Node(f, "itemTemplate");
        r.itemKey = f.String("itemKey", "");
        r.UILeft = Component<engine::Animation>(f, "UILeft");
        r.UIRight = Component<engine::Animation>(f, "UIRight");
        r.IconButtonView = Component<engine::Animation>(f, "IconButtonView");
        r.IconButtonLeftView = Component<engine::Animation>(f, "IconButtonLeftView");
        r.SeasonBannerAni = Component<engine::Animation>(f, "SeasonBannerAni");
        r.TaskBannerAni = Component<engine::Animation>(f, "TaskBannerAni");
    });
    ComponentRegistry::Register<Cell>("Cell", [](Cell& c, LayoutFields& f) {
        c.bg = Component<engine::RectMask2D>(f, "bg");
        c.upCommon = Node(f, "upCommon");
        c.upEnd = Node(f, "upEnd");
    });
}

/// The road's stations and their stars.
void RegisterStationKinds() {
    using engine::ComponentRegistry;
    using engine::LayoutFields;
    using namespace LayoutNodes;
    ComponentRegistry::Register<NewLevelOperator>("NewLevelOperator", [](NewLevelOperator& s, LayoutFields& f) {
        s._Box = Node(f, "_Box");
        s._OpenBox = Node(f, "_OpenBox");
        s.txting = Component<engine::Text>(f, "txting");
        s.txt = Component<engine::Text>(f, "txt");
        s.txted = Component<engine::Text>(f, "txted");
        s.common = Component<SwitchImage>(f, "common");
        s.imgHard = Component<SwitchImage>(f, "imgHard");
        s.imgSuperHard = Component<SwitchImage>(f, "imgSuperHard");
        s.imgNewBubble = Component<engine::Image>(f, "imgNewBubble");
        s.imgFinish = Node(f, "imgFinish");
        s.finishtxt = Component<engine::Text>(f, "finishtxt");
        s._StarController = Node(f, "_StarController");
        s.Stars = NodeList(f, "Stars");
        s.UIParticles = NodeList(f, "UIParticles");
        s.unlockEffect = Node(f, "unlockEffect");
        s.unlockBoxEffect = Node(f, "unlockBoxEffect");
        s.unlockHardEffect = Node(f, "unlockHardEffect");
        s.grayMat = f.Colour("grayMat", s.grayMat);
        s.boxFlyTemplate = f.String("boxFlyTemplate", "");
        // The station's button is the tap.
        if (auto* button = s.gameObject()->GetComponent<engine::Button>()) {
            button->onClick.AddListener([h = engine::Handle<std::remove_reference_t<decltype(s)>>(&s)] {
                if (auto* alive = h.Get()) {
                    alive->ShowLevelDialog();
                }
            });
        }
    });
    ComponentRegistry::Register<LevelOperator>("LevelOperator", [](LevelOperator& s, LayoutFields& f) {
        s._Box = Node(f, "_Box");
        s._BoxFlowLight = Node(f, "_BoxFlowLight");
        s._Door = Node(f, "_Door");
        s.imgDi = Node(f, "imgDi");
        s.imgHard = Node(f, "imgHard");
        s.imgTarget = Node(f, "imgTarget");
        s._LevelIndexText = Component<engine::Text>(f, "_LevelIndexText");
        s._StarController = Node(f, "_StarController");
        s.Stars = NodeList(f, "Stars");
        s.UIParticles = NodeList(f, "UIParticles");
        if (auto* button = s.gameObject()->GetComponent<engine::Button>()) {
            button->onClick.AddListener([h = engine::Handle<std::remove_reference_t<decltype(s)>>(&s)] {
                if (auto* alive = h.Get()) {
                    alive->ShowLevelDialog();
                }
            });
        }
    });
    ComponentRegistry::Register<StarController>("StarController", [](StarController& s, LayoutFields& f) {
        s._Stars = NodeList(f, "_Stars");
        s.ea = f.Int("ea", s.ea);
        s.delay = f.Float("delay", s.delay);
    });
    ComponentRegistry::Register<IconAnimationContr>("IconAnimationContr", [](IconAnimationContr& i, LayoutFields& f) {
        i.startTime = f.Float("startTime", i.startTime);
        i.length = f.Float("length", i.length);
        i.particle = Component<engine::ParticleSystem>(f, "particle");
    });
}

} // namespace

void RegisterMapLayoutKinds() {
    RegisterRoadKinds();
    RegisterStationKinds();
    UIConfirmDialogLogic::RegisterLayoutKind();
    UIConfirmDialogBossLogic::RegisterLayoutKind();
}

} // namespace game::ui
