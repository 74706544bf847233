/*
 * Checks how played rounds are recorded for analytics and how they come back from a dump.
 * StartLevel, StartRound and SetCommand fill the static levelData; EndRound trims the round and
 * sends it as a "step_1" event made of one "info" text and Base64 pieces; ImportText rebuilds
 * levelDatas from such events. The tests follow this path forwards, then backwards, then with
 * damaged input, and also take their events from data.json and from the SDK call log. Because the
 * recording state is static, the fixture sets the experiment values before a test and resets them
 * after it.
 */
#include "analytics/game/GameReplayManager.h"

#include "GameAnalyticsFixture.h"
#include "analytics/game/ReplayDump.h"
#include "engine/core/Application.h"
#include "engine/core/ResetRegistry.h"
#include "engine/formats/Base64.h"
#include "engine/io/Files.h"
#include "engine/platform/SdkCallLog.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/levels/LevelResources.h"

#include <nlohmann/json.hpp>

namespace analytics_test {
namespace {

using game::GameReplayManager;
using Replay = GameReplayManager;
using Click = Replay::ClickType;
using Command = Replay::CommandType;

// With stepLevelMax at 5, levels 1 to 4 are recorded. Group B gives the tests a value that differs
// from the Invalidate the destructor puts back.
struct GameReplayManagerTest : GameAnalyticsTest {
    GameReplayManagerTest() {
        game::ExperimentModule::stepLevelMax = 5;
        game::ExperimentModule::NewLevelGroup = game::ExperimentGroup::B;
    }
    // The experiment values and the replay statics outlive the fixture, so they are put back here;
    // otherwise the next test would start with this one's limit, group and recorded level.
    ~GameReplayManagerTest() override {
        game::ExperimentModule::stepLevelMax = 0;
        game::ExperimentModule::NewLevelGroup = game::ExperimentGroup::Invalidate;
        engine::ResetRegistry::ResetAll();
    }

    // Point i gets x = i * step, so with the default step x is the point's original index. After a
    // trim, an x of 56 therefore says that point 56 survived.
    static Replay::CommandData Touch(std::size_t points, float step = 1.0f) {
        Replay::CommandData touch{Command::InputTouch, Click::Null, {}};
        for (std::size_t i = 0; i < points; ++i) {
            touch.positions.push_back({static_cast<float>(i) * step, -static_cast<float>(i) * 0.5f});
        }
        return touch;
    }
    // A click packs into a single byte, which lets a test raise the packed size in steps of one.
    static void Clicks(std::vector<Replay::CommandData>& commands, int count) {
        for (int i = 0; i < count; ++i) {
            commands.push_back({Command::InputClick, Click::Switch, {}});
        }
    }
    /// A recorded round's "step_1" as the dump holds it.
    static nlohmann::json DumpEvent(const Kelvra::EventInfo& event) {
        // Keeps just the text parameters and nests each as key and value.string_value, the shape
        // ImportText reads. Parameters holding another type are left out of the dump.
        nlohmann::json parameters = nlohmann::json::array();
        for (const auto& parameter : event.Parameters) {
            if (const auto* text = std::get_if<std::string>(&parameter.Value)) {
                parameters.push_back({{"key", parameter.Key}, {"value", {{"string_value", *text}}}});
            }
        }
        return {{"event_params", parameters}};
    }
    // Builds a dump event by hand, with pieces numbered from "Command_0", so a test can supply
    // info texts and payloads that a real recording would not produce.
    static nlohmann::json Event(const std::string& info, const std::vector<std::string>& pieces) {
        nlohmann::json parameters = nlohmann::json::array({{{"key", "info"}, {"value", {{"string_value", info}}}}});
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            parameters.push_back({{"key", "Command_" + std::to_string(i)}, {"value", {{"string_value", pieces[i]}}}});
        }
        return {{"event_params", parameters}};
    }
    static std::string Payload(const std::vector<std::uint8_t>& bytes) { return engine::Base64::Encode(bytes); }
};

TEST_F(GameReplayManagerTest, LevelsBelowStepLevelMaxAreRecordedWithTheirGroupAndAFreshUuid) {
    for (int level = 1; level <= 5; ++level) {
        Replay::StartLevel(level);
        // The limit itself is excluded: level 4 is recorded, level 5 is not.
        EXPECT_EQ(Replay::isHave, level < 5) << level;
    }
    Replay::StartLevel(2);
    const std::string first = Replay::levelData.uuid;
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Replay::levelData.levelType, game::ExperimentGroup::B);
    // The same level started twice gets two uuids, which keeps the rounds of separate attempts
    // apart when a dump is grouped into levels.
    Replay::StartLevel(2);
    EXPECT_NE(Replay::levelData.uuid, first);
    Replay::isGameReplay = true; // after a replay nothing is recorded again
    Replay::StartLevel(1);
    EXPECT_FALSE(Replay::isHave);
}

TEST_F(GameReplayManagerTest, ClicksAreOneByteAndATouchKeepsItsFirstFarAndLastPoints) {
    Replay::StartLevel(1);
    Replay::StartRound();
    // The position 9, 9 leaves no trace in the packed bytes: a click is its type alone, here 6 for
    // Switch, 5 for Cancel and 1 for Bomb.
    Replay::SetCommand(Command::InputClick, Click::Switch, 9, 9, false);
    Replay::SetCommand(Command::InputClick, Click::Cancel, 0, 0, false);
    Replay::SetCommand(Command::InputClick, Click::Bomb, 0, 0, false);
    EXPECT_EQ(Replay::Pack(Replay::levelData.roundDatas.back().commands), (std::vector<std::uint8_t>{6, 5, 1}));

    Replay::StartRound();
    // 0.0 stays as the first point and 0.1 is too near to it. 0.35 is far enough, while 0.5 lies
    // just 0.15 beyond that and does not stay.
    for (float x : {0.0f, 0.1f, 0.35f, 0.5f}) {
        Replay::SetCommand(Command::InputTouch, Click::Null, x, 1, false);
    }
    // The closing flag makes this point stay although it is only 0.2 from 0.35, so the touch ends
    // where the finger did.
    Replay::SetCommand(Command::InputTouch, Click::Null, 0.55f, 1, true);
    const auto& commands = Replay::levelData.roundDatas.back().commands;
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].positions, (std::vector<Replay::Vector2>{{0, 1}, {0.35f, 1}, {0.55f, 1}}));
    EXPECT_EQ(Replay::levelData.roundDatas.back().roundID, 2);
}

TEST_F(GameReplayManagerTest, ATouchOfThreeHundredPointsIsCutToTheByteBudget) {
    Replay::StartLevel(1);
    Replay::StartRound();
    // Pushing the command straight into the round fixes the count at 300 points, without
    // SetCommand's distance rule choosing among them.
    Replay::levelData.roundDatas.back().commands.push_back(Touch(300));
    Replay::EndRound();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].EventName, "step_1");
    // One "info" and 22 pieces. The trimmed round's 1594 bytes become 2128 Base64 characters,
    // which are spread over those pieces.
    ASSERT_EQ(sent[0].Parameters.size(), 23u);
    const std::string info = std::get<std::string>(sent[0].Parameters[0].Value);
    // The fields are level, group, uuid, round, target bullet, next bullet and a flag. The flag is
    // 1 here, where points were cut, and the import reads it back into isRemove.
    EXPECT_EQ(info, "1#B#" + Replay::levelData.uuid + "#1#0#0#1");
    // The first 100 and the last 154 points stay; those 254 take 2034 bytes, more than 1600, so
    // 55 more go from index 1.
    const auto& points = Replay::levelData.roundDatas.back().commands[0].positions;
    // 2034 bytes are 434 over the budget, and at 8 bytes a point that takes 55 points. Points 1 to
    // 55 go, so index 1 holds point 56, indices 1 to 44 hold points 56 to 99, and index 45 is the
    // first of the last 154, point 146. That leaves 1 + 44 + 154 = 199.
    ASSERT_EQ(points.size(), 199u);
    EXPECT_EQ(points[0].x, 0.0f);
    EXPECT_EQ(points[1].x, 56.0f);
    EXPECT_EQ(points[44].x, 99.0f);
    EXPECT_EQ(points[45].x, 146.0f);
    EXPECT_EQ(points.back().x, 299.0f);
    std::string text;
    // Starts at 1 to pass over "info". The pieces are cuts of one Base64 text, so they are joined
    // in order first and decoded as a whole.
    for (std::size_t i = 1; i < sent[0].Parameters.size(); ++i) {
        EXPECT_EQ(sent[0].Parameters[i].Key, "Command_" + std::to_string(i - 1));
        text += std::get<std::string>(sent[0].Parameters[i].Value);
    }
    const auto bytes = engine::Base64::Decode(text);
    ASSERT_TRUE(bytes.has_value());
    // A touch is a type byte, a count byte and two four-byte floats per point. The count has one
    // byte, so a touch of 300 points could not be written uncut.
    EXPECT_EQ(bytes->size(), 2u + 8 * 199);
    EXPECT_EQ((*bytes)[1], 199);
}

TEST_F(GameReplayManagerTest, TrimmingBeginsAtSixteenHundredAndOneBytes) {
    struct Case {
        int clicks;
        bool trimmed;
    };
    // Four clicks make exactly 1600 bytes, which still fits. The fifth makes 1601, and one excess
    // byte costs a whole point of 8 bytes: the long touch loses point 1, so its index 1 then holds
    // x = 2.
    for (const Case c : {Case{4, false}, Case{5, true}}) {
        SCOPED_TRACE(c.clicks);
        std::vector<Replay::CommandData> commands{Touch(2), Touch(197)};
        Clicks(commands, c.clicks); // 18 + 1578 + clicks bytes
        // The size is taken before Trim, because Trim shortens the commands in place.
        EXPECT_EQ(Replay::Pack(commands).size(), 1596u + static_cast<std::size_t>(c.clicks));
        EXPECT_EQ(Replay::Trim(commands), c.trimmed);
        EXPECT_EQ(commands[0].positions.size(), 2u); // three points or fewer are never cut
        EXPECT_EQ(commands[1].positions.size(), c.trimmed ? 196u : 197u);
        EXPECT_EQ(commands[1].positions[1].x, c.trimmed ? 2.0f : 1.0f);
    }
}

TEST_F(GameReplayManagerTest, ARecordedLevelComesBackFromTheDumpAsItWasRecorded) {
    Replay::StartLevel(3);
    std::vector<std::vector<Replay::CommandData>> recorded;
    for (int round = 0; round < 3; ++round) {
        Replay::StartRound();
        // Target and next bullet differ in each round, so a mix-up of the two fields on the way
        // through "info" would show.
        Replay::SetBullet(round + 1, round + 2);
        auto& commands = Replay::levelData.roundDatas.back().commands;
        // 0.37 has no exact float value, so the equality check at the end needs each float to come
        // back bit for bit. The 240 points and the click take 1923 bytes, so this round is also
        // trimmed.
        commands.push_back(Touch(round == 1 ? 240 : 3, 0.37f)); // the long one spans several pieces
        commands.push_back({Command::InputClick, Click::Rocket, {}});
        Replay::EndRound();
        recorded.push_back(Replay::levelData.roundDatas.back().commands); // as sent, after trimming
    }
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_FALSE(std::get<std::string>(sent[1].Parameters[3].Value).empty()); // "Command_2"
    nlohmann::json dump = nlohmann::json::array();
    // The import has to put the rounds in order by their number in "info", not by their place in
    // the dump.
    for (const auto& event : {sent[2], sent[0], sent[1]}) { // out of order on purpose
        dump.push_back(DumpEvent(event));
    }
    ASSERT_TRUE(Replay::ImportText(dump.dump())) << Replay::LastError();
    ASSERT_EQ(Replay::levelDatas.size(), 1u);
    const auto& level = Replay::levelDatas[0];
    EXPECT_EQ(level.levelID, 3);
    EXPECT_EQ(level.uuid, Replay::levelData.uuid);
    EXPECT_EQ(level.levelType, game::ExperimentGroup::B);
    ASSERT_EQ(level.roundDatas.size(), 3u);
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(level.roundDatas[round].roundID, round + 1);
        EXPECT_EQ(level.roundDatas[round].targetBullet, round + 1);
        EXPECT_EQ(level.roundDatas[round].nextBullet, round + 2);
        EXPECT_EQ(level.roundDatas[round].commands, recorded[round]);
    }
}

TEST_F(GameReplayManagerTest, TheImportDropsLevelsWithGapsAndStopsAtTheFirstEmptyPiece) {
    const std::string click = Payload({6});
    // The "gaps" level has rounds 1, 2 and 4, so round 3 is missing and the whole level is
    // dropped. The "good" level's second piece is empty, which ends its payload there; the third
    // piece is never decoded, or the import would fail on it.
    nlohmann::json dump = nlohmann::json::array({
        Event("2#A#gaps#1#1#2#0", {click}),
        Event("2#A#gaps#2#1#2#0", {click}),
        Event("2#A#gaps#4#1#2#0", {click}),
        Event("4#Invalidate#good#1#3#4#1", {Payload({5, 1}), "", "!!not base64!!"}),
        {{"event_params", {{{"key", "other"}, {"value", {{"string_value", "x"}}}}}}}, // no "info": skipped
    });
    ASSERT_TRUE(Replay::ImportText(dump.dump())) << Replay::LastError();
    EXPECT_TRUE(console.Contains("wwwwwwwwww"));
    ASSERT_EQ(Replay::levelDatas.size(), 1u);
    EXPECT_EQ(Replay::levelDatas[0].uuid, "good");
    EXPECT_TRUE(Replay::levelDatas[0].isRemove);
    ASSERT_EQ(Replay::levelDatas[0].roundDatas.size(), 1u);
    // The two bytes of the first piece, 5 and 1, are two clicks.
    EXPECT_EQ(Replay::levelDatas[0].roundDatas[0].commands.size(), 2u);
}

TEST_F(GameReplayManagerTest, DamagedPayloadsAndInfoFailTheImportWithTheirReason) {
    struct Case {
        std::string info;
        std::string payload;
        const char* reason;
    };
    // Type byte 0 is a touch, and the count claims three points, which need 24 bytes; the resize
    // leaves 19.
    std::vector<std::uint8_t> cut{0, 3};
    cut.resize(2 + 8 * 2 + 3); // two whole points and a part of the third
    // Each row breaks one thing: a touch that ends early, a touch byte with no count after it, a
    // click byte of no known type, a Base64 text of three characters, a level that is no number,
    // an unknown group, and an info of three fields instead of seven.
    const Case cases[] = {
        {"1#A#u#1#1#1#0", Payload(cut), "cut off"},
        {"1#A#u#1#1#1#0", Payload({6, 0}), "without its point count"},
        {"1#A#u#1#1#1#0", Payload({9}), "unknown click"},
        {"1#A#u#1#1#1#0", "Zm9", "not Base64"},
        {"x#A#u#1#1#1#0", Payload({6}), "bad number"},
        {"1#Q7#u#1#1#1#0", Payload({6}), "bad number or group"},
        {"1#A#u", Payload({6}), "fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // One level is put in beforehand, so an import that cleared the list before failing would
        // be noticed.
        Replay::levelDatas.assign(1, {});
        EXPECT_FALSE(Replay::ImportText(nlohmann::json::array({Event(c.info, {c.payload})}).dump()));
        EXPECT_NE(Replay::LastError().find(c.reason), std::string::npos) << Replay::LastError();
        EXPECT_EQ(Replay::levelDatas.size(), 1u); // the earlier import stays
    }
    // First valid JSON of the wrong shape, then JSON that breaks off. Both have to end in a false
    // result, not an exception.
    EXPECT_FALSE(Replay::ImportText("[{\"event_params\": 3}]"));
    EXPECT_FALSE(Replay::ImportText("[{"));
}

TEST_F(GameReplayManagerTest, TheFileImportNamesTheDumpInItsFaults) {
    // No data.json has been written yet, so the first fault is the one for an unreadable file.
    ASSERT_FALSE(Replay::ImportJson());
    EXPECT_NE(Replay::LastError().find("data.json: cannot be read"), std::string::npos);
    const auto file = engine::Application::persistentDataPath() / "data.json";
    // Cut short, and a number too large for any type: both are refused with the reason, never thrown.
    for (const std::string_view text : {"[1, 2", "[66665e0446]"}) {
        ASSERT_TRUE(engine::WriteFileAtomic(file, text));
        ASSERT_FALSE(Replay::ImportJson());
        EXPECT_NE(Replay::LastError().find("data.json: not JSON"), std::string::npos) << Replay::LastError();
    }
    ASSERT_TRUE(engine::WriteFileAtomic(file, nlohmann::json::array({Event("1#A#u#1#1#1#0", {Payload({6})})}).dump()));
    ASSERT_TRUE(Replay::ImportJson()) << Replay::LastError();
    EXPECT_EQ(Replay::levelDatas.size(), 1u);
}

TEST_F(GameReplayManagerTest, TheCallLogsRecordedShotsBecomeTheDump) {
    const auto log = engine::Application::persistentDataPath() / "calls.jsonl";
    // Of the three logged calls only the first qualifies: the second went to another SDK, and the
    // third has another event name.
    ASSERT_TRUE(engine::WriteFileAtomic(
        log,
        std::string_view(
            R"({"seq":1,"sdk":"analytics","call":"logEvent","name":"step_1","params":[["info","1#A#u#1#1#1#0"],["Command_0","Bg=="],["lib_event_timestamp",5]]}
{"seq":2,"sdk":"social","call":"logAppEvent","name":"step_1","params":[["info","1#A#u#1#1#1#0"]]}
{"seq":3,"sdk":"analytics","call":"logEvent","name":"move","params":[["key1_key5","1"]]}
)")));
    const game::ImportData data = game::ImportData::FromCallLog(log);
    ASSERT_EQ(data.event_list.size(), 1u);
    // The numeric lib_event_timestamp is dropped, leaving the two text parameters.
    ASSERT_EQ(data.event_list[0].event_params.size(), 2u);
    ASSERT_TRUE(Replay::ImportText(data.DumpText())) << Replay::LastError();
    ASSERT_EQ(Replay::levelDatas.size(), 1u);
    EXPECT_EQ(Replay::levelDatas[0].roundDatas[0].commands[0].clickType, Click::Switch);

    // The shots logged before the log was last rotated come first.
    ASSERT_TRUE(engine::WriteFileAtomic(
        engine::SdkCallLog::OlderFile(log),
        std::string_view(
            R"({"seq":0,"sdk":"analytics","call":"logEvent","name":"step_1","params":[["info","older"]]}
)")));
    // The rotated file is read along with the log, and its event comes first, so the shots stay in
    // the order they were logged.
    const game::ImportData both = game::ImportData::FromCallLog(log);
    ASSERT_EQ(both.event_list.size(), 2u);
    ASSERT_EQ(both.event_list[0].event_params.size(), 1u);
    EXPECT_EQ(both.event_list[0].event_params[0].value.string_value, "older");
}

TEST_F(GameReplayManagerTest, ADamagedCallLogsOddLinesAreSkippedByTheExport) {
    const auto log = engine::Application::persistentDataPath() / "calls.jsonl";
    // The first three lines are valid JSON but not objects, and the next two have an "sdk" or
    // "call" that is not a text. One such line must not cost the good one after them.
    ASSERT_TRUE(engine::WriteFileAtomic(log, std::string_view(
                                                 R"(5
[1,2]
"text"
{"seq":1,"sdk":5,"call":"logEvent","name":"step_1","params":[["info","bad sdk"]]}
{"seq":2,"sdk":"analytics","call":["logEvent"],"name":"step_1","params":[["info","bad call"]]}
{"seq":3,"sdk":"analytics","call":"logEvent","name":"step_1","params":[["info","1#A#u#1#1#1#0"]]}
)")));
    const game::ImportData data = game::ImportData::FromCallLog(log);
    ASSERT_EQ(data.event_list.size(), 1u);
    ASSERT_EQ(data.event_list[0].event_params.size(), 1u);
    EXPECT_EQ(data.event_list[0].event_params[0].value.string_value, "1#A#u#1#1#1#0");
}

TEST_F(GameReplayManagerTest, OnlyALevelOfTheCatalogueIsReplayed) {
    // Catalogue levels run from 1 to LevelCount(), so these are zero, a negative number and the
    // first number past the end.
    for (int levelID : {0, -3, game::LevelResources::LevelCount() + 1}) {
        Replay::LevelData level;
        level.levelID = levelID;
        EXPECT_FALSE(Replay::PlayGameReplay(level)) << levelID;
        EXPECT_NE(Replay::LastError().find("is not in the catalogue"), std::string::npos);
    }
    // A refused replay must leave this flag off, since once it is on StartLevel records nothing
    // more.
    EXPECT_FALSE(Replay::isGameReplay);
    EXPECT_EQ(role->CurrentLevel, 0);
}

} // namespace
} // namespace analytics_test
