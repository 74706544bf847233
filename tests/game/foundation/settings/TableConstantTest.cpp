/*
 * Fills the constant and test tables from JSON text, either directly or through their loading
 * routines, and reads the rows back by id, as a list, or through typed getters keyed by an enum.
 * The rows are static state, so a test that expects an empty table at its start depends on no rows
 * being carried over from an earlier test in the same process. Lookups that find nothing log an
 * error and answer a null or default value, whereas text that cannot be read as rows throws.
 */
#include "game/foundation/settings/TableConstant.h"

#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Console.h"
#include "game/foundation/SettingsFixture.h"
#include "game/foundation/settings/ConstantManager.h"
#include "game/foundation/settings/TableManager.h"
#include "game/foundation/settings/TableTest.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace game::Table {
namespace {

struct Tables : ::testing::Test {
    engine::ConsoleCapture console;
};

// Three rows with two distinct ids leave two entries. The third row replaces the first one's
// values, so "a" reads 3 and ["x"] instead of 1 and an empty list.
TEST_F(Tables, LaterRowReplacesAnEarlierOneWithTheSameId) {
    TableConstant::Fill(R"([{"id": "a", "ConstantInt": 1}, {"id": "b", "ConstantInt": 2},
                           {"id": "a", "ConstantInt": 3, "ConstantStringList": ["x"]}])");
    ASSERT_NE(TableConstant::Get("a"), nullptr);
    EXPECT_EQ(TableConstant::Get("a")->ConstantInt, 3);
    EXPECT_EQ(TableConstant::Get("a")->ConstantStringList, (std::vector<std::string>{"x"}));
    const auto all = TableConstant::GetAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, "a");
    EXPECT_EQ(all[1].id, "b");
}

TEST_F(Tables, AMissingIdWritesTheErrorLineAndAnswersNothing) {
    TableConstant::Fill("[]");
    EXPECT_EQ(TableConstant::Get("speed"), nullptr);
    // The message is matched with its exact spacing, including the two spaces after the id.
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "TableConstant id:speed  不存在"));
    EXPECT_EQ(TableTest::Get("row"), nullptr);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "TableTest id:row  不存在"));
}

TEST_F(Tables, TextThatIsNoListOfRowsLeavesTheTableAsItWas) {
    TableConstant::Fill(R"([{"id": "kept"}])");
    // The last text is a proper list whose only row has a field of the wrong type. Fill therefore
    // has to read all rows before it replaces the old ones, or the check for "kept" after the loop
    // would fail.
    for (const char* text : {"", "{\"id\": \"a\"}", "[1, 2]", R"([{"id": "a", "ConstantInt": "x"}])"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TableConstant::Fill(text), std::runtime_error);
    }
    EXPECT_NE(TableConstant::Get("kept"), nullptr);
}

// The enum member's name doubles as the row id, so EnumConstant::constant2 reads the row
// "constant2", and each getter reads the column of its own type. Renaming a member without its row
// would turn its values into defaults.
TEST_F(Tables, ConstantsByMemberName) {
    TableConstant::Fill(R"([{"id": "constant2", "ConstantInt": 10, "ConstantFloat": 1.5, "ConstantString": "s",
                             "ConstantIntList": [1, 2], "ConstantFloatList": [0.5], "ConstantStringList": ["t"]}])");
    EXPECT_EQ(ConstantManager::GetInt(EnumConstant::constant2), 10);
    EXPECT_FLOAT_EQ(ConstantManager::GetFloat(EnumConstant::constant2), 1.5f);
    EXPECT_EQ(ConstantManager::GetString(EnumConstant::constant2), "s");
    EXPECT_EQ(ConstantManager::GetIntList(EnumConstant::constant2), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(ConstantManager::GetFloatList(EnumConstant::constant2), (std::vector<float>{0.5f}));
    EXPECT_EQ(ConstantManager::GetStringList(EnumConstant::constant2), (std::vector<std::string>{"t"}));

    // A constant without a row answers the type's default after the table's error line.
    EXPECT_EQ(ConstantManager::GetInt(EnumConstant::constant1), 0);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "TableConstant id:constant1  不存在"));
    EXPECT_FLOAT_EQ(ConstantManager::GetFloat(EnumConstant::constant3), 0.0f);
    EXPECT_EQ(ConstantManager::GetString(EnumConstant::constant3), "");
    EXPECT_TRUE(ConstantManager::GetIntList(EnumConstant::constant3).empty());
    EXPECT_TRUE(ConstantManager::GetFloatList(EnumConstant::constant3).empty());
    EXPECT_TRUE(ConstantManager::GetStringList(EnumConstant::constant3).empty());
    EXPECT_EQ(ConstantManager::Name(EnumConstant::constant3), "constant3");
}

/// Steps a table's loading routine as its driver would, resuming it once each yielded load is done.
struct TableLoading : Tables {
    /// What the routine raised, or "" when it finished.
    static std::string Run(engine::Routine routine) {
        try {
            // The bound of 10 steps keeps a routine that never ends from hanging the test; such a
            // routine then fails the IsDone check below.
            for (int step = 0; step < 10 && routine.MoveNext(); ++step) {
                auto wait = routine.TakeInstruction();
                auto* load = std::get_if<std::shared_ptr<engine::AsyncOperation>>(&wait);
                // get_if gives null for any other kind of instruction, so the null test must come
                // first. The load has to be done already, because this fixture has no engine that
                // could step it to completion.
                EXPECT_TRUE(load != nullptr && (*load)->isDone());
            }
        } catch (const std::exception& e) {
            return e.what();
        }
        EXPECT_TRUE(routine.IsDone());
        return {};
    }
};

TEST_F(TableLoading, LoadsTheShippedTables) {
    game::testing::ScopedResources shipped;
    EXPECT_TRUE(TableConstant::GetAll().empty());
    EXPECT_EQ(Run(TableConstant::Init()), "");
    EXPECT_EQ(Run(TableTest::Init()), "");
    // A constant without a row would quietly read as a default value in the game, so each enum
    // member is looked up in the shipped table.
    for (auto constant : {EnumConstant::constant1, EnumConstant::constant2, EnumConstant::constant3}) {
        EXPECT_NE(TableConstant::Get(ConstantManager::Name(constant)), nullptr);
    }
    const auto rows = TableTest::GetAll();
    ASSERT_FALSE(rows.empty());
    EXPECT_FALSE(rows[0].attribute7.empty());
    // A failed lookup logs an error, so this count also covers the lookups above and must come
    // after them.
    EXPECT_EQ(console.Count(engine::LogType::Error), 0u);
    TableManager::Instance().InitTable();
}

TEST_F(TableLoading, TheLoadWaitsForTheResource) {
    game::testing::ScopedResources shipped;
    auto routine = TableConstant::Init();
    EXPECT_TRUE(routine.MoveNext()); // the request is handed to the driver
    EXPECT_TRUE(TableConstant::GetAll().empty());
    // The second move both fills the table and ends the routine, hence false. The three rows match
    // the three enum members.
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_EQ(TableConstant::GetAll().size(), 3u);
}

TEST_F(TableLoading, AMissingOrBadResourceFailsTheLoad) {
    {
        // With `true` no table text can be found, and the error names the path that was tried. The
        // inner block ends this scope before the next one is set up.
        game::testing::ScopedResources none(true);
        EXPECT_EQ(Run(TableConstant::Init()), "TableConstant: no text resource Table/TableConstant");
    }
    game::testing::ScopedResources overridden;
    // This is valid JSON, but an object where a list is needed, so the load gets past finding the
    // text and fails on its shape.
    engine::Resources::Override("Table/TableTest", R"({"id": "not a list"})");
    EXPECT_EQ(Run(TableTest::Init()), "TableTest: the table text is not a list of rows");
}

} // namespace
} // namespace game::Table
