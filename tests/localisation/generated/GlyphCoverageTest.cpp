// Every text of every language table, cut into runs as the drawing path does, has its glyphs in
// the fonts the renderer draws with: no player sees a missing-glyph box.
#include "engine/sdl/FontChain.h"
#include "engine/ui/RichText.h"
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

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Languages::Generated;

/// A table's texts as the game shows them: the keyed texts and the texts with values filled in.
template <typename T>
std::pair<const char*, std::vector<std::string>> Texts(const char* name) {
    std::vector<std::string> texts;
    for (const auto& [key, text] : T::Properties()) {
        texts.emplace_back(text);
    }
    for (std::string text :
         {T::SeasonDialogNewSeasonContent(1, 2, 3), T::SeasonPanelTime(4, 5), T::WeeklySignDialogDays(6),
          T::SeasonBannerUnlock(7), T::More(8), T::TaskCompleted(9), T::TaskEliminate(-10), T::TaskDrop(11),
          T::TaskBounce(12), T::TaskStarts(13), T::TaskBigbox("14")}) {
        texts.push_back(std::move(text));
    }
    return {name, std::move(texts)};
}

std::vector<std::pair<const char*, std::vector<std::string>>> AllTables() {
    return {Texts<LanguageDe>("LanguageDe"), Texts<LanguageEn>("LanguageEn"), Texts<LanguageEs>("LanguageEs"),
            Texts<LanguageFr>("LanguageFr"), Texts<LanguageIn>("LanguageIn"), Texts<LanguageIt>("LanguageIt"),
            Texts<LanguageJa>("LanguageJa"), Texts<LanguageKo>("LanguageKo"), Texts<LanguageMs>("LanguageMs"),
            Texts<LanguagePt>("LanguagePt"), Texts<LanguageRu>("LanguageRu"), Texts<LanguageTh>("LanguageTh"),
            Texts<LanguageTr>("LanguageTr"), Texts<LanguageVi>("LanguageVi"), Texts<LanguageZhHK>("LanguageZhHK")};
}

/// The characters of a label's text that no font draws, through the renderer's own markup and
/// font lookup.
std::vector<std::uint32_t> MissingGlyphs(engine::sdl::FontChain& fonts, const std::string& text) {
    std::vector<std::uint32_t> missing;
    for (const engine::RichText::Line& line : engine::RichText::Parse(text, engine::Color::white())) {
        for (const engine::RichText::Run& run : line) {
            for (std::uint32_t cp : fonts.Missing(run.text, 40)) {
                missing.push_back(cp);
            }
        }
    }
    return missing;
}

std::string Hex(const std::vector<std::uint32_t>& codepoints) {
    std::string out;
    for (std::uint32_t cp : codepoints) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, " U+%04X", static_cast<unsigned>(cp));
        out += buffer;
    }
    return out;
}

TEST(GlyphCoverage, EveryTextOfEveryTableHasItsGlyphs) {
    engine::sdl::FontChain fonts;
    std::size_t checked = 0;
    for (const auto& [table, texts] : AllTables()) {
        for (const std::string& text : texts) {
            const auto missing = MissingGlyphs(fonts, text);
            EXPECT_TRUE(missing.empty()) << table << ": \"" << text << "\" has no glyph for" << Hex(missing);
            ++checked;
        }
    }
    // Fifteen tables, each with the English keys and the eleven filled-in texts.
    EXPECT_EQ(checked, 15u * (LanguageEn::Properties().size() + 11));
}

TEST(GlyphCoverage, AFontChainWithoutAScriptIsCaught) {
    // The same check over the Latin font alone finds the scripts it lacks.
    engine::sdl::FontChain latinOnly({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
    EXPECT_EQ(MissingGlyphs(latinOnly, std::string(LanguageJa::ReadProperty("CommonLevel").value_or(""))),
              (std::vector<std::uint32_t>{0x30EC, 0x30D9, 0x30EB}));
    EXPECT_TRUE(MissingGlyphs(latinOnly, "<color=yellow>Bomb</color>\\nok").empty()) << "markup is not drawn";
}

} // namespace
