/*
 * Exercises ResourceLoad through its shared instance: a test writes a JSON layout or turns to the
 * shipped data, loads by key, and then reads the loader's own records next to the Addressables
 * counters. Instances are recorded in asyncOperations under their instance id and sprites in
 * spriteAsyncOperations, and a removal is expected to drop the entry and release one handle.
 * Destruction and asynchronous callbacks happen in a later frame, so the tests step the engine
 * before they look at handles or results. Bad layouts and unknown keys must leave no objects,
 * entries or live handles behind.
 */
#include "ui/windows/ResourceLoad.h"

#include "UiFixture.h"
#include "engine/io/Addressables.h"
#include "engine/io/Layout.h"
#include "engine/scene/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "game/foundation/hub/SceneObjectRelease.h"

#include <optional>
#include <string>

namespace game::ui::test {
namespace {

// The root leaves out "active" and the child sets it to false, so one layout shows both the
// default, which is active, and an authored inactive state.
constexpr const char* Panel = R"({"name": "Panel", "components": [{"type": "engine::Image", "sprite": "x"}],
    "children": [{"name": "Child", "active": false}]})";

using ResourceLoadTest = UiTest;

// The parent is passed to Instantiate, so the new object must already hang under it when the call
// returns, with no frame stepped in between.
TEST_F(ResourceLoadTest, InstantiateBuildsTheLayoutActiveAndRecordsIt) {
    WriteLayout("Panel", Panel);
    engine::SceneObject* parent = engine::SceneObject::Create("Parent");
    engine::SceneObject* panel = ResourceLoad::Instance().Instantiate("Panel", parent);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name(), "Panel");
    EXPECT_EQ(panel->parent(), parent);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->GetComponent<engine::Image>()->sprite, "x");
    ASSERT_NE(panel->FindChild("Child"), nullptr);
    EXPECT_FALSE(panel->FindChild("Child")->activeSelf());
    // The record is keyed by the instance id of the layout's root object, so it can be looked up
    // from the object alone.
    EXPECT_EQ(ResourceLoad::Instance().asyncOperations.count(panel->InstanceId()), 1u);
}

// The integer is authored beside a shader because the material is made from that shader; without
// one the layout is refused, as a case of BadLayoutsFailTheirKeyNamingFileAndField shows.
TEST_F(ResourceLoadTest, ARawImagesMaterialTakesTheIntegersItIsAuthoredWith) {
    WriteLayout("Veil", R"({"name": "Veil", "components": [{"type": "engine::RawImage",
        "shader": "UISpotlight.shader", "materialInts": {"_Radius": 130}}]})");
    engine::SceneObject* veil = ResourceLoad::Instance().Instantiate("Veil");
    ASSERT_NE(veil, nullptr);
    const auto& material = veil->GetComponent<engine::RawImage>()->material;
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetInt("_Radius"), 130);
}

TEST_F(ResourceLoadTest, RemoveSceneObjectReleasesOnlyWhatTheLoaderMade) {
    WriteLayout("Panel", Panel);
    engine::SceneObject* loaded = ResourceLoad::Instance().Instantiate("Panel");
    engine::SceneObject* foreign = engine::SceneObject::Create("Foreign");
    // Handles are taken while both objects live, since the raw pointers may not be used after the
    // frame that destroys them, whereas a handle can still be asked.
    engine::Handle<engine::SceneObject> loadedHandle(loaded), foreignHandle(foreign);

    ResourceLoad::RemoveSceneObject(nullptr); // nothing
    ResourceLoad::RemoveSceneObject(foreign); // destroyed, nothing released
    // The foreign object has no entry in asyncOperations, so removing it destroys it without
    // touching the Addressables count.
    EXPECT_EQ(engine::Addressables::ReleaseCount(), 0u);
    // The lower layers' release goes through the same loader.
    game::SceneObjectRelease::RemoveSceneObject(loaded);
    EXPECT_EQ(engine::Addressables::ReleaseCount(), 1u);
    // The entry goes at once with the release, although the object itself lasts until the frame
    // ends.
    EXPECT_TRUE(ResourceLoad::Instance().asyncOperations.empty());
    // Removal only marks the objects; the step carries out the destruction, so the handles can be
    // checked only after it.
    engine.Step();
    EXPECT_FALSE(loadedHandle.IsAlive());
    EXPECT_FALSE(foreignHandle.IsAlive());
    EXPECT_EQ(engine::Addressables::LiveHandles(), 0u);
}

// The first removal takes the entry out of asyncOperations. The second finds none and so must not
// release again, which would push the count from 1 to 2.
TEST_F(ResourceLoadTest, ASecondRemoveOfALoaderInstanceIsAPlainDestroy) {
    WriteLayout("Panel", Panel);
    engine::SceneObject* loaded = ResourceLoad::Instance().Instantiate("Panel");
    ResourceLoad::RemoveSceneObject(loaded);
    ResourceLoad::RemoveSceneObject(loaded); // still alive until the frame ends
    EXPECT_EQ(engine::Addressables::ReleaseCount(), 1u);
    engine.Step();
}

// The last argument asks for an inactive object although the layout's root defaults to active, so
// the result shows that the argument decides.
TEST_F(ResourceLoadTest, InstantiateAsyncCallsBackOnALaterFrameWithTheActivityAsked) {
    WriteLayout("Panel", Panel);
    engine::SceneObject* got = nullptr;
    ResourceLoad::Instance().InstantiateAsync(
        "Panel", nullptr, [&](engine::SceneObject* o) { got = o; }, false);
    // Still null here: the callback must not run inside the call itself, so callers can finish
    // their own set-up first.
    EXPECT_EQ(got, nullptr);
    engine.Step();
    ASSERT_NE(got, nullptr);
    EXPECT_FALSE(got->activeSelf());
    EXPECT_EQ(ResourceLoad::Instance().asyncOperations.count(got->InstanceId()), 1u);
}

// Runs each faulty layout through both ways of loading. Instantiate reports by throwing
// LayoutError, InstantiateAsync by its failure callback, and both must carry the same fragment,
// which gives the file and the path to the field. The path counts from zero at each level, so
// children[0].components[0].sprite is the sprite of the first component of the first child.
TEST_F(ResourceLoadTest, BadLayoutsFailTheirKeyNamingFileAndField) {
    struct Case {
        const char* layout;
        const char* fragment; // of the error
    } cases[] = {
        {R"({"name": "Bad", )", "Bad.json: does not parse"},
        {R"({"name": "Bad", "components": [{"type": "NoSuchKind"}]})",
         "Bad.json: components[0].type names an unknown component: NoSuchKind"},
        {R"({"name": "Bad", "children": [{"name": "C", "components": [{"type": "engine::Image", "sprite": 3}]}]})",
         "Bad.json: children[0].components[0].sprite wants a text"},
        {R"({"name": "Bad", "components": [{"type": "engine::Image", "colour": [1, 1, 1, 1]}]})",
         "Bad.json: components[0].colour is not a field of this component"},
        {R"({"name": "Bad", "components": [{"type": "RefDicObj", "Refs": [{"type": "engine::Image", "keys": ["A"], "values": ["Nope"]}]}]})",
         "Bad.json: components[0].Refs[0].values[0] names no object of the layout"},
        {R"({"nom": "Bad"})", "Bad.json: nom is not a field of an object"},
        {R"({"name": "Bad", "components": [{"type": "engine::RawImage", "materialInts": {"_Radius": 9}}]})",
         "Bad.json: components[0].materialInts wants an object of integers beside a shader"},
        {R"({"name": "Bad", "components": [{"type": "engine::RawImage", "shader": "UISpotlight.shader", "materialInts": {"_Radius": 1.5}}]})",
         "Bad.json: components[0].materialInts wants an integer for _Radius"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        WriteLayout("Bad", c.layout);
        // Counted before the load, so that objects built ahead of the fault are noticed if they
        // stay. With the fault inside children[0], for example, a root may already exist when it
        // is found.
        const std::size_t before = engine::Object::LiveCount();
        try {
            ResourceLoad::Instance().Instantiate("Bad");
            // Reached only if nothing was thrown. It records the failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const engine::LayoutError& error) {
            // Searches for a fragment instead of comparing the whole text, so whatever stands
            // before the file name does not matter.
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
        }
        EXPECT_EQ(engine::Object::LiveCount(), before) << "a failed build left objects behind";
        EXPECT_TRUE(ResourceLoad::Instance().asyncOperations.empty());

        bool called = false;
        // The optional tells a failure callback that never ran from one that ran with an empty
        // reason.
        std::optional<std::string> failure;
        ResourceLoad::Instance().InstantiateAsync(
            "Bad", nullptr, [&](engine::SceneObject*) { called = true; }, true,
            [&](const std::string& reason) { failure = reason; });
        engine.Step();
        EXPECT_FALSE(called);
        // Asserted because the next line dereferences the optional, which is undefined when it is
        // empty.
        ASSERT_TRUE(failure.has_value());
        EXPECT_NE(failure->find(c.fragment), std::string::npos) << *failure;
    }
    // The log names the key with the prefix "prefab_", so "Bad" appears as prefab_Bad. One check
    // after the loop is enough to show that an asynchronous failure is also logged as an error.
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "[ResourceLoad] InstantiateAsync prefab_Bad failed"));
}

// A key that leads out of the folder fails with the same AssetError as one that is simply absent.
// LoadShader differs from the other loads: it answers with an empty optional and does not throw,
// so its callers have to test the result.
TEST_F(ResourceLoadTest, KeysThatDoNotResolve) {
    EXPECT_THROW(ResourceLoad::Instance().Instantiate("Missing"), engine::AssetError);
    EXPECT_THROW(ResourceLoad::Instance().Instantiate("../escape"), engine::AssetError);
    EXPECT_THROW(ResourceLoad::Instance().LoadUnPackSprite("missing"), engine::AssetError);
    EXPECT_THROW(ResourceLoad::Instance().LoadSprite("atlas", "missing"), engine::AssetError);
    EXPECT_THROW(ResourceLoad::Instance().LoadTexture("missing"), engine::AssetError);
    EXPECT_FALSE(ResourceLoad::Instance().LoadShader("UIFlowLight.shader").has_value());
    // A failed load must leave neither an entry nor an open handle, since no caller holds anything
    // it could later release.
    EXPECT_TRUE(ResourceLoad::Instance().spriteAsyncOperations.empty());
    EXPECT_EQ(engine::Addressables::LiveHandles(), 0u);
}

// Loading is not counted per call: two loads of one key share an entry, so the first RemoveSprite
// ends it for both holders.
TEST_F(ResourceLoadTest, TheSameSpriteTwiceIsOneEntryAndOneRelease) {
    UseShippedData();
    const engine::Sprite first = ResourceLoad::Instance().LoadUnPackSprite("bubble_red");
    const engine::Sprite second = ResourceLoad::Instance().LoadUnPackSprite("bubble_red");
    EXPECT_EQ(first, second);
    EXPECT_EQ(ResourceLoad::Instance().spriteAsyncOperations.size(), 1u);
    // The argument is the address of a local copy, so the entry has to be found by the sprite's
    // value and not by where it is stored.
    ResourceLoad::Instance().RemoveSprite(&first);
    ResourceLoad::Instance().RemoveSprite(&second); // no entry any more: nothing
    ResourceLoad::Instance().RemoveSprite(nullptr);
    EXPECT_EQ(engine::Addressables::ReleaseCount(), 1u);
    EXPECT_TRUE(ResourceLoad::Instance().spriteAsyncOperations.empty());

    const engine::Texture2D texture = ResourceLoad::Instance().LoadTexture("bubble_red");
    EXPECT_EQ(texture.width, 132);
    ResourceLoad::Instance().RemoveTexture(&texture);
    // The count runs on through the test: one release for the sprite and one for the texture of
    // the same key make 2.
    EXPECT_EQ(engine::Addressables::ReleaseCount(), 2u);
}

} // namespace
} // namespace game::ui::test
