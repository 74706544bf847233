/*
 * Checks the typed `Locale` accessors against the language tables behind them: which table a
 * language reads, when English steps in, and how missing keys differ from empty texts. Each test
 * switches the language with `Use` and reads again, since the accessors look up the current
 * language on every call. Picture tests call `RecordPictures` first, so that a picture's name is
 * the path that was asked for.
 */
#include "localisation/generated/Locale.h"

#include "LanguageFixture.h"
#include "game/foundation/hub/Language.h"
#include "game/foundation/hub/Locale.h"
#include "localisation/generated/LanguageEn.h"
#include "localisation/generated/LanguageTh.h"
#include "localisation/generated/LanguageTr.h"

namespace {

using Languages::LocalLanguage;
using Languages::Generated::Locale;
namespace Generated = Languages::Generated;

using LocaleTest = l10n_test::LanguageTest;

TEST_F(LocaleTest, LanguagesWithoutATableReadEnglish) {
    for (LocalLanguage language : {LocalLanguage::Hindi, LocalLanguage::ChineseSimplified, LocalLanguage::Unknown,
                                   LocalLanguage::Chinese, LocalLanguage::Arabic}) {
        Use(language);
        SCOPED_TRACE(Languages::ToString(language));
        // Walks the whole English table, so every property is compared, not just a sample.
        for (const auto& [key, text] : Generated::LanguageEn::Properties()) {
            EXPECT_EQ(Locale::GetProperty(key), std::optional<std::string_view>(text));
        }
        EXPECT_EQ(Locale::More(20), Generated::LanguageEn::More(20));
    }
}

TEST_F(LocaleTest, ThaiAndTurkishReadTheirSwappedClasses) {
    // Thai reads the class `LanguageTr` and Turkish reads `LanguageTh`. Comparing with the classes
    // directly pins this mapping, so exchanging the two breaks the test.
    Use(LocalLanguage::Thai);
    EXPECT_EQ(Locale::More(20), Generated::LanguageTr::More(20));
    EXPECT_EQ(Locale::CommonLoading(), *Generated::LanguageTr::ReadProperty("CommonLoading"));
    Use(LocalLanguage::Turkish);
    EXPECT_EQ(Locale::More(20), Generated::LanguageTh::More(20));
    EXPECT_EQ(Locale::TaskBigbox("12"), Generated::LanguageTh::TaskBigbox("12"));
    // Found and empty: no fallback to English.
    EXPECT_EQ(Locale::Tips(), "");
    // The optional holds an empty string here, unlike the absent value an unknown key gives. Only
    // absence leads to the English text.
    EXPECT_EQ(Locale::GetProperty("Tips"), std::optional<std::string_view>(""));
}

TEST_F(LocaleTest, AKeyNoTableHasIsNothingInEveryLanguage) {
    for (LocalLanguage language : {LocalLanguage::English, LocalLanguage::French, LocalLanguage::Hindi}) {
        Use(language);
        EXPECT_FALSE(Locale::GetProperty("NoSuchKey").has_value());
        // Keys are case-sensitive: "CommonLoading" exists, this spelling does not.
        EXPECT_FALSE(Locale::GetProperty("commonloading").has_value());
    }
}

TEST_F(LocaleTest, AChangeIsSeenAtTheNextRead) {
    // Kept as a string of its own, so the English text is still there to compare after the switch.
    const std::string english(Locale::CommonLoading());
    Use(LocalLanguage::French);
    EXPECT_EQ(Locale::CommonLoading(), "Chargement...");
    EXPECT_NE(Locale::CommonLoading(), english);
    Use(LocalLanguage::Japanese);
    EXPECT_EQ(Locale::SeasonPanelTitle(), "シーズン");
    // The game's own wrapper reads through the seam the localisation filled.
    EXPECT_EQ(game::Language::Loading(), "読み込み中...");
    EXPECT_EQ(game::Language::EMAIL_SUBJECT(), "ペロリア！ターヴェックス - ご意見");
}

TEST_F(LocaleTest, PicturesFallBackToEnglishWhereAClassHasNone) {
    RecordPictures();
    const std::string congratulation = "/Assets/Resources/Sprites/CoinLevel/Congratulations/congratulation_";
    const std::string tip = "/Assets/Resources/Sprites/Playground/Tips5/Tip_";
    // The fallback is decided for each picture, not for the language: Spanish has its own tip but
    // takes the English congratulation.
    Use(LocalLanguage::Spanish);
    EXPECT_EQ(Locale::PlaygroundTip5()->name, tip + "Spanish.png");
    EXPECT_EQ(Locale::CoinLevelCongratulation()->name, congratulation + "English.png");
    for (LocalLanguage language : {LocalLanguage::Italian, LocalLanguage::Malay, LocalLanguage::Hindi}) {
        Use(language);
        EXPECT_EQ(Locale::PlaygroundTip5()->name, tip + "English.png");
        EXPECT_EQ(Locale::CoinLevelCongratulation()->name, congratulation + "English.png");
    }
    Use(LocalLanguage::Indonesian);
    // The file ends in "Indonesia", not "Indonesian", so a path cannot be derived from the
    // language's name.
    EXPECT_EQ(Locale::PlaygroundTip5()->name, tip + "Indonesia.png");
    Use(LocalLanguage::Thai);
    EXPECT_EQ(Locale::CoinLevelCongratulation()->name, congratulation + "Thai.png");
}

TEST_F(LocaleTest, InitializeSetsTheDeviceLanguage) {
    // Must come before `Initialize`, which picks the language from the device locale;
    // "ko_KR.UTF-8" gives Korean.
    engine::Application::SetDeviceLocale("ko_KR.UTF-8");
    game::Locale::Initialize();
    EXPECT_EQ(Languages::GlobalState::Instance().LocaleLanguage(), LocalLanguage::Korean);
    EXPECT_EQ(game::Locale::GetProperty("DialogPlay"), "플레이");
}

} // namespace
