#pragma once

#include "game/foundation/LevelProps.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class AsyncSemaphore;
class BubbleComponent;
class BubbleShooter;
class BubbleTable;

namespace play {

/// What a play of a level asks of the services around it that live in the layers above the level
/// play (sound, windows, ads, store, analytics and telemetry, progression, tutorials) and of the
/// play's own parts built apart from the session (bullet tables, ability evaluation, dynamic
/// difficulty, level-end presentation, cancel line). Each owner installs its functions when it
/// starts; an empty function does nothing and a query without one answers no (false, 0, nullptr).
/// Main thread only.
struct SessionServices {
    // Replay command kinds, as the shot recorder stores them.
    static constexpr int InputClick = 1;
    static constexpr int ClickCancel = 5;
    static constexpr int ClickSwitch = 6;
    static constexpr int GuideTriggerPlayLevel = 1;
    static constexpr int StarStateIntercept = 2; ///< the top bar's star state: the next score stops a flying star

    // Sound.
    std::function<void(bool isBattle)> ChangeBgMusic;
    std::function<void()> OnLevelMessageBubble;

    // Windows and screens.
    /// The loading screen is up.
    std::function<bool()> IsLoadUIShown;
    /// Closes the loading screen, then runs the action (at once when none is up).
    std::function<void(std::function<void()> action)> CloseLoadUI;
    /// The start-up screen object while it exists, else nullptr.
    std::function<engine::SceneObject*()> LauncherGO;
    /// Forgets the start-up screen object (after it was deactivated).
    std::function<void()> ClearLauncherGO;
    std::function<void(bool show)> TopUIActive;
    std::function<void(int state)> SetTopUIStarState;
    /// The defeat window's count of paid revives in this play back to 0.
    std::function<void()> ResetDefeatReviveCount;

    // Ads and store.
    std::function<void(int level)> BannerWithExtraLocalParams;
    std::function<void(const std::string& scene)> ShowBanner;
    std::function<void(bool isDialog, int level)> ShowSpecialOffer;
    std::function<void()> ShowStarterPack;

    // Move telemetry and the developer replay.
    std::function<void(int level, bool isTry)> NewUserStartLevel; ///< try count, move count, level
    std::function<void()> NewUserEachRound;
    /// A try count other than 1: the level is being played again.
    std::function<bool()> IsRetryTry;
    std::function<bool()> IsGameReplay;
    std::function<void(int level)> ReplayStartLevel;
    std::function<void()> ReplayStartRound;
    std::function<void()> ReplayStartExcCommand;
    std::function<void(int commandType, int clickType, float x, float y)> ReplaySetCommand;

    // Progression.
    std::function<void()> ClearCoinExplose;
    std::function<void(int level, bool replay)> SendDailyChallengeLevelPv;
    std::function<void()> ResetCoinCount;
    std::function<void()> TaskSystemStartLevel;

    // Tutorials.
    /// Records the bubble's guide keys (special colours, attachments, decorators).
    std::function<void(const BubbleComponent& bubble)> AttachFlags;
    std::function<void(int trigger, std::vector<engine::SceneObject*> args)> TriggerGuide;
    /// The star tutorial's level, and the star count it records.
    std::function<int()> StarGuideLevel;
    std::function<void(int stars)> SetStarGuideCount;

    // The play's own parts built apart from the session.
    std::function<void(BubbleTable& table)> BulletFactoryOnNewLevelLoaded;
    /// The bullet-count tables are live for this player.
    std::function<bool()> OpenDDAExperiment;
    /// The bullet count of a catalogue level for the player's average ability score (≤ 0: none).
    std::function<int(int catalogueIndex)> AbilityBullets;
    std::function<void(int catalogueIndex, int bullets)> SaveDDAConfig;
    std::function<void(BubbleTable& table, BubbleShooter* shooter)> RefreshDynamicDifficulty;
    std::function<void()> ResetSkipSkill;
    std::function<void()> CancelLineEnterGame;
    /// Links a coin level's big coin: the main bubble and its edge bubbles.
    std::function<void(BubbleComponent& main, const std::vector<BubbleComponent*>& edges)> LinkBigCoin;

    // ---- shoot-mode seams ----
    // Sound of the shots and the armed boosters.
    std::function<void()> OnBubbleEmission;
    std::function<void()> OnBmobSkillTouch;
    std::function<void()> OnRainbowSkillTouch;
    std::function<void()> OnHLaserTouch;
    std::function<void()> OnHLaserShoot;
    std::function<void()> OnRocketTouch;
    std::function<void()> OnRocketShoot;
    std::function<void()> OnRocketFly;
    /// The player's sound switch; unfilled, the sound is off (an armed booster's loop stays silent).
    std::function<bool()> SoundEnable;
    /// The bomb's explosion sound ("se_st_bomb_explode") and the laser's ("se_st_lighting").
    std::function<void()> OnBmobSkillExplose;
    std::function<void()> OnHLaserBoom;
    /// The bottom booster menu shown or hidden, and its cancel button.
    std::function<void(bool show, bool showCancel)> ToggleMenu;
    /// A free booster was used on the level (1-based).
    std::function<void(int level)> UseFreeBmob;
    std::function<void(int level)> UseFreeRocket;
    // Move telemetry of a shot.
    std::function<void(int color)> NewUserBulletColor;
    std::function<void(int count)> UserFallCount;
    std::function<void(int seat)> NewUserSeatPosition;
    std::function<void(bool removed)> NewUserIsRemove;
    /// One more bubble removed by the shot (a rocket's hits are counted as they burst).
    std::function<void(int count)> NewUserAddMissCount;
    /// The shot's mode (a ShooterMode value) and the player's bomb, paint, h-laser and v-laser counts.
    std::function<void(int mode, std::vector<int> propCount)> NewUserUseProp;
    // ---- end of shoot-mode seams ----

    // ---- cascade seams ----
    // Encouragement words.
    /// The loop's hit count; the words' level rises with it.
    std::function<void(int hitCount)> InspireEliminate;
    /// The bubbles that fall in a loop.
    std::function<void(int count)> InspireDrop;
    /// The highest encouragement level raised since the last read, −1 for none; reading resets it.
    std::function<int()> InspireCommand;

    // Wave sounds of a shot that matched nothing.
    std::function<void()> OnIceWave;
    std::function<void()> OnStoneWave;
    std::function<void()> OnBubbleWave;

    // New-player move telemetry around the shot's flood fill.
    std::function<void(bool isRemove)> NewUserSetIsRemove;
    std::function<void()> NewUserStartRemoveBubble;
    std::function<void(int missCount)> NewUserSetMissCount;
    /// The play-behaviour census of the shot's same-coloured groups: groups of one, groups of more.
    std::function<void(int orphans, int connections)> SetUserActionConnections;

    // The quicksand bubble.
    /// The quicksand bubble among the bubble's neighbours, or nullptr.
    std::function<BubbleComponent*(const BubbleTable& table, const BubbleComponent& bubble)> QueryQuickSandComponent;
    /// The quicksand swallows the bubble; it completes the semaphore, then runs the action, once done.
    std::function<void(BubbleComponent& quickSand, BubbleComponent& bubble, std::function<void()> action,
                       std::shared_ptr<AsyncSemaphore> semaphore)>
        SwallowBubble;
    // ---- end of cascade seams ----

    // ---- combo seams ----
    /// A tutorial of any trigger is running.
    std::function<bool()> IsGuiding;
    /// The booster-collected tutorial (trigger PROP_COLLECTED) with the booster, the charge's
    /// count and the parent of tutorial overlays.
    std::function<void(LevelProps prop, int count, engine::SceneObject* uiParent)> TriggerPropCollected;
    /// The bought booster's flight into its button; `callback` runs after the flight. Without the
    /// flight the callback runs at once.
    std::function<void(LevelProps prop, std::function<void()> callback)> PlayBuyPropFlayAnimation;
    // ---- end of combo seams ----

    // ---- end-of-play seams ----
    static constexpr int StarStateNotFly = 1; ///< the top bar's star state: the bonus score flies no star

    // Sound effects of the end of a play.
    std::function<void()> OnSuccessFulCustoms;
    std::function<void()> OnVictoryTextreMinder;
    std::function<void()> OnDefeat;

    // Windows and the top bar.
    /// The full-screen input lock (a flag, not a count).
    std::function<void()> Lock;
    std::function<void()> UnLock;
    /// Shows the loading screen and runs the action once it covers the screen. Without it the
    /// action runs at once.
    std::function<void(std::function<void()> action)> OpenLoadUI;
    std::function<void()> CancelStarAnimation;

    // Ads: shows the interstitial due before the victory window, then posts ID_UI_VICTOTY. Without
    // it the event is posted at once.
    std::function<void()> TriggerVictory;

    // Progression.
    std::function<void()> CompleteDailyChallenge;
    std::function<void(int level, int stars, int bullets)> SendDailyChallengeSuccessPv;
    /// Clears the weekly sign-in guide's skip-once flag.
    std::function<void()> ClearWeekSignIgnoreOnce;

    // Analytics and telemetry; levels are 1-based.
    std::function<void(int level, int stars, int scores, int durationSeconds, int usedBullet, int propsCount,
                       bool replay)>
        OnVictoryEvent;
    std::function<void(const std::string& level)> SkipVictory;
    std::function<void(int level)> ToppestLevelChanged;
    std::function<void()> SetEachLevel;
    std::function<void()> ReplayEndLevel;

    // The play's own parts built apart from the session.
    /// The ability evaluation's record of a won level: catalogue index and bullets consumed.
    std::function<void(int catalogueIndex, int consumeBullets)> AbilitySaveData;
    /// The dynamic difficulty's defeat update; installed only while it is active.
    std::function<void(int level)> DynamicDifficultyOnFailed;
    // ---- end of end-of-play seams ----
};

} // namespace play
} // namespace game
