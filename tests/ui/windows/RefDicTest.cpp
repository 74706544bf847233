/*
 * Checks the lookup table that maps a component kind and a name to a node, from both ends: reading
 * a table loaded from a layout, and collecting one from a live object tree. The first two tests
 * write the same JSON layout, instantiate it and query the resulting RefDicObj, whose kind table
 * is built on lookup and kept until Clear. The last test builds its tree by hand and calls
 * InitTypeData directly. Failures are mostly observed through the captured console, so the order
 * of lookups and log counts matters.
 */
#include "ui/windows/RefDic.h"

#include "UiFixture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <stdexcept>

namespace game::ui::test {
namespace {

using RefDicTest = UiTest;

// The button list repeats the key "Close" with two different targets, so a lookup shows which
// entry wins. Close also carries an Image that no list in Refs mentions.
constexpr const char* Window = R"({"name": "Window", "components": [
    {"type": "RefDicObj", "Refs": [
        {"type": "engine::Button", "keys": ["Close", "Close"], "values": ["Close", "Other"]},
        {"type": "engine::Text", "keys": ["Title"], "values": ["Title"]}]}],
  "children": [
    {"name": "Close", "components": [{"type": "engine::Image"}, {"type": "engine::Button"}]},
    {"name": "Other", "components": [{"type": "engine::Button"}]},
    {"name": "Title", "components": [{"type": "engine::Text", "text": "Hi"}]}]})";

TEST_F(RefDicTest, LookupsByKindAndName) {
    WriteLayout("Window", Window);
    engine::SceneObject* window = ResourceLoad::Instance().Instantiate("Window");
    auto* table = window->GetComponent<RefDicObj>();
    ASSERT_NE(table, nullptr);

    // The first of a repeated name wins, with one warning on the first lookup.
    auto* close = table->GetUINode<engine::Button>("Close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->gameObject()->name(), "Close");
    EXPECT_EQ(table->GetUINode<engine::Button>("Close"), close);
    EXPECT_EQ(console.Count(engine::LogType::Warning), 1u);
    EXPECT_TRUE(console.Contains("[warning]  same key :Close  type: engine::Button"));

    EXPECT_EQ(table->GetUINode<engine::Text>("Title")->text, "Hi");
    EXPECT_EQ(table->GetUINode<engine::Text>("Missing"), nullptr);
    // Must stay ahead of the Image lookup below, which logs an error and would raise this count.
    EXPECT_EQ(console.Count(engine::LogType::Error), 0u) << "a missing name of a present kind is silent";

    // The Close object does have an Image, but Refs holds no list of that kind, so the lookup
    // fails by kind before the name matters.
    EXPECT_EQ(table->GetUINode<engine::Image>("Close"), nullptr);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "[error] No Such Node :Close"));
    EXPECT_FALSE(table->GetAllTypeNodes<engine::Image>().has_value());
    const auto buttons = table->GetAllTypeNodes<engine::Button>();
    ASSERT_TRUE(buttons.has_value());
    // Both entries count here, including the repeated key that a lookup by name never reaches.
    EXPECT_EQ(buttons->size(), 2u);
}

TEST_F(RefDicTest, ClearRebuildsTheKindTableAndTwoListsOfOneKindFail) {
    WriteLayout("Window", Window);
    auto* table = ResourceLoad::Instance().Instantiate("Window")->GetComponent<RefDicObj>();
    EXPECT_NE(table->GetUINode<engine::Text>("Title"), nullptr);
    table->Refs[1].type = "engine::Image"; // the text list is relabelled
    EXPECT_NE(table->GetUINode<engine::Text>("Title"), nullptr) << "the table is built once";
    table->Clear();
    EXPECT_EQ(table->GetUINode<engine::Text>("Title"), nullptr);
    table->Refs.push_back(table->Refs.front());
    // Clear itself does not throw; the duplicate Button list is only detected when the next lookup
    // rebuilds the table.
    table->Clear();
    EXPECT_THROW(table->GetUINode<engine::Button>("Close"), std::logic_error);
}

TEST_F(RefDicTest, InitTypeDataTakesTheExposedNodesOfItsOwnScope) {
    auto* root = engine::SceneObject::Create("Root");
    root->AddComponent<RefDicObj>();
    auto exposed = [](const char* name, engine::SceneObject* parent) {
        auto* o = engine::SceneObject::Create(name);
        o->SetParent(parent);
        o->SetTag(RefDicObj::ExposedTag);
        o->AddComponent<engine::Button>();
        return o;
    };
    exposed("A", root)->SetActive(false); // inactive ones count too
    auto* nested = exposed("Nested", root);
    nested->AddComponent<RefDicObj>();
    exposed("Inner", nested); // belongs to the nested scope
    exposed("A", root);       // the same name again
    auto* plain = engine::SceneObject::Create("Plain");
    plain->SetParent(root);
    plain->AddComponent<engine::Button>(); // not exposed

    const RefDic buttons = RefDic::InitTypeData<engine::Button>(root);
    EXPECT_EQ(buttons.type, "engine::Button");
    // Nested has a Button too, yet it is absent: a node with its own RefDicObj is listed under
    // that kind only, in the enclosing scope.
    EXPECT_EQ(buttons.keys, std::vector<std::string>{"A"});
    // Shows that the inactive A was visited as well, since the keys alone would be the same had it
    // been skipped.
    EXPECT_TRUE(
        console.Contains(engine::LogType::Error, "[Error] Init Refdic Add Same Key Item : A of  type:engine::Button"));
    const RefDic tables = RefDic::InitTypeData<RefDicObj>(root);
    EXPECT_EQ(tables.keys, std::vector<std::string>{"Nested"});

    auto* orphan = engine::SceneObject::Create("Orphan");
    exposed("Lost", orphan);
    RefDic::InitTypeData<engine::Button>(orphan);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "[error]父物体至少需要一个RefdicObj : Lost"));
}

} // namespace
} // namespace game::ui::test
