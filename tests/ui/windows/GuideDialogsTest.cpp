// The all-levels-cleared and special-guide windows over their shipped layouts.
#include "SoundFixture.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Locale.h"
#include "ui/windows/UIGuideDialogs.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <memory>

namespace game::ui::test {
namespace {

// The fixture runs the dialogs over the shipped data with a fresh hub. The tests change the global
// time scale, and TearDown puts it back to 1 even when a failed assertion left a test early.
struct GuideDialogsTest : SoundTest {
    void SetUp() override {
        SoundTest::SetUp();
        UseShippedData();
        GameManager::CreateHub();
    }
    void TearDown() override {
        FoundationServices::Get().LocalisedText = nullptr;
        engine::Time::SetTimeScale(1);
        SoundTest::TearDown();
    }
    WindowUIManager& Manager() { return WindowUIManager::Instance(); }
    // Opens the window and returns its logic as the requested type. Two frames pass before the
    // lookup, and the result is null if the window is missing or carries another logic. The data
    // may be null, as the map's own opening has none.
    template <typename Logic>
    Logic* Open(const std::string& name, std::shared_ptr<LogicData> data) {
        Manager().OpenWindow(name, std::move(data));
        Frames(2);
        auto it = Manager().windows.find(name);
        return it != Manager().windows.end() && it->second ? it->second->GetComponent<Logic>() : nullptr;
    }
};

// Each pass presses both buttons one after the other, once in either order. The first press does
// the work, and the second falls in the closing and must add neither a trigger nor a completion.
TEST_F(GuideDialogsTest, BothButtonsOfTheClearedWindowCloseTriggerTheGuidesAndCompleteOnce) {
    int triggers = 0;
    ScopedEventConnection trigger =
        EventBus::Instance().Register<>(Events::ID_TRIGGER_GUIDE, EventCallback<>::From([&triggers] { ++triggers; }));
    for (bool start : {false, true}) {
        SCOPED_TRACE(start);
        triggers = 0;
        int completed = 0;
        auto data = std::make_shared<LogicData>();
        data->action = [&completed] { ++completed; };
        auto* window = Open<UIClearGameDialogLogic>(WindowUIConfig::UI_ClearGameDialog, data);
        ASSERT_NE(window, nullptr);
        // The open window counts as one layer over the level list, which the guides can ask about.
        // The count must be back to 0 after the close, or the list would still seem covered.
        EXPECT_EQ(GuideManager::Instance().OverLayers(GuideTrigger::LEVEL_LIST), 1);
        auto& button = start ? window->startBtn : window->closeButton;
        button->Click();
        (start ? window->closeButton : window->startBtn)->Click();
        EXPECT_EQ(triggers, 1);
        EXPECT_EQ(completed, 1);
        Frames(60);
        EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_ClearGameDialog));
        EXPECT_EQ(GuideManager::Instance().OverLayers(GuideTrigger::LEVEL_LIST), 0);
    }
    // Opened by the map without data.
    auto* window = Open<UIClearGameDialogLogic>(WindowUIConfig::UI_ClearGameDialog, nullptr);
    ASSERT_NE(window, nullptr);
    // The counter still holds 1 from the last pass. Without data there is no action to run, yet
    // the guides must be triggered all the same.
    triggers = 0;
    window->closeButton->Click();
    EXPECT_EQ(triggers, 1);
}

TEST(SpecialGuideName, OnlyTheTaggedPartTurnsWhite) {
    // The result keeps the tag pair and its text, with yellow replaced by #FFFFFF, and drops the
    // sentence around it.
    EXPECT_EQ(UIGuideDialogLogic::TaggedName(
                  "When few are left you enter the <color=yellow>Flurry Zone</color>, which helps."),
              "<color=#FFFFFF>Flurry Zone</color>");
    EXPECT_EQ(UIGuideDialogLogic::TaggedName("No tag here"), std::nullopt);
    // Here > stands at index 2 and < at index 6, so the two signs do not enclose a tag and the
    // answer is nullopt instead of a cut with reversed ends.
    EXPECT_EQ(UIGuideDialogLogic::TaggedName("a > b < c"), std::nullopt) << "the first < after the last >";
}

TEST_F(GuideDialogsTest, TheSpecialGuideShowsTheNameAndRunsTheActionAfterTwoRealSeconds) {
    struct Case {
        const char* name;
        std::string key;
        std::string label;
    };
    const Case cases[] = {
        {"the English flurry-zone text", "Flurryzoneguide", "<color=#FFFFFF>Flurry Zone</color>"},
        {"a key no table holds", "NoSuchGuideKey", "A new bubble"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ran = 0;
        auto data = std::make_shared<UIGuideDialogData>();
        data->key = std::string(BubbleSpriteManager::FlurryZoneGuideKey);
        data->text = c.key;
        // The action closes the window itself. It holds a reference to the pass's own counter, so
        // it has to run before the pass ends.
        data->action = [&ran, this] {
            ++ran;
            Manager().CloseWindow(WindowUIConfig::UISpecialGuideNew);
        };
        engine::Time::SetTimeScale(0); // real time: the guide runs while the game is paused
        auto* window = Open<UIGuideDialogLogic>(WindowUIConfig::UISpecialGuideNew, data);
        ASSERT_NE(window, nullptr);
        // A key without a text falls back to the label "A new bubble", so the window does not show
        // the raw key. The sprite depends on data->key, which is the same in both cases.
        EXPECT_EQ(window->descriptionTex->text, c.label);
        EXPECT_EQ(window->guideImage->sprite, BubbleSpriteManager::GetSprite(data->key));
        // With frames of 1/60 s, the 2 from Open and these 100 make 1.7 s, and the next 30 make
        // 2.2 s. The two-second mark lies between the two checks, while the game's time scale is
        // 0.
        Frames(100);
        EXPECT_EQ(ran, 0);
        Frames(30);
        EXPECT_EQ(ran, 1);
        Frames(60);
        EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UISpecialGuideNew));
        engine::Time::SetTimeScale(1);
    }
}

} // namespace
} // namespace game::ui::test
