/*
 * Checks what the logging functions write to the engine console, and when they write nothing at
 * all. Whether logging is on depends on the application identifier, which Log reads once and
 * remembers, so the fixture sets an identifier and then makes Log read it again. Each test calls
 * the log forms and compares the lines held by the console capture.
 */
#include "game/foundation/common/QuenmarkLog.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/board/LevelProps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LogType;
using Quenmark::Log;

struct QuenmarkLogTest : ::testing::Test {
    engine::ConsoleCapture console;
    void SetUp() override { Package("com.bubble.shooter.test"); }
    static void Package(const std::string& identifier) {
        // The identifier has to be set before Reinitialize, which is the step that makes Log look
        // at it again.
        engine::Application::SetIdentifier(identifier);
        Log::Reinitialize();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& line : console.Lines()) {
            texts.push_back(line.text);
        }
        return texts;
    }
};

TEST_F(QuenmarkLogTest, AReleasePackageWritesNothing) {
    // Overrides the debug package from SetUp; everything after this line runs with logging off.
    Package("com.bubble.shooter");
    engine::Engine engine;
    auto* object = engine::SceneObject::Create("o");
    Log::I("[Session]:Current Level is 3");
    Log::I("Role", "boom");
    Log::I("{0}", 1);
    Log::I(7, object);
    Log::I_WithVersion("part", "m");
    Log::W("w");
    Log::W("{0}", 2);
    Log::W("w", object);
    Log::E("e");
    Log::E("{0}", 3);
    Log::E("e", object);
    EXPECT_FALSE(Log::DEBUG());
    EXPECT_TRUE(console.Lines().empty());
}

TEST_F(QuenmarkLogTest, DebugPackageWritesEachForm) {
    engine::Engine engine;
    auto* object = engine::SceneObject::Create("o");
    Log::I("Role", "boom key state is 1");
    Log::I("[LevelLoader]:current level is ");
    Log::I(12);
    Log::I(true);
    Log::I(game::LevelProps::Nectar, object);
    Log::I("level {0} of {1}: {2}", 4, std::string("ten"), 1.5);
    // Values are turned into text in a fixed way: true becomes "True", an enum its number (Nectar
    // is 8), and a tag is joined with "::". The object argument adds nothing to the text.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Role::boom key state is 1", "[LevelLoader]:current level is ", "12",
                                                 "True", "8", "level 4 of ten: 1.5"}));
    EXPECT_EQ(console.Count(LogType::Log), 6u);

    console.Clear();
    Log::W("careful");
    Log::W("{0} left", 2);
    Log::E("broken", object);
    Log::E("bad {0}", "cell");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"careful", "2 left", "broken", "bad cell"}));
    EXPECT_EQ(console.Count(LogType::Warning), 2u);
    EXPECT_EQ(console.Count(LogType::Error), 2u);
}

TEST_F(QuenmarkLogTest, APatternThatDoesNotFitIsWrittenAsIs) {
    // {1} has no argument, and below the format suffix is not understood. In both cases the raw
    // pattern is written instead of failing.
    Log::I("{0} and {1}", 1);
    Log::W("{0:F2}", 1.5);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"{0} and {1}", "{0:F2}"}));
}

TEST_F(QuenmarkLogTest, WithVersionCarriesTimeAndVersion) {
    engine::Application::SetVersion("1.0.9");
    engine::Engine engine;
    // Six frames of 0.25 seconds bring the time to 1.5, the first field of the expected line.
    engine.StepFrames(6, 0.25);
    Log::I_WithVersion("Backup", "[Backup]:done");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"[1.5][1.0.9<Backup>][Backup]:done"}));
}

TEST_F(QuenmarkLogTest, ThePackageTestIsReadOnce) {
    EXPECT_TRUE(Log::DEBUG());
    engine::Application::SetIdentifier("com.bubble.shooter");
    // Changing the identifier alone has no effect, because the remembered answer is used until
    // Reinitialize.
    EXPECT_TRUE(Log::DEBUG());
    Log::Reinitialize();
    EXPECT_FALSE(Log::DEBUG());
}

} // namespace
