/*
 * Checks that binding a table of named fields fills a struct's members from a layout, with the
 * member's type choosing how a field is read. Each row holds a small JSON object and either a
 * check of the filled Probe or a fragment of the expected layout error. The rows share one object
 * tree and one binding table, but get a fresh Probe and a fresh field reader, so no row sees what
 * an earlier one bound. Error rows also pin the order: the table's first bad field is the one
 * reported.
 */
#include "ui/windows/LayoutNodes.h"

#include "UiFixture.h"
#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace game::ui::test {
namespace {

using LayoutNodesTest = UiTest;

/// One member of each kind a field table reads: an object, a component, and a list of each.
struct Probe {
    engine::Handle<engine::SceneObject> node;
    engine::Handle<engine::Button> button;
    std::vector<engine::Handle<engine::SceneObject>> nodes;
    std::vector<engine::Handle<engine::Button>> buttons;
};

// One case of the test. When error is null the read must succeed and check runs; otherwise check
// may be null, because it is not called.
struct Row {
    const char* kind;
    nlohmann::json fields;
    std::function<void(const Probe&, const engine::SceneObject& close, const engine::SceneObject& plain)> check;
    const char* error; ///< a fragment of the layout error; none when the read succeeds
};

// A row per reader the table replaced: the member's type picks it.
TEST_F(LayoutNodesTest, TheMembersTypePicksHowEachFieldReads) {
    // Close carries a Button and Plain does not. Plain therefore works as an object but fails as a
    // component, which the "component missing" row relies on.
    engine::SceneObject* root = engine::SceneObject::Create("Window");
    engine::SceneObject* close = engine::SceneObject::Create("Close");
    close->SetParent(root);
    close->AddComponent<engine::Button>();
    engine::SceneObject* plain = engine::SceneObject::Create("Plain");
    plain->SetParent(root);

    // The JSON library turns a braced list of pairs that start with a string into an object, so
    // {{"node", "Plain"}} becomes {"node": "Plain"}.
    const std::vector<Row> rows = {
        {"object",
         {{"node", "Plain"}},
         [](const Probe& p, const auto&, const auto& plainObject) { EXPECT_EQ(p.node.Get(), &plainObject); },
         nullptr},
        {"component",
         {{"button", "Close"}},
         [](const Probe& p, const auto& closeObject, const auto&) {
             EXPECT_EQ(p.button.Get(), closeObject.template GetComponent<engine::Button>());
         },
         nullptr},
        {"object list",
         {{"nodes", {"Plain", "Close"}}},
         [](const Probe& p, const auto& closeObject, const auto& plainObject) {
             // The size is asserted before the elements are read. A failed assertion leaves this
             // lambda alone, and the loop goes on with the next row.
             ASSERT_EQ(p.nodes.size(), 2u);
             EXPECT_EQ(p.nodes[0].Get(), &plainObject);
             EXPECT_EQ(p.nodes[1].Get(), &closeObject);
         },
         nullptr},
        {"component list",
         {{"buttons", {"Close"}}},
         [](const Probe& p, const auto& closeObject, const auto&) {
             ASSERT_EQ(p.buttons.size(), 1u);
             EXPECT_EQ(p.buttons[0].Get(), closeObject.template GetComponent<engine::Button>());
         },
         nullptr},
        {"absent and empty fields",
         {{"node", ""}},
         [](const Probe& p, const auto&, const auto&) {
             // An empty name counts as no name: node stays empty without an error, just like the
             // members whose fields are absent.
             EXPECT_FALSE(p.node.Get());
             EXPECT_FALSE(p.button.Get());
             EXPECT_TRUE(p.nodes.empty());
             EXPECT_TRUE(p.buttons.empty());
         },
         nullptr},
        {"component missing", {{"button", "Plain"}}, nullptr, "button names an object without the component Plain"},
        {"no such object", {{"nodes", {"Plain", "Gone"}}}, nullptr, "nodes"},
        {"the first bad row is reported", {{"node", "Gone"}, {"buttons", {"Plain"}}}, nullptr, "node"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        engine::LayoutFields fields(row.fields, "probe.json", "Window", *root);
        Probe probe;
        auto bind = [&] {
            LayoutNodes::Bind(probe, fields,
                              {
                                  {"node", &Probe::node},
                                  {"button", &Probe::button},
                                  {"nodes", &Probe::nodes},
                                  {"buttons", &Probe::buttons},
                              });
        };
        if (row.error == nullptr) {
            bind();
            row.check(probe, *close, *plain);
            continue;
        }
        try {
            bind();
            // Reached when the bind did not throw, so a missing error fails the row instead of
            // passing unseen.
            ADD_FAILURE() << "no layout error";
        } catch (const engine::LayoutError& error) {
            const std::string what = error.what();
            EXPECT_NE(what.find(row.error), std::string::npos) << what;
            // In the last row both node and buttons are bad, and the JSON library keeps keys
            // sorted, with buttons first. An error that does not mention buttons shows that the
            // binding table sets the order, not the JSON.
            EXPECT_EQ(what.find("buttons"), std::string::npos) << "a later row was read first: " << what;
        }
    }
}

} // namespace
} // namespace game::ui::test
