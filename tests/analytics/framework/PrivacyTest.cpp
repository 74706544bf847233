/*
 * Follows the privacy decision from the web panel to the stored preferences and the events sent.
 * Clicking agree or refuse stores the answer with the terms version and sends an event, and the
 * stored answer then decides whether sensitive events go out. Other tests cover which button bar a
 * page shows, how the module reuses and releases its panel, and what happens when the template has
 * no panel component. The tests click the real buttons on the panel instead of calling the
 * decision directly.
 */
#include "analytics/framework/AnalyticsFixture.h"
#include "analytics/framework/PrivacyWebPanel.h"
#include "engine/scene/SceneObject.h"
#include "runtime/core/FrameworkHostUtil.h"
#include "runtime/services/WebUtil.h"

#include <gtest/gtest.h>

using namespace analytics_test;
using Kelvra::PrivacyAgreementType;

namespace {

struct PrivacyTest : AnalyticsTest {
    PrivacyTest() { WithFakeServices(); }
    // The web view is reached through static calls, so a page left open would still be there for
    // the next test.
    ~PrivacyTest() override { Kelvra::WebUtil::Close(); }
    // Gives null when the web object is null or of another type, so callers check the result
    // before using it where that can happen.
    Kelvra::PrivacyWebPanel* Panel(Kelvra::IPrivacyWeb* web) { return dynamic_cast<Kelvra::PrivacyWebPanel*>(web); }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : main->events) {
            names.push_back(e.EventName);
        }
        return names;
    }
};

} // namespace

TEST_F(PrivacyTest, TheDecisionIsStoredWithTheTermsVersionAndGatesSensitiveEvents) {
    Settings(R"({"PrivacySetting": {"PrivacyType": 1, "PrivacyVersion": 2}})");
    auto& module = BootReady();
    // Before a decision three things hold together: not refused, agreed version 0 and not
    // processed. Not refused therefore does not mean agreed.
    EXPECT_FALSE(module.PrivacyIsRefused());
    EXPECT_EQ(module.PrivacyAgreedVersion(), 0.0f);
    EXPECT_FALSE(Kelvra::AnalysisExtension::PrivacyIsProcessed(module));

    auto* panel = Panel(module.LoadPrivacyWeb());
    ASSERT_NE(panel, nullptr);
    panel->RefuseButton.Get()->Click();
    EXPECT_TRUE(module.PrivacyIsRefused());
    // The default passed here is the opposite of the expected value, so the check passes only if
    // the key was really written. The check after the agree click does the same with default 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("privacyIsAgreed", 1), 0);
    EXPECT_EQ(module.PrivacyAgreedVersion(), 2.0f);
    EXPECT_TRUE(Kelvra::AnalysisExtension::PrivacyIsProcessed(module));
    // Sent while refused, so it must not be recorded. The same call after agreeing is, which is
    // why "secret" appears once in the list below.
    module.SendEvent("secret", true, {});

    panel->AgreeButton.Get()->Click();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("privacyIsAgreed", 0), 1);
    module.SendEvent("secret", true, {});
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"privacy_decline", "privacy_agree", "secret"}));
    ASSERT_FALSE(main->events.empty());
    EXPECT_EQ(main->events[0].Parameters.size(), 2u); // only the standard parameters
}

TEST_F(PrivacyTest, TheBarSuitsThePrivacyTypeAndThePage) {
    struct Case {
        int privacyType;
        PrivacyAgreementType page;
        bool agreeOrRefuse;
    };
    const Case cases[] = {{1, PrivacyAgreementType::PrivacyPolicy, true},
                          {1, PrivacyAgreementType::TermsOfService, false},
                          {0, PrivacyAgreementType::PrivacyPolicy, false},
                          {0, PrivacyAgreementType::TermsOfService, false}};
    for (const Case& c : cases) {
        // Packs both inputs into one number for the failure trace: the tens digit is the privacy
        // type and the units digit is the page.
        SCOPED_TRACE(c.privacyType * 10 + static_cast<int>(c.page));
        auto* object = Kelvra::PrivacyWebPanel::BuildTemplate();
        auto* panel = object->GetComponent<Kelvra::PrivacyWebPanel>();
        Kelvra::PrivacySetting setting;
        setting.PrivacyType = static_cast<Kelvra::PrivacyType>(c.privacyType);
        panel->Init(setting);
        panel->ChangeStyle(c.page);
        // Exactly one of the two bars is active in each case. The agree or refuse bar shows only
        // for type 1 on the privacy policy page.
        EXPECT_EQ(panel->AgreeOrRefuseButtonContainer.Get()->gameObject()->activeSelf(), c.agreeOrRefuse);
        EXPECT_EQ(panel->DefaultAgreeButtonContainer.Get()->gameObject()->activeSelf(), !c.agreeOrRefuse);
        engine::Object::DestroyImmediate(object);
    }
    auto* object = Kelvra::PrivacyWebPanel::BuildTemplate();
    auto* panel = object->GetComponent<Kelvra::PrivacyWebPanel>();
    Kelvra::PrivacySetting setting;
    // 5 is no known privacy type. Init accepts it, ChangeStyle throws, and with no style chosen
    // there is no close button to return.
    setting.PrivacyType = static_cast<Kelvra::PrivacyType>(5);
    panel->Init(setting);
    EXPECT_THROW(panel->ChangeStyle(PrivacyAgreementType::PrivacyPolicy), std::out_of_range);
    EXPECT_EQ(panel->CloseButton(), nullptr);
    engine::Object::DestroyImmediate(object);
}

TEST_F(PrivacyTest, OpeningReusesThePanelUntilReleasedAndClosingDecidesNothing) {
    auto& module = BootReady();
    Kelvra::FrameworkHostUtil::Install();
    int closed = 0;
    auto* first = module.OpenPrivacyWeb(PrivacyAgreementType::TermsOfService);
    ASSERT_NE(first, nullptr);
    first->AddOnCloseEvent([&] { ++closed; });
    EXPECT_TRUE(Kelvra::WebUtil::WebViewIsDisplaying());
    EXPECT_EQ(Panel(first)->CurrentPanelState(), Kelvra::PanelState::Enter);
    // Asking for a different page while the panel exists returns the same object, so callbacks
    // added through the first pointer stay attached.
    EXPECT_EQ(module.OpenPrivacyWeb(PrivacyAgreementType::PrivacyPolicy), first);

    // Closing runs the callback and moves the panel to Exit, but writes no preference and sends no
    // event, so the user still counts as undecided.
    Panel(first)->defaultAgreeCloseButton.Get()->Click();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Panel(first)->CurrentPanelState(), Kelvra::PanelState::Exit);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("privacyIsAgreed"));
    EXPECT_TRUE(main->events.empty());

    module.ReleasePrivacyWeb();
    // Lets the engine run one step after the release, before a panel is opened again.
    engine.Step();
    auto* second = module.OpenPrivacyWeb(PrivacyAgreementType::PrivacyPolicy);
    // Only a working panel is required here. Comparing it with the first pointer would prove
    // nothing, since a freed address can be reused.
    EXPECT_NE(second, nullptr);
    EXPECT_NE(Panel(second), nullptr);
    module.ReleasePrivacyWeb();
    engine.Step();
}

TEST_F(PrivacyTest, ATemplateWithoutThePanelIsAnErrorEveryTime) {
    // Names a template that yields no PrivacyWebPanel component. Loading then returns null and
    // logs that the prefab lacks the component, while opening throws, even after the earlier
    // failed load.
    Settings(R"({"PrivacySetting": {"PrivacyWebPanel": "SomethingElse"}})");
    auto& module = BootReady();
    EXPECT_EQ(module.LoadPrivacyWeb(), nullptr);
    EXPECT_TRUE(
        console.Contains(engine::LogType::Error, "预制体 PrivacySetting.PrivacyWebPanel 上没有组件 <PrivacyWebPanel>"));
    EXPECT_THROW(module.OpenPrivacyWeb(PrivacyAgreementType::PrivacyPolicy), std::runtime_error);
}
