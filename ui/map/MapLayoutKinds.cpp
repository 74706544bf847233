/*
 * Ties kind names used in map layouts to functions that fill the matching components. Such a
 * function receives a component and its layout fields, then copies handles, strings and numbers
 * across. Several of them also attach a tap listener to a button, and that listener reaches its
 * component through an engine::Handle, so a tap after the component is gone does nothing. The
 * quoted names are the contract with the layout data: renaming one here without changing the
 * layouts leaves that member unfilled.
 */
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
        LayoutNodes::Bind(l, f,
                          {
                              {"scrollView", &LevelLoader::scrollView},
                              {"_GoldText", &LevelLoader::_GoldText},
                              {"_Button", &LevelLoader::_Button},
                              {"_ButtonMask", &LevelLoader::_ButtonMask},
                              {"_CanvasGroup", &LevelLoader::_CanvasGroup},
                              {"hei", &LevelLoader::hei},
                              {"bai", &LevelLoader::bai},
                              {"heibg", &LevelLoader::heibg},
                              {"baibg", &LevelLoader::baibg},
                              {"SeasonBanner", &LevelLoader::SeasonBanner},
                              {"TaskBannerRoot", &LevelLoader::TaskBannerRoot},
                              {"goldPanel", &LevelLoader::goldPanel},
                              {"goldPosition", &LevelLoader::goldPosition},
                              {"goldAdd", &LevelLoader::goldAdd},
                              {"otherUI", &LevelLoader::otherUI},
                          });
        // Strings left out of the layout become empty here, whatever the member held before,
        // unlike the numbers of the station kinds, which keep the value they had.
        l.GetStar = f.String("GetStar", "");
        l.GetStarBao = f.String("GetStarBao", "");
        l.cloud = Node(f, "cloud");
        l.GoLevelNextEffect = f.String("GoLevelNextEffect", "");
        LayoutNodes::Bind(l, f,
                          {
                              {"HardText", &LevelLoader::HardText},
                              {"SuperHardText", &LevelLoader::SuperHardText},
                              {"iconBarAnchor", &LevelLoader::iconBarAnchor},
                          });
        // The play and settings buttons are bound in the scene.
        if (const std::string path = f.String("playButton", ""); !path.empty()) {
            // An empty path skips the lookup, and an object without a Button gets no listener, so
            // a layout can leave either button out.
            if (auto* button = f.ObjectAt(path, "playButton").GetComponent<engine::Button>()) {
                // The button is a separate object that may outlive the loader, so the listener
                // holds a handle and asks it at the moment of the tap. Capturing `l` by reference
                // would leave the listener with a dangling reference.
                button->onClick.AddListener([h = engine::Handle<LevelLoader>(&l)] {
                    if (LevelLoader* alive = h.Get()) {
                        alive->GoGameScene();
                    }
                });
            }
        }
        // Same wiring as the play button, with its own path, so one can be present without the
        // other.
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
        // When this stays empty, RoadList::List_ makes a template from `itemKey`. The list's page
        // factory also instantiates from `itemKey`, so the key matters even where a template is
        // given.
        r.itemTemplate = Node(f, "itemTemplate");
        r.itemKey = f.String("itemKey", "");
        // RoadList tests these animations before it plays them, so a side control that is not on
        // the map simply does not move.
        LayoutNodes::Bind(r, f,
                          {
                              {"UILeft", &RoadList::UILeft},
                              {"UIRight", &RoadList::UIRight},
                              {"IconButtonView", &RoadList::IconButtonView},
                              {"IconButtonLeftView", &RoadList::IconButtonLeftView},
                              {"SeasonBannerAni", &RoadList::SeasonBannerAni},
                              {"TaskBannerAni", &RoadList::TaskBannerAni},
                          });
    });
    // The six stations are not fields of this kind: Cell::Awake finds them by name under the
    // page's first child. Only the background mask and the two upper pieces, which UpdateContent
    // switches between, come from the layout.
    ComponentRegistry::Register<Cell>("Cell", [](Cell& c, LayoutFields& f) {
        LayoutNodes::Bind(c, f,
                          {
                              {"bg", &Cell::bg},
                              {"upCommon", &Cell::upCommon},
                              {"upEnd", &Cell::upEnd},
                          });
    });
}

/// The road's stations and their stars.
void RegisterStationKinds() {
    using engine::ComponentRegistry;
    using engine::LayoutFields;
    using namespace LayoutNodes;
    ComponentRegistry::Register<NewLevelOperator>("NewLevelOperator", [](NewLevelOperator& s, LayoutFields& f) {
        LayoutNodes::Bind(s, f,
                          {
                              {"_Box", &NewLevelOperator::_Box},
                              {"_OpenBox", &NewLevelOperator::_OpenBox},
                              {"txting", &NewLevelOperator::txting},
                              {"txt", &NewLevelOperator::txt},
                              {"txted", &NewLevelOperator::txted},
                              {"common", &NewLevelOperator::common},
                              {"imgHard", &NewLevelOperator::imgHard},
                              {"imgSuperHard", &NewLevelOperator::imgSuperHard},
                              {"imgNewBubble", &NewLevelOperator::imgNewBubble},
                              {"imgFinish", &NewLevelOperator::imgFinish},
                              {"finishtxt", &NewLevelOperator::finishtxt},
                              {"_StarController", &NewLevelOperator::_StarController},
                              {"Stars", &NewLevelOperator::Stars},
                              {"UIParticles", &NewLevelOperator::UIParticles},
                              {"unlockEffect", &NewLevelOperator::unlockEffect},
                              {"unlockBoxEffect", &NewLevelOperator::unlockBoxEffect},
                              {"unlockHardEffect", &NewLevelOperator::unlockHardEffect},
                          });
        // Passing the current value as the fallback keeps the component's own default when the
        // layout names no colour.
        s.grayMat = f.Colour("grayMat", s.grayMat);
        s.boxFlyTemplate = f.String("boxFlyTemplate", "");
        // The station's button is the tap.
        if (auto* button = s.gameObject()->GetComponent<engine::Button>()) {
            // Inside the lambda `decltype(s)` is a reference type, and the reference has to be
            // stripped before it can serve as the handle's type argument. The Button is looked up
            // on the station's own object, so it has to be there already when this runs; otherwise
            // the station gets no tap.
            button->onClick.AddListener([h = engine::Handle<std::remove_reference_t<decltype(s)>>(&s)] {
                if (auto* alive = h.Get()) {
                    alive->ShowLevelDialog();
                }
            });
        }
    });
    ComponentRegistry::Register<LevelOperator>("LevelOperator", [](LevelOperator& s, LayoutFields& f) {
        LayoutNodes::Bind(s, f,
                          {
                              {"_Box", &LevelOperator::_Box},
                              {"_BoxFlowLight", &LevelOperator::_BoxFlowLight},
                              {"_Door", &LevelOperator::_Door},
                              {"imgDi", &LevelOperator::imgDi},
                              {"imgHard", &LevelOperator::imgHard},
                              {"imgTarget", &LevelOperator::imgTarget},
                              {"_LevelIndexText", &LevelOperator::_LevelIndexText},
                              {"_StarController", &LevelOperator::_StarController},
                              {"Stars", &LevelOperator::Stars},
                              {"UIParticles", &LevelOperator::UIParticles},
                          });
        // Here too the tap comes from a Button on the station's own object, and a station without
        // one stays untappable rather than failing.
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
        // `ea` and `delay` have to be in place before StarController::Awake, because its Reset
        // copies `delay` into the first countdown. With `ea` at its default of 0 the first Update
        // that gets past the delay ends the reveal without showing a star.
        s.ea = f.Int("ea", s.ea);
        s.delay = f.Float("delay", s.delay);
    });
    ComponentRegistry::Register<IconAnimationContr>("IconAnimationContr", [](IconAnimationContr& i, LayoutFields& f) {
        // The skeleton is missing from these fields because IconAnimationContr::Start takes it
        // from its own object. A `length` left at 0 restarts the animation on each frame once
        // `startTime` has passed, so a layout should give a positive one.
        i.startTime = f.Float("startTime", i.startTime);
        i.length = f.Float("length", i.length);
        i.particle = Component<engine::ParticleSystem>(f, "particle");
    });
}

} // namespace

// Has to run before a layout that uses these kinds is built, since the names mean nothing to the
// registry until then.
void RegisterMapLayoutKinds() {
    RegisterRoadKinds();
    RegisterStationKinds();
    // The two dialog logics keep their field lists in their own classes, so changes to those
    // fields belong there.
    UIConfirmDialogLogic::RegisterLayoutKind();
    UIConfirmDialogBossLogic::RegisterLayoutKind();
}

} // namespace game::ui
