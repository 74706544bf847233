// The gameplay telemetry on a real play: the move events' simulated aim on the play's colliders,
// the shot recorder's touch input and the behaviour score's counted shots.
#include "PlayFixture.h"
#include "analytics/game/GameReplayManager.h"
#include "analytics/game/NewUserActionManager.h"
#include "analytics/game/UserActionManager.h"
#include "app/HeadlessPlayer.h"
#include "engine/core/ResetRegistry.h"
#include "engine/formats/Base64.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/IGameAnalytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::app::test {
namespace {

// These numbers come back as digits in the telemetry text, where the board's cells are written one
// after another.
constexpr int R = 1;
constexpr int Y = 2;
constexpr int B = 3;

/// The events the telemetry sends, kept as text.
class RecordingAnalysis final : public Kelvra::IAnalysis {
public:
    struct Event {
        std::string name;
        std::vector<Kelvra::EventParameter> parameters;
        // Returns the first parameter with this key. A value of another type gives an empty string
        // without a failure, while a missing key fails the test.
        std::string Text(const std::string& key) const {
            for (const auto& parameter : parameters) {
                if (parameter.Key == key) {
                    const auto* text = std::get_if<std::string>(&parameter.Value);
                    return text != nullptr ? *text : std::string();
                }
            }
            // A function that returns a value cannot use the ASSERT macros, so the failure is
            // recorded and the caller goes on with an empty string.
            ADD_FAILURE() << name << " has no " << key;
            return {};
        }
    };
    // Kept in sending order, which Named preserves; that is why moves[0] below is the first round.
    std::vector<Event> events;

    // Returns copies, which stay valid when later events make the list grow.
    std::vector<Event> Named(const std::string& name) const {
        std::vector<Event> found;
        for (const Event& event : events) {
            if (event.name == name) {
                found.push_back(event);
            }
        }
        return found;
    }

    void SendEvent(std::string eventName, bool, std::vector<Kelvra::EventParameter> parameters) override {
        events.push_back({std::move(eventName), std::move(parameters)});
    }
    // From here on the interface is inert. Handlers are never stored or called, so 0 can serve as
    // the id for all registrations.
    void SetUserProperty(std::string, std::string) override {}
    std::shared_ptr<Kelvra::ICondition> CreateCondition(Kelvra::ConditionFilter) override { return nullptr; }
    int AddOnSendEvent(Kelvra::SendEventHandler) override { return 0; }
    void RemoveOnSendEvent(int) override {}
    int AddOnSetUserProperty(Kelvra::UserPropertyHandler) override { return 0; }
    void RemoveOnSetUserProperty(int) override {}
    std::shared_ptr<Kelvra::InitOperation> InitTask() const override { return nullptr; }
    Kelvra::ModuleStatus CurrentStatus() const override { return {}; }
};

class TelemetryFacade final : public IGameAnalytics {
public:
    explicit TelemetryFacade(RecordingAnalysis& analysis) : m_analysis(analysis) {}
    Kelvra::IAnalysis* GetAnalysis() override { return &m_analysis; }

private:
    // Not owned: the recorder is a member of the fixture, where tests can read it, while the
    // installed facade belongs to Analytics.
    RecordingAnalysis& m_analysis;
};

struct TelemetryPlay : PlayTest {
    RecordingAnalysis analysis;

    void SetUp() override {
        PlayTest::SetUp();
        Analytics::Install(std::make_unique<TelemetryFacade>(analysis));
        // Both bounds lie above level 1, the level played here. The second test lowers them after
        // this set-up has run.
        ExperimentModule::moveLevelMax = 3;
        ExperimentModule::stepLevelMax = 3;
    }
    void TearDown() override {
        // Null if the test ended before a play was opened; then there is no save to wait for.
        if (records != nullptr) {
            // The won level's record save runs on a worker: it ends before the play's engine does.
            EXPECT_TRUE(Await(records->Save()));
        }
        PlayTest::TearDown();
        // Drops the facade while the recorder it refers to is still alive, since the fixture's
        // members are destroyed after TearDown.
        Analytics::Install(nullptr);
        engine::ResetRegistry::ResetAll();
    }
};

TEST_F(TelemetryPlay, EveryShotOfAnEarlyLevelIsDescribedAndRecorded) {
    Catalogue(
        {MakeLevel({{R, R, Y, Y, B, B, R, R, Y, Y, B}, {B, B, R, R, Y, Y, B, B, R, R}}, {R, Y, B, R, Y, B, R, Y}, 12)});
    OpenPlay();
    HeadlessPlayer player = Player();
    const HeadlessPlayer::Outcome outcome = player.Play(engine, 1, HeadlessPlayer::Continue::Stop);
    ASSERT_TRUE(outcome.Finished()) << outcome.error;
    const int shots = outcome.results.at(0).shots;
    // With a single shot the loop over the later moves would check nothing.
    ASSERT_GT(shots, 1);

    const auto moves = analysis.Named("move");
    const auto steps = analysis.Named("step_1");
    // Every completed round sends both; the round opened after the last shot is never sent.
    EXPECT_EQ(static_cast<int>(moves.size()), shots);
    EXPECT_EQ(static_cast<int>(steps.size()), shots);
    ASSERT_FALSE(moves.empty());

    const auto& first = moves[0];
    // The 21 equals the board's 11 + 10 bubbles and the 12 equals the last argument given to
    // MakeLevel.
    EXPECT_EQ(first.Text("key1_key5"), "1,1,21,12,1");
    EXPECT_TRUE(first.Text("key20_key21").ends_with(",0")) << first.Text("key20_key21");
    // Row 0 reads 11223311223 and row 1 reads 3311223311. That is 21 digits, and the closing 0
    // fills the eleventh slot of the ten-cell row.
    EXPECT_EQ(first.Text("state_before_color").substr(0, 22), "1122331122333112233110");
    // The simulated aim found seats on the play's colliders: free cells next to the rows, each
    // with a row and a column digit.
    const std::string rows = first.Text("shootable_positiony");
    const std::string columns = first.Text("shootable_positionx");
    ASSERT_FALSE(rows.empty());
    // The two strings run in parallel: the characters at the same index give one seat, so their
    // lengths must agree.
    EXPECT_EQ(rows.size(), columns.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_TRUE(rows[i] == '1' || rows[i] == '2') << rows;
        EXPECT_GE(columns[i], '0');
        // A column is one character counted up from '0', and ':' follows '9' in ASCII, so column
        // 10 is written as ':'.
        EXPECT_LE(columns[i], ':');
    }
    for (std::size_t i = 1; i < moves.size(); ++i) {
        // Just the leading fields are compared, as the later ones may change from round to round.
        EXPECT_EQ(moves[i].Text("key1_key5").substr(0, 4), "1,1,");
    }

    // Each round's input is one touch of two points or more: press, the aim, the release.
    for (const auto& step : steps) {
        const std::string info = step.Text("info");
        EXPECT_EQ(info.substr(0, 2), "1#");
        std::string payload;
        // The recording is cut into PieceCount parameters and decodes only when joined in index
        // order. Text fails the test on an absent key, so all pieces must be sent, even those with
        // nothing in them.
        for (int i = 0; i < GameReplayManager::PieceCount; ++i) {
            payload += step.Text("Command_" + std::to_string(i));
        }
        const auto commands = GameReplayManager::AnalysisStr(payload);
        // Stops before the optional is dereferenced and prints the decoder's own error.
        ASSERT_TRUE(commands.has_value()) << GameReplayManager::LastError();
        ASSERT_EQ(commands->size(), 1u);
        EXPECT_EQ((*commands)[0].commandType, GameReplayManager::CommandType::InputTouch);
        EXPECT_GE((*commands)[0].positions.size(), 2u);
    }
    // The behaviour score's static counter must agree with the shots the player reports.
    EXPECT_EQ(UserActionManager::bulletIndex, shots);
}

TEST_F(TelemetryPlay, ALevelAboveTheBoundsSendsNothing) {
    ExperimentModule::moveLevelMax = 0;
    // Equal to the level played, so the test also fixes that a level at this bound sends no step
    // event, not just one above it.
    ExperimentModule::stepLevelMax = 1;
    Catalogue({MakeLevel({{R, R, R, R, R}}, {R, R, R}, 3)});
    OpenPlay();
    HeadlessPlayer player = Player();
    // The play has to finish, otherwise the empty lists below would prove nothing.
    ASSERT_TRUE(player.Play(engine, 1, HeadlessPlayer::Continue::Stop).Finished());
    EXPECT_TRUE(analysis.Named("move").empty());
    EXPECT_TRUE(analysis.Named("step_1").empty());
}

} // namespace
} // namespace game::app::test
