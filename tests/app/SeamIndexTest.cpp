// The seam index in docs/seams.md against the running game: boots through the composition root
// and compares which seams are filled with the table's State column.
#include "analytics/extensions/ExtensionServices.h"
#include "analytics/framework/PrivacyWebPanel.h"
#include "app/GameRoot.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacing.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "game/field/FieldServices.h"
#include "game/foundation/FoundationServices.h"
#include "game/play/PlayServices.h"
#include "mediation/engine/FormatServices.h"
#include "mediation/engine/requests/ControllerLogics.h"
#include "mediation/formats/AdLoaders.h"
#include "mediation/formats/AdRulesServices.h"
#include "mediation/formats/OrvanAdManager.h"
#include "runtime/core/Hooks.h"
#include "runtime/core/K.h"
#include "runtime/core/StartupRegistry.h"
#include "runtime/services/IAnalysis.h"
#include "runtime/services/WebUtil.h"
#include "store/game/StoreServices.h"
#include "ui/UiServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <vector>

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

/// The layers from the bottom up, as scripts/check-includes.sh orders them.
const std::vector<std::string>& Layers() {
    static const std::vector<std::string> layers{
        "engine",           "runtime",           "game/foundation", "game/field",
        "game/play",        "game/effects",      "localisation",    "ui",
        "mediation/engine", "mediation/formats", "analytics",       "store",
        "progression",      "tutorials",         "devtools",        "app"};
    return layers;
}

/// The rank of the deepest layer a path lies in (-1 when none): "game/effects `effects::Install`"
/// and "`analytics/game/TelemetrySeams.cpp`" rank as game/effects and analytics.
int LayerOf(const std::string& text) {
    int best = -1;
    std::size_t bestLength = 0;
    std::size_t bestAt = std::string::npos;
    for (std::size_t i = 0; i < Layers().size(); ++i) {
        const std::string& layer = Layers()[i];
        for (std::size_t at = text.find(layer); at != std::string::npos; at = text.find(layer, at + 1)) {
            const std::size_t end = at + layer.size();
            const bool starts = at == 0 || text[at - 1] == ' ' || text[at - 1] == '`' || text[at - 1] == '(';
            const bool ends = end == text.size() || text[end] == '/' || text[end] == ' ' || text[end] == '`';
            if (starts && ends && (at < bestAt || (at == bestAt && layer.size() > bestLength))) {
                best = static_cast<int>(i);
                bestAt = at;
                bestLength = layer.size();
            }
        }
    }
    return best;
}

struct IndexRow {
    std::string seam;   ///< "Set.Seam"
    std::string header; ///< the set's header, from its section title
    std::string filler;
};

/// Every set the game has, made (each is made on its first use, which a boot may not reach).
void MakeEverySet() {
    FoundationServices::Get();
    FieldServices::Get();
    play::PlayServices::Get();
    ui::UiServices::Get();
    OrvanMediation::FormatServices::Get();
    OrvanMediation::LogicServices::Get();
    ads::AdRulesServices::Get();
    Kelvra::ExtensionServices::Get();
    StoreServices::Get();
}

/// The sections of the index: set name → its header, as the section titles give them.
std::map<std::string, std::string> IndexSections() {
    std::ifstream in(std::string(BUBBLE_DOCS_DIR) + "/seams.md");
    const std::regex section(R"(^## `(\w+)` \(`([^`]+)`\)$)");
    std::map<std::string, std::string> sections;
    for (std::string line; std::getline(in, line);) {
        if (std::smatch match; std::regex_match(line, match, section)) {
            EXPECT_TRUE(sections.emplace(match[1], match[2]).second) << match[1] << " has two sections";
        }
    }
    return sections;
}

/// Every seam set declared in the tree's headers: set name → header, read from the sources.
std::map<std::string, std::string> DeclaredSets() {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(BUBBLE_DOCS_DIR).parent_path();
    const std::regex declaration(R"(struct (\w+) final : (?:::)?hooks::SeamSet\b)");
    std::map<std::string, std::string> sets;
    for (const std::string& layer : Layers()) {
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            if (entry.path().extension() != ".h") {
                continue;
            }
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (text.find("hooks::SeamSet") == std::string::npos) {
                continue;
            }
            for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration); it != std::sregex_iterator();
                 ++it) {
                sets[(*it)[1]] = fs::relative(entry.path(), root).generic_string();
            }
        }
    }
    return sets;
}

/// Every table row with the header its section names.
std::vector<IndexRow> IndexRows() {
    std::ifstream in(std::string(BUBBLE_DOCS_DIR) + "/seams.md");
    const std::regex section(R"(^## `\w+` \(`([^`]+)`\)$)");
    const std::regex row(R"(^\| `(\w+\.\w+)` \|[^|]*\| ([^|]*) \| \w+ \|$)");
    std::vector<IndexRow> rows;
    std::string header;
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_match(line, match, section)) {
            header = match[1];
        } else if (std::regex_match(line, match, row)) {
            rows.push_back({match[1], header, match[2]});
        }
    }
    return rows;
}

/// The game booted through the composition root up to its first scene, as the executable boots it.
struct BootedGame : ::testing::Test {
    engine::ScopedTempDataDir dataDir;
    engine::ConsoleCapture console;
    std::unique_ptr<engine::Engine> owned;
    runtime::StartupRegistry registry;

    void SetUp() override {
        owned = std::make_unique<engine::Engine>();
        engine::Engine& engine = *owned;
        GameRoot::Boot(engine, registry, GameRoot::Ads::Simulated);
        bool firstScene = false;
        FoundationServices& foundation = FoundationServices::Get();
        // An install that accepted the privacy window before. What the executable fills itself, as
        // the index says, is cleared again before the comparison.
        engine::PlayerPrefs::SetInt("Privacy", 1);
        foundation.OnFirstSceneActive = [&] { firstScene = true; };
        engine.Boot("Splash");
        // Each frame waits for the start-up's workers first, so a loaded machine cannot run the
        // start-up's game-time limits out before the workers' real work is done.
        while (!firstScene && engine::Time::frameCount() < 36000) {
            engine::StepAlongsideWorkers(engine, 1.0 / 60);
        }
        ASSERT_TRUE(firstScene) << "the game did not reach its first scene";
        foundation.OnFirstSceneActive = nullptr;
    }

    void TearDown() override {
        // As the executable does at exit: background writes (the play's records) finish and post back.
        GameRoot::Shutdown(*owned);
        owned.reset();
        engine::ResetRegistry::ResetAll();
    }
};

TEST_F(BootedGame, TheIndexListsEverySeamAsTheBootedGameFillsIt) {
    MakeEverySet();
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

// Each library's Uninstall, highest layer first, empties the seams the index names it the filler of
// and leaves those of the libraries below it; after the root's own Uninstall no seam is filled.
TEST_F(BootedGame, EachLibrarysUninstallEmptiesTheSeamsItFills) {
    MakeEverySet();
    std::map<std::string, const hooks::SeamBase*> seams;
    for (const hooks::SeamSet* set : hooks::SeamSet::All()) {
        for (const hooks::SeamBase* seam : set->Seams()) {
            seams[std::string(set->Name()) + "." + std::string(seam->Name())] = seam;
        }
    }
    const std::map<std::string, std::string> states = IndexStates();
    std::vector<std::pair<const hooks::SeamBase*, int>> filledBy; // each root seam and its filler's layer
    for (const IndexRow& row : IndexRows()) {
        if (auto state = states.find(row.seam); state != states.end() && state->second == "root") {
            ASSERT_EQ(seams.count(row.seam), 1u) << row.seam;
            filledBy.emplace_back(seams[row.seam], LayerOf(row.filler));
        }
    }
    ASSERT_FALSE(filledBy.empty());
    const std::span<const GameRoot::Library> libraries = GameRoot::Libraries();
    for (auto library = libraries.rbegin(); library != libraries.rend(); ++library) {
        SCOPED_TRACE(std::string(library->folder));
        const int layer = LayerOf(std::string(library->folder));
        ASSERT_GE(layer, 0);
        std::size_t emptied = 0;
        library->uninstall();
        for (const auto& [seam, filler] : filledBy) {
            if (filler == layer) {
                EXPECT_FALSE(seam->Filled()) << seam->Name() << " stays filled";
                ++emptied;
            } else if (filler < layer) {
                EXPECT_TRUE(seam->Filled()) << seam->Name() << ", a lower layer's, was emptied";
            }
        }
        EXPECT_GT(emptied, 0u) << "the index names no seam this library fills";
    }
    GameRoot::Uninstall();
    for (const auto& [name, seam] : seams) {
        EXPECT_FALSE(seam->Filled()) << name << " stays filled after the root's Uninstall";
    }
}

// Every seam set the sources declare has its section, under its own header, and every section
// names a set the sources declare: a new set cannot stay out of the index.
TEST(SeamIndex, EverySetInTheSourcesHasItsSection) {
    const std::map<std::string, std::string> declared = DeclaredSets();
    const std::map<std::string, std::string> sections = IndexSections();
    ASSERT_FALSE(declared.empty()) << "no seam set found in the sources";
    EXPECT_EQ(declared, sections) << "docs/seams.md's sections against the sets the headers declare";
}

// One seam per capability: no name is declared by two sets, nor listed twice in the index.
TEST_F(BootedGame, EachCapabilityHasOneSeam) {
    MakeEverySet();
    std::map<std::string, std::vector<std::string>> declared;
    for (const hooks::SeamSet* set : hooks::SeamSet::All()) {
        for (const hooks::SeamBase* seam : set->Seams()) {
            const std::string full = std::string(set->Name()) + "." + std::string(seam->Name());
            declared[std::string(seam->Name())].push_back(full);
        }
    }
    for (const auto& [name, sets] : declared) {
        EXPECT_EQ(sets.size(), 1u) << name << " is declared by " << ::testing::PrintToString(sets)
                                   << ": one seam, in the lowest layer that calls it";
    }
    std::map<std::string, int> listed;
    for (const IndexRow& row : IndexRows()) {
        ++listed[row.seam.substr(row.seam.find('.') + 1)];
    }
    for (const auto& [name, rows] : listed) {
        EXPECT_EQ(rows, 1) << name << " is listed " << rows << " times in docs/seams.md";
    }
}

// A seam is filled from above the layer that declares (and calls) it: a filler at or below its
// caller is a direct call instead.
TEST(SeamIndex, EveryFillerStandsAboveItsCaller) {
    const std::vector<IndexRow> rows = IndexRows();
    ASSERT_FALSE(rows.empty()) << "no rows read from docs/seams.md";
    for (const IndexRow& row : rows) {
        SCOPED_TRACE(row.seam);
        const int caller = LayerOf(row.header);
        ASSERT_GE(caller, 0) << "the section names no header in a layer: " << row.header;
        if (row.filler.rfind("—", 0) == 0) {
            continue; // open
        }
        const int filler = LayerOf(row.filler);
        ASSERT_GE(filler, 0) << "the filler names no layer's folder: " << row.filler;
        EXPECT_GT(filler, caller) << Layers()[filler] << " fills a seam of " << Layers()[caller];
    }
}

// Each way up that is not a seam has its row under "Interfaces", and each row's header declares the
// type (or the function) the row names: a path renamed or removed cannot stay in the index.
TEST(SeamIndex, EveryInterfaceRowNamesWhatItsHeaderDeclares) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(BUBBLE_DOCS_DIR).parent_path();
    std::ifstream in(root / "docs" / "seams.md");
    const std::regex row(R"(^\| `([\w:]+)`[^|]*\| `([^`]+\.h)` \|)");
    int rows = 0;
    bool interfaces = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) {
            interfaces = line == "## Interfaces";
            continue;
        }
        std::smatch match;
        if (!interfaces || !std::regex_search(line, match, row)) {
            continue;
        }
        ++rows;
        const std::string path = match[2];
        std::string name = match[1];
        name = name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
        std::ifstream header(root / path);
        ASSERT_TRUE(header.good()) << path << " (the row of " << match[1] << ") does not exist";
        const std::string text((std::istreambuf_iterator<char>(header)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(name), std::string::npos) << path << " does not declare " << match[1];
    }
    EXPECT_GT(rows, 0) << "no rows read under Interfaces";
}

// A callback handed from one object to another is a member of the one that arms it, listening
// through a scoped connection (or an event on the bus); a static std::function or callback list in
// a header outlives both ends and is a way up the index cannot see.
TEST(SeamIndex, NoHeaderHoldsAStaticCallback) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(BUBBLE_DOCS_DIR).parent_path();
    // A static data member (or variable) whose type names a callable or a list of them: no
    // parenthesis before the type (that is a function's parameter), a name and its initialiser or
    // end after it (a name with a parenthesis is a function returning one).
    const std::regex callback(
        R"(^\s*(?:static\s+inline|inline\s+static|static)\b[^(]*\b(?:std::function|CallbackList|EventCallback|Delegate)<.*>\s*\w+\s*(?:;|=|\{))");
    std::vector<std::string> found;
    for (const std::string& layer : Layers()) {
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            if (entry.path().extension() != ".h") {
                continue;
            }
            std::ifstream in(entry.path());
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                if (std::regex_search(line, callback)) {
                    found.push_back(fs::relative(entry.path(), root).generic_string() + ":" + std::to_string(number) +
                                    ": " + line);
                }
            }
        }
    }
    EXPECT_TRUE(found.empty()) << "static callbacks in headers:\n" << ::testing::PrintToString(found);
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
