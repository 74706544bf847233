/*
 * Checks how Resources turns files below a root folder into typed assets, and how long it keeps
 * them. Tests write files into a temporary root, then load them by path without extension, either
 * at once with LoadJson or through a request that completes when the engine steps. Loaded content
 * is shared static state, so the fixture unloads everything before and after each test.
 */
#include "engine/io/Resources.h"

#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

/// A resources folder of its own, so the shipped data plays no part.
struct ResourcesTest : ::testing::Test {
    engine::Engine engine;
    // The running test's name is part of the folder name, which keeps the tests of this fixture
    // out of each other's files.
    fs::path root = fs::temp_directory_path() /
                    ("bubble-resources-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override {
        fs::create_directories(root);
        engine::Application::SetResourcesPath(root);
        // Several tests may use the same short path, such as "A"; content kept from an earlier one
        // would hide this test's file.
        engine::Resources::UnloadAll();
    }
    void TearDown() override {
        engine::Resources::UnloadAll();
        fs::remove_all(root);
    }
    void Write(const std::string& relative, const std::string& content) {
        fs::create_directories((root / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // any load. Binary mode keeps the bytes unchanged.
        std::ofstream(root / relative, std::ios::binary) << content;
    }
    /// The request after the frame that completes it.
    std::shared_ptr<engine::ResourceRequest> Loaded(const std::string& path) {
        auto request = engine::Resources::LoadAsync(path);
        EXPECT_FALSE(request->isDone()) << "a load completes on a later frame, not inside the call";
        // A single step must be enough, also for a path that leads to nothing.
        engine.Step();
        EXPECT_TRUE(request->isDone());
        return request;
    }
};

} // namespace

TEST_F(ResourcesTest, LoadAsyncGivesEachKindOfResource) {
    Write("Levels/A.json", R"({"script": "X", "n": 3})");
    Write("Texts/Plain.txt", "not json at all");
    // These four bytes are no complete picture, so getting a Sprite cannot depend on decoding one.
    Write("Pictures/Star.png", "\x89PNG");

    auto json = Loaded("Levels/A");
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, and it
    // matches only the exact type, here a shared pointer to const JSON.
    const auto* parsed = std::any_cast<std::shared_ptr<const nlohmann::json>>(&json->asset);
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ((**parsed)["n"], 3);

    auto text = Loaded("Texts/Plain");
    ASSERT_NE(std::any_cast<std::string>(&text->asset), nullptr);
    EXPECT_EQ(std::any_cast<std::string>(text->asset), "not json at all");

    auto picture = Loaded("Pictures/Star");
    ASSERT_NE(std::any_cast<engine::Sprite>(&picture->asset), nullptr);
    EXPECT_EQ(std::any_cast<engine::Sprite>(picture->asset).name, "Pictures/Star");

    // A missing file, a path that climbs out of the root and an absolute path all complete
    // normally, with an empty asset as the only sign.
    for (const char* nothing : {"Levels/Missing", "../outside", "/etc/passwd"}) {
        SCOPED_TRACE(nothing);
        EXPECT_FALSE(Loaded(nothing)->asset.has_value());
    }
}

TEST_F(ResourcesTest, UnloadReadsThePathAgainAndKeepsOverrides) {
    Write("A.json", R"({"v": 1})");
    EXPECT_EQ((*engine::Resources::LoadJson("A"))["v"], 1);
    Write("A.json", R"({"v": 2})");
    EXPECT_EQ((*engine::Resources::LoadJson("A"))["v"], 1) << "loaded content is kept";
    engine::Resources::Unload("A");
    EXPECT_EQ((*engine::Resources::LoadJson("A"))["v"], 2);

    // No file B exists, so the 9 after Unload can only come from the override.
    engine::Resources::Override("B", R"({"v": 9})");
    engine::Resources::Unload("B");
    EXPECT_EQ((*engine::Resources::LoadJson("B"))["v"], 9);
}
