#include "app/HeadlessPlayer.h"

#include "app/PlayScene.h"
#include "app/WindowTaps.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacing.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/SaveFailures.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Visibility.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldRandom.h"
#include "game/field/board/RoundResult.h"
#include "game/field/board/TableAlgorithm.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/motion/BubbleFallingAnimator.h"
#include "game/field/motion/FallingSettings.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/LogicBase.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/startup/Scenes.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/BulletFactory.h"
#include "game/play/shooter/modes/ShootModeStateMachine.h"
#include "game/play/shooter/modes/ShooterModeExtension.h"
#include "progression/rewards/UIGetRewardLogic.h"
#include "store/game/IconButtonGrid.h"
#include "ui/UiServices.h"
#include "ui/hud/BottomUIComponent.h"
#include "ui/hud/SkillButton.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/map/LevelLoader.h"
#include "ui/windows/UIConfirmDialogLogic.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <ostream>
#include <utility>

namespace game::app {

namespace {

using State = BubbleShooter::ShooterState;

constexpr float DegreesToRadians = std::numbers::pi_v<float> / 180.0f;
/// Where the press starts: this far from the gun towards the aim, well inside the drag threshold.
constexpr float PressOffset = 0.05f;
/// Values closer than this are a tie.
constexpr double TieEpsilon = 1e-9;

bool Ended(const GameManager* manager) { return manager != nullptr && manager->Finished(); }

int CurrentLevel() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->CurrentLevel : 0;
}

/// ANSI foreground colours of the plain colours 1 to 7 (red, yellow, blue, pink, orange, cyan, green).
constexpr const char* ColourCodes[] = {"", "31", "33", "34", "95", "38;5;208", "36", "32"};
constexpr char ColourLetters[] = {'.', 'R', 'Y', 'B', 'P', 'O', 'C', 'G'};
constexpr const char* ColourNames[] = {"none", "red", "yellow", "blue", "pink", "orange", "cyan", "green"};

/// "red at row 3, column 4: 5 burst, 2 dropped"
std::string Describe(int color, const HeadlessPlayer::Aim& aim) {
    const char* colour = BubbleColorExtension::SimpleColorBubble(color) ? ColourNames[color] : "special";
    if (aim.seat < 0) {
        return fmt::format("{} straight up, no landing seat", colour);
    }
    return fmt::format("{} at row {}, column {} ({:.1f} degrees): {} burst, {} dropped", colour,
                       CellExtension::Row(aim.seat), CellExtension::Column(aim.seat), aim.angle, aim.landing.burst,
                       aim.landing.dropped);
}

const char* BoosterName(ShooterMode mode) {
    switch (mode) {
    case ShooterMode::Bomb: return "bomb";
    case ShooterMode::Nectar: return "rainbow";
    case ShooterMode::Laser: return "laser";
    case ShooterMode::Rocket: return "rocket";
    default: return "booster";
    }
}

/// Frames a booster's entry may take before the player gives up arming it.
constexpr int ArmFrameCap = 60 * 10;
/// Frames a tap through a window's mouse may take to reach its button.
constexpr int WindowTapFrames = 10;
constexpr const char* PlayArea = "the play area";
constexpr const char* PlayScreen = "the play screen";

/// Frames the result waits for falling bubbles to land.
constexpr int FallSettleFrameCap = 60 * 8;

} // namespace

double HeadlessPlayer::Landing::Value() const noexcept {
    if (bigCoin) {
        return 1000.0 + burst + 2.0 * dropped; // the coin level's goal
    }
    if (burst == 0) {
        // Nothing bursts: build towards a group instead of scattering.
        return 0.1 * sameColourNeighbours;
    }
    return burst + 2.0 * dropped;
}

HeadlessPlayer::HeadlessPlayer(Options options) : m_options(options), m_random(options.seed) {}

void HeadlessPlayer::SeedGame(std::uint32_t seed) {
    FieldRandom::Seed(seed);
    BulletFactory::Seed(seed);
    engine::ParticleSystem::SeedRandom(seed); // the effects' own draws, apart from the play's
    // The reward window's coin flights: their lengths decide the frame it closes on.
    progression::UIGetRewardLogic::Random().seed(seed);
    auto falling = std::make_shared<std::mt19937>(seed);
    FallingRandom::SetSource([falling](float min, float max) {
        return min < max ? std::uniform_real_distribution<float>(min, max)(*falling) : min;
    });
}

void HeadlessPlayer::Print(const std::string& line) {
    if (m_options.out != nullptr) {
        *m_options.out << line << '\n';
        m_options.out->flush();
    }
}

engine::Vector2 HeadlessPlayer::ScreenOf(engine::Vector3 world) {
    return engine::SceneDrawer::WorldToScreen(world, engine::Application::screenWidth(),
                                              engine::Application::screenHeight());
}

engine::Vector3 HeadlessPlayer::AimPoint(const BubbleShooter& shooter, float degrees) {
    const engine::Vector3 gun = shooter.gameObject()->position();
    const float radians = degrees * DegreesToRadians;
    const engine::Vector3 direction{-std::sin(radians), std::cos(radians), 0};
    // Out to at least 1 unit above the up line, however flat the aim.
    const float rise = std::max(shooter.UpLinePosition - gun.y, 0.0f) + 1.0f;
    const float reach = std::max(5.0f, rise / std::max(direction.y, 0.05f));
    return gun + direction * reach;
}

HeadlessPlayer::Landing HeadlessPlayer::Evaluate(const BubbleTable& table, int seat, int color) {
    Landing landing;
    if (seat < 0) {
        return landing;
    }
    for (int cell : BubbleExtension::GetNeighbors(CellExtension::Row(seat), CellExtension::Column(seat))) {
        if (const BubbleComponent* bubble = table.LiveBubble(cell);
            bubble != nullptr && bubble->CompareColorValue(BubbleColorExtension::ToBubble(color))) {
            ++landing.sameColourNeighbours;
        }
        if (const BubbleComponent* bubble = table.LiveBubble(cell);
            bubble != nullptr &&
            (bubble->ColorType == BubbleColor::BIG_COIN_EDGE || bubble->ColorType == BubbleColor::BIG_COIN_MAIN)) {
            landing.bigCoin = true;
        }
    }
    // A copy of the field with a probe bubble on the seat: the real field and its bubbles are
    // only read.
    BubbleTable copy = table;
    BubbleComponent probe;
    probe.ID = seat;
    probe.ColorType = BubbleColorExtension::ToBubble(color);
    if (!copy.AddBubble(&probe)) {
        return landing;
    }
    Algorithm::TableAlgorithm algorithm(copy);
    std::unique_ptr<Algorithm::RoundResult> result = algorithm.Calculate(&probe);
    if (result == nullptr) {
        return landing;
    }
    if (result->EraseColor()) {
        landing.burst = result->GetColorCount();
        std::vector<int> rings;
        for (int id : result->FlatBubbleIds(INT_MAX, rings)) {
            copy.ClearBubble(id);
        }
        int rows = 0;
        landing.dropped = static_cast<int>(algorithm.CalculateFalling(rows).size());
    }
    Algorithm::RoundResult::Recycle(std::move(result));
    return landing;
}

HeadlessPlayer::Landing HeadlessPlayer::EvaluateCells(const BubbleTable& table, const std::vector<int>& cells) {
    Landing landing;
    BubbleTable copy = table;
    for (int id : cells) {
        if (copy.LiveBubble(id) != nullptr) {
            ++landing.burst;
            copy.ClearBubble(id);
        }
    }
    if (landing.burst > 0) {
        Algorithm::TableAlgorithm algorithm(copy);
        int rows = 0;
        landing.dropped = static_cast<int>(algorithm.CalculateFalling(rows).size());
    }
    return landing;
}

std::vector<ShooterMode> HeadlessPlayer::OfferedBoosters() {
    std::vector<ShooterMode> offered;
    const RoleComponent* role = GameManager::Role();
    if (role == nullptr) {
        return offered;
    }
    const int mask = GameManager::GameData().Props;
    auto offer = [&](ShooterMode mode, int count) {
        if ((mask & static_cast<int>(ShooterModeExtension::Prop(mode))) != 0 && count > 0) {
            offered.push_back(mode);
        }
    };
    offer(ShooterMode::Bomb, role->BoomCount() + role->tempBlombCount);
    offer(ShooterMode::Nectar, role->PaintCount());
    offer(ShooterMode::Laser, role->HLaserCount());
    offer(ShooterMode::Rocket, role->VLaserCount() + role->tempRocketCount);
    return offered;
}

std::optional<HeadlessPlayer::BoosterAim> HeadlessPlayer::ChooseBooster(BubbleShooter& shooter,
                                                                        const BubbleTable& table, double bubbleValue) {
    const std::vector<ShooterMode> offered = OfferedBoosters();
    if (offered.empty()) {
        return std::nullopt;
    }
    std::optional<BoosterAim> best;
    double bestValue = bubbleValue;
    const float limit = shooter.AimLimit();
    const engine::Physics2DQueryScope still;
    for (ShooterMode mode : offered) {
        // Neighbouring aims mostly mark the same cells: each selection is judged once.
        std::map<std::vector<int>, Landing> judged;
        for (float angle = -limit + SweepStep / 2; angle < limit; angle += SweepStep) {
            std::vector<int> cells = shooter.PreviewSelection(mode, AimPoint(shooter, angle)).Items();
            if (cells.empty()) {
                continue;
            }
            std::sort(cells.begin(), cells.end());
            auto found = judged.find(cells);
            if (found == judged.end()) {
                found = judged.emplace(cells, EvaluateCells(table, cells)).first;
            }
            // Strictly better only: the first aim (and booster) of a value keeps it, so no draw is spent.
            if (const double value = found->second.Value(); found->second.burst > 0 && value > bestValue + TieEpsilon) {
                bestValue = value;
                best = BoosterAim{mode, angle, static_cast<int>(cells.size()), found->second};
            }
        }
    }
    shooter.ResetTrackData();
    shooter.OnGestureEnd();
    return best;
}

bool HeadlessPlayer::Arm(engine::Engine& engine, play::Session& session, ShooterMode mode) {
    // A tap on the bottom bar's button, as a finger arms it.
    ui::BottomUIComponent* bar = ui::BottomUIComponent::Current();
    ui::SkillButton* button = bar != nullptr ? bar->GetSkillButton(ui::BottomUIComponent::PropOf(mode)) : nullptr;
    engine::Handle<play::Session> held(&session);
    for (int frame = 0; !TapObject(button != nullptr ? button->gameObject() : nullptr); ++frame) {
        if (frame >= UnseenGraceFrames || !UnseenFailure().empty() || button == nullptr) {
            if (UnseenFailure().empty()) {
                FailUnseen(button != nullptr ? button->gameObject()->name() : BoosterName(mode), "the play screen",
                           "not drawn");
            }
            return false;
        }
        engine::StepAlongsideWorkers(engine, FrameSeconds);
        if (held.Get() == nullptr) {
            return false;
        }
    }
    engine::StepAlongsideWorkers(engine, FrameSeconds); // the tap lands
    // Through a window the tap is a mouse event, which the window reads at the frame's end: it
    // reaches the button a frame or two later.
    for (int frame = 0; HasPlayerTouchSink() && frame < WindowTapFrames; ++frame) {
        BubbleShooter* shooter = held.Get() != nullptr ? held->Shooter() : nullptr;
        const ShootModeStateMachine* machine = shooter != nullptr ? shooter->shootModeStateMachine.Get() : nullptr;
        if (machine == nullptr || machine->CurrentMode() == mode) {
            break;
        }
        engine::StepAlongsideWorkers(engine, FrameSeconds);
    }
    for (int frame = 0; frame < ArmFrameCap; ++frame) {
        BubbleShooter* shooter = held.Get() != nullptr ? held->Shooter() : nullptr;
        const ShootModeStateMachine* machine = shooter != nullptr ? shooter->shootModeStateMachine.Get() : nullptr;
        if (machine == nullptr || machine->CurrentMode() != mode) {
            return false; // refused
        }
        if (shooter->State == State::PREPARED) {
            return true;
        }
        engine::StepAlongsideWorkers(engine, FrameSeconds);
    }
    return false;
}

std::optional<HeadlessPlayer::Aim> HeadlessPlayer::ChooseAim(BubbleShooter& shooter, const BubbleTable& table) {
    const int color = shooter.GetCurrentBulletColor();
    if (color <= 0) {
        return std::nullopt;
    }
    // Every aim of the sweep traced as the shooter traces a drag; the seats with the aims that
    // reach them, in sweep order.
    const float limit = shooter.AimLimit();
    std::map<int, std::vector<float>> seats;
    const engine::Physics2DQueryScope still; // nothing moves while the aim sweeps
    for (float angle = -limit + SweepStep / 2; angle < limit; angle += SweepStep) {
        shooter.DrawBulletTrack(AimPoint(shooter, angle));
        if (const int seat = shooter.Target().trackSeat; seat >= 0 && !shooter.Points().empty()) {
            seats[seat].push_back(angle);
        }
    }
    shooter.OnGestureEnd();

    std::vector<Aim> best;
    double bestValue = -1;
    for (const auto& [seat, angles] : seats) {
        Aim aim;
        aim.seat = seat;
        aim.angle = angles[angles.size() / 2]; // the middle of the aims that reach it
        aim.landing = Evaluate(table, seat, color);
        const double value = aim.landing.Value();
        if (value > bestValue + TieEpsilon) {
            best.clear();
            bestValue = value;
        }
        if (std::abs(value - bestValue) <= TieEpsilon) {
            best.push_back(aim);
        }
    }
    if (best.empty()) {
        Aim up; // no seat anywhere: straight up
        return up;
    }
    // The engine's raw output, not a distribution: the same seed picks the same aim everywhere.
    return best[m_random() % best.size()];
}

bool HeadlessPlayer::TakeShot(engine::Engine& engine, play::Session& session) {
    BubbleShooter* shooter = session.Shooter();
    if (shooter == nullptr) {
        return false;
    }
    // The finger goes down just above the gun: the player waits while something lies over it.
    if (!TouchReaches(ScreenOf(shooter->gameObject()->position() + engine::Vector3{0, PressOffset, 0}), nullptr,
                      PlayArea, PlayScreen)) {
        return false;
    }
    std::optional<Aim> aim = ChooseAim(*shooter, session.DataSet());
    if (!aim.has_value()) {
        return false;
    }
    const ShootModeStateMachine* machine = shooter->shootModeStateMachine.Get();
    if (machine != nullptr && machine->CurrentMode() == ShooterMode::Bubble) {
        if (std::optional<BoosterAim> booster = ChooseBooster(*shooter, session.DataSet(), aim->landing.Value())) {
            engine::Handle<play::Session> held(&session);
            if (Arm(engine, session, booster->mode)) {
                ++m_boostersUsed;
                m_lastShot =
                    fmt::format("{} ({:.1f} degrees): {} cells, {} burst, {} dropped", BoosterName(booster->mode),
                                booster->angle, booster->cells, booster->landing.burst, booster->landing.dropped);
                Shoot(engine, session, booster->angle);
                return true;
            }
            if (held.Get() == nullptr || held->Shooter() == nullptr || held->Shooter()->State != State::PREPARED) {
                return false; // the play moved on while arming; the next ready shooter decides again
            }
        }
    }
    m_lastShot = Describe(shooter->GetCurrentBulletColor(), *aim);
    Shoot(engine, session, aim->angle);
    return true;
}

void HeadlessPlayer::Shoot(engine::Engine& engine, play::Session& session, float angle) {
    BubbleShooter* shooter = session.Shooter();
    const engine::Vector3 target = AimPoint(*shooter, angle);
    const engine::Vector3 gun = shooter->gameObject()->position();
    const engine::Vector2 towards = (target - gun).xy().normalized();
    const engine::Vector3 press = gun + engine::Vector3{towards.x, towards.y, 0} * PressOffset;
    engine::Handle<play::Session> held(&session);
    // The aim's own press point: the wait for an open play area was before the aim was chosen.
    if (const engine::TapVisibility open = engine::Visibility::OfOpenPoint(
            ScreenOf(press), engine::Application::screenWidth(), engine::Application::screenHeight());
        !open.Visible()) {
        FailUnseen(PlayArea, PlayScreen, open.Why());
        return;
    }
    if (HasPlayerTouchSink()) {
        // A window played by the script: the drag goes as the mouse's, through the play area's input.
        Drag(engine, ScreenOf(press), ScreenOf(target));
        engine::StepAlongsideWorkers(engine, FrameSeconds);
        engine::StepAlongsideWorkers(engine, FrameSeconds);
        return;
    }
    session.InputswitchDown(press);
    engine::StepAlongsideWorkers(engine, FrameSeconds);
    // The first move past the drag threshold starts the aim, the second follows it.
    for (int i = 0; i < 2 && held.Get() != nullptr; ++i) {
        held->InputswitchMove(target);
        engine::StepAlongsideWorkers(engine, FrameSeconds);
    }
    // A finger holds the aim a moment before it lets go, so the frames show the track.
    for (int i = 0; i < m_options.aimHoldFrames && held.Get() != nullptr; ++i) {
        engine::StepAlongsideWorkers(engine, FrameSeconds);
    }
    if (held.Get() != nullptr) {
        held->InputswitchUp(target);
    }
    engine::StepAlongsideWorkers(engine, FrameSeconds);
}

void HeadlessPlayer::Drag(engine::Engine& engine, engine::Vector2 from, engine::Vector2 to) {
    // Down, then past the drag threshold to the aim, held a moment as a finger would, and up there.
    FeedPlayerTouch({0, from, engine::TouchPhase::Began});
    engine::StepAlongsideWorkers(engine, FrameSeconds);
    for (int i = 0; i < 2; ++i) {
        FeedPlayerTouch({0, to, engine::TouchPhase::Moved});
        engine::StepAlongsideWorkers(engine, FrameSeconds);
    }
    for (int i = 0; i < m_options.aimHoldFrames; ++i) {
        engine::StepAlongsideWorkers(engine, FrameSeconds);
    }
    FeedPlayerTouch({0, to, engine::TouchPhase::Ended});
}

std::string HeadlessPlayer::BoardText(const BubbleTable& table, bool ansi) {
    std::string text;
    for (int row = 0; row < table.Count(); ++row) {
        const bool odd = CellExtension::OddRow(row);
        text += odd ? " " : "";
        for (int column = 0; column < (odd ? 10 : 11); ++column) {
            const BubbleComponent* bubble = table.LiveBubble(CellExtension::RowId(row, column));
            const int kind = bubble != nullptr ? BubbleColorExtension::Value(bubble->ColorType) : 0;
            if (bubble == nullptr) {
                text += ansi ? "\033[90m·\033[0m " : ". ";
            } else if (BubbleColorExtension::SimpleColorBubble(kind)) {
                text += ansi ? fmt::format("\033[{}m●\033[0m ", ColourCodes[kind])
                             : fmt::format("{} ", ColourLetters[kind]);
            } else {
                text += ansi ? "\033[97m◆\033[0m " : "# ";
            }
        }
        text += '\n';
    }
    return text;
}

void HeadlessPlayer::Show(const play::Session& session, const std::string& heading) {
    if (!m_options.show || m_options.out == nullptr) {
        return;
    }
    *m_options.out << heading << '\n' << BoardText(session.DataSet(), true);
    m_options.out->flush();
}

bool HeadlessPlayer::TapVictoryNext(int waitedFrames) {
    ui::WindowUIManager* manager = ui::WindowUIManager::Existing();
    if (manager == nullptr || manager->isLock) {
        return false;
    }
    // The window goes once the tap is taken; until then the tap is repeated now and then (the
    // coin window's collect button only works after half a second).
    for (const auto& [window, button] : {std::pair{ui::WindowUIConfig::UI_VictoryDialog, "nextButton"},
                                         std::pair{ui::WindowUIConfig::UI_CoinVictoryDialog, "closeButton"}}) {
        if (manager->IsShow(window)) {
            m_victoryWindowSeen = true;
            // The victory window (not the coin one) leaves the map the next level's start window,
            // unless the last level of the catalogue was won.
            m_ownStartWindowDue = std::string_view(window) == ui::WindowUIConfig::UI_VictoryDialog &&
                                  !engine::PlayerPrefs::HasKey(ui::LevelDialogGuideAction::KeyTopestLevelMax);
            if (waitedFrames % VictoryTapEveryFrames == 0) {
                TapWindowButton(window, button);
            }
            return false;
        }
    }
    // No window open: the tap was taken when one was seen before.
    return std::exchange(m_victoryWindowSeen, false);
}

void HeadlessPlayer::TapThroughMap(int waitedFrames) {
    ui::WindowUIManager* manager = ui::WindowUIManager::Existing();
    ui::LevelLoader* map = ui::LevelLoader::Current();
    if (map == nullptr || (manager != nullptr && (manager->isLock || manager->isLoad))) {
        return;
    }
    // The challenge comes first: the level the map offers waits.
    if (m_options.challenge && !m_challengeTapped && CloseStartWindow(waitedFrames)) {
        return;
    }
    if (manager != nullptr && manager->IsShow(ui::WindowUIConfig::UI_ConfirmDialog)) {
        if (waitedFrames % MapTapEveryFrames == 0) {
            if (!m_startWindowSeen) {
                m_startWindowSeen = true;
                Print("  level map: \"" + std::string(ui::WindowUIConfig::UI_ConfirmDialog) + "\" " +
                      (m_mapButtonTapped ? "" : "opened by itself, ") + "offers level " +
                      std::to_string(map->CurrentLevelInfo() ? map->CurrentLevelInfo()->LevelIndex() + 1 : 0));
            }
            TapWindowButton(ui::WindowUIConfig::UI_ConfirmDialog, "PlayButton");
        }
        return;
    }
    if (std::exchange(m_startWindowSeen, false)) {
        m_ownStartWindowDue = false;
    }
    // After a victory the start window opens by itself: the player waits for it. Otherwise the
    // map's play button, once the road is built and takes taps, the level-list guides are done and
    // no window lies over it.
    if (m_ownStartWindowDue || map->Builds() == 0 || !map->CanvasInteractable() ||
        GuideManager::Instance().Guiding(GuideTrigger::LEVEL_LIST) || (manager != nullptr && manager->isShowWindow())) {
        return;
    }
    if (m_options.challenge && !m_challengeTapped) {
        // The home bar's daily-challenge button opens the calendar; its start plays the picked day.
        IconButtonGrid* bar = nullptr;
        if (engine::Scene* scene = engine::Engine::Current().Scenes().ActiveScene()) {
            for (engine::SceneObject* root : scene->GetRootGameObjects()) {
                bar = bar != nullptr ? bar : root->GetComponentInChildren<IconButtonGrid>();
            }
        }
        if (bar != nullptr && bar->dailyChallenge.Get() != nullptr && waitedFrames % MapTapEveryFrames == 0) {
            m_challengeTapped = TapObject(bar->dailyChallenge->gameObject());
        }
        return;
    }
    if (waitedFrames % MapTapEveryFrames == 0 && map->_Button.Get() != nullptr) {
        m_mapButtonTapped = TapObject(map->_Button->gameObject()) || m_mapButtonTapped;
    }
}

bool HeadlessPlayer::MapClear(int waitedFrames) {
    return !CloseStartWindow(waitedFrames) && MapGuidesDone(waitedFrames);
}

bool HeadlessPlayer::CloseStartWindow(int waitedFrames) {
    ui::WindowUIManager* manager = ui::WindowUIManager::Existing();
    if (manager == nullptr || !manager->IsShow(ui::WindowUIConfig::UI_ConfirmDialog)) {
        return false;
    }
    const auto found = manager->windows.find(ui::WindowUIConfig::UI_ConfirmDialog);
    engine::SceneObject* window = found != manager->windows.end() ? found->second.Get() : nullptr;
    auto* start = window != nullptr ? window->GetComponent<ui::UIConfirmDialogLogic>() : nullptr;
    if (!manager->isLock && start != nullptr && start->btnClose.Get() != nullptr &&
        waitedFrames % MapTapEveryFrames == 0) {
        TapObject(start->btnClose->gameObject());
    }
    return true;
}

bool HeadlessPlayer::MapGuidesDone(int waitedFrames) const {
    const ui::WindowUIManager* manager = ui::WindowUIManager::Existing();
    const ui::LevelLoader* map = ui::LevelLoader::Current();
    // A few frames on the map first: the map fires its guides once its road is built.
    return waitedFrames >= MapSettleFrames && map != nullptr && map->Builds() > 0 &&
           !GuideManager::Instance().Guiding(GuideTrigger::LEVEL_LIST) &&
           (manager == nullptr || (!manager->isLock && !manager->isLoad && !manager->isShowWindow()));
}

bool HeadlessPlayer::TapDefeatRetry(int waitedFrames) {
    ui::WindowUIManager* manager = ui::WindowUIManager::Existing();
    if (manager == nullptr || manager->isLock) {
        return false;
    }
    for (const auto& [window, button] : {std::pair{ui::WindowUIConfig::UI_FailedDialog, "retryBtn"},
                                         std::pair{ui::WindowUIConfig::UI_DontGiveUpWindow, "Close"},
                                         std::pair{ui::WindowUIConfig::UI_DefeatDialog, "closeBtn"}}) {
        if (manager->IsShow(window)) {
            m_failedWindowSeen = m_failedWindowSeen || window == ui::WindowUIConfig::UI_FailedDialog;
            if (waitedFrames % VictoryTapEveryFrames == 0) {
                TapWindowButton(window, button);
            }
            return false;
        }
    }
    return std::exchange(m_failedWindowSeen, false);
}

HeadlessPlayer::WindowStep HeadlessPlayer::AnswerWindows() {
    using Kind = LogicBase::AnswerKind;
    ui::WindowUIManager* manager = ui::WindowUIManager::Existing();
    if (manager == nullptr) {
        return {};
    }
    // Only the topmost window takes taps: the rule answers it, and the ones below wait their turn.
    for (const std::string& name : manager->OpenWindowsTopmostFirst()) {
        engine::SceneObject* object = manager->windows.find(name)->second.Get();
        LogicBase* logic = object != nullptr ? object->GetComponent<LogicBase>() : nullptr;
        const LogicBase::Answer answer = logic != nullptr ? logic->PayingNothingAnswer() : LogicBase::Answer{};
        if (answer.kind == Kind::Road || answer.kind == Kind::ClosesItself) {
            return {};
        }
        if (answer.kind == Kind::None || answer.control == nullptr) {
            return {WindowStep::Kind::Unanswerable, name};
        }
        if (m_answering.Get() != object) {
            m_answering = object;
            m_answerFrames = 0;
            m_answerPrinted = false;
        }
        if (m_answerFrames++ > AnswerFrameCap) {
            return {WindowStep::Kind::Unanswerable, name};
        }
        // Under the input lock (a show clip running) a tap would be lost: wait for it to go.
        if (!manager->isLock && m_answerFrames % AnswerTapEveryFrames == 1 && TapObject(answer.control) &&
            !std::exchange(m_answerPrinted, true)) {
            Print(fmt::format("  {} {}", answer.kind == Kind::Decline ? "declined" : "took the free reward of", name));
        }
        return {WindowStep::Kind::Answering, name};
    }
    return {};
}

std::string HeadlessPlayer::NotSaved(std::string_view name) {
    const std::filesystem::path folder = engine::Application::persistentDataPath();
    for (const auto& [failed, reason] : engine::SaveFailures::Outstanding()) {
        if (failed.lexically_relative(folder) == std::filesystem::path(name)) {
            return fmt::format("{} ({})", name, reason);
        }
    }
    return {};
}

std::string HeadlessPlayer::OpenWindowsText() {
    const ui::WindowUIManager* manager = ui::WindowUIManager::Existing();
    std::string text;
    for (const std::string& name :
         manager != nullptr ? manager->OpenWindowsTopmostFirst() : std::vector<std::string>{}) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text.empty() ? "none" : text;
}

void HeadlessPlayer::TakeDefeatRewardOffer(engine::Engine& engine, int level) {
    auto& windows = ui::UiServices::Get();
    if (!windows.RewardProgress) {
        return;
    }
    // The defeat window's free-bullets offer, as its rewarded button asks for it; what the reward
    // grants is the defeat window's.
    bool answered = false;
    bool earned = false;
    hooks::Call(windows.RewardWithExtraLocalParams, "rid_" + std::to_string(level));
    hooks::Call(windows.RewardProgress, std::string("DefeatFreeOn"), DefeatOfferTimeout, std::function<void(float)>(),
                std::function<void(bool)>([&](bool reward) {
                    answered = true;
                    earned = reward;
                }),
                DefeatOfferFrom, level);
    for (int frame = 0; !answered && frame < DefeatOfferFrameCap; ++frame) {
        engine::StepAlongsideWorkers(engine, FrameSeconds);
    }
    Print(fmt::format("  rewarded offer DefeatFreeOn: {}", !answered ? "no answer"
                                                           : earned  ? "reward earned"
                                                                     : "no reward"));
}

std::string HeadlessPlayer::AwaitLevelRecord(engine::Engine& engine) {
    // A result line promises what is kept: a kill after it must not lose the level it names.
    const auto& records = LevelResources::Assets().LevelRecord;
    for (int frame = 0; frame < RecordSaveFrameCap && records != nullptr && records->Saving(); ++frame) {
        engine::StepAlongsideWorkers(engine, FrameSeconds);
    }
    if (records == nullptr) {
        return {};
    }
    const std::string file = std::filesystem::path(records->FilePath())
                                 .lexically_relative(engine::Application::persistentDataPath())
                                 .string();
    if (records->Saving()) {
        return fmt::format("{} (its write did not end within {} frames)", file, RecordSaveFrameCap);
    }
    if (const std::optional<std::string> error = records->LastSaveError()) {
        return fmt::format("{} ({})", file, *error);
    }
    return {};
}

/// One run of Play as a small state machine: each frame goes to the step of the run's stage, and a
/// step says whether the run goes on. The level's end (won, lost) comes from the event bus and is
/// taken first, whatever the stage.
class HeadlessPlayer::PlayRun {
public:
    PlayRun(HeadlessPlayer& player, engine::Engine& engine, int levels, Continue then)
        : m_player(player), m_engine(engine), m_levels(levels), m_then(then) {}

    /// Steps until the levels are played or the run stops; the outcome.
    Outcome Run() {
        while ((m_counted < m_levels || m_finishingOnMap) && Step()) {
        }
        return std::move(m_outcome);
    }

private:
    enum class Stage {
        Play,          ///< on the map or in a level, as the active scene says
        VictoryWindow, ///< a win leads on through the victory window
        DefeatWindows, ///< a defeat declines the revive and retries through the failed window
    };

    /// One frame of the run; false when the run ends.
    bool Step() {
        if (!WithinLimits()) {
            return false;
        }
        if (const WindowStep window = m_player.AnswerWindows(); window.kind == WindowStep::Kind::Unanswerable) {
            m_outcome.error = fmt::format("the window {} waits for an answer the scripted player cannot give "
                                          "(no close, decline or free-reward control, or its control did not close it)",
                                          window.window);
            return false;
        } else if (window.kind == WindowStep::Kind::Answering) {
            return NextFrame();
        }
        PlayScene* scene = PlayScene::Current();
        play::Session* session = scene != nullptr ? scene->session.Get() : nullptr;
        const bool playing = session != nullptr && session->gameObject()->activeInHierarchy();
        if (m_won || m_lost) {
            return LevelEnded(session, playing);
        }
        switch (m_stage) {
        case Stage::VictoryWindow: return AwaitVictoryWindow();
        case Stage::DefeatWindows: return AwaitDefeatWindows();
        case Stage::Play: break;
        }
        if (!playing) {
            return OnMap();
        }
        return InLevel(*session);
    }

    bool NextFrame() {
        engine::StepAlongsideWorkers(m_engine, FrameSeconds);
        return true;
    }

    /// The frame cap of the play (or of the map's guides at the end) and failures nobody saw.
    bool WithinLimits() {
        if (engine::Time::frameCount() - m_levelStart > m_player.m_options.frameCap && m_finishingOnMap) {
            m_outcome.error = fmt::format("the level map's guides after the catalogue's last level did not end "
                                          "within {} frames; open windows: {}",
                                          m_player.m_options.frameCap, OpenWindowsText());
            return false;
        }
        if (engine::Time::frameCount() - m_levelStart > m_player.m_options.frameCap) {
            m_outcome.error = fmt::format("level {} did not end within {} frames ({:.1f} s of game time); open "
                                          "windows: {}",
                                          CurrentLevel() + 1, m_player.m_options.frameCap,
                                          m_player.m_options.frameCap * FrameSeconds, OpenWindowsText());
            return false;
        }
        if (!UnseenFailure().empty()) {
            m_outcome.error = UnseenFailure();
            return false;
        }
        if (m_player.m_options.stopReason != nullptr && !m_player.m_options.stopReason->empty()) {
            m_outcome.error = *m_player.m_options.stopReason;
            return false;
        }
        return true;
    }

    /// The level has ended: its result line, then where the run goes from it.
    bool LevelEnded(play::Session* session, bool playing) {
        const Result result = TakeResult(session, playing);
        if (!m_outcome.Finished()) {
            return false;
        }
        if (m_player.m_options.challenge && result.level > LevelResources::LevelCount()) {
            // The coin level's end: back on the map its guides celebrate the day and open its box.
            if (!playing) {
                return false;
            }
            m_counted = m_levels;
            return FinishOnMap();
        }
        if (result.victory && result.level >= LevelResources::LevelCount()) {
            m_player.Print(
                fmt::format("level {} is the catalogue's last: every level is played, the run ends", result.level));
            m_outcome.catalogueEnd = true;
            if (m_then == Continue::Stop || !playing) {
                return false;
            }
            return FinishOnMap();
        }
        m_player.m_ownStartWindowDue = false;
        m_shots = 0;
        if (m_then == Continue::Stop) {
            return false;
        }
        if (m_player.m_options.countLevelsWon && m_defeatsInARow >= m_player.m_options.defeatsInARowCap) {
            m_outcome.error = fmt::format("level {} was lost {} times in a row", result.level, m_defeatsInARow);
            return false;
        }
        if (m_counted < m_levels && playing) {
            // A win goes on through the victory window's next button; a defeat takes the
            // rewarded offer, then declines the revive and retries through the failed window.
            m_stage = result.victory ? Stage::VictoryWindow : Stage::DefeatWindows;
            m_windowWait = 0;
            if (!result.victory) {
                m_player.TakeDefeatRewardOffer(m_engine, result.level);
            }
        }
        m_levelStart = engine::Time::frameCount();
        return NextFrame();
    }

    /// The ended level's result, printed and counted.
    Result TakeResult(play::Session* session, bool playing) {
        // Bubbles still falling score as they land (a defeat's last drops; a victory scores
        // them when its bonus starts): the result waits for them, so it is the level's whole score.
        for (int frame = 0; frame < FallSettleFrameCap && BubbleFallingAnimator::GroupsInFlight() > 0; ++frame) {
            engine::StepAlongsideWorkers(m_engine, FrameSeconds);
        }
        const GameData& data = GameManager::GameData();
        Result result;
        result.level = CurrentLevel() + 1;
        result.victory = m_won;
        result.score = data.Scores;
        result.stars = m_won ? data.AdvanceCalculateStars() : 0;
        result.bulletsUsed = data.UsedBullet;
        result.shots = m_shots;
        result.boostersUsed = std::exchange(m_player.m_boostersUsed, 0);
        if (m_shotToShow && playing) {
            m_player.Show(*session, fmt::format("level {}, shot {}: {}", result.level, m_shots, m_player.m_lastShot));
        }
        const std::string notSaved = m_player.AwaitLevelRecord(m_engine);
        if (m_won && !notSaved.empty()) {
            // The win is not kept: the next start plays the level again, so the line claims no more.
            m_player.Print(fmt::format("level {}: victory, not saved: {}", result.level, notSaved));
            m_outcome.error = fmt::format("the record of level {} was not saved", result.level);
        } else {
            m_player.Print(fmt::format("level {}: {}, score {}, {} star{}, {} bullet{} used, {} booster{} used",
                                       result.level, m_won ? "victory" : "defeat", result.score, result.stars,
                                       result.stars == 1 ? "" : "s", result.bulletsUsed,
                                       result.bulletsUsed == 1 ? "" : "s", result.boostersUsed,
                                       result.boostersUsed == 1 ? "" : "s"));
        }
        m_outcome.results.push_back(result);
        m_counted += !m_player.m_options.countLevelsWon || result.victory ? 1 : 0;
        m_defeatsInARow = result.victory ? 0 : m_defeatsInARow + 1;
        m_won = m_lost = m_shotToShow = false;
        return result;
    }

    /// After the catalogue's last win (or the challenge's coin level) the run goes back to the map
    /// once more, through the victory window, and ends when the map's guides (the all-levels-cleared
    /// window among them) are done.
    bool FinishOnMap() {
        m_finishingOnMap = true;
        m_stage = Stage::VictoryWindow;
        m_windowWait = 0;
        m_levelStart = engine::Time::frameCount();
        return NextFrame();
    }

    bool AwaitVictoryWindow() {
        return AwaitWindows(m_player.TapVictoryNext(m_windowWait), "the victory window", "on");
    }

    bool AwaitDefeatWindows() {
        return AwaitWindows(m_player.TapDefeatRetry(m_windowWait), "the defeat windows", "to a retry");
    }

    /// The play goes on once the windows are `passed`; the run stops when they have not led `where`
    /// within the cap.
    bool AwaitWindows(bool passed, const char* windows, const char* where) {
        if (passed) {
            m_stage = Stage::Play;
            m_levelStart = engine::Time::frameCount();
        } else if (++m_windowWait > VictoryWindowFrameCap) {
            m_outcome.error = fmt::format("{} of level {} did not lead {} within {} frames; open windows: {}", windows,
                                          CurrentLevel() + 1, where, VictoryWindowFrameCap, OpenWindowsText());
            return false;
        }
        return NextFrame();
    }

    /// On the level map: its play button, then the level-start window's play button; at the run's
    /// end, the map's guides.
    bool OnMap() {
        engine::Scene* active = m_engine.Scenes().ActiveScene();
        if (active != nullptr && active->name() == ScenesExtension::Name(Scenes::Level_B)) {
            if (m_finishingOnMap) {
                // After the challenge the level-start window the calendar asked for ends the run.
                const ui::WindowUIManager* windows = ui::WindowUIManager::Existing();
                const bool startOffered = m_player.m_options.challenge && windows != nullptr &&
                                          windows->IsShow(ui::WindowUIConfig::UI_ConfirmDialog) &&
                                          !GuideManager::Instance().Guiding(GuideTrigger::LEVEL_LIST);
                if (m_player.MapGuidesDone(m_mapFrames++) || startOffered) {
                    return false;
                }
            } else {
                m_player.TapThroughMap(m_mapFrames++);
            }
        }
        return NextFrame();
    }

    /// In a level: a guide's own steps while one holds the play, else a shot once the shooter is ready.
    bool InLevel(play::Session& session) {
        m_mapFrames = 0;
        m_player.m_startWindowSeen = m_player.m_mapButtonTapped = false;

        if (GuideManager::Instance().Guiding(GuideTrigger::PLAY_LEVEL) || BoosterGuideUp(session)) {
            // A level-start guide holds the shooter, a booster's spotlight covers the screen: no
            // ordinary shot until it is done.
            if (m_player.m_options.takeShots) {
                const int fired = m_player.AnswerTutorial(m_engine, session);
                m_shots += fired;
                m_shotToShow = m_shotToShow || fired > 0;
            }
            return NextFrame();
        }
        const GameManager* manager = GameManager::Instance();
        BubbleShooter* shooter = session.Shooter();
        // While the big coin bursts the shooter takes no touch: the player waits for the wave.
        if (m_player.m_options.takeShots && manager != nullptr && manager->Running() && !Ended(manager) &&
            shooter != nullptr && shooter->State == State::PREPARED && !CoinLevelManager::Ins().IsCoinExploding()) {
            if (m_shotToShow) {
                m_player.Show(session,
                              fmt::format("level {}, shot {}: {}", CurrentLevel() + 1, m_shots, m_player.m_lastShot));
                m_shotToShow = false;
            }
            if (m_player.TakeShot(m_engine, session)) {
                ++m_shots;
                m_shotToShow = true;
                return true;
            }
        }
        return NextFrame();
    }

    HeadlessPlayer& m_player;
    engine::Engine& m_engine;
    const int m_levels;
    const Continue m_then;
    Outcome m_outcome;
    bool m_won = false;
    bool m_lost = false;
    ScopedEventConnection m_victory =
        EventBus::Instance().Register<>(Events::ID_UI_VICTOTY, EventCallback<>::From([this] { m_won = true; }));
    ScopedEventConnection m_defeat =
        EventBus::Instance().Register<>(Events::ID_SHOW_DEFEAT, EventCallback<>::From([this] { m_lost = true; }));
    // The prompts the level screen shows (level intro, victory, out of bubbles), in the display language.
    ScopedEventConnection m_prompt = EventBus::Instance().Register<std::string>(
        Events::ID_PLAYGROUND_TASK,
        EventCallback<std::string>::From([this](const std::string& text) { m_player.Print("  \"" + text + "\""); }));

    Stage m_stage = Stage::Play;
    bool m_finishingOnMap = false;
    int m_levelStart = engine::Time::frameCount();
    int m_windowWait = 0; ///< frames in the victory or defeat windows' stage
    int m_shots = 0;      ///< in the current play
    bool m_shotToShow = false;
    int m_mapFrames = 0;
    /// Plays, or with countLevelsWon levels passed: a defeat's retry is the same level again.
    int m_counted = 0;
    int m_defeatsInARow = 0;
};

HeadlessPlayer::Outcome HeadlessPlayer::Play(engine::Engine& engine, int levels, Continue then) {
    PlayRun run(*this, engine, levels, then);
    Outcome outcome = run.Run();
    // The last play's closing presentation ends on delays (the victory's fire power hides 1 to
    // 2.2 s after the bullet show): let them run out, so nothing waits on a clock that stops. Its
    // prompts are still printed.
    for (int frame = 0; frame < static_cast<int>(EndOfPlaySeconds / FrameSeconds); ++frame) {
        engine.Step(FrameSeconds);
    }
    return outcome;
}

} // namespace game::app
