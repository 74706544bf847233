/*
 * Runs the coroutine loads for script assets and sprites on a host component and steps the engine
 * by hand, so each stage can be observed. A load routine first hands out a pending operation; once
 * that has finished, the next step checks the result and passes it to a callback. An exception
 * inside a started routine reaches the test as a captured console error, not as a throw. Resources
 * are mostly overridden with text; only the sprite needs a file.
 */
#include "game/foundation/settings/ResourceLoader.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/LevelTestSupport.h"
#include "game/foundation/levels/LevelCatalogueAsset.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

using game::LevelCatalogueAsset;
using game::ResourceLoader;

struct Host : engine::Behaviour {};

struct ResourceLoaderTest : level_test::LevelFixture<archive_test::ArchiveTest> {
    Host* host = engine::SceneObject::Create("host")->AddComponent<Host>();
    int calls = 0;
    // Holds a value only after the callback has run, so tests check `calls` before they
    // dereference it.
    std::optional<LevelCatalogueAsset> loaded;

    void LoadCatalogue(const std::string& path) {
        host->StartCoroutine(
            ResourceLoader::LoadScriptAssetAsync<LevelCatalogueAsset>(path, [this](LevelCatalogueAsset asset) {
                ++calls;
                loaded = std::move(asset);
            }));
        // Two frames are enough for the load to finish and for the routine to resume, whether it
        // ends in the callback or in an error.
        engine.StepFrames(2);
    }
};

} // namespace

TEST_F(ResourceLoaderTest, ScriptAssetArrivesInTheSecondStep) {
    engine::Resources::Override("Levels/Small", R"({"script": "__LevelAssets", "levels": [{"bulletCount": 7}]})");
    host->StartCoroutine(
        ResourceLoader::LoadScriptAssetAsync<LevelCatalogueAsset>("Levels/Small", [this](LevelCatalogueAsset asset) {
            ++calls;
            loaded = std::move(asset);
        }));
    EXPECT_EQ(calls, 0) << "the first step only starts the load";
    engine.StepFrames(2);
    ASSERT_EQ(calls, 1);
    ASSERT_EQ(loaded->levels.size(), 1u);
    EXPECT_EQ(loaded->levels[0].bulletCount, 7);
}

TEST_F(ResourceLoaderTest, FailuresEndTheRoutineWithoutTheCallback) {
    struct Case {
        const char* name;
        const char* resource; ///< nullptr for none
        const char* message;
    };
    // The class name is checked before the content: the second to fourth texts fail on the name,
    // while the last one passes it and fails at a field, with the path to that field in the
    // message.
    const Case cases[] = {
        {"missing", nullptr, "Exception in routine: Load asset failed!"},
        {"another asset class", R"({"script": "__LevelPartAssets", "levels": []})", "is not a __LevelAssets."},
        {"no class", R"({"levels": []})", "is not a __LevelAssets."},
        {"not JSON", "plain words", "is not a __LevelAssets."},
        {"damaged content", R"({"script": "__LevelAssets", "levels": [{"bulletCount": "many"}]})",
         "levels[0].bulletCount: not an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Resources::UnloadAll();
        if (c.resource != nullptr) {
            engine::Resources::Override("Levels/Case", c.resource);
        }
        // Three cases expect the same message, so a line left over from one case would satisfy the
        // next.
        console.Clear();
        calls = 0;
        LoadCatalogue("Levels/Case");
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(console.Contains(engine::LogType::Error, c.message));
    }
}

TEST_F(ResourceLoaderTest, SecondStepBeforeTheLoadFinishedIsAnError) {
    engine::Resources::Override("Levels/Small", R"({"script": "__LevelAssets"})");
    // The routine is moved by hand with no frame in between, so the load is still pending at the
    // second move, which throws before the empty callback could be used.
    engine::Routine routine = ResourceLoader::LoadScriptAssetAsync<LevelCatalogueAsset>("Levels/Small", {});
    ASSERT_TRUE(routine.MoveNext());
    EXPECT_THROW(routine.MoveNext(), runtime::InvalidOperationError);
}

TEST_F(ResourceLoaderTest, SpritesArriveAndOtherResourcesGiveNothing) {
    engine::Application::SetResourcesPath(data.Path());
    std::ofstream(data.Path() / "Star.png") << "png";
    engine::Resources::Override("Words", "a text");

    std::vector<std::optional<engine::Sprite>> got;
    auto keep = [&](std::optional<engine::Sprite> sprite) { got.push_back(std::move(sprite)); };
    host->StartCoroutine(ResourceLoader::LoadSpriteAsync("Star", keep));
    host->StartCoroutine(ResourceLoader::LoadSpriteAsync("Words", keep));
    host->StartCoroutine(ResourceLoader::LoadSpriteAsync("Pictures/None", keep));
    engine.StepFrames(2);

    // Three loads give two entries: "Star" gives a sprite, "Words" exists but is text and gives an
    // empty optional, and "Pictures/None" logs an error without calling back.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], engine::Sprite{"Star"});
    EXPECT_FALSE(got[1]);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "Not found sprite resource of path Pictures/None!"));
    engine::Application::SetResourcesPath({});
}
