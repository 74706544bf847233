#pragma once

namespace game {

/// The event bus ids. Plain integers: the bus accepts any number.
struct Events {
    static constexpr int ID_UI_LEVEL_INFO = 1; ///< LevelInfo
    static constexpr int ID_UI_VICTOTY = 2;
    static constexpr int ID_LOAD_GAME = 3;
    static constexpr int ID_SKILL_EVENT = 4; ///< ShooterMode
    static constexpr int ID_NEXT_LEVEL = 5;  ///< bool isNext
    static constexpr int ID_COST_PROP = 6;   ///< LevelProps
    static constexpr int ID_SHOW_DEFEAT = 7;
    static constexpr int ID_MONEY_LESS = 8;
    static constexpr int ID_RESUME_COIN = 9;
    static constexpr int UI_ENTRY_ANIMATION = 10;
    static constexpr int ID_UI_SKIP_PANEL = 11; ///< bool active
    static constexpr int ID_ACTION_SKIP = 12;
    static constexpr int ID_TOGGLE_BOTTOM_UI = 13; ///< bool visibility
    static constexpr int ID_PROP_CHANGED = 14;     ///< LevelProps
    static constexpr int ID_CHECK_GAME_STATE = 15;
    static constexpr int ID_GEM_COLLECTED = 16;
    static constexpr int ID_COUNTER_CHANGED = 17;
    static constexpr int ID_SCORE_CHANGED = 18;
    static constexpr int ID_ROCKET_AMOUNT = 19; ///< int batterCount
    static constexpr int ID_BMOB_AMOUNT = 20;   ///< int fallingCount
    static constexpr int ID_PLAY_BMOB_RING = 21;
    static constexpr int ID_PLAY_ROCKET_RING = 22;
    static constexpr int ID_LOOP_COMMAND = 23; ///< int command
    static constexpr int ID_INPUT_SYSTEM = 24; ///< bool added, string eventName
    static constexpr int ID_COMB_MESSAGE = 26; ///< int comb
    static constexpr int ID_NEW_LEVEL = 27;    ///< bool switchSkin
    static constexpr int ID_BUBBLE_DROP = 29;  ///< int count
    static constexpr int GetPropPosition = 30; ///< query: LevelProps -> position
    static constexpr int CALL_GAME_LOC = 31;   ///< query: -> position
    static constexpr int ID_SOUND_CHANGED = 32;
    static constexpr int ID_HIDE_BULLET_ADS = 33;
    static constexpr int ID_TOAST = 36;
    static constexpr int ID_SHOW_RESULT = 37; ///< Node<TaskRewards>
    static constexpr int ID_SIGN = 39;
    static constexpr int ID_TURN_TABLE_STATE = 40;
    static constexpr int ID_CHANGE_BULLET = 41; ///< int data (the new bullet's colour)
    static constexpr int ID_GOLD_CHANGED = 42;
    static constexpr int ID_SHOW_MARK = 43;
    static constexpr int ID_SESSION_READY = 45;
    static constexpr int ID_PLAYGROUND_TASK = 46; ///< string message
    static constexpr int ID_LEVEL_CLEAR = 48;
    static constexpr int ID_REFRESH_LEVEL_BUTTON = 49;
    static constexpr int ID_REFRESH_LEVEL_LIST = 50;
    static constexpr int ID_TRIGGER_GUIDE = 52;
    static constexpr int ID_SHOP_REFRESH = 54;
    static constexpr int ID_GoLevel_Move = 55; ///< int index
    static constexpr int ID_GoLevel_Stop = 56; ///< int index
    static constexpr int GetPropButton = 57;   ///< query: LevelProps -> SkillButton
    static constexpr int SEASON_INIT = 58;
    static constexpr int HIDE_TIPS = 59;
    static constexpr int GetCancelButton = 60; ///< query: -> position
    static constexpr int RESET_POINT_ACTIVE = 61;
    static constexpr int ID_MOVE_LEFT = 62;
    static constexpr int Task_Init = 63;
    static constexpr int ID_GAME_OVER = 1000;

    // Hand-overs between two of the game's objects: the one that arms listens through a scoped
    // connection it keeps as a member, so nothing is called once it has gone.
    static constexpr int ID_SEASON_DIALOG_CLOSED = 2001; ///< the new-season dialog closed
    static constexpr int ID_STAR_FLIGHT = 2002;          ///< std::function<void(bool)> completed
    static constexpr int ID_MESSAGE_END = 2003;          ///< the word queue drained
    static constexpr int ID_CAMERA_SYNC = 2004;          ///< engine::Vector3 the shaking camera's position
    static constexpr int ID_FALLING_ONCE_COMPLETED = 2005;
    static constexpr int ID_PIGGY_FEED = 2006; ///< int amount, std::function<void(bool)> done
};

} // namespace game
