/*
 * Turns moments of a level's play into named analytics events, from the start and the tutorial to
 * victory, pause, failure, boss levels and coin levels. Each method builds its parameter list on
 * the spot and hands it to SendLevel with an integer level, or to Send when the level is text,
 * belongs to a boss or coin level, or is not reported. CoinLevel and Victory build the lists that
 * several events share, which keeps their keys identical. No state is kept here between calls, so
 * this code needs no order of calls. The last four methods also echo what they sent to the
 * console.
 */
#include "analytics/game/GameAnalytics.h"
#include "engine/core/Console.h"

#include <string>
#include <vector>

// The events of the play of a level.

namespace game {

namespace {

using Parameters = std::vector<Kelvra::EventParameter>;

/// An event's parameters about one coin level: the level first, then `more`.
Parameters CoinLevel(int levelId, Parameters more = {}) {
    // `more` defaults to an empty list, so an event without extras, such as coin_pause_pv, carries
    // coin_level_id alone.
    Parameters parameters;
    // Coin levels are reported under their own key, coin_level_id, while the boss events below use
    // level_id; a query over one key does not pick up the other.
    parameters.emplace_back("coin_level_id", static_cast<std::int64_t>(levelId));
    parameters.insert(parameters.end(), more.begin(), more.end());
    return parameters;
}

/// The parameters of the two events of a passed level.
Parameters Victory(int stars, int scores, int duration, int usedBullet, int propsCount, bool replay) {
    // The level is not in this list because both callers pass it to SendLevel separately. `replay`
    // only chooses the scene text, "retry" for true and "start" for false. The numbers are widened
    // but not converted, so a duration of 95 is sent as 95 and has to be in seconds already.
    return {{"star", static_cast<std::int64_t>(stars)},
            {"score", static_cast<std::int64_t>(scores)},
            {"duration_in_sec", static_cast<std::int64_t>(duration)},
            {"bullet_use", static_cast<std::int64_t>(usedBullet)},
            {"tool_use", static_cast<std::int64_t>(propsCount)},
            {"scene", std::string(replay ? "retry" : "start")}};
}

} // namespace

// The scene is copied into a std::string, so the caller's view has to be valid only during the
// call.
void GameAnalytics::SendGameNewStartEvent(std::string_view scene, int level) {
    SendLevel("game_new_start", {{"scene", std::string(scene)}}, level);
}

void GameAnalytics::StartGuide(int level, std::string_view which) {
    SendLevel("tutorial_start", {{"which", std::string(which)}}, level);
}

// The key promises milliseconds and the value is sent unconverted, so a guide of two and a half
// seconds has to arrive as 2500. The other durations in these events use duration_in_sec.
void GameAnalytics::EndGuide(int level, std::string_view which, std::int64_t durationInMillions) {
    SendLevel("tutorial_end",
              {{"which", std::string(which)}, {"duration_in_milli", static_cast<std::int64_t>(durationInMillions)}},
              level);
}

// Stars, score and coins are a snapshot supplied by the caller; nothing is read from the game
// state here.
void GameAnalytics::PlaygroundLoaded(int level, std::string_view scene, int stars, int scores, int coin) {
    SendLevel("level_pv",
              {{"scene", std::string(scene)},
               {"star", static_cast<std::int64_t>(stars)},
               {"score", static_cast<std::int64_t>(scores)},
               {"coin", static_cast<std::int64_t>(coin)}},
              level);
}

// The empty braces are an empty parameter list: the level is all that this method and the similar
// one-line methods below add to the event name.
void GameAnalytics::BulletLeft(int level) { SendLevel("level_bullet_outof_pv", {}, level); }

void GameAnalytics::CollectedBmob(int level) { SendLevel("level_bomb_charge_pv", {}, level); }

void GameAnalytics::UseFreeBmob(int level) { SendLevel("level_bomb_charge_use", {}, level); }

void GameAnalytics::CollectedRocket(int level) { SendLevel("level_rocket_charge_pv", {}, level); }

void GameAnalytics::UseFreeRocket(int level) { SendLevel("level_rocket_charge_use", {}, level); }

void GameAnalytics::SwitchBullt(int level) { SendLevel("level_switch_click", {}, level); }

void GameAnalytics::SendFlurryZoneEnter(int level) { SendLevel("flurry_zone_enter", {}, level); }

void GameAnalytics::RewardBulletShown(int level) { SendLevel("level_ad_bullet_show", {}, level); }

void GameAnalytics::RewardBulletAction(int level) { SendLevel("level_ad_bullet_click", {}, level); }

// Shares its list with VictoryDialogShown, so with equal arguments the two events differ in name
// only. A parameter added to Victory appears in both.
void GameAnalytics::OnVictoryEvent(int level, int stars, int scores, int duration, int usedBullet, int propsCount,
                                   bool replay) {
    SendLevel("success_clear", Victory(stars, scores, duration, usedBullet, propsCount, replay), level);
}

void GameAnalytics::VictoryDialogShown(int level, int stars, int scores, int duration, int usedBullet, int propsCount,
                                       bool replay) {
    SendLevel("success_dialog_pv", Victory(stars, scores, duration, usedBullet, propsCount, replay), level);
}

// The level comes as text here, so it cannot go through SendLevel's integer argument; level_id is
// written by hand and sent through Send.
void GameAnalytics::SkipVictory(std::string_view level) {
    Send("level_success_anim_skip", {{"level_id", std::string(level)}});
}

void GameAnalytics::VictoryDialogNext(std::string_view level) {
    Send("success_dialog_next_click", {{"level_id", std::string(level)}});
}

void GameAnalytics::VictoryDialogClose(int level) { SendLevel("success_dialog_close_click", {}, level); }

void GameAnalytics::OnSuccessRetryClick(int level) { SendLevel("level_success_retry_click", {}, level); }

void GameAnalytics::BoxShown(int level) { SendLevel("treasure_pv", {}, level); }

void GameAnalytics::DoublePropClick(int level) { SendLevel("treasure_2x_click", {}, level); }

void GameAnalytics::PauseDialogShown(int level) { SendLevel("pause_dialog_pv", {}, level); }

// Flag turns the bool into the parameter value. The three pause switches all use it under the key
// `mode`, so they are told apart by the event name alone.
void GameAnalytics::PauseSwitchMusicToggle(bool on, int level) {
    SendLevel("pause_dialog_switch_music", {{"mode", Flag(on)}}, level);
}

void GameAnalytics::PauseSwitchSoundToggle(bool on, int level) {
    SendLevel("pause_dialog_switch_sound", {{"mode", Flag(on)}}, level);
}

void GameAnalytics::PauseSwitchVibrationToggle(bool on, int level) {
    SendLevel("pause_dialog_switch_vibration", {{"mode", Flag(on)}}, level);
}

// The rate is widened from float to double and not scaled, so 0.5 is sent as 0.5 and not as 50.
void GameAnalytics::PauseBackHome(int level, std::int64_t duration_in_sec, int remainBullet, float completeRate,
                                  int propsCount) {
    // remainBullet is spelled differently from its snake_case neighbours. The key is part of the
    // sent data, so respelling it would split the values over two keys.
    SendLevel("pause_dialog_home_click",
              {{"duration_in_sec", static_cast<std::int64_t>(duration_in_sec)},
               {"remainBullet", static_cast<std::int64_t>(remainBullet)},
               {"complete_rate", static_cast<double>(completeRate)},
               {"tool_use", static_cast<std::int64_t>(propsCount)}},
              level);
}

// Sends the same four parameters as PauseBackHome under another event name; keep the two lists in
// step if one changes.
void GameAnalytics::PauseRestar(int level, std::int64_t duration_in_sec, int remainBullet, float completeRate,
                                int propsCount) {
    SendLevel("pause_dialog_replay_click",
              {{"duration_in_sec", static_cast<std::int64_t>(duration_in_sec)},
               {"remainBullet", static_cast<std::int64_t>(remainBullet)},
               {"complete_rate", static_cast<double>(completeRate)},
               {"tool_use", static_cast<std::int64_t>(propsCount)}},
              level);
}

// Unlike the two pause clicks above, this event carries stars and score and leaves out the
// remaining bullets.
void GameAnalytics::RecoveryDialogShow(int level, int stars, int scores, std::int64_t duration, float completeRate,
                                       int propsCount, int /*playOnCount*/) {
    SendLevel("failed_dialog_revive_pv",
              {{"star", static_cast<std::int64_t>(stars)},
               {"score", static_cast<std::int64_t>(scores)},
               {"duration_in_sec", static_cast<std::int64_t>(duration)},
               {"complete_rate", static_cast<double>(completeRate)},
               {"tool_use", static_cast<std::int64_t>(propsCount)}},
              level);
}

void GameAnalytics::PlayOnRecovery(int level) { SendLevel("failed_dialog_revive_playon_click", {}, level); }

// outof_coin goes through Flag here and in RetryDialogShown, so both failure events encode it the
// same way.
void GameAnalytics::RewardVideoRecovery(int level, bool outCoin) {
    SendLevel("failed_dialog_revive_ad_click", {{"outof_coin", Flag(outCoin)}}, level);
}

void GameAnalytics::RetryDialogShown(int level, bool outCoin) {
    SendLevel("failed_dialog_retry_pv", {{"outof_coin", Flag(outCoin)}}, level);
}

void GameAnalytics::RetryClick(int level) { SendLevel("failed_dialog_retry_click", {}, level); }

// `where` is sent as the bare number, so its meaning rests on the callers using the same numbering
// everywhere.
void GameAnalytics::SendMotivateEvent(int where, int level) {
    SendLevel("motivate_success", {{"where", static_cast<std::int64_t>(where)}}, level);
}

// The prefix makes the id text, which is why this goes through Send: level 12 is reported as
// "boss_12" and stays distinct from the ordinary level 12.
void GameAnalytics::BossLevelGotten(int level) {
    Send("boss_ready", {{"level_id", std::string("boss_" + std::to_string(level))}});
}

void GameAnalytics::BossConfirmClicked(int level) {
    Send("boss_ready_btn_click", {{"level_id", std::string("boss_" + std::to_string(level))}});
}

// The three boss guide steps carry no parameters at all, not even a level; the step is
// recognisable only by the number inside the event name.
void GameAnalytics::BossGuideButton() { Send("boss_tutorial_1_start", {}); }

void GameAnalytics::BossGuideConfirm() { Send("boss_tutorial_2_start", {}); }

void GameAnalytics::BossGuideEnergy() { Send("boss_tutorial_3_start", {}); }

void GameAnalytics::CoinLevelAppeard(int levelId) { Send("coin_appear_alert_pv", CoinLevel(levelId)); }

void GameAnalytics::CoinLevelHeadphonesGuide(int levelId) { Send("coin_headphones_pv", CoinLevel(levelId)); }

void GameAnalytics::CoinLevelStartGuide(int levelId) { Send("coin_ready_start_pv", CoinLevel(levelId)); }

void GameAnalytics::CoinLevelGamePlay(int levelId) { Send("coin_game_play_pv", CoinLevel(levelId)); }

// isSuccess and music are plain ints sent as given. They do not pass through Flag, so a value
// other than 0 or 1 would reach the event unchanged.
void GameAnalytics::CoinLevelEnd(int levelId, int isSuccess, int speed, int count, int music) {
    Send("coin_end", CoinLevel(levelId, {{"is_success", static_cast<std::int64_t>(isSuccess)},
                                         {"speed", static_cast<std::int64_t>(speed)},
                                         {"collect_num", static_cast<std::int64_t>(count)},
                                         {"music_open", static_cast<std::int64_t>(music)}}));
}

// coin_level_id comes first and `which` follows, because CoinLevel appends the extras behind the
// level.
void GameAnalytics::CoinLevelGetRewards(int levelId, int which) {
    Send("coin_get_rewards_pv", CoinLevel(levelId, {{"which", static_cast<std::int64_t>(which)}}));
}

void GameAnalytics::CoinLevelRevival(int levelId) { Send("coin_revival_click", CoinLevel(levelId)); }

void GameAnalytics::CoinLevelPause(int levelId) { Send("coin_pause_pv", CoinLevel(levelId)); }

void GameAnalytics::CoinLevelCountDown(int levelId) { Send("coin_game_resume_pv", CoinLevel(levelId)); }

void GameAnalytics::CoinLevelWinAnim(int levelId) { Send("coin_game_congr_pv", CoinLevel(levelId)); }

void GameAnalytics::CoinLevelGetDouble(int levelId) { Send("coin_getx2_click", CoinLevel(levelId)); }

// `which` holds a number here but text in the tutorial events, so the key has to be read together
// with the event name.
void GameAnalytics::SendBehaviorDone(int id) {
    Send("behavior_done", {{"which", static_cast<std::int64_t>(id)}});
    engine::Console::Log("UserActionAnalytics  behavior_done:" + std::to_string(id));
}

// The view is copied twice, once for the event and once for the log line, because a string_view
// cannot be joined to a std::string with + here.
void GameAnalytics::SendPopBySwitch(std::string_view s) {
    Send("pop_by_switch", {{"shoot_id", std::string(s)}});
    engine::Console::Log("UserActionAnalytics  pop_by_switch:" + std::string(s));
}

// The log line puts four spaces between id and count: id "7" with count 2 gives "pop_by_bounce:7
// 2" after the prefix.
void GameAnalytics::SendPopByBounce(std::string_view s, int count) {
    Send("pop_by_bounce", {{"shoot_id", std::string(s)}, {"count", static_cast<std::int64_t>(count)}});
    engine::Console::Log("UserActionAnalytics  pop_by_bounce:" + std::string(s) + "    " + std::to_string(count));
}

// Same shape as SendPopByBounce; the event name is what separates dropped bubbles from bounced
// pops.
void GameAnalytics::SendDrop(std::string_view s, int count) {
    Send("drop", {{"shoot_id", std::string(s)}, {"count", static_cast<std::int64_t>(count)}});
    engine::Console::Log("UserActionAnalytics  drop:" + std::string(s) + "    " + std::to_string(count));
}

} // namespace game
