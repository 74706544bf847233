/*
 * Maps each text member to one fixed key and fetches it through a single file-local helper that
 * forwards to Locale::GetProperty. Two members join looked-up text with literal pieces, and the
 * mail subject also passes through ToLower, which does its case mapping in ICU. No state is kept
 * here, so callers own every returned string.
 */
#include "game/foundation/hub/Language.h"

#include "game/foundation/hub/Locale.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace game {

namespace {
// Every lookup below goes through here, so a change of text source or fallback belongs in
// Locale::GetProperty rather than in the members.
std::string Text(std::string_view key) { return Locale::GetProperty(key); }
} // namespace

std::string Language::GUIDE_DRAG() { return Text("PlaygroundPromptDrag"); }
std::string Language::Loading() { return Text("CommonLoading"); }
std::string Language::Playground_Prompt_Pop() { return Text("PlaygroundPromptPop"); }
std::string Language::Playground_Prompt_Collect() { return Text("PlaygroundPromptCollect"); }
std::string Language::Playground_Prompt_Boss() { return Text("BossGuideBeat"); }
std::string Language::Common_Level() { return Text("CommonLevel"); }
std::string Language::Common_LV() { return Text("CommonLv"); }
std::string Language::VICTORY_BUBBLES() { return Text("PlaygroundPromptSucceedBubble"); }
std::string Language::VICTORY_TREASURE() { return Text("PlaygroundPromptSucceedTreasure"); }
std::string Language::OUT_BUBBLES() { return Text("PlaygroundPromptOutOfBubble"); }
std::string Language::REFLECT_GUIDE() { return Text("PlaygroundPromptBouncing"); }
std::string Language::SKILL_BOOM() { return Text("SkillBomb"); }
std::string Language::SKILL_PAINT() { return Text("SkillNectar"); }
std::string Language::SKILL_HLASER() { return Text("SkillLaser"); }
// VLASER members read the Rocket keys, while HLASER members read the Laser keys.
std::string Language::SKILL_VLASER() { return Text("SkillRocket"); }
std::string Language::SKILL_BOOM_DESC() { return Text("PlaygroundPromptSkillBomb"); }
// Shares its key with SKILL_BOOM_DESC, so editing that text changes both; the other three _FUNC
// members pair with their _DESC members in the same way.
std::string Language::BMOB_FUNC() { return Text("PlaygroundPromptSkillBomb"); }
std::string Language::SKILL_PAINT_DESC() { return Text("PlaygroundPromptSkillNectar"); }
std::string Language::RAINBOW_FUNC() { return Text("PlaygroundPromptSkillNectar"); }
std::string Language::SKILL_HLASER_DESC() { return Text("PlaygroundPromptSkillLaser"); }
std::string Language::HLASER_FUNC() { return Text("PlaygroundPromptSkillLaser"); }
std::string Language::SKILL_VLASER_DESC() { return Text("PlaygroundPromptSkillRocket"); }
std::string Language::VLASER_FUNC() { return Text("PlaygroundPromptSkillRocket"); }
std::string Language::BMOB_GUIDE() { return Text("PlaygroundPromptBombCollection"); }
std::string Language::RAINBOW_GUIDE() { return Text("PlaygroundPromptSkillNectarUnlock"); }
std::string Language::HLASER_GUIDE() { return Text("PlaygroundPromptSkillLaserUnlock"); }
std::string Language::VLASER_GUIDE() { return Text("PlaygroundPromptRocketCollection"); }
std::string Language::PlaygroundPromptBubbleTreasure() { return Text("PlaygroundPromptBubbleTreasure"); }
std::string Language::Playground_Prompt_Switch() { return Text("PlaygroundPromptSwitch"); }
// If the word is "Combo", the result is "Combo", a line break and "x"; appending 3 then shows "x3"
// on the second line.
std::string Language::COMBO_PREFIX() { return Text("PlaygroundPromptCombo") + "\nx"; }
// Only the title is lowered, so the application name keeps its capitals: "My Game" and "Feedback"
// give "My Game - feedback".
std::string Language::EMAIL_SUBJECT() { return Text("CommonApplicationName") + " - " + ToLower(Text("FeedbackTitle")); }
std::string Language::TapToNext() { return Text("CommonTapToNext"); }
std::string Language::TapToClose() { return Text("DialogRewardClose"); }
std::string Language::Next() { return Text("PlaygroundDialogNext"); }
std::string Language::CoinLevel() { return Text("CoinLevelGuideTitle"); }
std::string Language::AddMovesContinue() { return Text("AddMovesContinue"); }

std::string Language::ToLower(std::string_view utf8) {
    // The size is passed explicitly because a string_view need not end in a null. ICU replaces
    // malformed UTF-8 with U+FFFD instead of failing.
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    // The root locale keeps the result independent of the device language: "I" becomes "i" even on
    // a Turkish device, where Turkish rules would give a dotless i. The icu:: prefix is needed
    // because a plain Locale here means game::Locale.
    text.toLower(icu::Locale::getRoot());
    std::string lower;
    // toUTF8String appends to its target, so `lower` has to start empty.
    text.toUTF8String(lower);
    return lower;
}

} // namespace game
