// The consent gate over the consent SDK's stand-in: the flow's events with their parameters in
// order, and the parameter builder.
#include "../MediationFixture.h"
#include "engine/platform/UserConsentSdk.h"
#include "mediation/engine/facade/AnalysisParamsBuilder.h"
#include "mediation/engine/facade/UmpController.h"

#include <string>
#include <vector>

using namespace OrvanMediation;
using Sdk = engine::UserConsentSdk;

namespace {

// Fixture that turns each event into one line of text and counts completions, so a test can
// compare the whole consent flow with a plain list.
struct ConsentTest : MediationTest {
    std::vector<std::string> events; ///< "name key=value key=value"
    int completions = 0;

    ConsentTest() {
        FormatServices& services = FormatServices::Get();
        // The hook keeps the parameters in the order they were sent, so the comparisons in the
        // tests check that order as well as the values.
        services.SendEvent = [this](std::string name, std::vector<Kelvra::EventParameter> parameters) {
            std::string line = name;
            for (const auto& parameter : parameters) {
                // time_consuming depends on the clock; its place is what matters.
                line +=
                    " " + (parameter.Key == "time_consuming" ? std::string("time_consuming") : parameter.ToString());
            }
            events.push_back(line);
        };
    }
    // Draining in the destructor body lets queued answers, which capture this fixture, run while
    // `events` and `completions` still exist.
    ~ConsentTest() override { Drain(); }
    // Counts a completion whether or not it carries an error, so the tests read the outcome from
    // the gate and the events.
    void Gather(bool firstOpen) {
        UmpController::GatherConsent(firstOpen,
                                     [this](const std::optional<UmpController::FormError>&) { ++completions; });
    }
};

TEST_F(ConsentTest, RequiredConsentShowsTheFormAndCountsItsRetries) {
    Sdk::SetScript(Sdk::ScriptFor("obtained"));
    Gather(true);
    // The SDK's answers arrive through the queue, so the gate is still closed until Drain has run.
    EXPECT_FALSE(UmpController::CanRequestAds());
    Drain();
    EXPECT_TRUE(UmpController::CanRequestAds());
    EXPECT_EQ(completions, 1);
    // The status is 2 after the update and 3 after the form, and UMP_SDK_init comes last because
    // the gate opens only with the form's result.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "UMP_status_app_open last_consent:-1",
                          "UMP_status_update consent_status:2 update:true time_consuming retry_count:0",
                          "UMP_show_dialog consent_status:2 retry_count:0 time_consuming",
                          "UMP_dialog_result consent_status:3 retry_count:0 time_consuming",
                          "UMP_SDK_init consent_status:3 time_consuming",
                      }));

    // A later gathering updates again with the next retry count; ads are allowed at once.
    events.clear();
    Gather(true);
    Drain();
    EXPECT_EQ(events, (std::vector<std::string>{
                          "UMP_status_update consent_status:3 update:true time_consuming retry_count:1",
                      }));
    // The second gathering adds two completions to the first one: one at once, because ads are
    // already allowed, and one after its update.
    EXPECT_EQ(completions, 3);
}

TEST_F(ConsentTest, ConsentFromAnEarlierRunCompletesAtOnceAndAgainAfterTheUpdate) {
    Sdk::Script script;
    // With a stored status of Obtained the gate can open from the earlier run's answer, before the
    // update comes back.
    script.storedStatus = Sdk::ConsentStatus::Obtained;
    script.updatedStatus = Sdk::ConsentStatus::Obtained;
    Sdk::SetScript(script);
    Gather(false);
    // Checked before Drain, so this completion must have happened inside the call itself.
    EXPECT_EQ(completions, 1);
    Drain();
    EXPECT_EQ(completions, 2);
    // UMP_SDK_init stands before UMP_status_update here, the reverse of the first-run order, since
    // the stored consent starts the ads.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "UMP_status_app_open last_consent:3",
                          "UMP_SDK_init consent_status:3 time_consuming",
                          "UMP_status_update consent_status:3 update:true time_consuming retry_count:0",
                      }));
}

TEST_F(ConsentTest, DeniedConsentKeepsTheGateClosedAndAGatheringDuringAnUpdateIsDropped) {
    Sdk::Script script = Sdk::ScriptFor("denied");
    // Held answers keep the first update open, which is what lets the next gathering arrive in the
    // middle of it.
    script.holdAnswers = true;
    // The failed update is reported as update:false with the message as the last parameter; the
    // code 7 does not appear in the event.
    script.updateError = Sdk::FormError{7, "offline"};
    Sdk::SetScript(script);
    Gather(true);
    int dropped = 0;
    UmpController::GatherConsent(true, [&](const std::optional<UmpController::FormError>&) { ++dropped; });
    // A single "update" shows that the second gathering never reached the SDK, and `dropped`
    // staying 0 shows that its callback was not queued either.
    EXPECT_EQ(Sdk::Calls(), (std::vector<std::string>{"update"}));
    // One released answer can lead to another held one, as the update leads to the form here, so
    // the release repeats until nothing is left.
    while (Sdk::ReleaseHeld() > 0) {
    }
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(completions, 1); // the form's dismissal completes, the gate stays closed
    EXPECT_FALSE(UmpController::CanRequestAds());
    // There is no UMP_dialog_result and no UMP_SDK_init, since the form ended without consent.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "UMP_status_app_open last_consent:-1",
                          "UMP_status_update consent_status:0 update:false time_consuming retry_count:0 error:offline",
                          "UMP_show_dialog consent_status:0 retry_count:0 time_consuming",
                      }));
}

TEST_F(ConsentTest, ThePrivacyOptionsAreOfferedWhenRequiredAndTheirFormComesFromTheSdk) {
    // Only Required offers the options; Unknown counts as not required.
    for (const auto& [status, required] : {std::pair{Sdk::PrivacyOptionsRequirementStatus::Required, true},
                                           std::pair{Sdk::PrivacyOptionsRequirementStatus::NotRequired, false},
                                           std::pair{Sdk::PrivacyOptionsRequirementStatus::Unknown, false}}) {
        Sdk::Script script = Sdk::ScriptFor("obtained");
        script.privacyOptions = status;
        Sdk::SetScript(script);
        EXPECT_EQ(UmpController::PrivacyOptionsRequired(), required) << static_cast<int>(status);
    }

    std::vector<bool> dismissed; // with an error or not
    // The callback records whether an error came, so the single `false` expected below means one
    // dismissal without an error.
    UmpController::ShowPrivacyOptionsForm(
        [&dismissed](const std::optional<UmpController::FormError>& error) { dismissed.push_back(error.has_value()); });
    EXPECT_TRUE(dismissed.empty()) << "the form answers after the call returns";
    Drain();
    EXPECT_EQ(dismissed, std::vector<bool>{false});
    // The requirement query above leaves no entry among the calls; only showing the form does.
    EXPECT_EQ(Sdk::Calls(), std::vector<std::string>{"privacy"});
    EXPECT_TRUE(console.Contains("Showing privacy options form."));
    EXPECT_TRUE(events.empty()) << "the form sends no consent event";
}

// Setting consent_status again replaces the value 2 with 3 but keeps its first place, and the
// empty error adds no parameter, so five setters give three parameters.
TEST(AnalysisParamsBuilder, KeepsFirstKeyOrderAndLeavesOutMissingValues) {
    auto params = AnalysisParamsBuilder::Create()
                      .ConsentStatus(2)
                      .Update("true")
                      .Error(std::nullopt)
                      .AddParam("ratio", 0.5)
                      .ConsentStatus(3)
                      .BuildParams();
    // An assertion rather than an expectation, because the lines below index the vector.
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0], Kelvra::EventParameter("consent_status", 3));
    EXPECT_EQ(params[1], Kelvra::EventParameter("update", "true"));
    EXPECT_EQ(params[2], Kelvra::EventParameter("ratio", 0.5));
}

} // namespace
