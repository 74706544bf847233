/*
 * Lists the game's layout templates and shows them one at a time in a running headless game. The
 * constructor brings the game to the level map. Show then goes through Open, which closes leftover
 * windows, sets the screen size, and either finds a loaded screen or has the window manager open a
 * window with sample data. Waiting here means stepping frames in a loop with an upper bound. The
 * window manager and some static game data are shared between calls, so what one Show leaves
 * behind is there for the next.
 */
#include "app/WindowGallery.h"

#include "analytics/game/GameReplayManager.h"
#include "app/HeadlessPlayer.h"
#include "engine/core/Application.h"
#include "engine/core/Task.h"
#include "engine/io/Addressables.h"
#include "engine/io/Layout.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/field/board/BubbleScreen.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/ExperimentGroup.h"
#include "game/foundation/hub/DailyChallengeToday.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/LevelInfo.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/startup/Scenes.h"
#include "progression/rewards/RewardData.h"
#include "runtime/core/Hooks.h"
#include "ui/windows/PaySuccessData.h"
#include "ui/windows/UIConfirmDialogLogic.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace game::app {

namespace {

using Kind = WindowGallery::Kind;

// Compares scene roots alone, not their children, and returns the first match. Open uses it for
// entries of kind Screen, so such an entry's name must equal the name of its scene's root object.
engine::SceneObject* FindInScenes(std::string_view name) {
    for (engine::Scene* scene : engine::Engine::Current().Scenes().LoadedScenes()) {
        for (engine::SceneObject* root : scene->GetRootGameObjects()) {
            if (root->name() == name) {
                return root;
            }
        }
    }
    return nullptr;
}

/// The level-start window offers the fifth level, in the hard and super-hard looks as such a level.
std::shared_ptr<LogicData> StartData(std::string_view look) {
    // Levels are counted from zero here, so index 4 is the fifth. Both flags are overwritten
    // whatever the level says: "hard" gives true and false, "superhard" false and true, and an
    // empty look false twice.
    Level level = LevelResources::GetLevelData(4);
    level.isDifficultLevel = look == "hard";
    level.isExHardLevel = look == "superhard";
    return std::make_shared<ui::UIConfirmDialogData>(LevelInfo(4, level, std::nullopt));
}

/// What a window shows is handed to it by the flow that opens it: the reward windows get a reward.
std::shared_ptr<LogicData> SampleData(const WindowGallery::Entry& entry) {
    using Rewards::RewardType;
    const std::string_view name = entry.name;
    if (name == ui::WindowUIConfig::UI_ConfirmDialog) {
        return StartData(entry.look);
    }
    // Sets shared data instead of returning any, then falls through to the nullptr at the end. The
    // test for 0 leaves a day that is already set alone.
    if (name == ui::WindowUIConfig::UI_CoinVictoryDialog && *DailyChallengeToday::Day == 0) {
        // Won after today's challenge was loaded, which names its day.
        DailyChallengeToday::MonthStr = "May";
        DailyChallengeToday::Day = 14;
    }
    // Both reward windows take the same data type, and isTask tells them apart. The list is filled
    // while still mutable (30 GOLD, then 2 BOMB) and then handed over as const.
    if (name == ui::WindowUIConfig::UI_GetReward || name == ui::WindowUIConfig::UI_GetRewardTask) {
        auto data = std::make_shared<progression::GetRewardData>();
        auto head = std::make_unique<progression::RewardList>(Rewards::TaskRewards{RewardType::GOLD, 30});
        head->Append(Rewards::TaskRewards{RewardType::BOMB, 2});
        data->taskRewards = std::shared_ptr<const progression::RewardList>(std::move(head));
        data->isTask = name == ui::WindowUIConfig::UI_GetRewardTask;
        return data;
    }
    if (name == ui::WindowUIConfig::UI_PaySuccess) {
        auto data = std::make_shared<ui::PaySuccessData>();
        auto head = std::make_unique<progression::RewardList>(Rewards::TaskRewards{RewardType::GOLD, 1000});
        head->Append(Rewards::TaskRewards{RewardType::BOMB, 1});
        data->taskRewards = std::shared_ptr<const progression::RewardList>(std::move(head));
        return data;
    }
    // The rows reach this window through the static levelDatas, hence the nullptr returned.
    // Clearing first keeps a second Show from listing the samples twice. The rows get the ids
    // sample-3, sample-5 and sample-8, and the middle one alone is in group B and marked as
    // trimmed.
    if (name == ui::WindowUIConfig::UI_GameReplay) {
        // Opened once the dump of recorded levels is read, one row each.
        GameReplayManager::levelDatas.clear();
        for (const auto& [level, group, trimmed] :
             {std::tuple{3, ExperimentGroup::A, false}, std::tuple{5, ExperimentGroup::B, true},
              std::tuple{8, ExperimentGroup::A, false}}) {
            GameReplayManager::LevelData recorded;
            recorded.levelID = level;
            recorded.uuid = "sample-" + std::to_string(level);
            recorded.levelType = group;
            recorded.isRemove = trimmed;
            GameReplayManager::levelDatas.push_back(std::move(recorded));
        }
        return nullptr;
    }
    if (name == ui::WindowUIConfig::UI_GetBoxTask) {
        auto data = std::make_shared<progression::GetBoxData>();
        data->taskRewards = {progression::RewardData(RewardType::GOLD, 50),
                             progression::RewardData(RewardType::BOMB, 1)};
        return data;
    }
    return nullptr;
}

/// The first component kind of the layout's tree that no install registered, or "".
std::string UnregisteredKind(const nlohmann::json& node) {
    // Goes depth first, a node's own components before its children. A missing key counts as an
    // empty array, which ends the recursion at the leaves, and a component without a type is
    // passed over.
    for (const nlohmann::json& component : node.value("components", nlohmann::json::array())) {
        const std::string type = component.value("type", "");
        if (!type.empty() && engine::ComponentRegistry::Find(type) == nullptr) {
            return type;
        }
    }
    for (const nlohmann::json& child : node.value("children", nlohmann::json::array())) {
        if (std::string type = UnregisteredKind(child); !type.empty()) {
            return type;
        }
    }
    return "";
}

/// Why the window manager could not open a window: most often its logic's kind, which the layout
/// names and the feature's install did not register; else what building its template says.
std::string WhyNotOpened(const std::string& name) {
    // Retraces the opening after it failed: the layout file exists, its kinds are registered, the
    // template builds. The first step that fails gives the text. For UI-Shop the key is
    // "prefab_UI-Shop".
    const std::string key = "prefab_" + name;
    const std::optional<std::filesystem::path> path = engine::Addressables::LayoutPathOf(key);
    if (!path || !std::filesystem::is_regular_file(*path)) {
        return "there is no layout file " + name + ".json";
    }
    std::ifstream in(*path);
    // With exceptions switched off, malformed text yields a discarded value instead of a throw.
    // The kind check is then skipped, and the answer is left to the trial build below.
    const nlohmann::json layout = nlohmann::json::parse(in, nullptr, false);
    if (const std::string kind = layout.is_discarded() ? "" : UnregisteredKind(layout); !kind.empty()) {
        return "its layout names the kind \"" + kind + "\", which nothing registered (a logic's " +
               "RegisterLayoutKind registers the name its layout gives, and its feature's install calls it)";
    }
    try {
        // Built without a parent just to learn whether it throws, and released at once because the
        // instance itself is not wanted.
        const engine::Addressables::Instance instance = engine::Addressables::Instantiate(key, nullptr);
        engine::Addressables::ReleaseInstance(instance.handle);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "its template builds, yet the window manager did not show it";
}

} // namespace

const std::vector<WindowGallery::Entry>& WindowGallery::Entries() {
    // Built on the first call and constant afterwards, so the pointers that Find returns stay
    // valid while the program runs.
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> all;
        for (const char* name : {"DebugStorePanel",
                                 "GestureGuide",
                                 "SeasonNotification",
                                 "SkillGuide",
                                 "SwitchBulletGuide",
                                 "UI-AD-Loading",
                                 "UI-BackupDialog",
                                 "UI-ClearGameDialog",
                                 "UI-CoinVictoryDialog",
                                 "UI-ConfirmDialogBoss",
                                 "UI-DailyChallengeDialog",
                                 "UI-DailyChallengeStartDialog",
                                 "UI-FailedDialog",
                                 "UI-FeedbackDialog",
                                 "UI-GameReplay",
                                 "UI-GetBox",
                                 "UI-GetBoxTask",
                                 "UI-GetReward",
                                 "UI-GetRewardTask",
                                 "UI-LevelClearWindow",
                                 "UI-Load",
                                 "UI-Lock",
                                 "UI-MarkGameDialog",
                                 "UI-NewStarterPackWindow",
                                 "UI-NoAdsWindow",
                                 "UI-PauseDialog",
                                 "UI-PayFail",
                                 "UI-PiggyBank",
                                 "UI-PrivacyDialog",
                                 "UI-QuitDialog",
                                 "UI-SeasonDialog",
                                 "UI-SeasonPanel",
                                 "UI-SettingsDialog",
                                 "UI-Shop",
                                 "UI-SpecialOfferWindow",
                                 "UI-Splash",
                                 "UI-TaskDialog",
                                 "UI-Toast",
                                 "UI-UMPSettingsDialog",
                                 "UI-VictoryDialog",
                                 "UI-WaitingPay",
                                 "UI-WeekendSaleWindow",
                                 "UIMask",
                                 "UI_BigTurnTable",
                                 "UI_BuyProp",
                                 "UI_CommonGet",
                                 "UI_OutBubbles",
                                 "UI_OutBubblesBuy",
                                 "UI_SevenDayLogin",
                                 "UI_SpecialGuideNew",
                                 "UI_Start"}) {
            all.push_back({name, Kind::Window, {}, {}});
        }
        all.push_back({"UI_Start", Kind::Window, {}, "hard"});
        all.push_back({"UI_Start", Kind::Window, {}, "superhard"});
        // The name must already be in the list, since the search result is dereferenced directly.
        // The reference points into the vector and holds until the next push_back, so it is used
        // at once.
        const auto named = [&all](std::string_view name) -> Entry& {
            return *std::find_if(all.begin(), all.end(), [name](const Entry& e) { return e.name == name; });
        };
        named("SeasonNotification").closesItself = "the season's notice hides itself after its time";
        const auto shownBeside = [&named](const char* name, const char* owner) {
            named(name).noAnswer = std::string(owner) + " shows it beside the window manager's windows";
        };
        shownBeside("DebugStorePanel", "the simulated store");
        shownBeside("GestureGuide", "the gesture tutorial");
        shownBeside("SkillGuide", "the booster guides");
        shownBeside("SwitchBulletGuide", "the bullet-switch guide");
        shownBeside("UI-Load", "the window manager's loading screen");
        shownBeside("UI-Lock", "the window manager's input lock");
        shownBeside("UI-Splash", "the splash scene");
        shownBeside("UI-Toast", "the window manager's toast");
        shownBeside("UIMask", "the treasure level's guide");
        named("UI-GameReplay").noAnswer = "the developer tools' replay list, which no run of the scripted player opens";
        all.push_back({"LevelMap", Kind::Screen, {}, {}});
        all.push_back({"AudioManager", Kind::NoPicture, {}, {}});
        // Made by the components that place them, and seen there.
        for (const auto& [name, in] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"LevelCell", "LevelMap"},
                 {"LevelBoxFly", "LevelMap"},
                 {"LevelGetStar", "LevelMap"},
                 {"LevelGetStarBao", "LevelMap"},
                 {"LevelGoNextEffect", "LevelMap"},
                 {"SeasonBanner", "LevelMap"},
                 {"TaskBanner", "LevelMap"},
                 {"UI-IconButtonGrid", "LevelMap"},
                 {"PlayHud", "Playground"},
                 {"UI-GameReplayItem", "UI-GameReplay"},
                 {"UI-SeasonTaskItem", "UI-SeasonPanel"},
                 {"UI-ShopNormalRow", "UI-Shop"},
                 {"UI-ShopPackRow", "UI-Shop"},
                 {"UI-ShopPackRowFirst", "UI-Shop"},
             }) {
            // The place a part is seen in is plain text and is not looked up here: Playground, for
            // one, is not an entry of this list.
            all.push_back({name, Kind::Part, in, {}});
        }
        // Sorted last, so the order of the blocks above does not matter. Characters compare by
        // code, which puts the UI- names before UIMask, the UI_ names after it, and UI_Start
        // before UI_Start-hard.
        std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.Shown() < b.Shown(); });
        return all;
    }();
    return entries;
}

// Several entries can share a name. The sort order makes UI_Start give the usual look; its other
// looks have to be picked from Entries(). An unknown name gives nullptr.
const WindowGallery::Entry* WindowGallery::Find(std::string_view name) {
    for (const Entry& entry : Entries()) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

WindowGallery::WindowGallery(int topLevel) : m_game(1) {
    // The set-up ends here when the game did not come up. The object still exists, so a caller has
    // to ask Ready() before using Show.
    if (!m_game.Ready()) {
        return;
    }
    // What the start-up chain loads beside the catalogue: the store's goods and the season.
    hooks::Call(FoundationServices::Get().LoadGoodsConfigs);
    // With no loader hooked up, a completed task stands in and the wait below takes no frame.
    // Otherwise it lasts up to 600 frames, and the set-up goes on in either case.
    engine::Task<void> season = hooks::CallOr(FoundationServices::Get().LoadSeasonData, engine::CompletedTask());
    // The pool runs its work between frames, so the load is waited for frame by frame.
    for (int i = 0; i < 600 && !season.IsDone(); ++i) {
        Step(1);
    }
    GameManager::Role()->SetTopestLevel(topLevel);
    // The windows open over the level map, as most of them do in the game.
    ScenesExtension::OpenScene(Scenes::Level_B, nullptr, true);
    for (int i = 0; i < 600 && FindInScenes("LevelMap") == nullptr; ++i) {
        Step(1);
    }
    // Gives the map time to start. Windows that opened meanwhile are closed, so that the first
    // Show does not begin among them.
    Step(60);
    CloseAll();
}

// Each frame has the same fixed length, so a number of frames stands for a span of game time, not
// of real time.
void WindowGallery::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        m_game.Engine().Step(HeadlessPlayer::FrameSeconds);
    }
}

// Works in rounds because closing one window can open another: at most ten rounds, each waiting up
// to 120 frames. After that it returns even if a window is still shown.
void WindowGallery::CloseAll() {
    ui::WindowUIManager& manager = ui::WindowUIManager::Instance();
    for (int round = 0; round < 10 && manager.isShowWindow(); ++round) {
        // The names are copied first, because closing a window may change the map being walked.
        std::vector<std::string> open;
        for (const auto& [name, window] : manager.windows) {
            open.push_back(name);
        }
        for (const auto& name : open) {
            manager.CloseWindow(name);
        }
        for (int i = 0; i < 120 && manager.isShowWindow(); ++i) {
            Step(1);
        }
    }
    // Done even when no window was open: Open keeps waiting while isLock is set, so a leftover
    // lock would hold up the next window.
    manager.UnLock();
}

engine::SceneObject* WindowGallery::Show(const Entry& entry, int width, int height, std::string& error) {
    // The error text is written on failure alone and keeps its old content on success, so callers
    // go by the returned pointer. A std::exception becomes such a failure, which lets a caller
    // carry on with the next entry.
    try {
        return Open(entry, width, height, error);
    } catch (const std::exception& e) {
        error = entry.name + " threw: " + e.what();
        return nullptr;
    }
}

engine::SceneObject* WindowGallery::Open(const Entry& entry, int width, int height, std::string& error) {
    CloseAll();
    engine::Application::SetScreen(width, height, 480.0f);
    // BubbleScreen learns the size through its own call. It must get the same numbers as the
    // engine above, or the two would disagree about the screen.
    ScreenFacts facts;
    facts.width = facts.resolutionWidth = width;
    facts.height = facts.resolutionHeight = height;
    BubbleScreen::Configure(facts);
    switch (entry.kind) {
    case Kind::NoPicture:
    case Kind::Part: error = "not shown alone"; return nullptr;
    case Kind::Screen: {
        // A screen is looked up, not opened, so it must be loaded already. The two frames come
        // between the change of size and handing out its root.
        Step(2);
        engine::SceneObject* screen = FindInScenes(entry.name);
        if (screen == nullptr) {
            error = "the screen " + entry.name + " is not loaded";
        }
        return screen;
    }
    case Kind::Window: break;
    }
    ui::WindowUIManager& manager = ui::WindowUIManager::Instance();
    manager.OpenWindow(entry.name, SampleData(entry));
    // Waits until the window is shown and the lock is released, for 600 frames at most. Afterwards
    // the first condition alone decides whether the opening failed.
    for (int i = 0; i < 600 && (!manager.IsShow(entry.name) || manager.isLock); ++i) {
        Step(1);
    }
    if (!manager.IsShow(entry.name)) {
        error = entry.name + " did not open: " + WhyNotOpened(entry.name);
        return nullptr;
    }
    Step(60);
    // A window the previous one opened as it closed (a reward after the season's window) is not this one's.
    for (int round = 0; round < 10; ++round) {
        std::vector<std::string> others;
        for (const auto& [name, window] : manager.windows) {
            if (name != entry.name) {
                others.push_back(name);
            }
        }
        if (others.empty()) {
            break;
        }
        for (const auto& name : others) {
            manager.CloseWindow(name);
        }
        Step(60);
    }
    // Looked up afresh, as the window may have gone during the frames above. A missing entry and a
    // handle whose object is gone both count as closed.
    auto it = manager.windows.find(entry.name);
    engine::SceneObject* window = it != manager.windows.end() ? it->second.Get() : nullptr;
    if (window == nullptr) {
        error = entry.name + " closed by itself";
    }
    return window;
}

} // namespace game::app
