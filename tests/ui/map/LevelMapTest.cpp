// The level map over the shipped layouts: the road of pages and where it scrolls, the stations'
// looks, the star fly-in, the page masks, the back key, the level-start window and the guide
// scheduler's overlay counts.
#include "../windows/SoundFixture.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/CallbackList.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/BackDispatchers.h"
#include "game/foundation/hub/DailyChallengeToday.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/settings/BubbleSpriteManager.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/map/LevelLoader.h"
#include "ui/map/LevelOperators.h"
#include "ui/map/RoadList.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/windows/UIConfirmDialogLogic.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <memory>
#include <string>
#include <vector>

namespace game::ui::test {
namespace {

using Prefs = engine::PlayerPrefs;

// Base for the map tests: a fresh hub, shipped data and a catalogue of 20 blank levels, with
// indexes 0 to 19. Tests set preferences and flags first and then call OpenMap, because the map
// takes its scroll target and its guides from them as it opens.
struct LevelMapTest : SoundTest {
    // Not owned: it points at the hub's role and is valid from SetUp on.
    RoleComponent* role = nullptr;
    // A member and not a local, because a guide registered with the global scheduler keeps a raw
    // pointer to its log and may still be held there after the test body ends.
    std::vector<int> guideLog;

    void SetUp() override {
        SoundTest::SetUp();
        UseShippedData();
        GameManager::CreateHub();
        role = GameManager::Role();
        // With this flag on, a level is looked up through the level order, which has no entries
        // here, so every lookup would fail. Switching it off lets the blank catalogue answer
        // directly.
        ExperimentModule::isLevelIndexModify = false;
        ExperimentModule::NewTreasureFreq = 0;
        Catalogue(20);
    }
    void TearDown() override {
        // The flag is global, so it is put back for the fixtures that run later. The treasure
        // frequency needs no such step within these tests, as each SetUp writes it again.
        ExperimentModule::isLevelIndexModify = true;
        SoundTest::TearDown();
    }
    static void Catalogue(int count) {
        LevelResources::Assets().SetLevels(std::vector<Level>(static_cast<std::size_t>(count)));
    }
    // Sets the top level before the map is created, then gives it three frames to build its pages.
    // A gtest ASSERT cannot be used in a function that returns a value, so this only records a
    // failure and the callers repeat the null check with ASSERT_NE.
    LevelLoader* OpenMap(int top) {
        role->SetTopestLevel(top);
        ResourceLoad::Instance().Instantiate("LevelMap");
        Frames(3);
        LevelLoader* map = LevelLoader::Current();
        EXPECT_NE(map, nullptr);
        return map;
    }
    // Finds the live cell for a list item by walking the children of the scrolled content.
    // Inactive children are passed over, so a cell that is not in use cannot match through its
    // Index. The result is null when no active cell shows the item, for example because it is out
    // of view.
    static Cell* CellAt(LevelLoader& map, int index) {
        for (const auto& child : map.scrollView->ListView->RecyclerRect()->content->gameObject()->children()) {
            if (auto* cell = child->GetComponent<Cell>();
                cell != nullptr && child->activeSelf() && cell->Index == index) {
                return cell;
            }
        }
        return nullptr;
    }
    // Null counts as not shown. Only the object's own flag is read, so an object under an inactive
    // parent still counts as shown.
    static bool Shown(const engine::SceneObject* object) { return object != nullptr && object->activeSelf(); }
    template <typename T>
    static bool Shown(const engine::Handle<T>& h) {
        // A handle may refer to a scene object or to a component, and a component is judged by the
        // object it sits on. The test is made at compile time, so the branch for the other kind is
        // not instantiated.
        if constexpr (std::is_same_v<T, engine::SceneObject>) {
            return Shown(h.Get());
        } else {
            return h.Get() != nullptr && h->gameObject()->activeSelf();
        }
    }
    WindowUIManager& Manager() { return WindowUIManager::Instance(); }
};

// Pages hold six levels and list items count from the top of the road, so item i starts at level
// (4 - 1 - i) * 6. Item 0 starts at 18 and has only 18 and 19 left to show; item 1 starts at 12.
TEST_F(LevelMapTest, TwentyLevelsMakeFourPagesWithTheTopPageHoldingTheLastTwo) {
    LevelLoader* map = OpenMap(19);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->ItemCount(), 4);
    EXPECT_EQ(map->Builds(), 1);
    EXPECT_TRUE(map->CanvasInteractable());
    Cell* top = CellAt(*map, 0);
    ASSERT_NE(top, nullptr) << "the top page is in view for the top level";
    for (int slot = 0; slot < Cell::Stations; ++slot) {
        SCOPED_TRACE(slot);
        ILevelOperator* station = top->Station(slot);
        ASSERT_NE(station, nullptr);
        // Slots 0 and 1 carry levels 18 and 19. Slots 2 to 5 would be levels 20 to 23, which the
        // catalogue does not have, so their stations are hidden.
        EXPECT_EQ(station->GetSceneObject()->activeSelf(), slot < 2);
        if (slot < 2) {
            EXPECT_EQ(station->BindLevel(), 18 + slot);
        }
    }
    // The top page closes the road with its own end piece, while the page below shows the common
    // one that joins it to the next page.
    EXPECT_TRUE(Shown(top->upEnd));
    EXPECT_FALSE(Shown(top->upCommon));
    Cell* below = CellAt(*map, 1);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->Station(0)->BindLevel(), 12);
    EXPECT_TRUE(Shown(below->upCommon));
}

// Level 11 is on page 11 / 6 = 1, counted from the bottom, in slot 11 % 6 = 5. With four pages
// that is list item 4 - 2 = 2.
TEST_F(LevelMapTest, TopElevenScrollsToTheSecondPageFromTheBottomSlotFive) {
    LevelLoader* map = OpenMap(11);
    ASSERT_NE(map, nullptr);
    const float h = map->scrollView->TemplateHeight();
    // Half the page height is cut to a whole number before it is subtracted. For a height of 1921,
    // for instance, 960.5 becomes 960 and the offset is 473 - 960 + 800 = 313.
    const int offset = 473 - static_cast<int>(h / 2) + 800;
    EXPECT_FLOAT_EQ(map->LastGoLevelPos(),
                    map->scrollView->ScrollToItem(map->ItemCount() - 2, static_cast<float>(offset)));
    // The same position written out without ScrollToItem: two pages lie above item 2, hence 2 * h,
    // less the offset. The check after it makes sure the content really stands there and that the
    // number was not merely recorded.
    EXPECT_FLOAT_EQ(map->LastGoLevelPos(), RoadList::PaddingTop + 2 * h - static_cast<float>(offset));
    EXPECT_FLOAT_EQ(map->scrollView->ListView->RecyclerRect()->content->anchoredPosition.y, map->LastGoLevelPos());
    std::string label;
    // The button has several children, so the label is taken to be the first text with rich text
    // enabled. It shows the level number, which is the index plus one: 11 gives "LEVEL 12".
    for (const auto& child : map->_Button->gameObject()->children()) {
        if (auto* text = child->GetComponent<engine::Text>(); text != nullptr && text->richText) {
            label = text->text;
            break;
        }
    }
    EXPECT_EQ(label, "LEVEL 12");
    ASSERT_TRUE(map->CurrentLevelInfo());
    EXPECT_EQ(map->CurrentLevelInfo()->LevelIndex(), 11);
}

TEST_F(LevelMapTest, AStoredGuideStarLevelIsScrolledToAndTheLastWinLeavesNoCurrentStation) {
    // Both preferences have to be in place before the map opens. The stored star level 3 wins over
    // top level 19 as the scroll target, and the flag for the last win moves the next level to 20,
    // one past the last index, so no station matches it.
    Prefs::SetInt("guidestartlevel", 3);
    Prefs::SetInt("TopestLevelMax", 1);
    LevelLoader* map = OpenMap(19);
    ASSERT_NE(map, nullptr);
    EXPECT_FLOAT_EQ(map->LastGoLevelPos(), map->PositionOfLevel(3));
    EXPECT_EQ(map->NextLevel(), 20);
    EXPECT_EQ(map->CurrentLevelInfo()->LevelIndex(), 19) << "the play button still offers the last level";
}

TEST_F(LevelMapTest, ARecordOutOfTheCatalogueHidesItsStationAndTheRoadStillFinishes) {
    // Set after the fixture switched it off, and before the map opens, so the failing lookups
    // happen during the build.
    ExperimentModule::isLevelIndexModify = true; // the level order has no entries: every lookup is out of range
    LevelLoader* map = OpenMap(1);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Builds(), 1);
    EXPECT_TRUE(map->CanvasInteractable());
    EXPECT_TRUE(console.Contains("Empty Level data for 0"));
    // The bottom page is the last list item and its slot 0 is level 0, the one named in the
    // console message. A failed record hides its own station, yet the build still counts as
    // finished and input is enabled.
    Cell* bottom = CellAt(*map, map->ItemCount() - 1);
    ASSERT_NE(bottom, nullptr);
    EXPECT_FALSE(bottom->Station(0)->GetSceneObject()->activeSelf());
}

// The first free press arms the quit and returns false; the second one quits and returns true. An
// overlay and a window lock are each tried before anything is armed, so an arming that slipped
// through would show in IsQuit at once.
TEST_F(LevelMapTest, TheBackKeyArmsThenQuitsAndIsPassedOnUnderAWindowOrOverlay) {
    LevelLoader* map = OpenMap(2);
    ASSERT_NE(map, nullptr);
    GuideManager::Instance().AddOverLayer(GuideTrigger::LEVEL_LIST);
    EXPECT_FALSE(map->HandleBackDispatch());
    EXPECT_FALSE(map->IsQuit()) << "an overlay keeps the quit unarmed";
    GuideManager::Instance().RemoveOverLayer(GuideTrigger::LEVEL_LIST);
    Manager().Lock();
    EXPECT_FALSE(map->HandleBackDispatch());
    EXPECT_FALSE(map->IsQuit());
    Manager().UnLock();
    EXPECT_FALSE(map->HandleBackDispatch());
    EXPECT_TRUE(map->IsQuit());
    // Armed is not quitting: the engine is asked to quit by the second press alone.
    EXPECT_FALSE(engine.IsQuitting());
    EXPECT_TRUE(map->HandleBackDispatch());
    EXPECT_TRUE(engine.IsQuitting());
}

// The coin shop's plus follows the store's signal that its configuration loaded, while the map is
// active.
TEST_F(LevelMapTest, TheCoinPlusFollowsTheStoresConfigurationWhileTheMapIsActive) {
    bool shopActive = false;
    CallbackList<> configLoaded;
    auto& foundation = FoundationServices::Get();
    // The hooks stand in front of a local flag and a local callback list, so the test plays the
    // store's part. They must be installed before the map opens, as that is when it subscribes.
    foundation.IsShopActive = [&] { return shopActive; };
    foundation.AddShopConfigLoaded = [&](EventCallback<> listener) { configLoaded.Add(std::move(listener)); };
    foundation.RemoveShopConfigLoaded = [&](const EventCallback<>& listener) { configLoaded.Remove(listener); };

    LevelLoader* map = OpenMap(2);
    ASSERT_NE(map, nullptr);

    EXPECT_FALSE(Shown(map->goldAdd));
    shopActive = true;
    // Changing the flag alone does nothing visible; it is the signal that makes the map read it
    // again.
    configLoaded.Invoke();
    EXPECT_TRUE(Shown(map->goldAdd));

    map->gameObject()->SetActive(false);
    EXPECT_TRUE(configLoaded.Empty()) << "an inactive map stops listening";
    map->gameObject()->SetActive(true);
    EXPECT_FALSE(configLoaded.Empty());
    // Runs the signal once more after the map was switched off and on, which shows that the new
    // subscription works and that the plus can also disappear again.
    shopActive = false;
    configLoaded.Invoke();
    EXPECT_FALSE(Shown(map->goldAdd));

    // The hooks capture locals of this test by reference while the map is still alive, so they are
    // cleared before those locals go out of scope.
    foundation.IsShopActive = nullptr;
    foundation.AddShopConfigLoaded = nullptr;
    foundation.RemoveShopConfigLoaded = nullptr;
}

// The stations.

struct StationTest : LevelMapTest {
    // Slot 0 of a cell created on its own, with no road around it. This is why the tests pass
    // nullptr as the loader.
    NewLevelOperator* station = nullptr;

    void SetUp() override {
        LevelMapTest::SetUp();
        engine::SceneObject* cell = ResourceLoad::Instance().Instantiate("LevelCell");
        station = dynamic_cast<NewLevelOperator*>(cell->GetComponent<Cell>()->Station(0));
        ASSERT_NE(station, nullptr);
    }
    // Zero stars gives a record without any result data, which is how an unplayed level looks; a
    // positive count adds the data. The other numbers are fixed because these tests look at the
    // stars alone.
    static LevelInfo Info(int index, Level level = {}, int stars = 0) {
        std::optional<LevelMeta> meta;
        if (stars > 0) {
            meta = LevelMeta(static_cast<std::uint8_t>(stars), 100, 1, 1.0f);
        }
        return LevelInfo(index, level, meta);
    }
    // Counts the stars whose own flag is on, whatever their order.
    int StarsShown() const {
        int shown = 0;
        for (const auto& star : station->Stars) {
            shown += star->activeSelf() ? 1 : 0;
        }
        return shown;
    }
};

TEST_F(StationTest, KindAndStateTable) {
    Level hard;
    hard.isDifficultLevel = true;
    Level superHard;
    // Super hard levels carry both flags. The rows below expect the super badge alone, so that
    // kind has to take precedence over plain hard.
    superHard.isDifficultLevel = true;
    superHard.isExHardLevel = true;
    const struct Case {
        const char* name;
        // The state follows from index against next: with next 3, index 5 is locked, 3 is current
        // and 1 is passed. Index 19 is the last of the 20 levels and takes the finish look
        // instead, and its text goes once next is 20.
        int index;
        Level level;
        int next;
        bool common, commonChecked, txt, txting, txted, hardBadge, superBadge, badgeChecked, effect, finish, finishText;
    } cases[] = {
        {"plain locked", 5, {}, 3, true, false, true, false, false, false, false, false, false, false, false},
        {"plain current", 3, {}, 3, true, true, false, true, false, false, false, false, true, false, false},
        {"plain passed", 1, {}, 3, true, true, false, false, true, false, false, false, false, false, false},
        {"hard locked", 5, hard, 3, false, false, true, false, false, true, false, false, false, false, false},
        {"hard current", 3, hard, 3, false, false, false, true, false, true, false, false, true, false, false},
        {"hard passed", 1, hard, 3, false, false, false, false, true, true, false, true, false, false, false},
        {"super hard locked, also hard", 5, superHard, 3, false, false, true, false, false, false, true, false, false,
         false, false},
        {"super hard passed", 1, superHard, 3, false, false, false, false, true, false, true, true, false, false,
         false},
        {"last level locked", 19, {}, 3, true, false, false, false, false, false, false, false, false, true, true},
        {"last level passed", 19, {}, 20, true, false, false, false, false, false, false, false, false, true, false},
    };
    // One station serves all the rows, so each row also checks that the look left by the row
    // before is fully undone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelInfo info = Info(c.index, c.level);
        // The return value tells the caller whether this station is the current one, which holds
        // exactly when the level's index equals next.
        EXPECT_EQ(station->SetLevelInfo(nullptr, &info, c.next, -1), c.index == c.next);
        EXPECT_EQ(Shown(station->common), c.common);
        // Read even when the common base is hidden: the hard rows expect it to be left unchecked,
        // as the checked look is then carried by the badge.
        EXPECT_EQ(station->common->Checked(), c.commonChecked);
        EXPECT_EQ(Shown(station->txt), c.txt);
        EXPECT_EQ(Shown(station->txting), c.txting);
        EXPECT_EQ(Shown(station->txted), c.txted);
        EXPECT_EQ(Shown(station->imgHard), c.hardBadge);
        EXPECT_EQ(Shown(station->imgSuperHard), c.superBadge);
        if (c.hardBadge || c.superBadge) {
            EXPECT_EQ((c.superBadge ? station->imgSuperHard : station->imgHard)->Checked(), c.badgeChecked);
        }
        EXPECT_EQ(Shown(station->unlockEffect), c.effect);
        EXPECT_EQ(Shown(station->imgFinish), c.finish);
        EXPECT_EQ(Shown(station->finishtxt), c.finishText);
        if (c.finishText) {
            EXPECT_EQ(station->finishtxt->text, "Lv.20");
        }
        // The number is written in every state, including those in which this text is hidden:
        // index 5 gives "6".
        EXPECT_EQ(station->txt->text, std::to_string(c.index + 1));
    }
}

// A value of 999 and one of 1000 have pictures of their own, 1003 goes to the attachment table,
// and 0 means no new element. The "?" only marks the row whose picture is worked out inside the
// loop.
TEST_F(StationTest, NewElementPicturesAndTheirGreyWhileLocked) {
    const struct Case {
        int newBubble;
        std::string sprite;
    } cases[] = {{999, BubbleSpriteManager::taiji()},
                 {1000, BubbleSpriteManager::firePower()},
                 {1003, std::string("?")},
                 {0, std::string()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newBubble);
        // A marker that no code under test writes, so a picture that was left alone can be told
        // from one that was set.
        station->imgNewBubble->sprite = "before";
        Level level;
        level.newBubble = c.newBubble;
        const LevelInfo locked = Info(8, level);
        station->SetLevelInfo(nullptr, &locked, 3, -1);
        if (c.newBubble == 0) {
            EXPECT_FALSE(Shown(station->imgNewBubble));
            EXPECT_EQ(station->imgNewBubble->sprite, "before") << "the picture is kept";
            continue;
        }
        EXPECT_TRUE(Shown(station->imgNewBubble));
        EXPECT_TRUE(station->NewBubbleGrey());
        const auto& attachments = BubbleSpriteManager::attachments();
        const auto three = attachments.find(static_cast<BubbleAttachment>(3));
        // 1003 stands for attachment 1003 - 1000 = 3. If the table has no such entry, or a sprite
        // name is empty, the old picture has to stay, so the expected value falls back to the
        // marker.
        const std::string expected = c.newBubble == 1003 ? (three != attachments.end() ? three->second : "before")
                                                         : (c.sprite.empty() ? "before" : c.sprite);
        EXPECT_EQ(station->imgNewBubble->sprite, expected);
        // Index 1 lies below next 3, so the same element is now on a passed level and loses its
        // grey.
        const LevelInfo passed = Info(1, level);
        station->SetLevelInfo(nullptr, &passed, 3, -1);
        EXPECT_FALSE(station->NewBubbleGrey());
    }
}

TEST_F(StationTest, ABoxLevelShowsItsBoxWhileCurrentAndItsStarsOncePassed) {
    ExperimentModule::NewTreasureFreq = 5; // level number 9 (index 8) gives a box
    const LevelInfo current = Info(8, {}, 2);
    ASSERT_TRUE(current.HasBox());
    // The same record is bound twice and only next changes. At 8 the level is current, so the box
    // shows and the two stars it already has stay hidden; at 9 it is passed, the box goes and both
    // stars appear.
    station->SetLevelInfo(nullptr, &current, 8, -1);
    EXPECT_TRUE(Shown(station->_Box));
    EXPECT_TRUE(Shown(station->unlockBoxEffect));
    EXPECT_EQ(StarsShown(), 0);
    station->SetLevelInfo(nullptr, &current, 9, -1);
    EXPECT_FALSE(Shown(station->_Box));
    EXPECT_TRUE(station->common->Checked());
    EXPECT_EQ(StarsShown(), 2);
}

// The fourth argument names the level whose stars should fly in; when it equals the record's
// index, the station hides its stars and registers a flight on the event bus. Posting that event
// plays the flight and hands over a completion. Elsewhere -1 is passed for no flight.
TEST_F(StationTest, TheStarFlyInCompletesOnceAfterTheLastStarLands) {
    EventBus& bus = EventBus::Instance();
    using Completion = std::function<void(bool)>;
    for (int stars : {1, 2, 3}) {
        SCOPED_TRACE(stars);
        Prefs::SetInt("guidestartlevelCount", 0);
        const LevelInfo won = Info(2, {}, stars);
        // Clears the event first, so that finding it registered below can only be the work of this
        // SetLevelInfo call.
        bus.Unregister(Events::ID_STAR_FLIGHT);
        station->SetLevelInfo(nullptr, &won, 5, 2);
        EXPECT_EQ(StarsShown(), 0);
        ASSERT_TRUE(bus.Contains(Events::ID_STAR_FLIGHT));
        int completions = 0;
        // A false completion adds 100 instead of 1. A total of exactly 1 therefore means one call,
        // with true.
        bus.PostEvent<Completion>(Events::ID_STAR_FLIGHT, [&completions](bool ok) { completions += ok ? 1 : 100; });
        EXPECT_FALSE(bus.Contains(Events::ID_STAR_FLIGHT)) << "the flight is spent once played";
        // 120 frames are two seconds, long enough for three stars; running on after the last one
        // also gives a wrong second completion time to show up.
        Frames(120);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(StarsShown(), stars);
    }
    // Nothing left to fly: at once.
    Prefs::SetInt("guidestartlevelCount", 3);
    // Two stars won and three recorded as already shown leave nothing to fly. The completion has
    // to come inside PostEvent, as no frame is run before the count is read.
    const LevelInfo shown = Info(2, {}, 2);
    station->SetLevelInfo(nullptr, &shown, 5, 2);
    int completions = 0;
    bus.PostEvent<Completion>(Events::ID_STAR_FLIGHT, [&completions](bool) { ++completions; });
    EXPECT_EQ(completions, 1);
}

TEST_F(StationTest, HandOversReadAsGoneOnceTheStationIsDestroyed) {
    // Level 2 with next 3 is the one directly below the current level, and that station publishes
    // itself as the banner's start position.
    const LevelInfo below = Info(2, {}, 1);
    station->SetLevelInfo(nullptr, &below, 3, -1);
    EXPECT_EQ(SeasonBannerAction::startPosition.Get(), station->gameObject());
    Prefs::SetInt("guidestartlevelCount", 0);
    const LevelInfo won = Info(2, {}, 2);
    station->SetLevelInfo(nullptr, &won, 5, 2);
    ASSERT_TRUE(EventBus::Instance().Contains(Events::ID_STAR_FLIGHT));
    // Destroys an ancestor, so the station goes along with its hierarchy as it would with its
    // page. The station pointer must not be used after this; the static handle can be, since it
    // reads as null by itself.
    engine::Object::DestroyImmediate(station->gameObject()->parent()->parent());
    EXPECT_EQ(SeasonBannerAction::startPosition.Get(), nullptr);
    EXPECT_FALSE(EventBus::Instance().Contains(Events::ID_STAR_FLIGHT)) << "the flight goes with its station";
}

// The mask is cut by as much as the page sticks out of the view. A top 120 above the view gives a
// margin of 120 in the last component; a bottom 50 below it gives 50 in the second.
TEST_F(LevelMapTest, PageMasksClipWhatLiesOutsideTheView) {
    LevelLoader* map = OpenMap(11);
    ASSERT_NE(map, nullptr);
    Cell* cell = CellAt(*map, 2);
    ASSERT_NE(cell, nullptr);
    auto* self = cell->gameObject()->GetComponent<engine::RectTransform>();
    auto* content = map->scrollView->ListView->RecyclerRect()->content.Get();
    const float view = map->scrollView->ListView->RecyclerRect()->ViewportSize().y;
    const float h = self->sizeDelta.y;
    const struct Case {
        float top; ///< how far the cell's top lies above the view's top
        // The third position puts the bottom edge 50 below the view. With a view of 2000 and a
        // page of 1900, the top lies 150 under the view's top and the bottom at 2050. The middle
        // position stays inside as long as the view is at least 100 taller than the page.
        engine::Vector4 margins;
    } cases[] = {{120, {0, 0, 0, 120}}, {-100, {0, 0, 0, 0}}, {-(view - h + 50), {0, 50, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        // The page's place in the view is the content's offset plus its own, so subtracting its
        // own puts its top exactly at the wanted height. No frame runs here, so the mask is then
        // updated by hand.
        content->anchoredPosition.y = c.top - self->anchoredPosition.y;
        cell->UpdateMask();
        EXPECT_EQ(cell->bg->padding, c.margins);
    }
}

// The level-start window.

TEST_F(LevelMapTest, TheStartWindowShowsTheLevelAndPlayHandsItOver) {
    OpenMap(6);
    // Counts the requests to load the game; the connection below keeps the counting callback
    // registered for the length of the test.
    int loads = 0;
    ScopedEventConnection load =
        EventBus::Instance().Register<>(Events::ID_LOAD_GAME, EventCallback<>::From([&loads] { ++loads; }));
    Level gems;
    gems.levelMode = LevelMode::DIAMOND_COLLECT;
    gems.isDifficultLevel = true;
    gems.isExHardLevel = true;
    // The record is for index 4 with two stars, so the window is expected to say "LEVEL 5" and to
    // show the object for two stars and not the one for three.
    Manager().OpenWindow(WindowUIConfig::UI_ConfirmDialog,
                         std::make_shared<UIConfirmDialogData>(LevelInfo(4, gems, LevelMeta(2, 10, 1, 1.0f))));
    Frames(2);
    auto it = Manager().windows.find(WindowUIConfig::UI_ConfirmDialog);
    ASSERT_NE(it, Manager().windows.end());
    auto* logic = it->second->GetComponent<UIConfirmDialogLogic>();
    ASSERT_NE(logic, nullptr);
    // An open start window counts as one overlay on the level list; it has to be given back by the
    // time the window has closed.
    EXPECT_EQ(GuideManager::Instance().OverLayers(GuideTrigger::LEVEL_LIST), 1);
    EXPECT_TRUE(Shown(logic->_TitleText2));
    EXPECT_FALSE(Shown(logic->_TitleText1)) << "super hard only, though also difficult";
    EXPECT_FALSE(Shown(logic->_TitleText));
    EXPECT_EQ(logic->_TitleText2->text, "LEVEL 5");
    EXPECT_EQ(logic->_MessageText2->text, "Collect Gems!");
    EXPECT_TRUE(Shown(logic->SuperHardTarget));
    EXPECT_FALSE(Shown(logic->hardTarget));
    EXPECT_TRUE(Shown(logic->_Star2Object));
    EXPECT_FALSE(Shown(logic->_Star3Object));
    logic->btnOk->Click();
    // The second click arrives before the window has gone, as no frame runs between the two. It
    // must not ask for a second load.
    logic->btnOk->Click();
    EXPECT_EQ(role->CurrentLevel, 4);
    EXPECT_EQ(loads, 1);
    Frames(60);
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_ConfirmDialog));
    EXPECT_EQ(GuideManager::Instance().OverLayers(GuideTrigger::LEVEL_LIST), 0);
}

TEST_F(LevelMapTest, ClosingTheStartWindowUnplayedKeepsTheLevelAndGivesTheOverlayBack) {
    OpenMap(6);
    // Differs from the window's level 5, so any write to the current level by a mere close would
    // show.
    role->CurrentLevel = 2;
    // The window is first closed by its button and then destroyed outright. The overlay has to be
    // given back on both ways, or the scheduler would go on believing that something covers the
    // map.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        Manager().OpenWindow(WindowUIConfig::UI_ConfirmDialog,
                             std::make_shared<UIConfirmDialogData>(LevelInfo(5, {}, {})));
        Frames(2);
        engine::SceneObject* window = Manager().windows.at(WindowUIConfig::UI_ConfirmDialog).Get();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetComponent<UIConfirmDialogLogic>()->_MessageText->text, "Pop All Bubbles!");
        EXPECT_EQ(GuideManager::Instance().OverLayers(GuideTrigger::LEVEL_LIST), 1);
        if (destroy) {
            engine::Object::DestroyImmediate(window);
            // Destroying the object directly goes round the manager, so its entry is removed here
            // by hand.
            Manager().windows.erase(WindowUIConfig::UI_ConfirmDialog);
        } else {
            window->GetComponent<UIConfirmDialogLogic>()->btnClose->Click();
            Frames(60);
        }
        EXPECT_EQ(GuideManager::Instance().OverLayers(GuideTrigger::LEVEL_LIST), 0);
        EXPECT_EQ(role->CurrentLevel, 2);
    }
}

// With top level 11, item count - 2 is page 1, whose slot 5 is 1 * 6 + 5 = 11, the current level.
// One page further up, slot 0 is 2 * 6 = 12, which is number 13 and not yet open.
TEST_F(LevelMapTest, TappingAStationOpensItsStartWindowAndALockedOneDoesNot) {
    LevelLoader* map = OpenMap(11);
    ASSERT_NE(map, nullptr);
    Cell* cell = CellAt(*map, map->ItemCount() - 2); // levels 6 to 11
    ASSERT_NE(cell, nullptr);
    auto* current = dynamic_cast<NewLevelOperator*>(cell->Station(5));
    ASSERT_NE(current, nullptr);
    current->ShowLevelDialog();
    Frames(2);
    EXPECT_TRUE(Manager().IsShow(WindowUIConfig::UI_ConfirmDialog));
    Manager().CloseWindow(WindowUIConfig::UI_ConfirmDialog);
    // Gives the first window a second to close fully, so that the last check cannot find it still
    // showing and take it for the locked level's.
    Frames(60);
    Cell* above = CellAt(*map, map->ItemCount() - 3);
    ASSERT_NE(above, nullptr);
    dynamic_cast<NewLevelOperator*>(above->Station(0))->ShowLevelDialog();
    Frames(2);
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_ConfirmDialog)) << "level 13 is locked";
}

// The guide scheduler.

struct ScriptedGuide final : IGuideAction {
    // A guide whose answers are fixed in advance and which finishes only when the test says so.
    // Starting it logs the priority and completing it logs the negative, so 100, -100 reads as
    // started, then completed.
    int priority;
    bool recursion;
    bool should;
    std::vector<int>* log;
    // Keeps the scheduler's completion, which leaves the guide running until the test calls it. It
    // is empty until StartGuide has run, so it also tells whether the guide was started.
    std::function<void(bool)> pending;
    ScriptedGuide(int p, bool r, bool s, std::vector<int>* l) : priority(p), recursion(r), should(s), log(l) {}
    bool ShouldGuide(const GuideArgs&) override { return should; }
    bool Recursion() override { return recursion; }
    int Priority() override { return priority; }
    void StartGuide(std::function<void(bool)> completed, const GuideArgs&) override {
        log->push_back(priority);
        pending = std::move(completed);
    }
    void OnGuideCompleted() override { log->push_back(-priority); }
};

// The trace is 100, -100, 10: the highest starts and completes, and being recursive lets the
// search go on; 50 declines; 10 starts and completes with false. No -10 follows, so
// OnGuideCompleted is kept for success, and 5 never starts because 10 is not recursive.
TEST(GuideManagerTest, TriggerRunsHighestFirstGoesOnAfterRecursiveOnesAndCountsNeverGoNegative) {
    GuideManager& guides = GuideManager::Instance();
    std::vector<int> log;
    auto low = std::make_shared<ScriptedGuide>(10, false, true, &log);
    auto skipped = std::make_shared<ScriptedGuide>(50, true, false, &log);
    auto high = std::make_shared<ScriptedGuide>(100, true, true, &log);
    auto lowest = std::make_shared<ScriptedGuide>(5, false, true, &log);
    // Registered out of order on purpose, so that the order of the run must come from the
    // priorities and not from registration.
    for (const auto& action : {low, skipped, high, lowest}) {
        guides.RegisterGuideAction(GuideTrigger::LEVEL_LIST, action);
    }
    std::vector<bool> ends;
    guides.TriggerGuide(GuideTrigger::LEVEL_LIST, [&ends](bool ok) { ends.push_back(ok); });
    EXPECT_TRUE(guides.Guiding(GuideTrigger::LEVEL_LIST));
    // Guiding answers for one trigger, IsGuiding for the scheduler as a whole.
    EXPECT_FALSE(guides.Guiding(GuideTrigger::PLAY_LEVEL));
    EXPECT_TRUE(guides.IsGuiding());
    high->pending(true);
    high->pending(true); // a second completion is ignored
    ASSERT_TRUE(low->pending);
    low->pending(false);
    EXPECT_EQ(log, (std::vector<int>{100, -100, 10}));
    // The caller hears once, at the end of the whole run, and gets the result of the last action,
    // not the earlier true.
    EXPECT_EQ(ends, (std::vector<bool>{false}));
    EXPECT_FALSE(guides.IsGuiding()) << "the non-recursive action ended it; the lowest was never asked";

    guides.TriggerGuide(GuideTrigger::PLAY_LEVEL, [&ends](bool ok) { ends.push_back(ok); });
    EXPECT_EQ(ends, (std::vector<bool>{false, false})) << "no actions: false at once";

    // Taking away from zero has to stay at zero. If the count fell to -1, the add that follows
    // would only bring it back to 0 and a real overlay would go unnoticed.
    guides.RemoveOverLayer(GuideTrigger::LEVEL_LIST);
    EXPECT_EQ(guides.OverLayers(GuideTrigger::LEVEL_LIST), 0);
    guides.AddOverLayer(GuideTrigger::LEVEL_LIST);
    EXPECT_TRUE(guides.HasOverLayers(GuideTrigger::LEVEL_LIST));
    guides.RemoveOverLayer(GuideTrigger::LEVEL_LIST);
    guides.RemoveOverLayer(GuideTrigger::LEVEL_LIST);
    EXPECT_FALSE(guides.HasOverLayers(GuideTrigger::LEVEL_LIST));
}

// The plainer station, the reveal and the repeating icon, built in code.

struct PlainStationTest : LevelMapTest {
    LevelOperator* station = nullptr;
    // Plain pointers to the same objects that the station holds by handle, so the tests can look
    // at them directly. Star i and sparkle i belong together.
    std::vector<engine::SceneObject*> stars;
    std::vector<engine::SceneObject*> sparkles;

    // This station is not loaded from the shipped layouts, so each part it touches is created and
    // assigned here. A part added to the station later needs a line here as well.
    void SetUp() override {
        LevelMapTest::SetUp();
        engine::SceneObject* object = engine::SceneObject::Create("Station");
        station = object->AddComponent<LevelOperator>();
        auto part = [object](const char* name) {
            engine::SceneObject* child = engine::SceneObject::Create(name);
            child->SetParent(object);
            return child;
        };
        station->imgDi = part("Di");
        station->_Box = part("Box");
        station->_Door = part("Door");
        station->imgHard = part("Hard");
        station->imgTarget = part("Target");
        station->_StarController = part("Stars");
        station->_LevelIndexText = part("Number")->AddComponent<engine::Text>();
        for (int i = 0; i < 3; ++i) {
            stars.push_back(part("Star"));
            sparkles.push_back(part("Sparkle"));
            station->Stars.emplace_back(stars.back());
            station->UIParticles.emplace_back(sparkles.back());
        }
    }
    int StarsShown() const {
        int shown = 0;
        for (auto* star : stars) {
            shown += star->activeSelf() ? 1 : 0;
        }
        return shown;
    }
};

// Level 4 with next 5 was passed just now and has no stored count, so its two stars are revealed
// over time. The count is written at once, before any star is visible, and it is what prevents a
// second reveal.
TEST_F(PlainStationTest, TheStarRevealPlaysOnceForTheLevelJustPassed) {
    const LevelInfo won(4, Level{}, LevelMeta(2, 10, 1, 1.0f));
    EXPECT_FALSE(station->SetLevelInfo(nullptr, &won, 5, -1));
    EXPECT_TRUE(station->_Door->activeSelf());
    EXPECT_EQ(station->_LevelIndexText->text, "5");
    EXPECT_EQ(StarsShown(), 0) << "the reveal shows them later";
    EXPECT_EQ(Prefs::GetInt("startcountlevel4", 0), 2);
    Frames(20); // 0.33 s: both sparkles, no star yet
    EXPECT_TRUE(sparkles[0]->activeSelf());
    EXPECT_TRUE(sparkles[1]->activeSelf());
    EXPECT_EQ(StarsShown(), 0);
    // With the 20 frames before, this makes 60, a full second, by which time both stars have
    // followed their sparkles.
    Frames(40);
    EXPECT_EQ(StarsShown(), 2);

    // The same level again changes nothing, even with another current level.
    stars[0]->SetActive(false);
    // The return value still follows the new next, 4 == 4, but nothing is redrawn: the star
    // switched off by hand stays off.
    EXPECT_TRUE(station->SetLevelInfo(nullptr, &won, 4, -1));
    EXPECT_FALSE(stars[0]->activeSelf());

    // Shown on another station object later: at once, no second reveal.
    station->HideLevel();
    const LevelInfo other(1, Level{}, std::nullopt);
    // Binding another level in between is needed, because binding the same level twice is ignored.
    // When level 4 comes back, its stored count already covers both stars, so they show without a
    // frame being run.
    station->SetLevelInfo(nullptr, &other, 5, -1);
    station->SetLevelInfo(nullptr, &won, 5, -1);
    EXPECT_EQ(StarsShown(), 2);
}

TEST_F(PlainStationTest, APassedLevelWithoutStarsStoresNothingAndTheKindsShowTheirBase) {
    const LevelInfo none(4, Level{}, std::nullopt);
    station->SetLevelInfo(nullptr, &none, 5, -1);
    // Checked with HasKey because GetInt would answer 0 both for a missing key and for a stored
    // zero.
    EXPECT_FALSE(Prefs::HasKey("startcountlevel4"));
    Level hard;
    hard.isDifficultLevel = true;
    const LevelInfo locked(8, hard, std::nullopt);
    // A hard level swaps the plain base for its own. The current plain level bound after it has to
    // bring the plain base back and add the target.
    station->SetLevelInfo(nullptr, &locked, 5, -1);
    EXPECT_TRUE(station->imgHard->activeSelf());
    EXPECT_FALSE(station->imgDi->activeSelf());
    const LevelInfo current(5, Level{}, std::nullopt);
    EXPECT_TRUE(station->SetLevelInfo(nullptr, &current, 5, -1));
    EXPECT_TRUE(station->imgTarget->activeSelf());
    EXPECT_TRUE(station->imgDi->activeSelf());
}

// The event carries a level index and reaches the station whatever its level, so the station has
// to compare: 3 is ignored by the station of level 4, and 4 starts the pulse.
TEST_F(PlainStationTest, ThePulseRunsOnItsOwnLevelAndStopsWhenDisabled) {
    const LevelInfo level(4, Level{}, std::nullopt);
    station->SetLevelInfo(nullptr, &level, 5, -1);
    EventBus::Instance().PostEvent<int>(Events::ID_GoLevel_Move, 3);
    EXPECT_FALSE(station->Pulsing());
    EventBus::Instance().PostEvent<int>(Events::ID_GoLevel_Move, 4);
    EXPECT_TRUE(station->Pulsing());
    // Half a second of pulsing before the stop, so that a scale of 1 afterwards shows a reset and
    // not a pulse that had yet to begin.
    Frames(30);
    station->gameObject()->SetActive(false);
    EXPECT_FALSE(station->Pulsing());
    EXPECT_EQ(station->gameObject()->localScale, (engine::Vector3{1, 1, 1}));
}

TEST_F(LevelMapTest, StarControllerRevealsOneStarPerDelayWithItsSound) {
    MakeAudioManager();
    engine::SceneObject* object = engine::SceneObject::Create("Reveal");
    // Switched off before the component is added, so that it starts only once its fields are
    // filled in; the activation below is what begins the reveal.
    object->SetActive(false);
    auto* reveal = object->AddComponent<StarController>();
    std::vector<engine::SceneObject*> stars;
    for (int i = 0; i < 3; ++i) {
        stars.push_back(engine::SceneObject::Create("Star"));
        reveal->_Stars.emplace_back(stars.back());
    }
    reveal->ea = 2;
    reveal->delay = 0.3f;
    object->SetActive(true);
    EXPECT_FALSE(stars[0]->activeSelf());
    // The delays fall due at 0.3, 0.6 and 0.9 s. 19 frames are 0.317 s, 37 are 0.617 s and 55 are
    // 0.917 s, so each check comes just after one: first star, second star, then the end with the
    // third still hidden.
    Frames(19);
    EXPECT_TRUE(stars[0]->activeSelf());
    EXPECT_FALSE(stars[1]->activeSelf());
    Frames(18);
    EXPECT_TRUE(stars[1]->activeSelf());
    EXPECT_FALSE(reveal->isEnd);
    Frames(18);
    EXPECT_TRUE(reveal->isEnd);
    EXPECT_FALSE(stars[2]->activeSelf());
}

TEST_F(LevelMapTest, IconAnimationReplaysAfterItsStartAndEveryLength) {
    engine::SceneObject* object = engine::SceneObject::Create("Icon");
    // Kept inactive while the times are set, since the waiting begins when the object is switched
    // on.
    object->SetActive(false);
    auto* skeleton = object->AddComponent<engine::SkeletonAnimation>();
    auto* icon = object->AddComponent<IconAnimationContr>();
    icon->startTime = 2;
    icon->length = 5;
    object->SetActive(true);
    Frames(110); // 1.83 s
    EXPECT_EQ(skeleton->SetCount(), 0);
    // 122 frames are 2.03 s, just past the start time of 2. The next play is due at 2 + 5 = 7 s,
    // and 300 more frames reach 7.03 s.
    Frames(12);
    EXPECT_EQ(skeleton->SetCount(), 1);
    ASSERT_NE(skeleton->Current(0), nullptr);
    EXPECT_EQ(skeleton->Current(0)->name, "animation");
    Frames(60 * 5);
    EXPECT_EQ(skeleton->SetCount(), 2);
}

TEST_F(LevelMapTest, ScrollingSlidesTheSideControlsAwayUntilTheFingerLifts) {
    LevelLoader* map = OpenMap(2);
    ASSERT_NE(map, nullptr);
    RoadList& road = *map->scrollView;
    road.OnInputDown();
    EXPECT_TRUE(road.UIDismiss);
    // The end of the scroll alone does not bring the controls back while the finger is down;
    // lifting it does.
    road.OnScrollingEnd();
    EXPECT_TRUE(road.UIDismiss) << "a finger on the road keeps them away";
    road.OnInputUp();
    EXPECT_FALSE(road.UIDismiss);
    GuideManager::Instance().RegisterGuideAction(GuideTrigger::PLAY_LEVEL,
                                                 std::make_shared<ScriptedGuide>(1, false, true, &guideLog));
    // The scripted guide is never completed, so the tutorial counts as running for the rest of the
    // test and scrolling leaves the side controls alone.
    GuideManager::Instance().TriggerGuide(GuideTrigger::PLAY_LEVEL);
    road.OnScrolling();
    EXPECT_FALSE(road.UIDismiss) << "not during a tutorial";
}

TEST_F(LevelMapTest, GoLevelScrollsThereAndBack) {
    LevelLoader* map = OpenMap(11);
    ASSERT_NE(map, nullptr);
    const float home = map->LastGoLevelPos();
    const float there = map->PositionOfLevel(15);
    // Without two different positions the checks below would pass even if the road never moved.
    ASSERT_NE(home, there);
    engine::RectTransform* content = map->scrollView->ListView->RecyclerRect()->content.Get();
    int actions = 0;
    int ends = 0;
    // The first callback fires on reaching level 15, the second after the road is back; 1.5 is the
    // wait between the two ways, in seconds.
    map->GoLevel(
        15, [&] { ++actions; }, 1.5f, [&] { ++ends; });
    Frames(35);
    EXPECT_EQ(actions, 1);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, there);
    // The checks fall at 35, 95 and 155 frames, or 0.58, 1.58 and 2.58 s. Arrival is before 0.58
    // s, the 1.5 s wait is still on at 1.58 s, and the way back is over by 2.58 s.
    Frames(60);
    EXPECT_EQ(ends, 0) << "it waits there";
    Frames(60);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, home);
    // The trip is only a visit: the recorded home position is the same as before it.
    EXPECT_FLOAT_EQ(map->LastGoLevelPos(), home);
}

TEST_F(LevelMapTest, TheFirstBossStartWindowLeadsOnToTheLevelStartWindow) {
    LevelLoader* map = OpenMap(3);
    ASSERT_NE(map, nullptr);
    // The order of the two passes matters. Opening the window stores BossLevelGuide as 1, and the
    // second pass finds it, so only the first counts as the guide and leads on to the level-start
    // window.
    for (bool first : {true, false}) {
        SCOPED_TRACE(first);
        auto data = std::make_shared<UIConfirmDialogBossData>();
        data->loader = map;
        Manager().OpenWindow(WindowUIConfig::UI_ConfirmDialogBoss, data);
        Frames(2);
        EXPECT_EQ(Prefs::GetInt("BossLevelGuide", 0), 1);
        auto* logic =
            Manager().windows.at(WindowUIConfig::UI_ConfirmDialogBoss)->GetComponent<UIConfirmDialogBossLogic>();
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->isGuid, first);
        logic->btnClose->Click();
        Frames(60);
        EXPECT_EQ(Manager().IsShow(WindowUIConfig::UI_ConfirmDialog), first);
        // In the second pass this window was never opened, so the call has to be harmless then as
        // well. The overlay count after it must be back at zero in both passes.
        Manager().CloseWindow(WindowUIConfig::UI_ConfirmDialog);
        Frames(60);
        EXPECT_EQ(GuideManager::Instance().OverLayers(GuideTrigger::LEVEL_LIST), 0);
    }
}

} // namespace
} // namespace game::ui::test

namespace game::ui::test {
namespace {

/// A lower level-list step that records when it is asked.
struct AskedAfter final : IGuideAction {
    int asked = 0;
    // Counts the question and declines, so it is never started. The count alone shows when the
    // scheduler came past the steps above it.
    bool ShouldGuide(const GuideArgs&) override { return ++asked, false; }
    bool Recursion() override { return true; }
    int Priority() override { return 10; }
    void StartGuide(std::function<void(bool)> done, const GuideArgs&) override { done(true); }
    void OnGuideCompleted() override {}
};

TEST_F(LevelMapTest, LevelDialogGuideShouldGuideTable) {
    struct Case {
        const char* name;
        bool maxFlag;
        bool request;
        // The stored key offers a window after a win, but only while the current level is below
        // the top: 5 or 2 under 6 guides, 6 under 6 does not. The daily-challenge request guides
        // by itself and is used up by the asking. The last-win flag silences both and leaves the
        // request in place.
        int key;
        int top, current;
        bool guides;
        bool requestAfter;
        // Equal to key in every row: asking does not spend the offer, which is reset only when the
        // guide starts.
        int keyAfter;
    };
    const Case cases[] = {
        {"after a win of the newest level", false, false, 1, 6, 5, true, false, 1},
        {"after a win of an older level", false, false, 1, 6, 2, true, false, 1},
        {"current is the top: silent, key kept", false, false, 1, 6, 6, false, false, 1},
        {"no pending offer", false, false, 0, 6, 5, false, false, 0},
        {"the daily-challenge request alone", false, true, 0, 6, 6, true, false, 0},
        {"last level won: silent, request kept", true, true, 1, 6, 5, false, true, 1},
    };
    LevelDialogGuideAction action;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wipes the preferences for each row, so the last-win flag is absent unless the row sets
        // it.
        engine::PlayerPrefs::DeleteAll();
        if (c.maxFlag) {
            engine::PlayerPrefs::SetInt(LevelDialogGuideAction::KeyTopestLevelMax, 1);
        }
        engine::PlayerPrefs::SetInt(LevelDialogGuideAction::KeyLevelDialogGuide, c.key);
        DailyChallengeToday::OpenLevelDialogGuide = c.request;
        role->SetTopestLevel(c.top);
        role->CurrentLevel = c.current;
        EXPECT_EQ(action.ShouldGuide({}), c.guides);
        EXPECT_EQ(DailyChallengeToday::OpenLevelDialogGuide, c.requestAfter);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(LevelDialogGuideAction::KeyLevelDialogGuide, 0), c.keyAfter);
    }
    // The request is one-shot: the next asking answers by the key alone.
    engine::PlayerPrefs::DeleteAll();
    DailyChallengeToday::OpenLevelDialogGuide = true;
    role->SetTopestLevel(3);
    role->CurrentLevel = 3;
    EXPECT_TRUE(action.ShouldGuide({}));
    EXPECT_FALSE(action.ShouldGuide({}));
    DailyChallengeToday::OpenLevelDialogGuide = false;
}

TEST_F(LevelMapTest, AfterAVictoryTheGuideLocksPlaysThenOpensTheStartWindowForTheTopLevel) {
    auto guide = std::make_shared<LevelDialogGuideAction>();
    auto after = std::make_shared<AskedAfter>();
    GuideManager::Instance().RegisterGuideAction(GuideTrigger::LEVEL_LIST, guide);
    GuideManager::Instance().RegisterGuideAction(GuideTrigger::LEVEL_LIST, after);
    // The current level and the pending offer are set before the map opens, because opening it is
    // what runs the guides. Level 4 under top 5 meets the condition for an offer.
    role->CurrentLevel = 4;
    Prefs::SetInt(LevelDialogGuideAction::KeyLevelDialogGuide, 1);
    LevelLoader* map = OpenMap(5);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(LevelDialogGuideAction::levelInfo);
    EXPECT_EQ(LevelDialogGuideAction::levelInfo->LevelIndex(), 5);
    EXPECT_EQ(Prefs::GetInt(LevelDialogGuideAction::KeyLevelDialogGuide, 0), 0) << "reset when the guide starts";
    EXPECT_TRUE(Manager().isLock) << "input is blocked during the effect";
    EXPECT_EQ(after->asked, 0) << "the lower steps wait for the open request";
    // Together with the three frames in OpenMap this is 33 frames, 0.55 s, still short of the 0.7
    // s that the effect takes. The 20 frames further down bring it to 53, or 0.88 s.
    Frames(30); // 0.5 s
    EXPECT_TRUE(Manager().isLock);
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_ConfirmDialog));
    Frames(20); // past 0.7 s
    EXPECT_EQ(after->asked, 1) << "completed right after the open request";
    // The guide completes on the request to open, not on the window itself, which gets a few
    // frames here to appear.
    Frames(3);
    ASSERT_TRUE(Manager().IsShow(WindowUIConfig::UI_ConfirmDialog));
    auto* logic = Manager().windows.at(WindowUIConfig::UI_ConfirmDialog)->GetComponent<UIConfirmDialogLogic>();
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->_TitleText->text, "LEVEL 6");

    // A second arrival without a new victory stays silent.
    logic->btnClose->Click();
    Frames(60);
    // Runs the arrival again on the same map. The key is now 0, so the guide declines and the
    // scheduler goes straight on to the lower step, which is asked a second time.
    map->StartGuide();
    Frames(60);
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_ConfirmDialog));
    EXPECT_EQ(after->asked, 2);
}

TEST_F(LevelMapTest, WithoutALevelToOfferTheGuideCompletesAtOnceWithoutLockOrWindow) {
    LevelDialogGuideAction guide;
    Prefs::SetInt(LevelDialogGuideAction::KeyLevelDialogGuide, 1);
    // The offered level is static and may be left from another test, so it is emptied here.
    // StartGuide is then called directly, without the scheduler, to reach the case of an offer
    // with no level behind it.
    LevelDialogGuideAction::levelInfo.reset();
    int completed = 0;
    guide.StartGuide([&completed](bool ok) { completed += ok ? 1 : 100; }, {});
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Manager().isLock);
    // The offer is spent even though nothing was shown, so it does not come back at the next
    // arrival.
    EXPECT_EQ(Prefs::GetInt(LevelDialogGuideAction::KeyLevelDialogGuide, 0), 0);
    // A second of frames, longer than the 0.7 s effect, in case a window had been scheduled for
    // later.
    Frames(60);
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_ConfirmDialog));
}

} // namespace
} // namespace game::ui::test

namespace game::ui::test {
namespace {

TEST_F(LevelMapTest, TheLevelPassersRecogniseTheWinsThatOpenTheWheelAndTheSeason) {
    GameData data;
    struct Case {
        int level, top;
        bool dailyTask;
        bool wheel, season;
    };
    // A win counts only when the level is also the top one, so 19 under top 20 opens nothing.
    // Index 19 opens the wheel; index 29 opens the season, and only with the daily task off.
    const Case cases[] = {
        {19, 19, true, true, false},  {19, 20, true, false, false}, {18, 18, true, false, false},
        {29, 29, false, false, true}, {29, 29, true, false, false}, {29, 30, false, false, false},
    };
    TurnTableGuidePasser wheel;
    SeasonGuideLevelPasser season;
    for (const Case& c : cases) {
        // Puts level and top into one number for the failure message: 19 and 20 read as 1920.
        SCOPED_TRACE(c.level * 100 + c.top);
        role->SetTopestLevel(c.top);
        ExperimentModule::isDailyTask = c.dailyTask;
        EXPECT_EQ(wheel.OnPlayerPassLevel(c.level, data, nullptr), c.wheel);
        EXPECT_EQ(season.OnPlayerPassLevel(c.level, data, nullptr), c.season);
        // The shared handler is asked as well and has to answer true as soon as either passer
        // does, which ties its registered passers to the two tried here on their own.
        EXPECT_EQ(PlayerLevelHandler::Instance().OnPlayerUnlockLevel(c.level, data, nullptr), c.wheel || c.season);
    }
    // Global flag, put back to true after the rows have changed it.
    ExperimentModule::isDailyTask = true;
    EXPECT_EQ(PlayerLevelHandler::Instance().Count(), 2u);
}

} // namespace
} // namespace game::ui::test
