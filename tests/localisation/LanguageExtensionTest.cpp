#include "localisation/LanguageExtension.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidPlayerStandIn.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"
#include "localisation/GetLocaleLanguage.h"
#include "localisation/LocalisationErrors.h"

#include <gtest/gtest.h>

namespace {

using Languages::LocalLanguage;
namespace LanguageExtension = Languages::LanguageExtension;

TEST(LanguageExtension, EveryCodeConvertsBack) {
    // The table covers 0 to 43 without a gap. Unknown lies outside that range: it shares "en" with
    // English, so it could not convert back.
    for (int value = 0; value <= 43; ++value) {
        SCOPED_TRACE(value);
        const auto language = static_cast<LocalLanguage>(value);
        EXPECT_EQ(LanguageExtension::LanguageCode2Enum(LanguageExtension::ToCode(language)), language);
    }
    EXPECT_EQ(LanguageExtension::ToCode(LocalLanguage::Unknown), "en");
    EXPECT_EQ(LanguageExtension::LanguageCode2Enum("en"), LocalLanguage::English);
    EXPECT_EQ(LanguageExtension::ToCode(LocalLanguage::Indonesian), "in");
    // Separators are part of the code: Simplified uses an underscore and Traditional a hyphen, and
    // "zh-CN" is refused further down.
    EXPECT_EQ(LanguageExtension::ToCode(LocalLanguage::ChineseSimplified), "zh_CN");
    EXPECT_EQ(LanguageExtension::ToCode(LocalLanguage::ChineseTraditional), "zh-HK");
    EXPECT_EQ(LanguageExtension::ToCode(engine::SystemLanguage::Unknown), "en");
}

TEST(LanguageExtension, EngineUnknownIsNotMalay) {
    EXPECT_EQ(LanguageExtension::ToLocal(engine::SystemLanguage::Unknown), LocalLanguage::Unknown);
    EXPECT_EQ(LanguageExtension::ToLocal(engine::SystemLanguage::Hungarian), LocalLanguage::Hungarian);
    // Several local languages fall on the engine's Unknown, so going to the engine's enum and back
    // can lose the language.
    for (LocalLanguage language : {LocalLanguage::Malay, LocalLanguage::Hindi, LocalLanguage::Unknown}) {
        EXPECT_EQ(LanguageExtension::ToSystem(language), engine::SystemLanguage::Unknown);
    }
    EXPECT_EQ(LanguageExtension::ToSystem(LocalLanguage::ChineseTraditional),
              engine::SystemLanguage::ChineseTraditional);
}

TEST(LanguageExtension, RejectsWhatIsNotInTheTable) {
    // -1 and 44 are the nearest values on either side of the table.
    for (int value : {-1, 44, 998}) {
        SCOPED_TRACE(value);
        try {
            LanguageExtension::ToCode(static_cast<LocalLanguage>(value));
            // Reached only when nothing was thrown, so a silent return value fails the test too.
            FAIL() << "no error";
        } catch (const game::ArgumentOutOfRangeError& error) {
            EXPECT_EQ(error.ParamName(), "language");
        }
    }
    // Codes are matched whole and by case: no region is cut off "en_US", and "id" is refused
    // although "in" means Indonesian.
    for (const char* code : {"", "EN", "en_US", "id", "iw", "fil", "zh-CN"}) {
        SCOPED_TRACE(code);
        try {
            LanguageExtension::LanguageCode2Enum(code);
            FAIL() << "no error";
        } catch (const Languages::NotSupportedError& error) {
            EXPECT_STREQ(error.what(), "");
        }
    }
}

TEST(PluralsExtension, Descriptions) {
    using Languages::Plurals;
    using Languages::PluralsExtension::ToDesc;
    EXPECT_EQ(ToDesc(Plurals::Zero), "0");
    EXPECT_EQ(ToDesc(Plurals::One), "1");
    EXPECT_EQ(ToDesc(Plurals::Few), "few");
    EXPECT_EQ(ToDesc(Plurals::Other), "other");
    // A value with no description throws and does not fall back to "other".
    EXPECT_THROW(ToDesc(static_cast<Plurals>(6)), game::ArgumentOutOfRangeError);
}

struct GetLocaleLanguageTest : ::testing::Test {
    // Gives the bridge a player class to find; the tests below replace or drop it to steer the
    // outcome.
    void SetUp() override { engine::AndroidPlayerStandIn::Register(); }
    engine::ConsoleCapture console;
};

TEST_F(GetLocaleLanguageTest, EngineLanguageWhenItKnowsIt) {
    engine::Application::SetDeviceLocale("de_DE.UTF-8");
    EXPECT_EQ(Languages::GetLocaleLanguage::GetCurrentLocaleLanguage(), LocalLanguage::German);
    // Stops here if the count is wrong, since the next lines read entry 0.
    ASSERT_EQ(console.Lines().size(), 1u);
    EXPECT_EQ(console.Lines()[0].type, engine::LogType::Log);
    EXPECT_EQ(console.Lines()[0].text, "Orvan Get Language German");
    // No recorded access to the activity proves that the bridge was left alone.
    EXPECT_TRUE(engine::JavaRuntime::CallsTo(engine::AndroidPlayerStandIn::kClass, "currentActivity").empty());
}

TEST_F(GetLocaleLanguageTest, DeviceCodeThroughTheBridgeWhenTheEngineDoesNotKnow) {
    struct Case {
        const char* locale;
        LocalLanguage expected;
        bool error;
    };
    const Case cases[] = {
        {"ms", LocalLanguage::Malay, false},
        {"hi_IN", LocalLanguage::Hindi, false},
        {"fil", LocalLanguage::English, true},
        {"xx", LocalLanguage::English, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // The capture keeps lines from earlier rounds, and Contains would find those as well.
        console.Clear();
        engine::Application::SetDeviceLocale(c.locale);
        EXPECT_EQ(Languages::GetLocaleLanguage::GetCurrentLocaleLanguage(), c.expected);
        // The bridge reports the language alone, so "hi_IN" is logged as "hi".
        const std::string code(engine::LanguagePartOfLocale(c.locale));
        EXPECT_TRUE(console.Contains(engine::LogType::Log, "Current Language : " + code));
        // An unsupported code is caught inside the detection: the caller gets English and the log
        // names the error type.
        EXPECT_EQ(console.Contains(engine::LogType::Error, "GetLanguage Exception: Languages::NotSupportedError"),
                  c.error);
    }
}

TEST_F(GetLocaleLanguageTest, CodesTheEngineWouldMapDifferently) {
    // The engine maps these itself, so ask the bridge directly the way the detection does.
    struct Case {
        const char* code;
        LocalLanguage expected;
    };
    const Case cases[] = {{"th", LocalLanguage::Thai},       {"tr", LocalLanguage::Turkish},
                          {"sk", LocalLanguage::Slovak},     {"sl", LocalLanguage::Slovenian},
                          {"in", LocalLanguage::Indonesian}, {"zh", LocalLanguage::Chinese},
                          {"id", LocalLanguage::English},    {"iw", LocalLanguage::English}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        console.Clear();
        // The objects are built from the inside out, because each one hands out the next:
        // activity, resources, configuration, locale, language.
        auto locale = engine::JavaObjectStandIn::Make("java.util.Locale");
        locale->Method("getLanguage",
                       [code = std::string(c.code)](const engine::JavaArgs&) { return engine::JavaValue(code); });
        auto configuration = engine::JavaObjectStandIn::Make("android.content.res.Configuration");
        configuration->Field("locale", locale);
        auto resources = engine::JavaObjectStandIn::Make("android.content.res.Resources");
        resources->Method("getConfiguration",
                          [configuration](const engine::JavaArgs&) { return engine::JavaValue(configuration); });
        auto activity = engine::JavaObjectStandIn::Make("android.app.Activity");
        activity->Method("getResources", [resources](const engine::JavaArgs&) { return engine::JavaValue(resources); });
        // Takes the place of the player registered in SetUp, so the detection reads this chain.
        engine::JavaRuntime::RegisterClass(engine::AndroidPlayerStandIn::kClass)
            ->StaticField("currentActivity", activity);
        // A locale the engine does not know sends the detection to the bridge. The answer then
        // comes from the chain above: with "th" there, the result is Thai and not Malay.
        engine::Application::SetDeviceLocale("ms");
        EXPECT_EQ(Languages::GetLocaleLanguage::GetCurrentLocaleLanguage(), c.expected);
        // English is expected only for the refused codes, so it also marks the rounds that log one
        // error.
        EXPECT_EQ(console.Count(engine::LogType::Error), c.expected == LocalLanguage::English ? 1u : 0u);
    }
}

TEST_F(GetLocaleLanguageTest, BridgeFailureGivesEnglish) {
    engine::Application::SetDeviceLocale("ms");
    // The class is found but its activity is null, so the first call on it raises the Java
    // exception.
    engine::JavaRuntime::RegisterClass(engine::AndroidPlayerStandIn::kClass)->StaticField("currentActivity", nullptr);
    EXPECT_EQ(Languages::GetLocaleLanguage::GetCurrentLocaleLanguage(), LocalLanguage::English);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "GetLanguage Exception: engine::JavaException: "
                                                         "java.lang.NullPointerException"));
    // Now the class itself is gone, which fails one step earlier with a different exception.
    engine::JavaRuntime::ResetForTests();
    console.Clear();
    EXPECT_EQ(Languages::GetLocaleLanguage::GetCurrentLocaleLanguage(), LocalLanguage::English);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "java.lang.ClassNotFoundException"));
}

} // namespace
