// The seam index in docs/seams.md against the running game: boots through the composition root
// and compares which seams are filled with the table's State column.
#include "analytics/extensions/ExtensionServices.h"
#include "analytics/framework/PrivacyWebPanel.h"
#include "app/GameRoot.h"
#include "app/HeadlessPlayer.h"
#include "app/PlayScene.h"
#include "engine/core/Application.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacing.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/media/Audio.h"
#include "engine/platform/SystemBrowser.h"
#include "game/effects/EffectsContext.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldSession.h"
#include "game/field/motion/FallingSettings.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/DailyChallengeToday.h"
#include "game/foundation/hub/DailyTaskRecord.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/ILoopManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/SeasonGate.h"
#include "game/foundation/startup/Scenes.h"
#include "game/play/PlayServices.h"
#include "localisation/LocaleRuntime.h"
#include "mediation/engine/FormatServices.h"
#include "mediation/engine/requests/ControllerLogics.h"
#include "mediation/formats/AdLoaders.h"
#include "mediation/formats/AdRulesServices.h"
#include "mediation/formats/OrvanAdManager.h"
#include "progression/challenge/DailyChallengeManager.h"
#include "progression/challenge/UIDailyChallengeStartLogic.h"
#include "runtime/core/Hooks.h"
#include "runtime/core/K.h"
#include "runtime/core/StartupRegistry.h"
#include "runtime/services/IAnalysis.h"
#include "runtime/services/IRemoteConfig.h"
#include "runtime/services/WebUtil.h"
#include "store/game/StoreServices.h"
#include "store/purchasing/PurchasingModule.h"
#include "tutorials/inlevel/SkillGuide.h"
#include "ui/UiServices.h"
#include "ui/windows/WindowUIConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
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

/// A row of "Interfaces" or "Records": a way up that is not a seam.
struct WayRow {
    std::string path;   ///< its first name, "game::IGameAnalytics"
    std::string header; ///< "Declared in"
    std::string caller;
    std::string filler;
    std::string state;   ///< root, play, window or executable
    bool record = false; ///< a row of "Records"
};

std::vector<WayRow> WayRows() {
    std::ifstream in(std::string(BUBBLE_DOCS_DIR) + "/seams.md");
    const std::regex row(R"(^\| `([\w:]+)`[^|]*\| `([^`]+\.h)` \| ([^|]*) \| ([^|]*) \| (\w+) \|$)");
    std::vector<WayRow> rows;
    bool ways = false;
    bool records = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) {
            ways = line == "## Interfaces" || line == "## Records";
            records = line == "## Records";
            continue;
        }
        if (std::smatch match; ways && std::regex_match(line, match, row)) {
            rows.push_back({match[1], match[2], match[3], match[4], match[5], records});
        }
    }
    return rows;
}

/// How the booted game shows a way across: what each caller file the row names uses, what each
/// filler file it names holds, and whether the filler is in place now.
struct WayProbe {
    std::string_view callerUses;
    std::string_view fillerUses;
    std::function<bool()> inPlace;
};

bool Resolves() {
    return Kelvra::K::Resolve<Kelvra::IAnalysis>() != nullptr &&
           Kelvra::K::Resolve<Kelvra::IAttribution>() != nullptr && Kelvra::K::Resolve<Kelvra::IPrivacy>() != nullptr &&
           Kelvra::K::Resolve<Kelvra::IRemoteConfig>() != nullptr &&
           Kelvra::K::Resolve<Kelvra::IPurchasing>() != nullptr;
}

bool LocaleRegistered() {
    try {
        Languages::LocaleRuntime::Instance();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

/// The daily task record as the data folder holds it, nothing when it is not there or does not read.
std::optional<TaskUserData> SavedTaskRecord() {
    std::ifstream in(engine::Application::persistentDataPath() / "ObjectFiles" / "taskuserdata.json");
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    return TaskUserData{json.value("currentDay", -1),     json.value("rank", -1),  json.value("taskType", -1),
                        json.value("indexTask", -1),      json.value("count", -1), json.value("isUnLock", false),
                        json.value("isTaskFinish", false)};
}

bool GuideRegistered(const std::function<bool(const IGuideAction&)>& which) {
    for (GuideTrigger trigger : {GuideTrigger::LEVEL_LIST, GuideTrigger::PLAY_LEVEL, GuideTrigger::PROP_COLLECTED}) {
        for (const auto& action : GuideManager::Instance().Actions(trigger)) {
            if (action != nullptr && which(*action)) {
                return true;
            }
        }
    }
    return false;
}

/// One probe per row of "Interfaces" and "Records", by the row's first name.
const std::map<std::string, WayProbe, std::less<>>& WayProbes() {
    static const std::map<std::string, WayProbe, std::less<>> probes{
        {"game::IGameAnalytics",
         {"Analytics::Get()", "Analytics::Install", [] { return typeid(Analytics::Get()) != typeid(IGameAnalytics); }}},
        {"ILoopManager",
         {"ILoopManager::Current()", "public ILoopManager", [] { return ILoopManager::Current() != nullptr; }}},
        {"game::Session", {"GameManager::Session()", "SetSession(", [] { return GameManager::Session() != nullptr; }}},
        {"FieldSession",
         {"FieldSession::Current()", "public FieldSession", [] { return FieldSession::Current() != nullptr; }}},
        {"IGuideAction",
         {"IGuideAction", "RegisterGuideAction",
          [] { return GuideRegistered([](const IGuideAction&) { return true; }); }}},
        {"Languages::IRuntime", {"LocaleRuntime::Instance()", "LocaleRuntime::Register", LocaleRegistered}},
        {"EffectsContext::SetPoolManager",
         {"EffectsContext::PoolManager()", "SetPoolManager(", [] { return EffectsContext::PoolManager() != nullptr; }}},
        {"engine::AudioOutput", {"AudioOutput", "SetOutput", [] { return engine::Audio::Output() != nullptr; }}},
        {"engine::Clipboard::Backend", {"Clipboard::", "Clipboard::SetBackend", engine::Clipboard::HasBackend}},
        {"engine::SystemBrowser::SetDisplay",
         {"SystemBrowser::", "SystemBrowser::SetDisplay", engine::SystemBrowser::HasDisplay}},
        {"game::FallingRandom::SetSource",
         {"FallingRandom::Range", "FallingRandom::SetSource", FallingRandom::HasSource}},
        {"Kelvra::K::Resolve", {"K::Resolve<", "AddTo(", Resolves}},
        {"game::DailyChallengeToday",
         {"DailyChallengeToday::", "public DailyChallengeToday",
          [] {
              // The start window's start picked today's challenge (RecordsAreProbed taps it).
              const engine::LocalDate today = progression::DailyChallengeManager::Today();
              return DailyChallengeToday::Day == today.day &&
                     *DailyChallengeToday::MonthStr == progression::DailyChallengeManager::GetMonth(today.month);
          }}},
        {"game::SeasonGate",
         {"SeasonGate::", "public SeasonGate",
          [] {
              RoleComponent* role = GameManager::Role();
              return role != nullptr &&
                     SeasonGate::UnlockedSeason() == (role->TopestLevel() >= SeasonGate::UnlockLevel);
          }}},
        {"game::DailyTaskRecord",
         {"DailyTaskRecord::", "public DailyTaskRecord",
          [] {
              // The record the start-up loaded from the data folder (BootedGame left one there).
              const std::optional<TaskUserData> saved = SavedTaskRecord();
              return DailyTaskRecord::hasTaskUserData && saved && DailyTaskRecord::taskUserData == *saved;
          }}},
        {"game::SkillGuide",
         {"SkillGuide::SkillGuideType", "public game::SkillGuide",
          [] {
              return GuideRegistered([](const IGuideAction& action) {
                  return dynamic_cast<const tutorials::SkillGuide*>(&action) != nullptr;
              });
          }}},
    };
    return probes;
}

/// The source files a column names (`Name.cpp`, `folder/Name.h`), each as the paths it may be.
std::vector<std::vector<std::filesystem::path>> NamedFiles(const std::string& column) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(BUBBLE_DOCS_DIR).parent_path();
    static const std::map<std::string, std::vector<fs::path>> byName = [&] {
        std::map<std::string, std::vector<fs::path>> names;
        for (const std::string& layer : Layers()) {
            for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
                names[entry.path().filename().string()].push_back(entry.path());
            }
        }
        return names;
    }();
    const std::regex file(R"(`([\w/]+\.(?:cpp|h))`)");
    std::vector<std::vector<fs::path>> files;
    for (auto it = std::sregex_iterator(column.begin(), column.end(), file); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        if (name.find('/') != std::string::npos) {
            files.push_back({root / name});
        } else if (auto found = byName.find(name); found != byName.end()) {
            files.push_back(found->second);
        } else {
            files.push_back({root / name}); // reported as missing
        }
    }
    return files;
}

/// Whether one of the paths holds the text.
bool OneHolds(const std::vector<std::filesystem::path>& paths, std::string_view text) {
    for (const auto& path : paths) {
        std::ifstream in(path);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (content.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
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
        // And a daily task record of its own, which the records' probe finds loaded.
        std::filesystem::create_directories(dataDir.Path() / "ObjectFiles");
        std::ofstream(dataDir.Path() / "ObjectFiles" / "taskuserdata.json")
            << R"({"currentDay":20000,"rank":2,"taskType":1,"indexTask":3,"count":4,"isUnLock":false,)"
            << R"("isTaskFinish":false})";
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

// Each way up that is not a seam has its row under "Interfaces" or "Records", and each row's header
// declares the type (or the function) the row names: a path renamed or removed cannot stay in the index.
TEST(SeamIndex, EveryInterfaceRowNamesWhatItsHeaderDeclares) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(BUBBLE_DOCS_DIR).parent_path();
    const std::vector<WayRow> rows = WayRows();
    for (const WayRow& row : rows) {
        std::string name = row.path;
        name = name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
        std::ifstream header(root / row.header);
        ASSERT_TRUE(header.good()) << row.header << " (the row of " << row.path << ") does not exist";
        const std::string text((std::istreambuf_iterator<char>(header)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(name), std::string::npos) << row.header << " does not declare " << row.path;
    }
    EXPECT_GT(rows.size(), 0u) << "no rows read under Interfaces";
}

// Each way up that is not a seam has a probe, and each row names its callers and its filler by
// file: every caller file uses the path and every filler file fills it, so a wrong caller or filler
// in the index fails.
TEST(SeamIndex, EveryWayAcrossNamesCallersThatUseItAndAFillerThatFillsIt) {
    const std::vector<WayRow> rows = WayRows();
    ASSERT_FALSE(rows.empty()) << "no rows read under Interfaces and Records";
    std::set<std::string> listed;
    for (const WayRow& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_TRUE(listed.insert(row.path).second) << "listed twice";
        const auto probe = WayProbes().find(row.path);
        ASSERT_NE(probe, WayProbes().end()) << "no booted check for this row in SeamIndexTest";
        EXPECT_TRUE(row.state == "root" || row.state == "play" || row.state == "window" || row.state == "executable")
            << row.state;
        const auto callers = NamedFiles(row.caller);
        const auto fillers = NamedFiles(row.filler);
        EXPECT_FALSE(callers.empty()) << "the Caller column names no file";
        EXPECT_FALSE(fillers.empty()) << "the Filler column names no file";
        for (const auto& caller : callers) {
            EXPECT_TRUE(OneHolds(caller, probe->second.callerUses))
                << caller.front() << " does not use " << probe->second.callerUses;
        }
        for (const auto& filler : fillers) {
            EXPECT_TRUE(OneHolds(filler, probe->second.fillerUses))
                << filler.front() << " does not hold " << probe->second.fillerUses;
        }
    }
    for (const auto& [path, probe] : WayProbes()) {
        EXPECT_EQ(listed.count(path), 1u) << path << " has a check but no row in docs/seams.md";
    }
}

// The booted game has each way across in place as its row's State says: the root's once it
// reached its first scene, the window's never headless, the play's once a level was played, the
// executable's only once the run is seeded as app/main.cpp seeds it. The records are read last, as
// the game left them (no probe writes one): after the level, and after today's challenge was started
// from its window.
TEST_F(BootedGame, EachWayAcrossIsInPlaceAsTheIndexSays) {
    const std::vector<WayRow> rows = WayRows();
    ASSERT_FALSE(rows.empty());
    auto check = [&](std::string_view state, bool expected, bool records = false) {
        for (const WayRow& row : rows) {
            if (row.state != state || row.record != records) {
                continue;
            }
            SCOPED_TRACE(row.path);
            const auto probe = WayProbes().find(row.path);
            ASSERT_NE(probe, WayProbes().end());
            EXPECT_EQ(probe->second.inPlace(), expected) << "docs/seams.md says " << row.state;
        }
    };
    check("root", true);
    check("window", false);
    check("executable", false);
    // A new install's first scene is its first level: the scripted player plays it through.
    HeadlessPlayer::Options options;
    options.frameCap = 60 * 60 * 5;
    HeadlessPlayer player(options);
    const HeadlessPlayer::Outcome outcome = player.Play(*owned, 1);
    ASSERT_TRUE(outcome.Finished()) << outcome.error;
    check("play", true);
    check("window", false);
    check("executable", false);
    HeadlessPlayer::SeedGame(1);
    check("executable", true);

    progression::UIDailyChallengeStartLogic* start = nullptr;
    OpenWindow(ui::WindowUIConfig::UI_DailyChallengeStart, nullptr,
               [&](LogicBase* logic) { start = dynamic_cast<progression::UIDailyChallengeStartLogic*>(logic); });
    for (int frame = 0; start == nullptr && frame < 600; ++frame) {
        engine::StepAlongsideWorkers(*owned, 1.0 / 60);
    }
    ASSERT_NE(start, nullptr) << "the challenge's start window did not open";
    ASSERT_NE(start->startBtn.Get(), nullptr);
    start->startBtn->Click();
    check("root", true, true);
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
