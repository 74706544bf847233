// The composition root's installs: each library's entry point in its layer's place, and a game
// installed again after its Uninstall plays as before.
#include "PlayFixture.h"
#include "analytics/Install.h"
#include "game/effects/Install.h"
#include "game/field/Install.h"
#include "game/foundation/guides/IGuideAction.h"
#include "game/play/Install.h"
#include "localisation/generated/Install.h"
#include "mediation/formats/Install.h"
#include "progression/Install.h"
#include "runtime/core/Hooks.h"
#include "store/Install.h"
#include "tutorials/Install.h"
#include "ui/Install.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace game::app::test {
namespace {

namespace fs = std::filesystem;

// Paths read from disk in these tests start here, so scripts/ and the layer folders must lie
// beside the docs directory. The macro must carry no trailing slash: parent_path() of "a/docs/" is
// "a/docs", not "a".
fs::path SourceRoot() { return fs::path(BUBBLE_DOCS_DIR).parent_path(); }

/// The layers from the bottom up, as the include check lists them.
std::vector<std::string> ScriptLayers() {
    // A script that cannot be opened gives an empty text, the search then fails and the caller
    // gets an empty list, which the first test asserts against.
    std::ifstream in(SourceRoot() / "scripts" / "check-includes.sh");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch match;
    // The raw string needs its own delimiter, because the pattern contains a bracket followed by a
    // quote, which would end a plain raw literal. A line LAYERS="a b/c" yields {"a", "b/c"}.
    if (!std::regex_search(text, match, std::regex(R"re(LAYERS="([^"]*)")re"))) {
        return {};
    }
    std::istringstream words(match[1].str());
    return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

/// The rank of the deepest layer the folder lies in, -1 for none.
int RankOf(const std::vector<std::string>& layers, std::string_view folder) {
    // Holds an index into layers, not a length, so the result can be compared as a height in the
    // list.
    int best = -1;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const std::string& layer = layers[i];
        // The slash test keeps "gamepad" out of a layer "game".
        const bool inside = folder == layer ||
                            (folder.size() > layer.size() && folder.starts_with(layer) && folder[layer.size()] == '/');
        // Layers may nest, so the longest match wins: with {"game", "game/field"}, the folder
        // "game/field/kinds" lies in both and gets rank 1.
        if (inside && (best < 0 || layer.size() > layers[static_cast<std::size_t>(best)].size())) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

// One row of the expected table. The uninstall pointer identifies the library, since install may
// be null.
struct Entry {
    std::string_view folder;
    void (*install)();
    void (*uninstall)();
};

/// Each library's entry points and the folder they live in.
const Entry Expected[] = {
    {"game/field", &field::Install, &field::Uninstall},
    {"game/play", &play::Install, &play::Uninstall},
    {"game/effects", &effects::Install, &effects::Uninstall},
    {"localisation/generated", &Languages::Generated::Install, &Languages::Generated::Uninstall},
    {"ui", &ui::Install, &ui::Uninstall},
    {"mediation/formats", nullptr, &OrvanMediation::Formats::Uninstall}, // Boot installs it with its backend
    {"analytics", &analytics::Install, &analytics::Uninstall},
    {"store", &store::Install, &store::Uninstall},
    {"progression", &progression::Install, &progression::Uninstall},
    {"tutorials", &tutorials::Install, &tutorials::Uninstall},
};

TEST(GameRootInstall, CallsEachLibraryOnceLowestLayerFirst) {
    const std::vector<std::string> layers = ScriptLayers();
    ASSERT_FALSE(layers.empty()) << "no LAYERS read from scripts/check-includes.sh";
    const std::span<const GameRoot::Library> libraries = GameRoot::Libraries();
    std::set<std::string_view> seen;
    int previous = -1;
    for (const GameRoot::Library& library : libraries) {
        SCOPED_TRACE(std::string(library.folder));
        // Looked up by uninstall rather than by folder, so a library listed under a wrong folder
        // is still found and reported as a folder mismatch.
        const auto* expected = std::find_if(std::begin(Expected), std::end(Expected),
                                            [&](const Entry& entry) { return entry.uninstall == library.uninstall; });
        ASSERT_NE(expected, std::end(Expected)) << "an entry point this test does not know";
        EXPECT_EQ(library.folder, expected->folder);
        // For the entry with a null install this passes only while the root leaves its pointer
        // null as well.
        EXPECT_EQ(library.install, expected->install) << "Install and Uninstall of different libraries";
        EXPECT_TRUE(seen.insert(expected->folder).second) << "installed twice";
        const int rank = RankOf(layers, expected->folder);
        ASSERT_GE(rank, 0) << "in no layer of scripts/check-includes.sh";
        // The comparison is strict, so two libraries of one layer fail too. The message indexes
        // layers with previous only on failure, which needs previous >= rank >= 0, so the initial
        // -1 is never used as an index.
        EXPECT_GT(rank, previous) << "after " << layers[static_cast<std::size_t>(previous)] << ", a higher layer";
        previous = rank;
    }
    // The loop sees just what the root lists. As seen holds distinct folders from Expected, a
    // smaller size means that one of them is missing from the root.
    EXPECT_EQ(seen.size(), std::size(Expected)) << "a library's entry point is not called by the root";
}

// A library's entry point is its folder's Install.h: a folder that has one is installed by the root.
TEST(GameRootInstall, EveryLibraryWithAnInstallHeaderIsInstalled) {
    std::set<std::string> installed;
    for (const GameRoot::Library& library : GameRoot::Libraries()) {
        installed.emplace(library.folder);
    }
    std::set<std::string> headers;
    for (const std::string& layer : ScriptLayers()) {
        // A layer without a folder is passed over, because recursive_directory_iterator throws on
        // a missing path. An Install.h under app is not counted.
        if (layer == "app" || !fs::is_directory(SourceRoot() / layer)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(SourceRoot() / layer)) {
            if (entry.path().filename() == "Install.h") {
                // The set absorbs a header met twice when one layer's folder lies inside
                // another's. generic_string() gives forward slashes on each platform, as the
                // root's folder names have.
                headers.insert(fs::relative(entry.path().parent_path(), SourceRoot()).generic_string());
            }
        }
    }
    // Set equality works both ways: a header the root does not install and an installed folder
    // without a header both fail.
    EXPECT_EQ(headers, installed);
}

/// "Set.Seam" of every filled seam.
std::vector<std::string> FilledSeams() {
    // The order is that of the sets and of the seams within them, and the comparison after a
    // reinstall depends on it.
    std::vector<std::string> filled;
    for (const hooks::SeamSet* set : hooks::SeamSet::All()) {
        for (const hooks::SeamBase* seam : set->Seams()) {
            if (seam->Filled()) {
                filled.push_back(std::string(set->Name()) + "." + std::string(seam->Name()));
            }
        }
    }
    return filled;
}

using Reinstalled = PlayTest;

// After the root's Uninstall nothing the game filled is left; installed again, the game has every
// seam back and plays.
TEST_F(Reinstalled, AGameInstalledAgainAfterItsUninstallPlaysAsBefore) {
    // The fixture has already installed the game. The list must not be empty, or the comparisons
    // below would match nothing with nothing.
    const std::vector<std::string> installed = FilledSeams();
    ASSERT_FALSE(installed.empty());
    GameRoot::Uninstall();
    EXPECT_EQ(FilledSeams(), std::vector<std::string>{});
    EXPECT_TRUE(GuideManager::Instance().Actions(GuideTrigger::LEVEL_LIST).empty()) << "the guides stay registered";

    GameRoot::Install(engine);
    EXPECT_EQ(FilledSeams(), installed);
    EXPECT_FALSE(GuideManager::Instance().Actions(GuideTrigger::LEVEL_LIST).empty());
    // Comes after the reinstall, which has just registered the guides again, and before the play
    // is opened.
    SkipFirstShotGuides();
    constexpr int R = 1;
    Catalogue({MakeLevel({{R, R, R, R, R}}, {R, R, R}, 3)});
    OpenPlay();
    const HeadlessPlayer::Outcome outcome = Player().Play(engine, 1, HeadlessPlayer::Continue::Stop);

    ASSERT_TRUE(outcome.Finished()) << outcome.error;
    ASSERT_EQ(outcome.results.size(), 1u);
    // The reference is taken only after the size has been asserted, so a play without results
    // stops above.
    const HeadlessPlayer::Result& result = outcome.results[0];
    EXPECT_TRUE(result.victory);
    EXPECT_NE(out.str().find("level 1: victory, score " + std::to_string(result.score)), std::string::npos)
        << out.str();
    // Records count from 0, so what the output calls level 1 is record 0.
    const std::optional<LevelMeta> stored = StoredRecord(0);
    ASSERT_TRUE(stored.has_value()) << "no record of the won level on disk";
    EXPECT_EQ(stored->Star(), result.stars);
}

} // namespace
} // namespace game::app::test
