// The level map of the composed game after a level is won in the same launch: the road is built anew
// from the records and the top level, on the map's own stations.
#include "PlayFixture.h"
#include "app/HeadlessPlayer.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/Visibility.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/startup/Scenes.h"
#include "ui/map/LevelLoader.h"
#include "ui/map/LevelOperators.h"
#include "ui/map/RoadList.h"
#include "ui/windows/UIDefeatDialogLogic.h"
#include "ui/windows/UIPauseDialogLogic.h"
#include "ui/windows/UIVictoryDialogLogic.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace game::app::test {
namespace {

constexpr int R = 1, Y = 2, B = 3, P = 5;

struct LevelMapRoad : PlayTest {
    void SetUp() override {
        PlayTest::SetUp();
        Catalogue(
            {MakeLevel({{R, R, R}}, {R, R}, 3), MakeLevel({{R, R, R}}, {R, R}, 3), MakeLevel({{R, R, R}}, {R, R}, 3)});
    }
    void TearDown() override {
        if (engine::Scene* map = engine.Scenes().GetSceneByName(ScenesExtension::Name(Scenes::Level_B))) {
            map->DestroyAll();
        }
        engine.Step();
        PlayTest::TearDown();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(1.0 / 60);
        }
    }
    /// The station of a level on the bottom page (the first six levels).
    static ui::NewLevelOperator* StationOf(int level) {
        ui::LevelLoader* map = ui::LevelLoader::Current();
        if (map == nullptr) {
            return nullptr;
        }
        for (const auto& child : map->scrollView->ListView->RecyclerRect()->content->gameObject()->children()) {
            auto* cell = child->GetComponent<ui::Cell>();
            if (cell != nullptr && child->activeSelf() && cell->Index == map->ItemCount() - 1) {
                return dynamic_cast<ui::NewLevelOperator*>(cell->Station(level));
            }
        }
        return nullptr;
    }
    static int StarsShown(const ui::NewLevelOperator& station) {
        int shown = 0;
        for (const auto& star : station.Stars) {
            shown += star && star->activeSelf() ? 1 : 0;
        }
        return shown;
    }
    static bool Shown(const engine::Handle<engine::Text>& label) {
        return label.Get() != nullptr && label->gameObject()->activeSelf();
    }
    /// The map's pages on screen.
    static std::vector<ui::Cell*> Pages() {
        std::vector<ui::Cell*> shown;
        for (const auto& child :
             ui::LevelLoader::Current()->scrollView->ListView->RecyclerRect()->content->gameObject()->children()) {
            auto* cell = child->GetComponent<ui::Cell>();
            if (cell != nullptr && child->activeInHierarchy()) {
                shown.push_back(cell);
            }
        }
        return shown;
    }
    /// A page whose ground is cut away: its mask hides everything below its top.
    static bool GroundHidden(const ui::Cell& page) {
        const engine::Vector4 padding = page.bg->padding;
        return padding.w == ui::Cell::HiddenTop && padding.x == 0 && padding.y == 0 && padding.z == 0;
    }
    /// Each station drawn under a neighbouring page's ground: "station S of page P under page Q".
    static std::vector<std::string> StationsUnderGround() {
        const int width = engine::Application::screenWidth();
        const int height = engine::Application::screenHeight();
        std::vector<std::string> under;
        const std::vector<ui::Cell*> pages = Pages();
        for (ui::Cell* page : pages) {
            for (ui::Cell* later : pages) {
                if (later == page || later->bg.Get() == nullptr ||
                    later->gameObject()->GetSiblingIndex() < page->gameObject()->GetSiblingIndex()) {
                    continue; // drawn before the page, under its stations
                }
                const std::optional<engine::Rect> ground =
                    engine::SceneDrawer::CanvasRect(*later->bg->gameObject(), width, height);
                for (int s = 0; s < ui::Cell::Stations; ++s) {
                    ui::ILevelOperator* station = page->Station(s);
                    engine::SceneObject* object = station != nullptr ? station->GetSceneObject() : nullptr;
                    if (object == nullptr || !object->activeInHierarchy() || !ground) {
                        continue;
                    }
                    const std::optional<engine::Rect> r = engine::SceneDrawer::CanvasRect(*object, width, height);
                    if (r && r->x < ground->x + ground->width && ground->x < r->x + r->width &&
                        r->y < ground->y + ground->height && ground->y < r->y + r->height) {
                        under.push_back("station " + std::to_string(s + 1) + " of page " + std::to_string(page->Index) +
                                        " under page " + std::to_string(later->Index));
                    }
                }
            }
        }
        return under;
    }
    /// The open window's logic of that type, or nullptr.
    template <class T>
    static T* OpenWindow(const char* name) {
        auto& windows = ui::WindowUIManager::Instance().windows;
        auto it = windows.find(name);
        return it != windows.end() && it->second.Get() != nullptr ? it->second->GetComponent<T>() : nullptr;
    }
};

TEST_F(LevelMapRoad, ALevelWonInTheSameLaunchShowsItsStarsAndUnlocksTheNextStation) {
    engine.Scenes().LoadScene(ScenesExtension::Name(Scenes::Level_B));
    Frames(3);
    ui::NewLevelOperator* first = StationOf(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Shown(first->txting)) << "the first level is the current one";
    EXPECT_TRUE(Shown(StationOf(1)->txt)) << "the second is locked";

    // The play's end stores the win and moves the top level on; the map is then rebuilt.
    LevelResources::SaveLevelInfo(0, 3, 1000);
    Settle();
    GameManager::Role()->SetTopestLevel(1);
    EventBus::Instance().PostEvent<>(Events::ID_REFRESH_LEVEL_LIST);
    Frames(3);

    first = StationOf(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Shown(first->txted)) << "the won level is passed";
    EXPECT_EQ(StarsShown(*first), 3);
    ui::NewLevelOperator* second = StationOf(1);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(Shown(second->txting)) << "the next level is unlocked and current";
    EXPECT_FALSE(Shown(second->txt));
}

TEST_F(LevelMapRoad, APageShownAgainWhereItWasShowsItsGround) {
    const auto pages = [] { return Pages(); };
    const auto groundHidden = [](const ui::Cell& page) { return GroundHidden(page); };
    Catalogue(std::vector<Level>(30, MakeLevel({{R, R, R}}, {R, R}, 3)));
    GameManager::Role()->SetTopestLevel(14);
    ScenesExtension::OpenScene(Scenes::Level_B, nullptr, true);
    Frames(10);
    ASSERT_NE(ui::LevelLoader::Current(), nullptr);
    const std::vector<ui::Cell*> shown = pages();
    ASSERT_GE(shown.size(), 2u);
    for (ui::Cell* page : shown) {
        EXPECT_FALSE(groundHidden(*page)) << "page " << page->Index;
    }

    // Hidden and shown again without moving (a way back to the map shows its pages again): the
    // ground comes back without a drag.
    for (ui::Cell* page : shown) {
        page->gameObject()->SetActive(false);
        page->gameObject()->SetActive(true);
    }
    Frames(2);
    for (ui::Cell* page : shown) {
        EXPECT_FALSE(groundHidden(*page)) << "page " << page->Index;
    }
}

TEST_F(LevelMapRoad, TheFailedWindowsCloseLeadsBackToAMapWithItsGroundAndStations) {
    // Two pink bullets against a field without pink: the level is lost.
    const Level losing = MakeLevel({{R, Y, B, R, Y, B, R, Y, B, R, Y}, {B, R, Y, B, R, Y, B, R, Y, B}}, {P, P}, 2);
    Catalogue({losing, losing, losing});
    OpenPlay();
    const HeadlessPlayer::Outcome outcome = Player().Play(engine, 1, HeadlessPlayer::Continue::Stop);
    ASSERT_EQ(outcome.results.size(), 1u) << outcome.error;
    ASSERT_FALSE(outcome.results[0].victory);
    // The revive declined, then the failed window's X.
    for (int i = 0; i < 60 * 30 && ui::LevelLoader::Current() == nullptr; ++i) {
        if (auto* revive = OpenWindow<ui::UIDefeatDialogLogic>("UI_OutBubbles")) {
            revive->Close();
        }
        if (auto* failed = OpenWindow<ui::UIFailedDialogLogic>("UI-FailedDialog")) {
            failed->Close();
        }
        engine.Step(1.0 / 60);
    }
    ASSERT_NE(ui::LevelLoader::Current(), nullptr) << "no way back to the map";
    Frames(3);
    const std::vector<ui::Cell*> shown = Pages();
    ASSERT_FALSE(shown.empty());
    for (ui::Cell* page : shown) {
        EXPECT_FALSE(GroundHidden(*page)) << "page " << page->Index << " shows its ground without a drag";
    }
    ui::NewLevelOperator* first = StationOf(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Shown(first->txting)) << "the lost level is still the current one";
}

/// The map shown at a launch, or left for a play and shown again that way: no page's ground drawn
/// over a station of its neighbour (a station stands over the seam of two pages), and the sky at the
/// road's top only where the road's last page is.
enum class Way { Launch, Victory, FailedX, PauseQuit };

/// What is wrong with the top-of-road cloud as drawn now: shown with the road's last page out of
/// view, missing with it in view, off the page's top, or over a station.
std::vector<std::string> CloudFaults() {
    const int width = engine::Application::screenWidth();
    const int height = engine::Application::screenHeight();
    ui::LevelLoader* map = ui::LevelLoader::Current();
    engine::SceneObject* cloud = map->cloud.Get();
    const auto* sky = cloud != nullptr ? cloud->GetComponent<engine::Image>() : nullptr;
    if (sky == nullptr) {
        return {"no cloud"};
    }
    // In the map canvas's units, as the road's view is.
    const std::optional<engine::Rect> view =
        engine::SceneDrawer::CanvasRect(*map->scrollView->gameObject(), width, height);
    const auto inView = [&view](const engine::Rect& r) {
        return view && r.y < view->y + view->height && r.y + r.height > view->y;
    };
    std::optional<engine::Rect> lastPage;
    for (const auto& child : map->scrollView->ListView->RecyclerRect()->content->gameObject()->children()) {
        const auto* cell = child->GetComponent<ui::Cell>();
        if (cell != nullptr && cell->Index == 0 && child->activeInHierarchy()) {
            lastPage = engine::SceneDrawer::CanvasRect(*child, width, height);
        }
    }
    const bool pageShown = lastPage && inView(*lastPage);
    const std::vector<engine::SceneDrawer::UiGraphic> graphics = engine::SceneDrawer::LayoutUi(width, height);
    std::optional<std::size_t> at;
    for (std::size_t i = 0; i < graphics.size(); ++i) {
        if (graphics[i].graphic.Get() == sky) {
            at = i;
        }
    }
    const std::optional<engine::Rect> drawn = engine::SceneDrawer::CanvasRect(*cloud, width, height);
    const bool cloudShown = at && drawn && engine::Visibility::DrawnAlpha(*sky) > 0 && inView(*drawn);
    if (cloudShown != pageShown) {
        return {cloudShown ? "cloud shown without the road's last page"
                           : "the road's last page shown without its cloud"};
    }
    if (!cloudShown) {
        return {};
    }
    std::vector<std::string> faults;
    if (std::abs(drawn->y - (lastPage->y + lastPage->height)) > 1) {
        faults.push_back("cloud's lower edge at " + std::to_string(drawn->y) + ", the last page's top at " +
                         std::to_string(lastPage->y + lastPage->height));
    }
    // Whatever of a station is drawn under the cloud is hidden by it (pixels, as laid out).
    const engine::Rect& over = graphics[*at].screenRect;
    for (std::size_t i = 0; i < *at; ++i) {
        const engine::Behaviour* graphic = graphics[i].graphic.Get();
        const engine::Rect& r = graphics[i].screenRect;
        for (const engine::SceneObject* o = graphic != nullptr ? graphic->gameObject() : nullptr; o != nullptr;
             o = o->parent()) {
            if (o->name().rfind("LevelStation", 0) == 0 && r.x < over.x + over.width && over.x < r.x + r.width &&
                r.y < over.y + over.height && over.y < r.y + r.height) {
                faults.push_back(o->name() + " under the cloud");
                break;
            }
        }
    }
    return faults;
}

struct MapShownAgain : LevelMapRoad, ::testing::WithParamInterface<Way> {};

TEST_P(MapShownAgain, DrawsNoGroundOverAStationAndTheSkyOnlyOverTheRoadsLastPage) {
    const Way way = GetParam();
    const Level winning = MakeLevel({{R, R, R}}, {R, R}, 3);
    const Level losing = MakeLevel({{R, Y, B, R, Y, B, R, Y, B, R, Y}, {B, R, Y, B, R, Y, B, R, Y, B}}, {P, P}, 2);
    Catalogue(std::vector<Level>(30, way == Way::FailedX ? losing : winning));
    GameManager::Role()->SetTopestLevel(14); // the thirteenth station, on the seam of two pages
    if (way == Way::Launch) {
        ScenesExtension::OpenScene(Scenes::Level_B, nullptr, true);
    } else {
        OpenPlay();
    }
    if (way == Way::PauseQuit) {
        ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_PauseDialog);
        Frames(3);
        auto* pause = OpenWindow<ui::UIPauseDialogLogic>(ui::WindowUIConfig::UI_PauseDialog);
        ASSERT_NE(pause, nullptr);
        pause->QuitLevelBtn->Click();
    } else if (way != Way::Launch) {
        const HeadlessPlayer::Outcome outcome = Player().Play(engine, 1, HeadlessPlayer::Continue::Stop);
        ASSERT_EQ(outcome.results.size(), 1u) << outcome.error;
        ASSERT_EQ(outcome.results[0].victory, way == Way::Victory);
    }
    const auto backOnTheMap = [] { return ui::LevelLoader::Current() != nullptr && Pages().size() >= 2; };
    for (int i = 0; i < 60 * 30 && !backOnTheMap(); ++i) {
        if (auto* victory = OpenWindow<ui::UIVictoryDialogLogic>(ui::WindowUIConfig::UI_VictoryDialog)) {
            victory->Close();
        }
        if (auto* revive = OpenWindow<ui::UIDefeatDialogLogic>("UI_OutBubbles")) {
            revive->Close();
        }
        if (auto* failed = OpenWindow<ui::UIFailedDialogLogic>("UI-FailedDialog")) {
            failed->Close();
        }
        engine.Step(1.0 / 60);
    }
    ASSERT_TRUE(backOnTheMap()) << "no way back to the map";
    Frames(10);
    EXPECT_EQ(StationsUnderGround(), std::vector<std::string>{}) << "the map shown again";
    EXPECT_EQ(CloudFaults(), std::vector<std::string>{}) << "the map shown again";
    // Down the road, up to its end and back again past the seams, as the scroll to the next level goes.
    ui::LevelLoader* map = ui::LevelLoader::Current();
    bool topSeen = false;
    for (const int level : {0, 29, 25, 14}) {
        SCOPED_TRACE(level);
        map->scrollView->ScrollToPosition(engine::Vector2{0, map->PositionOfLevel(level)});
        Frames(10);
        EXPECT_EQ(StationsUnderGround(), std::vector<std::string>{});
        EXPECT_EQ(CloudFaults(), std::vector<std::string>{});
        topSeen = topSeen || map->cloud->activeInHierarchy();
    }
    EXPECT_TRUE(topSeen) << "the road's end was never in view";
}

INSTANTIATE_TEST_SUITE_P(Ways, MapShownAgain,
                         ::testing::Values(Way::Launch, Way::Victory, Way::FailedX, Way::PauseQuit),
                         [](const ::testing::TestParamInfo<Way>& info) {
                             switch (info.param) {
                             case Way::Launch: return std::string("AtALaunch");
                             case Way::Victory: return std::string("AfterAVictory");
                             case Way::FailedX: return std::string("ByTheFailedWindowsX");
                             case Way::PauseQuit: return std::string("ByPauseThenQuit");
                             }
                             return std::string();
                         });

} // namespace
} // namespace game::app::test
