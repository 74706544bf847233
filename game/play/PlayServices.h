#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/foundation/board/LevelProps.h"
#include "runtime/core/Hooks.h"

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
class ISelectionPool;
struct Level;
struct PlayPools;

/// The coin level's big coin as the aim markers see it: its cell and its own marker object.
struct BigCoinSelection {
    int id = -1;
    engine::Handle<engine::SceneObject> selectionGo;
    /// The cells of its edge bubbles: aiming a booster at one marks the big coin's own cell.
    std::vector<int> edgeIds;
};

namespace play {

/// What the play of a level asks of the layers above it (sound, windows, ads, store, analytics and
/// telemetry, progression, tutorials, the playground's pools) and of the play's own parts that are
/// not built yet (ability evaluation, dynamic difficulty, cancel line; they become direct calls
/// when they are). Each answering layer fills its seams in its install function (docs/seams.md);
/// an empty seam does nothing and a query without one answers no (false, 0, nullptr). Main thread
/// only.
struct PlayServices final : hooks::SeamSet {
    static PlayServices& Get();

    template <typename F>
    using Seam = hooks::Seam<F>;

    // Replay command kinds, as the shot recorder stores them.
    static constexpr int InputClick = 1;
    static constexpr int ClickCancel = 5;
    static constexpr int ClickSwitch = 6;
    static constexpr int StarStateFly = 0;       ///< the top bar's star state: earned stars fly into their marks
    static constexpr int StarStateIntercept = 2; ///< the top bar's star state: the next score stops a flying star

    // Sound.
    Seam<void(bool isBattle)> ChangeBgMusic{*this, "ChangeBgMusic"};

    // Windows and screens.
    /// The loading screen is up.
    Seam<bool()> IsLoadUIShown{*this, "IsLoadUIShown"};
    /// Closes the loading screen, then runs the action (at once when none is up).
    Seam<void(std::function<void()> action)> CloseLoadUI{*this, "CloseLoadUI"};
    Seam<void(bool show)> TopUIActive{*this, "TopUIActive"};
    Seam<void(int state)> SetTopUIStarState{*this, "SetTopUIStarState"};
    /// The defeat window's count of paid revives in this play back to 0.
    Seam<void()> ResetDefeatReviveCount{*this, "ResetDefeatReviveCount"};

    // Ads and store.
    Seam<void(int level)> BannerWithExtraLocalParams{*this, "BannerWithExtraLocalParams"};
    Seam<void(const std::string& scene)> ShowBanner{*this, "ShowBanner"};
    Seam<void(bool isDialog, int level)> ShowSpecialOffer{*this, "ShowSpecialOffer"};
    Seam<void()> ShowStarterPack{*this, "ShowStarterPack"};

    // Move telemetry and the developer replay.
    Seam<void(int level, bool isTry)> NewUserStartLevel{*this, "NewUserStartLevel"}; ///< try count, move count, level
    Seam<void()> NewUserEachRound{*this, "NewUserEachRound"};
    /// A try count other than 1: the level is being played again.
    Seam<bool()> IsRetryTry{*this, "IsRetryTry"};
    Seam<bool()> IsGameReplay{*this, "IsGameReplay"};
    Seam<void(int level)> ReplayStartLevel{*this, "ReplayStartLevel"};
    Seam<void()> ReplayStartRound{*this, "ReplayStartRound"};
    Seam<void()> ReplayStartExcCommand{*this, "ReplayStartExcCommand"};
    Seam<void(int commandType, int clickType, float x, float y)> ReplaySetCommand{*this, "ReplaySetCommand"};
    /// A pointer down, move or up on the shooter at a world point; `isTouchEnd` for the up.
    Seam<void(float x, float y, bool isTouchEnd)> ReplayTouch{*this, "ReplayTouch"};
    /// A shot leaves the gun, before its shoot mode runs (the aim, the bullets and the field as fired).
    Seam<void(BubbleShooter& shooter)> ShotFired{*this, "ShotFired"};
    /// The shooter's round has completed; `bubbleShot` when the shot was a bubble, not a booster.
    Seam<void(bool bubbleShot)> RoundCompleted{*this, "RoundCompleted"};
    /// The player swapped the two bullets.
    Seam<void()> BulletSwitched{*this, "BulletSwitched"};

    // Progression.
    Seam<void()> ClearCoinExplose{*this, "ClearCoinExplose"};
    Seam<void(int level, bool replay)> SendDailyChallengeLevelPv{*this, "SendDailyChallengeLevelPv"};
    Seam<void()> ResetCoinCount{*this, "ResetCoinCount"};
    Seam<void()> TaskSystemStartLevel{*this, "TaskSystemStartLevel"};

    // Tutorials.
    /// Records the bubble's guide keys (special colours, attachments, decorators).
    Seam<void(const BubbleComponent& bubble)> AttachFlags{*this, "AttachFlags"};
    /// The star tutorial's level, and the star count it records.
    Seam<int()> StarGuideLevel{*this, "StarGuideLevel"};
    Seam<void(int stars)> SetStarGuideCount{*this, "SetStarGuideCount"};
    /// An in-level tutorial applies to the level (the dynamic difficulty leaves such a level as it is).
    Seam<bool(const Level& level)> LevelGuideAttachFlags{*this, "LevelGuideAttachFlags"};

    // The play's own parts built apart from the session.
    Seam<void()> CancelLineEnterGame{*this, "CancelLineEnterGame"};
    /// Links a coin level's big coin: the main bubble and its edge bubbles.
    Seam<void(BubbleComponent& main, const std::vector<BubbleComponent*>& edges)> LinkBigCoin{*this, "LinkBigCoin"};

    // Sound of the shots and the armed boosters.
    /// The player's sound switch; unfilled, the sound is off (an armed booster's loop stays silent).
    Seam<bool()> SoundEnable{*this, "SoundEnable"};
    /// The bottom booster menu shown or hidden, and its cancel button.
    Seam<void(bool show, bool showCancel)> ToggleMenu{*this, "ToggleMenu"};
    // Move telemetry of a shot.
    Seam<void(int color)> NewUserBulletColor{*this, "NewUserBulletColor"};
    Seam<void(int count)> UserFallCount{*this, "UserFallCount"};
    Seam<void(int seat)> NewUserSeatPosition{*this, "NewUserSeatPosition"};
    Seam<void(bool removed)> NewUserIsRemove{*this, "NewUserIsRemove"};
    /// One more bubble removed by the shot (a rocket's hits are counted as they burst).
    Seam<void(int count)> NewUserAddMissCount{*this, "NewUserAddMissCount"};
    /// The shot's mode (a ShooterMode value) and the player's bomb, paint, h-laser and v-laser counts.
    Seam<void(int mode, std::vector<int> propCount)> NewUserUseProp{*this, "NewUserUseProp"};

    // Encouragement words.
    /// The loop's hit count; the words' level rises with it.
    Seam<void(int hitCount)> InspireEliminate{*this, "InspireEliminate"};
    /// The bubbles that fall in a loop.
    Seam<void(int count)> InspireDrop{*this, "InspireDrop"};
    /// The highest encouragement level raised since the last read, −1 for none; reading resets it.
    Seam<int()> InspireCommand{*this, "InspireCommand"};

    // Wave sounds of a shot that matched nothing.

    // New-player move telemetry around the shot's flood fill.
    Seam<void(bool isRemove)> NewUserSetIsRemove{*this, "NewUserSetIsRemove"};
    Seam<void()> NewUserStartRemoveBubble{*this, "NewUserStartRemoveBubble"};
    Seam<void(int missCount)> NewUserSetMissCount{*this, "NewUserSetMissCount"};
    Seam<void(int id)> NewUserRemoveBubble{*this, "NewUserRemoveBubble"};
    /// The play-behaviour census of the shot's same-coloured groups: groups of one, groups of more.
    Seam<void(int orphans, int connections)> SetUserActionConnections{*this, "SetUserActionConnections"};

    // The quicksand bubble.
    /// The quicksand bubble among the bubble's neighbours, or nullptr.
    Seam<BubbleComponent*(const BubbleTable& table, const BubbleComponent& bubble)> QueryQuickSandComponent{
        *this, "QueryQuickSandComponent"};
    /// The quicksand swallows the bubble; it completes the semaphore, then runs the action, once done.
    Seam<void(BubbleComponent& quickSand, BubbleComponent& bubble, std::function<void()> action,
              std::shared_ptr<AsyncSemaphore> semaphore)>
        SwallowBubble{*this, "SwallowBubble"};

    /// The bought booster's flight into its button; `callback` runs after the flight. Without the
    /// flight the callback runs at once.
    Seam<void(LevelProps prop, std::function<void()> callback)> PlayBuyPropFlayAnimation{*this,
                                                                                         "PlayBuyPropFlayAnimation"};

    static constexpr int StarStateNotFly = 1; ///< the top bar's star state: the bonus score flies no star

    // Sound effects of the end of a play.

    // Windows and the top bar.
    /// Shows the loading screen and runs the action once it covers the screen. Without it the
    /// action runs at once.
    Seam<void(std::function<void()> action)> OpenLoadUI{*this, "OpenLoadUI"};
    Seam<void()> CancelStarAnimation{*this, "CancelStarAnimation"};
    /// Opens a guide window with its text key and picture key; the window runs the action 2 s of
    /// real time after it has loaded. Without it the flurry's stand-in waits those 2 s itself.
    Seam<void(const std::string& window, const std::string& text, const std::string& picture,
              std::function<void()> action)>
        OpenGuideDialog{*this, "OpenGuideDialog"};

    // Ads: shows the interstitial due before the victory window, then posts ID_UI_VICTOTY. Without
    // it the event is posted at once.
    Seam<void()> TriggerVictory{*this, "TriggerVictory"};

    // Progression.
    Seam<void()> CompleteDailyChallenge{*this, "CompleteDailyChallenge"};
    Seam<void(int level, int stars, int bullets)> SendDailyChallengeSuccessPv{*this, "SendDailyChallengeSuccessPv"};
    /// Clears the weekly sign-in guide's skip-once flag.
    Seam<void()> ClearWeekSignIgnoreOnce{*this, "ClearWeekSignIgnoreOnce"};

    // Telemetry; levels are 1-based. The analytics events go straight to game::Analytics.
    Seam<void()> SetEachLevel{*this, "SetEachLevel"};
    Seam<void()> ReplayEndLevel{*this, "ReplayEndLevel"};

    // The playground's pools, which live in the layer above the play.
    /// The play objects' record of the pools, or nullptr: then the objects remove themselves
    /// instead of returning to a pool.
    Seam<PlayPools*()> ObjectPools{*this, "ObjectPools"};
    /// The pool of selection markers (cell highlights) the aim track uses, or nullptr.
    Seam<ISelectionPool*()> SelectionPool{*this, "SelectionPool"};
    /// The coin level's big coin while it runs; unfilled, no coin (id −1).
    Seam<BigCoinSelection()> BigCoinLookup{*this, "BigCoinLookup"};

private:
    PlayServices() : SeamSet("PlayServices") {}
};

} // namespace play
} // namespace game
