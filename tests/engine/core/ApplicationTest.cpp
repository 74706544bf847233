/*
 * Checks how Application chooses its data and resource folders, and how its settings are changed,
 * refused and reset. The path tests arrange the environment through ScopedEnv, give or clear the
 * program's own setting, and read the resolved path. Both the environment and these settings
 * belong to the whole process, so each table row sets everything it depends on. The last two tests
 * cover the ways back: leaving a ScopedTempDataDir and calling ResetRegistry::ResetAll.
 */
#include "engine/core/Application.h"

#include "engine/core/ResetRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

/// Sets or clears an environment variable for a test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        // The old text is copied before Apply runs, because setenv may invalidate the pointer from
        // getenv. A variable that was not set leaves m_old empty, and the destructor then unsets
        // it again.
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        Apply(value);
    }
    ~ScopedEnv() { Apply(m_old); }

private:
    void Apply(const std::optional<std::string>& value) {
        // An empty string and no value are different: "" sets the variable to nothing, nullopt
        // removes it. The "empty environment" row needs the first.
        if (value) {
            ::setenv(m_name, value->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* m_name;
    std::optional<std::string> m_old;
};

struct ApplicationTest : ::testing::Test {};

} // namespace

TEST_F(ApplicationTest, PersistentDataPathPrefersTheSettingThenTheEnvironmentThenTheHomeFolder) {
    // A nullptr means that this source is absent for the row.
    struct Case {
        const char* name;
        const char* set;
        const char* dataDir;
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"setting wins", "/set/here", "/env/data", "/xdg", "/set/here"},
        {"environment", nullptr, "/env/data", "/xdg", "/env/data"},
        {"xdg data home", nullptr, nullptr, "/xdg", "/xdg/bubble"},
        {"home", nullptr, nullptr, nullptr, "/home/player/.local/share/bubble"},
        {"empty environment counts as unset", nullptr, "", nullptr, "/home/player/.local/share/bubble"},
    };
    // Set for the whole table, so the last fallback is known whatever account runs the test.
    ScopedEnv home("HOME", "/home/player");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv dataDir("BUBBLE_DATA_DIR", c.dataDir ? std::optional<std::string>(c.dataDir) : std::nullopt);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        // Called in every row, because an empty path clears the setting. Without that, "/set/here"
        // from the first row would win in all the others.
        engine::Application::SetPersistentDataPath(c.set ? fs::path(c.set) : fs::path());
        EXPECT_EQ(engine::Application::persistentDataPath(), fs::path(c.expected));
    }
}

TEST_F(ApplicationTest, ARelativeRootFromTheEnvironmentNamesNoFolder) {
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        const char* refusal;
    };
    // The refusal names the variable that decided and repeats its value. An empty one means the
    // root was accepted: in the last row "/env/data" decides, so the relative values behind it do
    // not matter.
    const Case cases[] = {
        {"data", "/xdg", "/home/player", "BUBBLE_DATA_DIR is not an absolute path (data)"},
        {nullptr, "./share", "/home/player", "XDG_DATA_HOME is not an absolute path (./share)"},
        {nullptr, nullptr, "player", "HOME is not an absolute path (player)"},
        {nullptr, nullptr, nullptr, "no data folder"},
        {"/env/data", "relative", "relative", ""}, // the first one set decides
    };
    // A setting left by an earlier test would hide the environment, so it is cleared first.
    engine::Application::SetPersistentDataPath({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        auto value = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
        ScopedEnv dataDir("BUBBLE_DATA_DIR", value(c.dataDir));
        ScopedEnv xdg("XDG_DATA_HOME", value(c.xdg));
        ScopedEnv home("HOME", value(c.home));
        EXPECT_EQ(engine::Application::persistentDataPathRefusal(), c.refusal);
        EXPECT_EQ(engine::Application::persistentDataPathNamed(), std::string(c.refusal).empty());
        if (!std::string(c.refusal).empty()) {
            // A refused root still yields a usable path, a folder below the current directory.
            EXPECT_EQ(engine::Application::persistentDataPath(), fs::current_path() / ".bubble-data");
        }
        engine::Application::SetPersistentDataPath("relative/option");
        EXPECT_TRUE(engine::Application::persistentDataPathNamed()) << "--data-dir may be relative";
        // Cleared again, or the next row would read this option instead of its environment.
        engine::Application::SetPersistentDataPath({});
    }
}

TEST_F(ApplicationTest, ResourcesComeFromTheEnvironmentOrTheSourceTree) {
    {
        ScopedEnv resources("BUBBLE_RESOURCES_DIR", "/opt/bubble/data");
        EXPECT_EQ(engine::Application::resourcesPath(), fs::path("/opt/bubble/data"));
        EXPECT_EQ(engine::Application::streamingAssetsPath(), fs::path("/opt/bubble/data/StreamingAssets"));
    }
    // Removes the variable even if the shell running the tests has set it, so the built-in path is
    // really the one read.
    ScopedEnv resources("BUBBLE_RESOURCES_DIR", std::nullopt);
    auto builtIn = engine::Application::resourcesPath();
    EXPECT_TRUE(builtIn.is_absolute()) << builtIn;
    // Only the last part is compared, since the folders above it depend on where the source tree
    // lies.
    EXPECT_EQ(builtIn.filename(), "data");
    // An explicit setting replaces the folder otherwise derived from the resources path.
    engine::Application::SetStreamingAssetsPath("/elsewhere");
    EXPECT_EQ(engine::Application::streamingAssetsPath(), fs::path("/elsewhere"));
}

TEST_F(ApplicationTest, FactsHaveDefaultsAndCanBeSetForTests) {
    EXPECT_EQ(engine::Application::identifier(), "com.bubble.shooter");
    EXPECT_FALSE(engine::Application::isEditor());
    EXPECT_TRUE(engine::Application::isPlaying());
    engine::Application::SetIdentifier("com.bubble.shooter.test");
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    engine::Application::SetScreen(720, 1600, 320.0f);
    EXPECT_EQ(engine::Application::identifier(), "com.bubble.shooter.test");
    EXPECT_EQ(engine::Application::platform(), engine::RuntimePlatform::Android);
    EXPECT_EQ(engine::Application::screenWidth(), 720);
    EXPECT_EQ(engine::Application::screenHeight(), 1600);
    EXPECT_FLOAT_EQ(engine::Application::screenDpi(), 320.0f);
    EXPECT_THROW(engine::Application::SetScreen(0, 1600, 320.0f), std::invalid_argument);
    EXPECT_THROW(engine::Application::SetScreen(720, 1600, 0.0f), std::invalid_argument);
    // The first refused call passed a width of 0, so 720 here shows that it threw before storing
    // anything.
    EXPECT_EQ(engine::Application::screenWidth(), 720);
}

TEST_F(ApplicationTest, ScopedTempDataDirGivesAFreshFolderAndRestoresTheSettingBeforeIt) {
    engine::Application::SetPersistentDataPath("/outer/setting");
    fs::path first;
    {
        engine::ScopedTempDataDir temp;
        first = temp.Path();
        EXPECT_EQ(engine::Application::persistentDataPath(), first);
        EXPECT_TRUE(fs::is_directory(first));
        EXPECT_TRUE(fs::is_empty(first));
        // Leaves a file behind, so the folder's removal at the end of the scope has to cope with
        // contents.
        std::FILE* f = std::fopen((first / "left.txt").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        {
            engine::ScopedTempDataDir nested;
            EXPECT_NE(nested.Path(), first);
            EXPECT_EQ(engine::Application::persistentDataPath(), nested.Path());
        }
        // The nested folder hands back the one around it, not the outermost setting.
        EXPECT_EQ(engine::Application::persistentDataPath(), first);
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(engine::Application::persistentDataPath(), fs::path("/outer/setting"));
}

TEST_F(ApplicationTest, AResetWithinAScopedTempDataDirKeepsItsFolderAndForgetsTheRest) {
    engine::ScopedTempDataDir outer;
    // Two folders are open, so the reset has to keep the innermost one and not merely some
    // temporary folder.
    engine::ScopedTempDataDir inner;
    engine::Application::SetIdentifier("com.bubble.shooter.test");
    engine::Application::SetResourcesPath("/elsewhere");
    engine::ResetRegistry::ResetAll(); // as a test's new start of the game
    EXPECT_EQ(engine::Application::persistentDataPath(), inner.Path());
    EXPECT_EQ(engine::Application::identifier(), "com.bubble.shooter");
    // Only a difference is checked, because the path that takes over depends on the environment.
    EXPECT_NE(engine::Application::resourcesPath(), fs::path("/elsewhere"));
}
