// The level map of the composed game carries the home icon bar, which shows the buttons that apply.
#include "PlayFixture.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/ui/Button.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/startup/Scenes.h"
#include "progression/tasks/TaskBanner.h"
#include "progression/tasks/TaskGuideActions.h"
#include "store/game/IconButtonGrid.h"
#include "store/game/PiggyBankManager.h"
#include "store/game/PurchaseManager.h"
#include "ui/map/LevelLoader.h"
#include "ui/map/LevelOperators.h"
#include "ui/map/RoadList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::app::test {
namespace {

using LevelMapIconBar = PlayTest;

// The role, gold, pref and purchase flag are all set before LoadScene, and the buttons are read
// after a single Step, so the bar must reflect this state by the end of its first frame.
TEST_F(LevelMapIconBar, TheMapShowsTheButtonsThatApply) {
    GameManager::Role()->SetTopestLevel(15);
    PiggyBankManager::Instance().SetGoldCount(1200);
    engine::PlayerPrefs::SetInt("MainRemoveADIcon", 1);
    PurchaseManager::Instance().haveFreeAD = false;
    engine.Scenes().LoadScene(ScenesExtension::Name(Scenes::Level_B));
    engine.Step();
    auto* bar = engine.FindObjectOfType<IconButtonGrid>();
    ASSERT_NE(bar, nullptr) << "the map has no icon bar";
    // The lambda is generic and tests the reference before using it, so an unset button counts as
    // not shown instead of being dereferenced. With activeInHierarchy, a button that is active
    // itself but sits under an inactive parent is not shown either.
    auto shown = [](const auto& button) { return button && button->gameObject()->activeInHierarchy(); };
    EXPECT_TRUE(shown(bar->piggyBankBtn));
    EXPECT_EQ(bar->txtPiggyBankCount->text, "1200");
    EXPECT_TRUE(shown(bar->ADBtn));
    EXPECT_TRUE(shown(bar->signInBtn));
    EXPECT_TRUE(shown(bar->dailyChallenge));
    EXPECT_FALSE(shown(bar->starterPackBtn)) << "the starter pack was never shown";
    EXPECT_FALSE(shown(bar->weekendSaleBtn)) << "the manual clock starts on a Thursday";
    EXPECT_FALSE(shown(bar->turnTableBtn)) << "no lucky wheel yet";
    engine.Scenes().GetSceneByName(ScenesExtension::Name(Scenes::Level_B))->DestroyAll();
    engine.Step();
    // PlayerPrefs is written through static calls rather than through this test's engine, so the
    // MainRemoveADIcon key set above is cleared here and not left for the next test.
    engine::PlayerPrefs::DeleteAll();
}

/// The drawn screen rectangles of what lies under `root` (itself included).
std::vector<engine::Rect> DrawnUnder(const engine::SceneObject& root, int width, int height) {
    // Walks up from each laid-out graphic to see whether its parent chain reaches `root`. A
    // graphic on a grandchild is matched at the third object visited. The rectangles keep the
    // order of LayoutUi, which the banner test relies on when it takes the first one. The result
    // is empty when nothing under `root` is laid out.
    std::vector<engine::Rect> rects;
    for (const auto& graphic : engine::SceneDrawer::LayoutUi(width, height)) {
        for (const engine::SceneObject* at = graphic.graphic->gameObject(); at != nullptr; at = at->parent()) {
            if (at == &root) {
                rects.push_back(graphic.screenRect);
                break;
            }
        }
    }
    return rects;
}

// The comparisons are strict, so rectangles that only share an edge do not meet: with a at x 0 and
// width 10, and b at x 10, the test 10 < 10 fails. A rectangle of zero size strictly inside
// another one still meets it.
bool Meet(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(LevelMapIconBar, TheBarsButtonsLeaveTheStationsInViewUncovered) {
    Catalogue(std::vector<Level>(30, MakeLevel({{1, 1, 1}}, {1, 1}, 3)));
    GameManager::Role()->SetTopestLevel(25); // the current station is on the left of its page
    PiggyBankManager::Instance().SetGoldCount(1200);
    engine::PlayerPrefs::SetInt("MainRemoveADIcon", 1);
    PurchaseManager::Instance().haveFreeAD = false;
    engine.Scenes().LoadScene(ScenesExtension::Name(Scenes::Level_B));
    for (int i = 0; i < 10; ++i) {
        engine.Step(1.0 / 60);
    }
    auto* bar = engine.FindObjectOfType<IconButtonGrid>();
    ui::LevelLoader* map = ui::LevelLoader::Current();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(map, nullptr);
    std::vector<engine::SceneObject*> buttons;
    // The braced list compiles only while the four members have the same type. Buttons that are
    // unset or inactive are left out, as they cannot cover a station.
    for (const auto* button : {&bar->piggyBankBtn, &bar->ADBtn, &bar->signInBtn, &bar->dailyChallenge}) {
        if (*button && (*button)->gameObject()->activeInHierarchy()) {
            buttons.push_back((*button)->gameObject());
        }
    }
    // Without this check and the one on the stations, an empty list would let the loops below pass
    // without comparing anything.
    ASSERT_FALSE(buttons.empty());
    std::vector<engine::SceneObject*> stations;
    for (const auto& child : map->scrollView->ListView->RecyclerRect()->content->gameObject()->children()) {
        auto* page = child->GetComponent<ui::Cell>();
        // A child without a Cell gives a null page, which ends this loop before its first pass, as
        // does an inactive page.
        for (int s = 0; page != nullptr && child->activeInHierarchy() && s < ui::Cell::Stations; ++s) {
            if (ui::ILevelOperator* station = page->Station(s); station != nullptr) {
                stations.push_back(station->GetSceneObject());
            }
        }
    }
    ASSERT_FALSE(stations.empty());
    // The scene stays as it is and only the layout is computed again for each size: 9:16, a taller
    // 9:19.5 and a wider 3:4.
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        for (engine::SceneObject* button : buttons) {
            for (engine::SceneObject* station : stations) {
                for (const engine::Rect& a : DrawnUnder(*button, width, height)) {
                    for (const engine::Rect& b : DrawnUnder(*station, width, height)) {
                        EXPECT_FALSE(Meet(a, b)) << button->name() << " over " << station->name() << " at " << width
                                                 << "x" << height << ": " << a.x << "+" << a.width << " vs " << b.x
                                                 << "+" << b.width << "," << b.y << "+" << b.height;
                    }
                }
            }
        }
    }
    engine.Scenes().GetSceneByName(ScenesExtension::Name(Scenes::Level_B))->DestroyAll();
    engine.Step();
    engine::PlayerPrefs::DeleteAll();
}

TEST_F(LevelMapIconBar, TheTaskBannersPartsLieApartInsideItsFrame) {
    ExperimentModule::isDailyTask = true;
    Catalogue(std::vector<Level>(30, MakeLevel({{1, 1, 1}}, {1, 1}, 3)));
    GameManager::Role()->SetTopestLevel(25);
    engine.Scenes().LoadScene(ScenesExtension::Name(Scenes::Level_B));
    for (int i = 0; i < 10; ++i) {
        engine.Step(1.0 / 60);
    }
    progression::TaskBanner* banner = engine.FindObjectOfType<progression::TaskBanner>();
    ASSERT_NE(banner, nullptr);
    // The unlock step shows the first task of the day.
    progression::TaskUnLockAction::isUnLock = false;
    banner->UnLock();
    engine.Step(1.0 / 60);
    engine::SceneObject* normal = banner->TaskNormal.Get();
    ASSERT_TRUE(normal != nullptr && normal->activeInHierarchy()) << "the banner shows a task";
    // The parts: the card's own children, and the task slots along its bar (drawn on the bar).
    std::vector<engine::SceneObject*> parts;
    for (const auto& child : normal->children()) {
        // TaskGroup is opened up instead of being kept as one part, because rectangles of the same
        // part are never compared and overlapping slots would go unnoticed.
        if (child->name() != "TaskGroup") {
            parts.push_back(child.get());
            continue;
        }
        for (const auto& slot : child->children()) {
            // The slots lie on Bar, so keeping it as a part would report an overlap for them.
            if (slot->name() != "Bar") {
                parts.push_back(slot.get());
            }
        }
    }
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        const std::vector<engine::Rect> frame = DrawnUnder(*banner->gameObject(), width, height);
        ASSERT_FALSE(frame.empty());
        // The first rectangle in layout order serves as the frame, which requires the banner's own
        // background to be laid out before its contents.
        const engine::Rect& outer = frame.front();
        std::vector<std::pair<engine::SceneObject*, engine::Rect>> drawn;
        for (engine::SceneObject* part : parts) {
            for (const engine::Rect& r : DrawnUnder(*part, width, height)) {
                drawn.emplace_back(part, r);
                // The bounds are inclusive: in a frame at x 100 with width 400, a part at x 460
                // may be 40 wide (500 <= 500) but not 41.
                EXPECT_TRUE(r.x >= outer.x && r.y >= outer.y && r.x + r.width <= outer.x + outer.width &&
                            r.y + r.height <= outer.y + outer.height)
                    << part->name() << " leaves the banner at " << width << "x" << height << ": " << r.y << "+"
                    << r.height << " in " << outer.y << "+" << outer.height;
            }
        }
        // This counts rectangles, not parts, since one part can draw several.
        EXPECT_GE(drawn.size(), 6u);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                // Graphics of one part may overlap, such as a label on its own background, so only
                // rectangles of different parts are compared. Starting j at i + 1 visits each pair
                // once, 15 pairs for six rectangles.
                if (drawn[i].first != drawn[j].first) {
                    EXPECT_FALSE(Meet(drawn[i].second, drawn[j].second))
                        << drawn[i].first->name() << " over " << drawn[j].first->name() << " at " << width << "x"
                        << height << ": " << drawn[i].second.x << "," << drawn[i].second.y << " / " << drawn[j].second.x
                        << "," << drawn[j].second.y;
                }
            }
        }
    }
    engine.Scenes().GetSceneByName(ScenesExtension::Name(Scenes::Level_B))->DestroyAll();
    engine.Step();
    engine::PlayerPrefs::DeleteAll();
}

} // namespace
} // namespace game::app::test
