// The seam index in docs/seams.md against the running game: boots through the composition root
// and compares which seams are filled with the table's State column.
#include "app/GameRoot.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/FramePacing.h"
#include "engine/PlayerPrefs.h"
#include "engine/ResetRegistry.h"
#include "engine/ThreadPool.h"
#include "engine/Time.h"
#include "game/effects/EffectsServices.h"
#include "game/field/FieldServices.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/Hooks.h"
#include "game/play/PlayServices.h"
#include "analytics/framework/PrivacyWebPanel.h"
#include "runtime/IAnalysis.h"
#include "runtime/K.h"
#include "mediation/formats/AdLoaders.h"
#include "mediation/formats/OrvanAdManager.h"
#include "runtime/StartupRegistry.h"
#include "runtime/WebUtil.h"
#include "ui/UiServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>

namespace game::app::test {
namespace {

/// "Set.Seam" → state, from the index's table rows.
std::map<std::string, std::string> IndexStates() {
    std::ifstream in(std::string(BUBBLE_DOCS_DIR) + "/seams.md");
    EXPECT_TRUE(in.good()) << "docs/seams.md not found";
    const std::regex row(R"(^\| `(\w+\.\w+)` \|.*\| (\w+) \|$)");
    std::map<std::string, std::string> states;
    for (std::string line; std::getline(in, line);) {
        if (std::smatch match; std::regex_match(line, match, row)) {
            states[match[1]] = match[2];
        }
    }
    return states;
}

/// The game booted through the composition root up to its first scene, as the executable boots it.
struct BootedGame : ::testing::Test {
    engine::ScopedTempDataDir dataDir;
    engine::ConsoleCapture console;
    std::unique_ptr<engine::Engine> owned;
    runtime::StartupRegistry registry;

    void SetUp() override {
        engine::ResetRegistry::ResetAll();
        owned = std::make_unique<engine::Engine>();
        engine::Engine& engine = *owned;
        GameRoot::Boot(engine, registry);
        bool firstScene = false;
        FoundationServices& foundation = FoundationServices::Get();
        // An install that accepted the privacy window before. What the executable fills itself, as
        // the index says, is cleared again before the comparison.
        engine::PlayerPrefs::SetInt("Privacy", 1);
        foundation.OnFirstSceneActive = [&] { firstScene = true; };
        engine.Boot("Splash");
        // As the executable does: the start-up's workers run in real time while frames step at once.
        while (!firstScene && engine::Time::frameCount() < 36000) {
            engine.Step(1.0 / 60);
            std::this_thread::yield();
        }
        ASSERT_TRUE(firstScene) << "the game did not reach its first scene";
        foundation.OnFirstSceneActive = nullptr;
    }

    void TearDown() override {
        // As the executable does at exit: background writes (the play's records) finish and post
        // back until neither the workers nor the main queue hold anything.
        engine::Engine& engine = *owned;
        engine.Quit();
        for (int i = 0, quiet = 0; i < 100000 && quiet < 2; ++i) {
            const bool idle = engine::ThreadPool::Shared().Idle() && engine.MainQueue().Pending() == 0;
            quiet = idle ? quiet + 1 : 0;
            engine::StepAlongsideWorkers(engine, 1.0 / 60);
        }
        owned.reset();
        engine::ResetRegistry::ResetAll();
    }
};

TEST_F(BootedGame, TheIndexListsEverySeamAsTheBootedGameFillsIt) {

    // Every set the game has, made before the comparison.
    FieldServices::Get();
    play::PlayServices::Get();
    EffectsServices::Get();
    ui::UiServices::Get();
    const std::map<std::string, std::string> index = IndexStates();
    std::size_t listed = 0;
    for (const hooks::SeamSet* set : hooks::SeamSet::All()) {
        for (const hooks::SeamBase* seam : set->Seams()) {
            const std::string name = std::string(set->Name()) + "." + std::string(seam->Name());
            SCOPED_TRACE(name);
            auto found = index.find(name);
            ASSERT_NE(found, index.end()) << "missing from docs/seams.md";
            ++listed;
            EXPECT_EQ(seam->Filled(), found->second == "root")
                << "docs/seams.md says " << found->second << ", the booted game has it "
                << (seam->Filled() ? "filled" : "empty");
        }
    }
    EXPECT_EQ(listed, index.size()) << "docs/seams.md lists seams the game does not have";
}

// The settings' and the privacy window's links open the framework's agreement page with the banner
// hidden; it comes back when the page closes, unless the first start's window opened the page. The
// panel is reused: each opening's handlers leave with it.
TEST_F(BootedGame, TheAgreementPagesHideTheBannerWhileTheyShow) {
    Kelvra::IPrivacy* privacy = Kelvra::K::Resolve<Kelvra::IPrivacy>();
    ASSERT_NE(privacy, nullptr);
    auto* panel = dynamic_cast<Kelvra::PrivacyWebPanel*>(privacy->LoadPrivacyWeb());
    ASSERT_NE(panel, nullptr);
    ui::UiServices& windows = ui::UiServices::Get();
    auto& banner = ads::OrvanAdManager::BannerLoader();

    hooks::Call(windows.GoService, false);
    EXPECT_TRUE(Kelvra::WebUtil::WebViewIsDisplaying());
    EXPECT_FALSE(banner.MeanBannerShown());
    ASSERT_NE(panel->CloseButton(), nullptr);
    panel->CloseButton()->Click();
    EXPECT_TRUE(banner.MeanBannerShown()) << "the banner comes back when the settings' page closes";

    hooks::Call(windows.GoPrivacy, true);
    EXPECT_FALSE(banner.MeanBannerShown());
    panel->CloseButton()->Click();
    EXPECT_FALSE(banner.MeanBannerShown()) << "the first start's page keeps the banner away (and the "
                                              "settings' page left no handler behind)";
}

} // namespace
} // namespace game::app::test
