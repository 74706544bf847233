/*
 * Gives callers one named member for each game text, in two kinds that must not be mixed. Members
 * returning std::string by value hand over finished text that has already been looked up, ready to
 * display. The constexpr functions and the string constants hand over only a key, which still has
 * to go through a lookup before a player sees it. The return type, not the name, tells the two
 * apart, since the _GUIDE ending occurs in both kinds.
 */
#pragma once

#include <string>
#include <string_view>

namespace game {

/// The game's texts over the generated text access: the text members look their key up in the
/// current language at every read; the key members return guide text keys that the guides localise
/// later. Main thread only.
class Language {
public:
    // From here to AddMovesContinue each call performs a fresh lookup and returns a new string.
    // Text kept by a caller does not follow a later language change; call again to refresh it.
    static std::string GUIDE_DRAG();
    static std::string Loading();
    static std::string Playground_Prompt_Pop();
    static std::string Playground_Prompt_Collect();
    static std::string Playground_Prompt_Boss();
    static std::string Common_Level();
    static std::string Common_LV();
    static std::string VICTORY_BUBBLES();
    static std::string VICTORY_TREASURE();
    static std::string OUT_BUBBLES();
    static std::string REFLECT_GUIDE();
    static std::string SKILL_BOOM();
    static std::string SKILL_PAINT();
    static std::string SKILL_HLASER();
    static std::string SKILL_VLASER();
    static std::string SKILL_BOOM_DESC();
    // Returns the same text as SKILL_BOOM_DESC, because both read one key.
    static std::string BMOB_FUNC();
    static std::string SKILL_PAINT_DESC();
    static std::string RAINBOW_FUNC();
    static std::string SKILL_HLASER_DESC();
    static std::string HLASER_FUNC();
    static std::string SKILL_VLASER_DESC();
    static std::string VLASER_FUNC();
    // This and the next three members return localised text despite the _GUIDE ending. Passing one
    // to code that expects a key would use the translated sentence itself as the key.
    static std::string BMOB_GUIDE();
    static std::string RAINBOW_GUIDE();
    static std::string HLASER_GUIDE();
    static std::string VLASER_GUIDE();
    // Named exactly like its key, yet it returns the looked-up text and not the key.
    static std::string PlaygroundPromptBubbleTreasure();
    static std::string Playground_Prompt_Switch();
    /// The combo word, a line break and "x", ready for the count.
    static std::string COMBO_PREFIX();
    /// The application name, " - " and the feedback title in lower case.
    static std::string EMAIL_SUBJECT();
    static std::string TapToNext();
    static std::string TapToClose();
    static std::string Next();
    static std::string CoinLevel();
    static std::string AddMovesContinue();

    // The key functions view string literals, so the result stays valid for the whole run and
    // costs no allocation. BOOM_GUIDE is a key for the bubble, whereas BMOB_GUIDE above is
    // finished text under a different key.
    static constexpr std::string_view BOOM_GUIDE() { return "PlaygroundPromptBubbleBomb"; }
    static constexpr std::string_view STONE_GUIDE() { return "PlaygroundPromptBubbleStone"; }
    static constexpr std::string_view PAINT_GUIDE() { return "PlaygroundPromptBubbleGray"; }
    static constexpr std::string_view ICE_GUIDE() { return "PlaygroundPromptAttachIce"; }
    static constexpr std::string_view MESH_GUIDE() { return "PlaygroundPromptAttachMesh"; }
    static constexpr std::string_view CHINAWARE_GUIDE() { return "PlaygroundPromptBubbleChinaware"; }
    static constexpr std::string_view FIREPOWER_GUIDE() { return "PlaygroundPromptFlagFirepower"; }
    // Not interchangeable with HLASER_GUIDE, which returns text from the key
    // PlaygroundPromptSkillLaserUnlock.
    static constexpr std::string_view HLASER_BUBBLE_GUIDE() { return "PlaygroundPromptBubbleHlaser"; }
    static constexpr std::string_view SWITCH_ARROW_GUIDE() { return "PlaygroundPromptBubbleSwitchArrow"; }
    // Member and key differ in wording here, as they do for JUMP_BOMB_GUIDE and MUD_BOTTLE_GUIDE.
    // The literal is what reaches the lookup, so renaming a member is harmless to the texts, but
    // changing a literal selects another entry.
    static constexpr std::string_view TAIJI_GUIDE() { return "PlaygroundPromptBubbleTaichi"; }
    static constexpr std::string_view RIPPLE_GUIDE() { return "PlaygroundPromptBubbleRipple"; }
    static constexpr std::string_view SANDQUICK_GUIDE() { return "PlaygroundPromptBubbleSandquick"; }
    static constexpr std::string_view THREE_SHOOTS_GUIDE() { return "PlaygroundPromptBubbleThreeShoot"; }
    static constexpr std::string_view FREEZING_GUIDE() { return "PlaygroundPromptBubbleFreezing"; }
    static constexpr std::string_view HURRICANE_GUIDE() { return "PlaygroundPromptBubbleHurricane"; }
    static constexpr std::string_view TIMEBOMB_GUIDE() { return "PlaygroundPromptBubbleTimeBomb"; }
    static constexpr std::string_view HORIZONTAL_WIND_GUIDE() { return "PlaygroundPromptBubbleHorizontalWind"; }
    static constexpr std::string_view MUD_ATTACH_GUIDE() { return "PlaygroundPromptAttachMud"; }
    static constexpr std::string_view NEST_ATTACH_GUIDE() { return "PlaygroundPromptAttachNest"; }
    static constexpr std::string_view SOIL_BLOCK_GUIDE() { return "PlaygroundPromptBubbleSoilBlock"; }
    static constexpr std::string_view ICE_BALL_GUIDE() { return "PlaygroundPromptBubbleIceBall"; }
    static constexpr std::string_view ROUND_WIND_GUIDE() { return "PlaygroundPromptBubbleRoundWind"; }
    static constexpr std::string_view JUMP_BOMB_GUIDE() { return "PlaygroundPromptBubbleJumpBubble"; }
    static constexpr std::string_view MUD_BOTTLE_GUIDE() { return "PlaygroundPromptBubbleMudBottom"; }
    static constexpr std::string_view METEOR_GUIDE() { return "PlaygroundPromptAttachMeteor"; }
    static constexpr std::string_view TORNADO_GUIDE() { return "PlaygroundPromptBubbleTornade"; }
    static constexpr std::string_view SNOW_GUIDE() { return "PlaygroundPromptAttachSnow"; }
    static constexpr std::string_view SILO_GUIDE() { return "PlaygroundPromptBubbleSilo"; }
    static constexpr std::string_view STATIC_ELECTRIC_GUIDE() { return "PlaygroundPromptBubbleStaticElectric"; }
    static constexpr std::string_view ICE_BUTTERFLY_GUIDE() { return "PlaygroundPromptAttachIceButterfly"; }
    // Also a key, although it lacks the _GUIDE ending of its neighbours.
    static constexpr std::string_view CLOUD_MACHINE() { return "PlaygroundPromptBubbleCloudMachine"; }
    static constexpr std::string_view TREE_HOLE_GUIDE() { return "PlaygroundPromptAttachTreeHole"; }

    // These keys are std::string objects, so they bind to a const std::string& without a
    // temporary. Being inline, each is one object shared by all translation units. They may be
    // built during static initialisation, so initialisers of other globals should not assume they
    // are ready.
    static inline const std::string CHAIN_LIGHTING_GUIDE = "PlaygroundPromptBubbleChainLighting";
    static inline const std::string BOUND_ELECTRIC_GUIDE = "PlaygroundPromptBubbleBoundElectric";
    static inline const std::string FURNACE_GUIDE = "PlaygroundPromptBubbleFurnace";
    static inline const std::string EARTH_DRAGON_GUIDE = "PlaygroundPromptAttachEarthDargon";
    // The key speaks of a knot, not a vine; search the texts by the literal.
    static inline const std::string VINE_GUIDE = "PlaygroundPromptAttachKnot";
    static inline const std::string METAL_GUIDE = "PlaygroundPromptBubbleMetal";
    static inline const std::string CANARY_GUIDE = "PlaygroundPromptAttachCanary";
    static inline const std::string FLUTTER_GUIDE = "PlaygroundPromptBubbleFlutterCloud";
    // This key and the next lack the PlaygroundPrompt prefix, so code must not build or filter
    // guide keys by that prefix.
    static inline const std::string ENERGY_GUIDE = "BubbleGuideEnergy";
    static inline const std::string FLURRYZONE_GUIDE = "Flurryzoneguide";

    /// Unicode lower case of UTF-8 text (language-neutral rules).
    static std::string ToLower(std::string_view utf8);
};

} // namespace game
