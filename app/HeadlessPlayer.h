#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/foundation/board/ShooterMode.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class SceneObject;
} // namespace engine

namespace game {
class BubbleShooter;
class BubbleTable;
namespace play {
class Session;
}
} // namespace game

namespace game::app {

/// A scripted player for the headless game. It drives the play scene through the same pointer
/// input a finger gives (press near the gun, drag towards the aim, release) on the engine's
/// manual clock, one frame of 1/60 s between actions. For each shot it sweeps the aim limit
/// through the shooter's own tracing, scores every distinct landing seat by what a bubble of the
/// current colour would burst and drop there, and shoots the best; ties go to a seeded engine, so
/// a run with the same seed repeats. Every booster the play offers (in the level's boosters, with
/// a count in the profile or charged by combos) is scored over the same sweep through the
/// shooter's own preview of its cells; when one beats the best bubble shot the player arms it as
/// the bottom bar's button does (ID_SKILL_EVENT), waits for it to be ready, then aims and fires.
/// On the level map it taps the play button and then the level-start window's play button, as
/// touches. Any other window that opens is answered by one rule over the open windows, topmost
/// first, as a player who pays nothing: by the control the window itself names (its close or
/// no-thanks control, or the one that takes a free reward); a window that names none ends the run.
/// Main thread only.
class HeadlessPlayer {
public:
    static constexpr double FrameSeconds = 1.0 / 60.0;
    /// Frames a shot's aim is held, once drawn, before the release, where the play is watched.
    static constexpr int WatchedAimHoldFrames = 6;
    /// Game time stepped after the last play, for its closing presentation.
    static constexpr double EndOfPlaySeconds = 3.0;
    /// Frames the player waits for the victory window to open and take its tap.
    static constexpr int VictoryWindowFrameCap = 60 * 20;
    /// Frames a result line waits at most for its level record's write (slow storage waits in real time too).
    static constexpr int RecordSaveFrameCap = 60 * 60;
    static constexpr int VictoryTapEveryFrames = 30;
    /// Frames between two taps on the level map (its play button, the level-start window's).
    static constexpr int MapTapEveryFrames = 30;
    /// Frames on the map after the catalogue's last win before the run may end there.
    static constexpr int MapSettleFrames = 30;
    /// Frames between two taps on a window's declared control, and how long it may stay open after them.
    static constexpr int AnswerTapEveryFrames = 30;
    static constexpr int AnswerFrameCap = 60 * 30;
    /// Degrees between two traced aims of the sweep.
    static constexpr float SweepStep = 0.5f;
    /// Frames one play of a level may take before the run gives up (20 minutes of game time).
    static constexpr int DefaultFrameCap = 60 * 60 * 20;

    /// What to do once a level has ended and more are to be played.
    enum class Continue {
        NextOrRetry, ///< the next level after a victory, the same one again after a defeat
        Stop,        ///< the run ends with the first play that ends
    };

    struct Options {
        std::uint32_t seed = 1;
        bool show = false; ///< print the board after every shot
        int frameCap = DefaultFrameCap;
        bool takeShots = true; ///< false: the shots come from elsewhere (a replay) and the player only watches
        /// Frames each aim is held before the release, as a finger would, so watched frames show the
        /// track. 0 (unwatched runs): the game time of a shot stays what the seeded results were made with.
        int aimHoldFrames = 0;
        /// Play counts levels passed rather than plays: a defeat is retried within the count, until
        /// one level was lost defeatsInARowCap times in a row.
        bool countLevelsWon = false;
        int defeatsInARowCap = 100;
        std::ostream* out = nullptr; ///< result lines and boards; nowhere when null
        /// The first play is the daily challenge, from the home bar's button; the run ends on the map
        /// once its windows and guides are done.
        bool challenge = false;
        /// A failure outside the play that ends the run once it is set (a frame picture not written);
        /// watched every frame when given.
        const std::string* stopReason = nullptr;
    };

    /// The end of one play of a level.
    struct Result {
        int level = 0; ///< 1-based, as the player sees it
        bool victory = false;
        int score = 0;
        int stars = 0;
        int bulletsUsed = 0;
        int shots = 0; ///< releases the player made
        int boostersUsed = 0;
    };

    /// What a bubble landing on a seat would do, judged on a copy of the field.
    struct Landing {
        int burst = 0;   ///< bubbles the flood fill bursts (groups of 3 or more; the shot included)
        int dropped = 0; ///< bubbles left hanging from nothing afterwards
        int sameColourNeighbours = 0;
        bool bigCoin = false; ///< the bubble would touch a coin level's big coin, which ends the level
        double Value() const noexcept;
    };

    struct Aim {
        float angle = 0; ///< degrees from straight up, positive to the left
        int seat = -1;   ///< the landing seat the sweep found, −1 for none
        Landing landing;
    };

    /// The best aim of one booster: what its preview's cells would burst and drop.
    struct BoosterAim {
        ShooterMode mode = ShooterMode::Bubble;
        float angle = 0;
        int cells = 0; ///< the cells the preview marks
        Landing landing;
    };

    struct Outcome {
        std::vector<Result> results;
        std::string error;         ///< why the run stopped early; empty when every level was played
        bool catalogueEnd = false; ///< the catalogue's last level was won, so the run ended there
        bool Finished() const noexcept { return error.empty(); }
    };

    /// What the window rule did in one frame.
    struct WindowStep {
        enum class Kind {
            Clear,        ///< no window waits on the player (or the play's own steps answer the top one)
            Answering,    ///< the top window's control was tapped, or is about to be: the play waits
            Unanswerable, ///< the top window names no answer, or its control did not close it
        };
        Kind kind = Kind::Clear;
        std::string window;
    };

    explicit HeadlessPlayer(Options options);

    /// Seeds the game's own random draws (the field's pickers, the bullet colours, the falling
    /// motion, the reward flights), so that with the player's seed a whole run repeats.
    static void SeedGame(std::uint32_t seed);

    /// Steps the engine until `levels` plays have ended (victory or defeat; with countLevelsWon,
    /// until `levels` were won), continuing after each as `then` says, or until the catalogue's
    /// last level was won. Stops early, with the reason in the outcome, when a play exceeds the frame
    /// cap (a play that never ends, or a game that never reaches a play).
    Outcome Play(engine::Engine& engine, int levels, Continue then = Continue::NextOrRetry);

    /// One shot as the player takes it when the shooter is ready: the best aim (or the best
    /// booster, armed first), then the press, the drag and the release, a frame apart. False
    /// (nothing fired) when there is no aim or the play moved on while a booster was armed.
    bool TakeShot(engine::Engine& engine, play::Session& session);
    /// Taps the open victory window's way on (next, or the coin window's collect); true once
    /// the window it tapped has gone.
    bool TapVictoryNext(int waitedFrames);
    /// After a defeat: declines the revive on "UI_OutBubbles" (and the store's offer after a hard
    /// level), then taps retry on "UI-FailedDialog"; true once that window has gone.
    bool TapDefeatRetry(int waitedFrames);

    /// On the level map: taps the play button of the player's top level and, once "UI_Start" is
    /// open, its play button (every MapTapEveryFrames frames until the tap is taken).
    void TapThroughMap(int waitedFrames);
    /// After the catalogue's last win, on the map: its road is built and its guides and windows
    /// are done, so the run may end.
    bool MapGuidesDone(int waitedFrames) const;
    /// On the level map before a level started by other means (a replay): closes the level-start
    /// window rather than take its offer; true once the map's guides and windows are done, as
    /// MapGuidesDone says. The other windows are AnswerWindows' to answer first.
    bool MapClear(int waitedFrames);
    /// While the map's level-start window is open, taps its close (every MapTapEveryFrames frames);
    /// false when it is not open.
    bool CloseStartWindow(int waitedFrames);

    /// The one rule over the open windows, topmost first, by each window's own answer: a window
    /// to decline or whose free reward to take has its control tapped (every AnswerTapEveryFrames
    /// frames while it stays), with one line per answer ("  declined UI-NoAdsWindow"); a window
    /// that closes by itself or that the play's own steps answer is left to them.
    WindowStep AnswerWindows();
    /// The open windows, topmost first, for a message: "UI-NoAdsWindow, UI_Start" or "none".
    static std::string OpenWindowsText();
    /// Why `name` (a file of the data folder) is not on disk as its latest write left it: "playerprefs.json
    /// (reason)", as SaveFailures keeps it; nothing while its latest write succeeded.
    static std::string NotSaved(std::string_view name);

    /// The best aim for the current bullet over the sweep of the shooter's aim limit; the field is
    /// left as it was. None when the gun has no bullet.
    std::optional<Aim> ChooseAim(BubbleShooter& shooter, const BubbleTable& table);

    /// The boosters the play offers now: in the level's boosters, with a count in the profile or
    /// charged by combos (bomb and rocket). Order: bomb, rainbow, laser, rocket.
    static std::vector<ShooterMode> OfferedBoosters();
    /// The offered booster whose best preview beats `bubbleValue`, the best bubble shot's value,
    /// over the sweep; none when no booster does. The field is left as it was.
    std::optional<BoosterAim> ChooseBooster(BubbleShooter& shooter, const BubbleTable& table, double bubbleValue);
    /// What bursting these cells would burst (the cells holding a bubble) and drop.
    static Landing EvaluateCells(const BubbleTable& table, const std::vector<int>& cells);

    /// What a bubble of `color` placed on `seat` would burst and drop; `table` is not changed.
    static Landing Evaluate(const BubbleTable& table, int seat, int color);
    /// The field as text: one line per row, 11 cells, odd rows offset by half a cell; `ansi`
    /// colours the plain colours.
    static std::string BoardText(const BubbleTable& table, bool ansi);
    /// A world point on the aim line at `degrees` from the gun, far enough out to lie above the
    /// gun's up line (a press below it would bend the aim).
    static engine::Vector3 AimPoint(const BubbleShooter& shooter, float degrees);
    /// Where a world point shows on the application's screen (pixels, origin bottom-left).
    static engine::Vector2 ScreenOf(engine::Vector3 world);

    /// While a level-start guide runs, its own steps instead of an ordinary shot: on the gesture
    /// overlay, once its lock is gone, a touch that drags to the chosen aim and lifts through the
    /// overlay; on the switch overlay and a booster's spotlight, once the shooter is ready, a tap
    /// on its button; on the treasure spotlight a tap on its button. Answers the shots fired (0 or
    /// 1); nothing while the guide still holds the screen.
    int AnswerTutorial(engine::Engine& engine, play::Session& session);
    /// A booster-charge guide runs, or a booster's spotlight still covers the play.
    static bool BoosterGuideUp(const play::Session& session);

private:
    class PlayRun;
    void Shoot(engine::Engine& engine, play::Session& session, float angle);
    /// A finger's drag through the player's touches: down at `from`, over to `to` and held there
    /// for the aim's hold frames, then lifted (the lift lands in the next frame).
    void Drag(engine::Engine& engine, engine::Vector2 from, engine::Vector2 to);
    /// Posts the booster's button event and steps until the shooter is ready in that mode.
    bool Arm(engine::Engine& engine, play::Session& session, ShooterMode mode);
    void Show(const play::Session& session, const std::string& heading);
    void Print(const std::string& line);
    /// True once `ready` has held for the aim's hold frames, as a finger would wait (the count
    /// starts again after); a frame that is not ready starts it again too.
    bool HeldReady(bool ready);
    /// Taps the guide overlay's button at `path` and prints `line`, once `ready` has held for the
    /// aim's hold frames, as a finger would wait. Answers false while it still waits.
    bool TapGuideButton(engine::Engine& engine, engine::SceneObject& overlay, std::string_view path,
                        const std::string& line, bool ready);
    /// Steps frames while the level record's write is under way, so the result line follows it onto the
    /// disk. Why the records are not on disk (the file and the reason), or nothing when they are.
    std::string AwaitLevelRecord(engine::Engine& engine);
    /// At a defeat: the "DefeatFreeOn" rewarded offer (from 3, 6 s), waited for and printed.
    void TakeDefeatRewardOffer(engine::Engine& engine, int level);
    static constexpr float DefeatOfferTimeout = 6.0f;
    static constexpr int DefeatOfferFrom = 3;
    /// The offer's 6 s and a rewarded page's countdown, with room to spare.
    static constexpr int DefeatOfferFrameCap = 60 * 60;

    Options m_options;
    std::mt19937 m_random;
    bool m_victoryWindowSeen = false;
    bool m_startWindowSeen = false;
    /// A victory window led to the map, whose level-start guide opens "UI_Start" by itself.
    bool m_ownStartWindowDue = false;
    /// The map's play button was tapped on this visit of the map.
    bool m_mapButtonTapped = false;
    bool m_challengeTapped = false;
    bool m_failedWindowSeen = false;
    std::string m_lastShot; ///< what the last shot aimed at, for the board display
    /// The window the rule is answering, the frames since it began and whether its line was printed.
    engine::Handle<engine::SceneObject> m_answering;
    int m_answerFrames = 0;
    bool m_answerPrinted = false;
    int m_boostersUsed = 0; ///< in the current play
    /// Frames a level-start guide has been ready for the player's answer (the watched run lets
    /// the finger and the spotlight show a moment first).
    int m_tutorialReadyFrames = 0;
};

} // namespace game::app
