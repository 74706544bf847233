/*
 * Exercises `LocaleRuntime`, which finds texts and pictures by names given as strings at run time.
 * Formatting reports problems in its result, as an empty text or as a failure, whereas picture
 * lookups and a missing registration throw. The expected texts are mostly computed with the typed
 * `Locale` functions, so both routes have to agree.
 */
#include "LanguageFixture.h"
#include "localisation/LocalisationErrors.h"
#include "localisation/generated/Locale.h"

namespace {

using Languages::LocaleRuntime;
using Languages::LocalLanguage;
using Languages::Generated::Locale;

using LocaleRuntimeTest = l10n_test::LanguageTest;

TEST_F(LocaleRuntimeTest, FormatsByFunctionName) {
    struct Case {
        const char* key;
        std::vector<std::string> args;
        std::string expected;
        // Tells a failure from a plain empty answer, since `text` is empty in both cases.
        bool failed;
    };
    // An unknown function, a wrong number of arguments, or a number argument such as "x" or ""
    // gives an empty text without failure. Input that starts like a number but is no int fails:
    // "3.5", "3a", and "99999999999", which is beyond 2147483647. Signs and surrounding blanks are
    // accepted, so "-3" and " 12 " read as -3 and 12. A string parameter takes "" as it is.
    const Case cases[] = {
        {"SeasonPanelTime", {"3", "12"}, Locale::SeasonPanelTime(3, 12), false},
        {"SeasonPanelTime", {"3"}, "", false},
        {"SeasonPanelTime", {"x", "12"}, "", false},
        {"SeasonPanelTime", {"", "12"}, "", false},
        {"SeasonPanelTime", {"3.5", "12"}, "", true},
        {"SeasonPanelTime", {"3a", "12"}, "", true},
        {"SeasonPanelTime", {"99999999999", "1"}, "", true},
        {"SeasonPanelTime", {"-3", " 12 "}, Locale::SeasonPanelTime(-3, 12), false},
        {"NoSuchFunction", {"1"}, "", false},
        {"More", {"20"}, Locale::More(20), false},
        {"TaskBigbox", {"12"}, Locale::TaskBigbox("12"), false},
        {"TaskBigbox", {""}, Locale::TaskBigbox(""), false},
        {"CommonLoading", {}, "Loading...", false},
        {"CommonLoading", {"1"}, "", false},
        {"GetProperty", {"DialogPlay"}, "Play", false},
        {"GetProperty", {"NoSuchKey"}, "", true},
    };
    for (const Case& c : cases) {
        // The check for an empty list is needed because some cases have no first argument to
        // print.
        SCOPED_TRACE(std::string(c.key) + " " + (c.args.empty() ? "" : c.args[0]));
        const auto result = LocaleRuntime::Instance().GetFormatLocale(c.key, c.args);
        EXPECT_EQ(result.text, c.expected);
        EXPECT_EQ(result.Failed(), c.failed);
    }
}

TEST_F(LocaleRuntimeTest, AnswersThroughTheGameRuntime) {
    LocaleRuntime& runtime = LocaleRuntime::Instance();
    EXPECT_EQ(runtime.GetDefaultLanguage(), LocalLanguage::English);
    EXPECT_EQ(Languages::GlobalState::DefaultLanguage(), LocalLanguage::English);
    Use(LocalLanguage::German);
    EXPECT_EQ(runtime.FindProperty("DialogPlay"), std::optional<std::string>("Spielen"));
    EXPECT_FALSE(runtime.FindProperty("NoSuchKey").has_value());
    RecordPictures();
    EXPECT_TRUE(runtime.FindPicture("PlaygroundTip5").has_value());
    // One lookup fetches exactly one file, the German one, without trying the English one as well.
    EXPECT_EQ(pictures, std::vector<std::string>{"/Assets/Resources/Sprites/Playground/Tips5/Tip_German.png"});
    try {
        runtime.FindPicture("Tip");
        FAIL() << "no error";
    } catch (const Languages::NotSupportedError& error) {
        EXPECT_STREQ(error.what(), "Can't find picture for key Tip");
    }
    EXPECT_THROW(runtime.FindPicture(""), Languages::NotSupportedError);
}

TEST_F(LocaleRuntimeTest, MissingRegistrationFailsEveryUse) {
    LocaleRuntime::ResetForTests(); // the runtime the fixture installed goes
    LocaleRuntime::Register(nullptr, {});
    // The second pass shows that asking again gives the same error and message, not a half-made
    // instance.
    for (int i = 0; i < 2; ++i) {
        try {
            LocaleRuntime::Instance();
            FAIL() << "no error";
        } catch (const Languages::NotFoundError& error) {
            EXPECT_STREQ(error.what(), "Can't find class for name Languages.Generated.LanguageRuntime");
        }
    }
    // Registering late does not mend a failed making.
    Languages::Generated::Install();
    EXPECT_THROW(LocaleRuntime::Instance(), Languages::NotFoundError);
}

} // namespace
