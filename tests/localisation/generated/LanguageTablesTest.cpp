// The validator over every language table: the shape the game's features rely on.
#include "LanguageFixture.h"
#include "localisation/generated/LanguageDe.h"
#include "localisation/generated/LanguageEn.h"
#include "localisation/generated/LanguageEs.h"
#include "localisation/generated/LanguageFr.h"
#include "localisation/generated/LanguageIn.h"
#include "localisation/generated/LanguageIt.h"
#include "localisation/generated/LanguageJa.h"
#include "localisation/generated/LanguageKo.h"
#include "localisation/generated/LanguageMs.h"
#include "localisation/generated/LanguagePt.h"
#include "localisation/generated/LanguageRu.h"
#include "localisation/generated/LanguageTh.h"
#include "localisation/generated/LanguageTr.h"
#include "localisation/generated/LanguageVi.h"
#include "localisation/generated/LanguageZhHK.h"
#include "localisation/generated/Locale.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace {

using namespace Languages::Generated;

// One language class behind function objects. The classes are reached through static functions, so
// this is what lets a test loop over them.
struct Table {
    const char* name;
    std::function<const std::unordered_map<std::string_view, std::string_view>&()> properties;
    std::function<std::optional<std::string_view>(std::string_view)> read;
    std::function<std::vector<std::string>()> patterns; ///< every pattern function with sentinel values
    // Kept apart from the patterns because it takes its value as text, not as a number.
    std::function<std::string(std::string_view)> bigbox;
    std::function<std::optional<engine::Sprite>()> congratulation; ///< empty when the class has none
    std::function<std::optional<engine::Sprite>()> tip;
};

// Sentinels: no text holds them, so each one found in a result is one placeholder filled.
constexpr int A = 771771, B = 772772, C = 773773;

// Takes the address of each static function of T; a class that lacks one of the required ones does
// not compile.
template <typename T>
Table Describe(const char* name) {
    Table table{name,
                &T::Properties,
                &T::ReadProperty,
                [] {
                    // The order matters: the pattern test expects three values in entry 0, two in
                    // entry 1 and one in the rest. Add further one-value functions after these.
                    return std::vector<std::string>{T::SeasonDialogNewSeasonContent(A, B, C),
                                                    T::SeasonPanelTime(A, B),
                                                    T::WeeklySignDialogDays(A),
                                                    T::SeasonBannerUnlock(A),
                                                    T::More(A),
                                                    T::TaskCompleted(A),
                                                    T::TaskEliminate(A),
                                                    T::TaskDrop(A),
                                                    T::TaskBounce(A),
                                                    T::TaskStarts(A)};
                },
                &T::TaskBigbox,
                {},
                {}};
    // The branch is dropped at compile time for a class without this function, and the member then
    // stays empty, which tests as false.
    if constexpr (requires { T::CoinLevelCongratulation(); }) {
        table.congratulation = &T::CoinLevelCongratulation;
    }
    if constexpr (requires { T::PlaygroundTip5(); }) {
        table.tip = &T::PlaygroundTip5;
    }
    return table;
}

const std::vector<Table>& Tables() {
    // Built on the first call and kept until the program ends, so the reference stays valid.
    // PicturesByClass lists its cases in this same order.
    static const std::vector<Table> tables{
        Describe<LanguageEn>("LanguageEn"), Describe<LanguageDe>("LanguageDe"), Describe<LanguageEs>("LanguageEs"),
        Describe<LanguageFr>("LanguageFr"), Describe<LanguageIn>("LanguageIn"), Describe<LanguageIt>("LanguageIt"),
        Describe<LanguageJa>("LanguageJa"), Describe<LanguageKo>("LanguageKo"), Describe<LanguageMs>("LanguageMs"),
        Describe<LanguagePt>("LanguagePt"), Describe<LanguageRu>("LanguageRu"), Describe<LanguageTh>("LanguageTh"),
        Describe<LanguageTr>("LanguageTr"), Describe<LanguageVi>("LanguageVi"), Describe<LanguageZhHK>("LanguageZhHK"),
    };
    return tables;
}

// Counts matches that do not overlap, as the search resumes after each one: "aa" is found twice in
// "aaaa". The part must not be empty, or the search would not move on.
std::size_t Count(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Walks from one lead byte to the next and checks the shape of the bytes, not which character they
// stand for.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The leading bits give the length: 0xE3 shifted by 4 is 14, so three bytes. A
        // continuation byte such as 0x80 matches no row and gives 0.
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        // Comes before the loop below, which reads the following bytes and must not run past the
        // end. A length of 0 would also leave i where it is for ever.
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            // Continuation bytes have 10 as their top two bits.
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

/// The text with every "<color=yellow>" and "</color>" pair taken out; nothing when they do not pair up.
std::optional<std::string> WithoutColourTags(std::string_view text) {
    std::string out;
    bool open = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i).starts_with("<color=yellow>")) {
            // A second opening tag before the first is closed counts as not paired.
            if (open) {
                return std::nullopt;
            }
            open = true;
            // The length of the opening tag; the closing one below has 8 characters.
            i += 14;
        } else if (text.substr(i).starts_with("</color>")) {
            // This also refuses other colours: "<color=red>" is copied as plain text, so its
            // closing tag finds nothing open.
            if (!open) {
                return std::nullopt;
            }
            open = false;
            i += 8;
        } else {
            out += text[i++];
        }
    }
    // A tag still open at the end is refused too.
    return open ? std::nullopt : std::optional<std::string>(out);
}

using LanguageTables = l10n_test::LanguageTest;

/// The keys of the English source the tables are generated from (data/Localisation/LanguageEn.json).
std::set<std::string> EnglishSourceKeys() {
    std::ifstream in(std::string(BUBBLE_DATA_DIR) + "/Localisation/LanguageEn.json");
    // A file that cannot be read gives the parser no input; it throws, and the test that asked
    // fails.
    const nlohmann::json source = nlohmann::json::parse(in);
    std::set<std::string> keys;
    for (const auto& [key, text] : source.at("texts").items()) {
        keys.insert(key);
    }
    return keys;
}

TEST_F(LanguageTables, EveryTableHoldsTheEnglishKeysAndNoOther) {
    const auto& english = LanguageEn::Properties();
    const std::set<std::string> source = EnglishSourceKeys();
    // With no keys the loop over the source would check nothing and still pass.
    ASSERT_FALSE(source.empty());
    // Equal sizes together with every source key being present mean that the two key sets are the
    // same.
    ASSERT_EQ(english.size(), source.size());
    for (const std::string& key : source) {
        EXPECT_TRUE(english.contains(key)) << key;
    }
    for (const Table& table : Tables()) {
        SCOPED_TRACE(table.name);
        // The same argument for each language: as many entries as English and every English key
        // readable, so there is no room for an extra one.
        EXPECT_EQ(table.properties().size(), english.size());
        for (const auto& [key, text] : english) {
            EXPECT_TRUE(table.read(key).has_value()) << key;
        }
        // A key that is not in the table gives no value at all, which differs from an empty text.
        EXPECT_FALSE(table.read("privacytitle").has_value());
        EXPECT_FALSE(table.read("").has_value());
    }
}

TEST_F(LanguageTables, TextsKeepTheRulesOtherFeaturesRelyOn) {
    const auto& english = LanguageEn::Properties();
    for (const Table& table : Tables()) {
        SCOPED_TRACE(table.name);
        for (const auto& [key, text] : table.properties()) {
            SCOPED_TRACE(std::string(key));
            EXPECT_TRUE(IsUtf8(text));
            // Recolouring replaces every "yellow": it may only be the tag's colour.
            const auto plain = WithoutColourTags(text);
            // An assertion, because the next line reads the value; a failure ends the whole test,
            // not just this text.
            ASSERT_TRUE(plain.has_value()) << "colour tags do not pair up: " << text;
            // Searched with the tags removed, so a "yellow" found here would be a word the player
            // reads.
            EXPECT_EQ(plain->find("yellow"), std::string::npos) << text;
            EXPECT_EQ(text.find("<color=yellow>") != std::string_view::npos,
                      english.at(key).find("<color=yellow>") != std::string_view::npos)
                << "highlights a word where English does not, or the reverse: " << text;
            // A brace would be a placeholder that nobody fills, since keyed texts are shown as
            // they are.
            EXPECT_EQ(text.find_first_of("{}"), std::string_view::npos) << text;
            // The piggy bank replaces the one "500" of its text by another amount.
            EXPECT_EQ(Count(text, "500"), key == "Winlevelsandcollectcoinstoopenit" ? 1u : 0u) << text;
        }
        // The revive window replaces every "5" of the offer by its move count.
        const std::string_view offer = *table.read("AddMovesContinue");
        EXPECT_EQ(Count(offer, "5"), 1u) << offer;
        // Together with the count above this puts the only 5 inside the tag, so the replaced
        // number keeps its highlight.
        EXPECT_NE(offer.find("<color=yellow>5</color>"), std::string_view::npos) << offer;
        // The same English words are expected in every table, translated or not.
        EXPECT_EQ(*table.read("Moveleft"), "5 Move Left!");
    }
    EXPECT_EQ(LanguageTh::ReadProperty("Tips"), std::optional<std::string_view>(""));
}

// Compares whole texts byte for byte. The double space in "release to  shot", the space after
// "unlocked.", the line breaks, the curly apostrophe and the full-width exclamation mark are all
// part of what is expected.
TEST_F(LanguageTables, EnglishKeepsItsGivenTexts) {
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"PlaygroundPromptDrag", "Drag to aim, release to  shot!"},
        {"PlaygroundPromptSkillLaserUnlock", "<color=yellow>Laser</color> is unlocked. "},
        {"AddMovesContinue", "Add <color=yellow>5</color> moves to continue"},
        {"NewbubbleTitle", "New Bubble!\n"},
        {"Notification1", "Let\u2019s pop more bubbles!"},
        {"DialogClearGameContent", "More levels are coming soon!\nYou are one of the best Bubble Shooter\uFF01"},
        {"CommonApplicationName", "Pelloria! Tarvex"},
        {"Winlevelsandcollectcoinstoopenit", "Win levels and collect 500 coins to open it!"},
    };
    for (const Case& c : cases) {
        // Comparing optionals lets a missing key fail the check without reading an absent value.
        EXPECT_EQ(LanguageEn::ReadProperty(c.key), std::optional<std::string_view>(c.text)) << c.key;
    }
    EXPECT_EQ(LanguageEn::SeasonDialogNewSeasonContent(2, 6, 23),
              "Season 2 is now on! Season lasts 6 days 23 hours. Let's pop bubbles!");
    // Numbers are written without padding, so 5 hours is "5H".
    EXPECT_EQ(LanguageEn::SeasonPanelTime(3, 5), "Remain 3D 5H");
    EXPECT_EQ(LanguageEn::WeeklySignDialogDays(1), "Day 1");
    EXPECT_EQ(LanguageEn::More(30), "30% More");
    // The pattern has no singular form: 1 gives "1 levels".
    EXPECT_EQ(LanguageEn::TaskCompleted(1), "Complete 1 levels.");
    // A negative count keeps its sign.
    EXPECT_EQ(LanguageEn::TaskDrop(-7), "Drop -7 bubbles.");
    EXPECT_EQ(LanguageEn::TaskBigbox("12"), "After 12 tasks to get Big-Prize.");
}

// Catches a translation that drops a value, repeats it or puts two of them in another order.
TEST_F(LanguageTables, PatternsFillEachValueOnceInParameterOrder) {
    const std::string a = std::to_string(A), b = std::to_string(B), c = std::to_string(C);
    for (const Table& table : Tables()) {
        SCOPED_TRACE(table.name);
        const auto results = table.patterns();
        for (std::size_t i = 0; i < results.size(); ++i) {
            const std::string& text = results[i];
            SCOPED_TRACE(text);
            EXPECT_EQ(text.find_first_of("{}"), std::string::npos);
            // Follows the order in Describe: entry 0 takes A, B and C, entry 1 takes A and B, the
            // others take A.
            const std::size_t values = i == 0 ? 3 : i == 1 ? 2 : 1;
            EXPECT_EQ(Count(text, a), 1u);
            // Zero where the value was not passed.
            EXPECT_EQ(Count(text, b), values >= 2 ? 1u : 0u);
            EXPECT_EQ(Count(text, c), values >= 3 ? 1u : 0u);
            if (values >= 2) {
                // Tells swapped placeholders apart, which the counts alone cannot do.
                EXPECT_LT(text.find(a), text.find(b));
            }
            if (values >= 3) {
                EXPECT_LT(text.find(b), text.find(c));
            }
        }
    }
}

TEST_F(LanguageTables, BigboxShapes) {
    for (const Table& table : Tables()) {
        SCOPED_TRACE(table.name);
        // A string, so that == below compares the characters and not two pointers.
        const std::string name = table.name;
        const std::string text = table.bigbox("12");
        // These three languages begin with the number; in the others it must come later in the
        // text.
        const bool numberFirst = name == "LanguageJa" || name == "LanguageKo" || name == "LanguageTh";
        EXPECT_EQ(text.starts_with("12"), numberFirst) << text;
        EXPECT_EQ(Count(text, "12"), 1u);
        // Something besides the two digits has to be there.
        EXPECT_GT(text.size(), 2u);
        if (numberFirst) {
            // Index 2 is the character right after "12": a space in Thai, none in Japanese and
            // Korean.
            EXPECT_EQ(text[2] == ' ', name == "LanguageTh") << text;
        }
        EXPECT_EQ(table.bigbox(""), table.bigbox(std::string_view()));
    }
}

TEST_F(LanguageTables, PicturesByClass) {
    // Has to come before any picture function is called. The recorder answers every path, so no
    // picture file is needed.
    RecordPictures();
    struct Case {
        const char* table;
        const char* congratulation; ///< the name part, or nullptr when the class has no such function
        const char* tip;
    };
    // One row for each table, in the order of Tables(). The two name parts are separate columns
    // because they can differ: the Indonesian class asks for "Indonesian" in one folder and
    // "Indonesia" in the other.
    const Case cases[] = {
        {"LanguageEn", "English", "English"},
        {"LanguageDe", "German", "German"},
        {"LanguageEs", nullptr, "Spanish"},
        {"LanguageFr", "French", "French"},
        {"LanguageIn", "Indonesian", "Indonesia"},
        {"LanguageIt", nullptr, nullptr},
        {"LanguageJa", "Japanese", "Japanese"},
        {"LanguageKo", "Korean", "Korean"},
        {"LanguageMs", nullptr, nullptr},
        {"LanguagePt", "Portuguese", "Portuguese"},
        {"LanguageRu", "Russian", "Russian"},
        {"LanguageTh", "Turkish", "Turkish"},
        {"LanguageTr", "Thai", "Thai"},
        {"LanguageVi", "Vietnamese", "Vietnamese"},
        {"LanguageZhHK", "ChineseTraditional", "ChineseTraditional"},
    };
    // Keeps cases[i] within its bounds in the loop below.
    ASSERT_EQ(std::size(cases), Tables().size());
    for (std::size_t i = 0; i < Tables().size(); ++i) {
        const Table& table = Tables()[i];
        const Case& c = cases[i];
        // Stops at once when the two lists are out of step, as every later row would be compared
        // with the wrong class.
        ASSERT_STREQ(table.name, c.table);
        SCOPED_TRACE(table.name);
        // A function that is added or removed must be matched in the row, even if its path would
        // be right.
        EXPECT_EQ(static_cast<bool>(table.congratulation), c.congratulation != nullptr);
        EXPECT_EQ(static_cast<bool>(table.tip), c.tip != nullptr);
        // The recorder keeps adding to one list, so the paths of the previous class have to go
        // first.
        pictures.clear();
        // Calling an empty std::function throws, so a missing picture is skipped.
        if (table.congratulation) {
            table.congratulation();
        }
        if (table.tip) {
            table.tip();
        }
        // Filled in the order of the calls above, since comparing vectors also compares order. A
        // class with neither picture, such as LanguageIt, must leave the list empty.
        std::vector<std::string> expected;
        if (c.congratulation) {
            expected.push_back(std::string("/Assets/Resources/Sprites/CoinLevel/Congratulations/congratulation_") +
                               c.congratulation + ".png");
        }
        if (c.tip) {
            expected.push_back(std::string("/Assets/Resources/Sprites/Playground/Tips5/Tip_") + c.tip + ".png");
        }
        EXPECT_EQ(pictures, expected);
    }
}

} // namespace
