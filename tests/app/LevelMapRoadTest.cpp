// The level map of the composed game after a level is won in the same launch: the road is built anew
// from the records and the top level, on the map's own stations.
#include "PlayFixture.h"
#include "app/HeadlessPlayer.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/startup/Scenes.h"
#include "ui/map/LevelLoader.h"
#include "ui/map/LevelOperators.h"
#include "ui/map/RoadList.h"
#include "ui/windows/UIDefeatDialogLogic.h"
#include "ui/windows/WindowUIManager.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace game::app::test
