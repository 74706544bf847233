// The map's own level-list guides: uncovering the map after the start or a level, and the recorded
// star fly-in, run by the guide scheduler as the map's arrival runs them.
#include "../windows/SoundFixture.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/startup/GameStartup.h"
#include "game/play/PlayServices.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/map/LevelLoadAction.h"
#include "ui/windows/WindowUIManager.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::ui::test {
namespace {

using Prefs = engine::PlayerPrefs;

/// A lower level-list step: records when it was started, against the log of banner calls.
struct LowerStep final : IGuideAction {
    // Held by reference so that the step and the banner hooks write into one list, which lets a
    // test compare their order. The list has to outlive the step.
    std::vector<std::string>& log;
    explicit LowerStep(std::vector<std::string>& into) : log(into) {}
    bool ShouldGuide(const GuideArgs&) override { return true; }
    bool Recursion() override { return true; }
    int Priority() override { return 100; }
    void StartGuide(std::function<void(bool)> done, const GuideArgs&) override {
        log.push_back("lower");
        // Completing inside StartGuide keeps the scheduler moving within the same call, so a test
        // sees the result of a trigger without running frames.
        done(true);
    }
    void OnGuideCompleted() override {}
};

struct LevelListGuidesTest : SoundTest {
    // Must stay declared before lower: members are initialised in declaration order, and lower's
    // initialiser binds a reference to this list.
    std::vector<std::string> log;
    std::shared_ptr<LowerStep> lower = std::make_shared<LowerStep>(log);

    // The banner hooks are filled in after the base set-up and write "tag n" and "banner s" to the
    // same log as the lower step. One vector comparison then checks the calls, their arguments and
    // their order together.
    void SetUp() override {
        SoundTest::SetUp();
        UseShippedData();
        play::PlayServices& services = play::PlayServices::Get();
        services.BannerWithExtraLocalParams = [this](int level) { log.push_back("tag " + std::to_string(level)); };
        services.ShowBanner = [this](const std::string& scene) { log.push_back("banner " + scene); };
    }
    // The hooks capture this fixture while the services object outlives it, so they are cleared
    // before the fixture goes. The launcher handle is static too and would carry over into the
    // next test.
    void TearDown() override {
        play::PlayServices::Get().BannerWithExtraLocalParams = nullptr;
        play::PlayServices::Get().ShowBanner = nullptr;
        Launcher::LauncherGO->Reset();
        SoundTest::TearDown();
    }
    // Registers the step under test together with the lower one. The lower entry in the log then
    // shows when, or whether, the scheduler got past the first step.
    void RegisterWithLower(std::shared_ptr<IGuideAction> action) {
        GuideManager::Instance().RegisterGuideAction(GuideTrigger::LEVEL_LIST, std::move(action));
        GuideManager::Instance().RegisterGuideAction(GuideTrigger::LEVEL_LIST, lower);
    }
    static WindowUIManager& Manager() { return WindowUIManager::Instance(); }
    bool Lowered() const { return std::find(log.begin(), log.end(), "lower") != log.end(); }
};

TEST_F(LevelListGuidesTest, FirstArrivalRemovesTheLauncherAfterATenthThenTheLowerStepsAndTheBanner) {
    RegisterWithLower(std::make_shared<LevelLoadAction>());
    engine::SceneObject* launcher = engine::SceneObject::Create("Launcher");
    Launcher::LauncherGO = engine::Handle<engine::SceneObject>(launcher);
    // A second handle to the same object tells two outcomes apart: the static handle being
    // cleared, and the object itself being destroyed.
    const engine::Handle<engine::SceneObject> watched(launcher);
    // Asked on a fresh temporary, so the answer has to come from state outside the action object,
    // here the launcher handle.
    EXPECT_TRUE(LevelLoadAction().ShouldGuide({}));

    GuideManager::Instance().TriggerGuide(GuideTrigger::LEVEL_LIST);
    Frames(5); // 0.083 s
    EXPECT_TRUE(log.empty()) << "nothing runs while the launcher still covers the map";
    EXPECT_TRUE(*Launcher::LauncherGO);
    // Eight frames have now run, 8/60 = 0.133 s, which is past the tenth of a second; the first
    // five stopped short of it.
    Frames(3);
    EXPECT_FALSE(*Launcher::LauncherGO) << "forgotten";
    EXPECT_FALSE(watched) << "and removed";
    EXPECT_EQ(log, (std::vector<std::string>{"lower", "tag -1", "banner Level"}))
        << "the lower steps start first, then the banner with the outside tag";
    EXPECT_FALSE(LevelLoadAction().ShouldGuide({})) << "the next return finds nothing to uncover";
    EXPECT_FALSE(GuideManager::Instance().Guiding(GuideTrigger::LEVEL_LIST));
}

TEST_F(LevelListGuidesTest, ReturnFromALevelFadesTheLoadingScreenOutBeforeTheLowerSteps) {
    RegisterWithLower(std::make_shared<LevelLoadAction>());
    Manager().OpenLoadUI([] {});
    // 35 frames are about 0.58 s, enough for the loading screen to be fully up. The assertion that
    // follows stops the test if it is not, since the fade-out would then prove nothing.
    Frames(35);
    ASSERT_TRUE(Manager().isLoad);
    EXPECT_TRUE(LevelLoadAction().ShouldGuide({}));

    GuideManager::Instance().TriggerGuide(GuideTrigger::LEVEL_LIST);
    // Checked before any frame runs. The order is the reverse of the launcher case: here the
    // banner precedes the lower steps, which wait for the fade.
    EXPECT_EQ(log, (std::vector<std::string>{"tag -1", "banner Level"})) << "the banner is asked for at once";
    EXPECT_TRUE(Manager().isLoad);
    Frames(35);
    EXPECT_FALSE(Manager().isLoad);
    EXPECT_EQ(log.back(), "lower") << "the lower steps start once the fade is over";
    EXPECT_FALSE(LevelLoadAction().ShouldGuide({}));
}

TEST_F(LevelListGuidesTest, WithNothingCoveringTheMapTheUncoveringStepIsSkipped) {
    RegisterWithLower(std::make_shared<LevelLoadAction>());
    // Neither a launcher nor a loading screen is set up, so the first step declines and the lower
    // one runs within this very call.
    GuideManager::Instance().TriggerGuide(GuideTrigger::LEVEL_LIST);
    EXPECT_EQ(log, std::vector<std::string>{"lower"}) << "no banner call from a step that did not run";
}

TEST_F(LevelListGuidesTest, TheStarStepRunsOnlyWithAnArmedHookAndAStoredLevel) {
    struct Case {
        const char* name;
        bool armed;
        std::optional<int> stored;
        bool guides;
    };
    // Both conditions are needed: a registered flight and a stored level of 0 or more. Level
    // indexes start at 0, so 0 is a real level, while -1 and a missing key both mean that none is
    // stored.
    const Case cases[] = {
        {"key absent", true, std::nullopt, false},
        {"key -1", true, -1, false},
        {"level 0", true, 0, true},
        {"level 7", true, 7, true},
        {"no station armed it", false, 7, false},
    };
    GetStarAction action;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        if (c.stored) {
            Prefs::SetInt(GetStarAction::KeyGuideStartLevel, *c.stored);
        }
        // Declared inside the loop so that each case starts with its own connection. The last case
        // expects no hook at all and would fail if the one from the case before were still
        // registered.
        ScopedEventConnection station;
        if (c.armed) {
            station = EventBus::Instance().Register<std::function<void(bool)>>(
                Events::ID_STAR_FLIGHT, EventCallback<std::function<void(bool)>>::From(
                                            [](std::function<void(bool)> completed) { completed(true); }));
        }
        EXPECT_EQ(action.ShouldGuide({}), c.guides);
    }
}

TEST_F(LevelListGuidesTest, TheStarStepHoldsTheLockUntilTheFlyInCallsBack) {
    auto star = std::make_shared<GetStarAction>();
    RegisterWithLower(star);
    Prefs::SetInt(GetStarAction::KeyGuideStartLevel, 4);
    std::function<void(bool)> landed;
    int flights = 0;
    // Declared after the variables that the callback captures by reference, so it is destroyed
    // before them.
    ScopedEventConnection station;
    station = EventBus::Instance().Register<std::function<void(bool)>>(
        Events::ID_STAR_FLIGHT,
        EventCallback<std::function<void(bool)>>::From([&](std::function<void(bool)> completed) {
            ++flights;
            landed = std::move(completed);
        }));

    GuideManager::Instance().TriggerGuide(GuideTrigger::LEVEL_LIST);
    EXPECT_EQ(flights, 1);
    // The default passed here is 0, so reading -1 proves that the value was written back and not
    // merely deleted.
    EXPECT_EQ(Prefs::GetInt(GetStarAction::KeyGuideStartLevel, 0), -1) << "played once";
    EXPECT_TRUE(Manager().isLock);
    EXPECT_FALSE(Lowered()) << "the lower steps wait for the stars to land";
    // Calling an empty std::function throws, so the test stops here if the flight never handed
    // over its completion.
    ASSERT_TRUE(landed);
    // The completion runs everything that waited, inside this call: the lock is released and the
    // lower step starts, with no frame in between.
    landed(true);
    EXPECT_FALSE(Manager().isLock);
    EXPECT_TRUE(Lowered());
    EXPECT_FALSE(star->ShouldGuide({})) << "the next return plays nothing";
}

TEST_F(LevelListGuidesTest, ThePlayReadsAndRecordsTheStarStepsLevelThroughTheInstalledSeams) {
    // The fixture installed the user-interface layer, whose seams these are.
    GetStarAction::levelIndex = 6;
    // The value goes in through the action's static field and comes out through the service hook;
    // the star count below takes the opposite way. The two checks cover both directions of the
    // link.
    EXPECT_EQ(hooks::Call(play::PlayServices::Get().StarGuideLevel), 6);
    hooks::Call(play::PlayServices::Get().SetStarGuideCount, 2);
    EXPECT_EQ(GetStarAction::starCount, 2);
}

} // namespace
} // namespace game::ui::test
