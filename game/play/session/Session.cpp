/*
 * Runs the play of a level, from building its field to handing the player's pointer to the
 * shooter. StartSession reads the player's level and gives it to LoadLevel, which empties the old
 * field, fills the new one cell by cell from the pool and sets counts and scores. Coroutines then
 * take over: the board is positioned, the bubbles are shrunk, a covering screen is closed, and the
 * bubbles grow back before input is switched on. `_dataSet` is the field these steps share, and
 * the game state moves from IDLE through START to STARTED on the way.
 */
#include "game/play/session/Session.h"

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/FieldContext.h"
#include "game/field/board/TableAlgorithm.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/rounds/RoundSingleDispatcher.h"
#include "game/field/rounds/SwitchArrowDispatcher.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Language.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/SceneObjectRelease.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/levels/LevelAssets.h"
#include "game/foundation/levels/LevelHardManager.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/settings/EffectSettings.h"
#include "game/foundation/settings/Prefabs.h"
#include "game/foundation/settings/StartAnimationManager.h"
#include "game/foundation/startup/GameStartup.h"
#include "game/play/difficulty/AbilityEvaluation1Point0Manager.h"
#include "game/play/difficulty/DDA1Point0Manager.h"
#include "game/play/difficulty/DynamicDifficultyManager.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/BulletFactory.h"
#include "game/play/shooter/LevelEndController.h"
#include "runtime/archives/ArchiveErrors.h"
#include "runtime/core/Hooks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace game::play {

namespace {

constexpr float HalfBubble = BubbleScreen::BubbleRadius; // 0.33
constexpr float Bubble = BubbleScreen::BubbleTargetSize; // 0.66
constexpr int LastOrderedLevel = 999;
constexpr int LastNormalLevel = 999999;
constexpr int FirstRowLastId = 10;

/// float to int32 as a cast truncates, saturating where the cast would be undefined.
int TruncateToInt(float value) {
    // NaN fails this comparison too, so it lands in this branch and gives 0. The upper test uses
    // 2147483648 because the largest int has no exact float, and this is the first float a cast
    // could not hold.
    if (!(value > static_cast<float>(std::numeric_limits<int>::min()))) {
        return std::isnan(value) ? 0 : std::numeric_limits<int>::min();
    }
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

int LayoutLinesCeiling() { return static_cast<int>(std::ceil(BubbleScreen::LayoutLines())); }

void SetStarState(int state) { hooks::Call(PlayServices::Get().SetTopUIStarState, state); }

} // namespace

Session::Session() : _tableAlgorithm(std::make_unique<Algorithm::TableAlgorithm>(_dataSet)) {}

Session::~Session() = default;

// Shares the three-star score out over the placed bubbles: 0.7 of a share for a negative-score
// hit, 1.5 for the other kind (see IncrementBubbleScore), with a factor of 1.6 for levels 0 to 49.
// With star3 10000 and 100 bubbles a share is 100, so level 10 gives 112 and 240, and level 50
// gives 70 and 150.
Session::LevelScores Session::ComputeLevelScores(int level, int star3, int placed) {
    if (placed <= 0) {
        return {}; // a layout of empty cells only: nothing to share the stars out over
    }
    const float m = level < 50 ? 1.6f : 1.0f;
    const float perBubble = static_cast<float>(star3) / static_cast<float>(placed);
    return {TruncateToInt(m * (perBubble * 0.7f)), TruncateToInt(m * (perBubble * 1.5f))};
}

// Creation, enabling and start.

void Session::Awake() {
    isAwake = true;
    if (engine::SceneObject* cameraObject = GameManager::MainCamera->Get(); cameraObject != nullptr) {
        camera = cameraObject->GetComponent<engine::Camera>();
    }
    if (camera) {
        // Taken before OnEnable narrows the camera to the interface layer; EnterLevelAnimation
        // puts this saved mask back.
        cullingMask = camera->cullingMask;
    }
    if (gameReplayHand) {
        gameReplayHand->SetActive(false);
    }
    if (bulletGift) {
        _uiParent = bulletGift->parent();
    }
    if (GameManager* manager = GameManager::Instance(); manager != nullptr) {
        manager->SetSession(this);
    }

    if (bubbles) {
        _board = bubbles->parent();
    }
    if (apertureShooter) {
        apertureShooter->gameObject()->SetActive(true);
        _shooter = apertureShooter;
    }
    _gameData = &GameManager::GameData();
    FieldContext::SetCurrentTable(&_dataSet); // the aim and the bubbles read the play's field
    // Needs `_board`, set above, because the board's top wall becomes its child.
    BuildWalls();

    // Dropped with every listener of these events when the play ends (Unregister in OnDestroy).
    EventBus& bus = EventBus::Instance();
    (void)bus.Register<bool>(Events::ID_NEXT_LEVEL, EventCallback<bool>::Bind<&Session::NextLevel>(*this));
    (void)bus.Register<>(Events::ID_ACTION_SKIP, EventCallback<>::Bind<&Session::OnReceiveSkipEvent>(*this));
    (void)bus.Register<>(Events::ID_CHECK_GAME_STATE, EventCallback<>::Bind<&Session::CheckGameState>(*this));
    (void)bus.Register<int>(Events::ID_BUBBLE_DROP, EventCallback<int>::Bind<&Session::BombFillAmount>(*this));
}

void Session::BuildWalls() {
    // The side walls run from the top of the camera down to the gun.
    auto* sides = engine::SceneObject::Create(BoundariesName);
    sides->SetTag(SideWallTag);
    for (float x : {BubbleScreen::PlaygroundLeft(), BubbleScreen::PlaygroundRight()}) {
        auto* edge = sides->AddComponent<engine::EdgeCollider2D>();
        // Both edges are the same vertical line in local coordinates. The offset moves each to its
        // side of the playground, and the radius thickens it by half a bubble.
        edge->SetPoints({{0, BubbleScreen::CameraSize()}, {0, BubbleShooter::GetShooterY()}});
        edge->edgeRadius = HalfBubble;
        edge->offset = {x, 0};
    }
    auto* body = sides->AddComponent<engine::Rigidbody2D>();
    body->bodyType = engine::RigidbodyType2D::Kinematic;
    body->gravityScale = 0;
    boundary = sides;

    auto* wood = engine::SceneObject::Create(TopWoodName);
    wood->SetParent(sides);
    wood->SetTag(TopWallTag);
    auto* woodEdge = wood->AddComponent<engine::EdgeCollider2D>();
    woodEdge->SetPoints({{-BubbleScreen::PhysicWidth() / 2, 0}, {BubbleScreen::PhysicWidth() / 2, 0}});
    woodEdge->edgeRadius = 0.1f;
    woodEdge->offset = {0, BubbleScreen::CameraSize() - 2.2f * BubbleScreen::BubbleVerticalOffset()};

    // The board's own top wall moves with the board.
    auto* top = engine::SceneObject::Create(TopWallName);
    top->SetTag(TopWallTag);
    top->SetParent(_board.Get()); // keeps its world position
    auto* topEdge = top->AddComponent<engine::EdgeCollider2D>();
    topEdge->SetPoints({{-BubbleScreen::PlaygroundWidth() / 2, 0}, {BubbleScreen::PlaygroundWidth() / 2, 0}});
    topEdge->edgeRadius = 0.1f;
    // Half a bubble above cell (0, 0) on the board. PlaceTopWall sets the height again for every
    // level that has a layout.
    top->localPosition = {0, BubbleComponent::GetLocalPosition(0, 0).y + HalfBubble, 0};
    _topWall = top;

    if (WallSprite) {
        WallSprite->SetParent(top);
        WallSprite->localPosition = {0, 0.1f, 0};
    }
    SetWallSpriteAlpha(0);
}

void Session::OnEnable() {
    // The board is not drawn until the enter animation restores the mask.
    if (camera) {
        camera->cullingMask = engine::LayerMask::Bit(BubbleScreen::LayerIdUI());
    }
    // The first enabling follows Awake and leaves the start to Start; without this flag the level
    // would be loaded twice. Later enablings get no Start call, so they start the session here.
    if (isAwake) {
        isAwake = false;
        return;
    }
    StartSession();
}

void Session::Start() { StartSession(); }

void Session::StartSession() {
    PlayServices& services = PlayServices::Get();
    hooks::Call(services.ChangeBgMusic, true);
    if (boundary) {
        boundary->SetParent(gameObject());
        boundary->SetParent(nullptr);
    }
    if (SessionType == LevelMode::BEAT_BOSS) {
        throw runtime::NotSupportedError("Boss level is not supported now.");
    }
    RoleComponent* role = GameManager::Role();
    if (role == nullptr) {
        Quenmark::Log::W("[Session.Level]: no player profile, no level to load");
        return;
    }
    role->CurrentLevelRankLib = role->LevelRanklid();
    const int level = role->CurrentLevel;
    // Levels count from 0 in the code and from 1 in what is reported, hence the + 1 here and in
    // the hooks.
    Analytics::Get().SendGameNewStartEvent("start", level + 1);
    LoadLevel(level, false);
}

void Session::OnDisable() {
    if (GameManager* manager = GameManager::Instance(); manager != nullptr) {
        manager->SetGameState(GameState::IDLE);
    }
}

void Session::OnDestroy() {
    EventBus& bus = EventBus::Instance();
    bus.Unregister(Events::ID_NEXT_LEVEL);
    bus.Unregister(Events::ID_ACTION_SKIP);
    bus.Unregister(Events::ID_CHECK_GAME_STATE);
    bus.Unregister(Events::ID_BUBBLE_DROP);
    engine::Tweens::KillAll();
    // Both this and the session reference below are cleared only while they still point at this
    // object, so a session that has already taken over keeps its own registration.
    if (FieldContext::CurrentTable() == &_dataSet) {
        FieldContext::SetCurrentTable(nullptr);
    }
    if (GameManager* manager = GameManager::Instance(); manager != nullptr && GameManager::Session() == this) {
        manager->SetSession(nullptr);
    }
}

// Play of a level.

void Session::LoadLevel(int level, bool isTry) {
    PlayServices& services = PlayServices::Get();
    RoleComponent* role = GameManager::Role();
    Quenmark::Log::I("[Session.Level]: LoadLevel Function, current level is " +
                     std::to_string(role != nullptr ? role->CurrentLevel : level) + ", toppest level is " +
                     std::to_string(role != nullptr ? role->TopestLevel() : -1));
    hooks::Call(services.NewUserStartLevel, level + 1, isTry);
    hooks::Call(services.ReplayStartLevel, level + 1);

    _gameData->ResetStateData();
    if (auto* levelEnd = dynamic_cast<LevelEndController*>(levelEndController.Get()); levelEnd != nullptr) {
        levelEnd->ResetSkipSkill();
    }
    if (role != nullptr) {
        role->tempBlombCount = 0;
        role->tempRocketCount = 0;
        role->ConsumeBullets = 0;
    }

    if (SessionType == LevelMode::BEAT_BOSS) {
        throw runtime::NotSupportedError("Boss level not supported now.");
    }
    // A replay plays the recorded level on its own board, so the board is built for it too.
    LoadLevelImpl(level);
    // Comes after the build because the difficulty manager keeps a reference to the live field and
    // shooter, not to the level record.
    DynamicDifficultyManager::Instance().RefreshData(_dataSet, Shooter());
    SetWallSpriteAlpha(0);
}

void Session::LoadLevelImpl(int level) {
    // Done before the level is looked up, so every early return below leaves an empty field and
    // the state at IDLE. Only ApplyLevelCounts moves it on to START.
    ResetGameState();
    judgeAppIsActive();

    // From here on there are two numbers: `level` is the player's position and drives the
    // per-level rules, while `index` is the entry in the level catalogue. They can differ only for
    // levels up to 999 with the remap switched on.
    const int index = level <= LastOrderedLevel && ExperimentModule::isLevelIndexModify
                          ? LevelHardManager::GetLevelIndex(level, LevelResources::LevelCount())
                          : level;
    Level* found = nullptr;
    try {
        found = &LevelResources::GetLevelData(index);
    } catch (const std::exception& error) {
        Quenmark::Log::W("[Session.Level]: no level " + std::to_string(index) + ": " + error.what());
        return;
    }
    Level& record = *found;
    BulletFactory::OnNewLevelLoaded(false);
    record.CheckBubbleData(index);
    if (record.bubbles.empty()) {
        return; // no layout: the field stays empty and the play does not start
    }
    // The order matters: the game data is copied first because the scores need its Star3, the
    // bubbles are placed before the top wall because placing finds out whether the first row is
    // empty, and the enter sequence starts last, on a finished field.
    StartLevelData(level, index, record);
    const PlacedCounts counts = PlaceBubbles(level, record);
    PlaceTopWall();
    ApplyLevelCounts(level, counts);
    FrontEnterLevelAnimation();
}

void Session::StartLevelData(int level, int index, const Level& record) {
    PlayServices& services = PlayServices::Get();
    // Stays -1 when the experiment is off or the level lies above the normal range, and is passed
    // on to CopyLevelData in that form. Only a positive count is saved.
    int bullets = -1;
    if (level <= LastNormalLevel && DDA1Point0Manager::OpenDDAExperiment()) {
        // Keyed by the catalogue index, not the player's level, so the saved count follows the
        // layout when the level order is remapped.
        bullets = DDA1Point0Manager::AbilityBullets(index, AbilityEvaluation1Point0Manager::CalculateAverage());
        if (bullets > 0) {
            DDA1Point0Manager::SaveDDAConfig(index, bullets);
        }
    }
    _gameData->CopyLevelData(record, bullets, record.isDifficultLevel);

    IsPropLock();
    hooks::Call(services.ClearCoinExplose);
    // Posted after the copy, so a listener that reads the game data finds the new level's values.
    EventBus::Instance().PostEvent<bool>(Events::ID_NEW_LEVEL, record.isDifficultLevel);
}

Session::PlacedCounts Session::PlaceBubbles(int level, const Level& record) {
    PlayServices& services = PlayServices::Get();
    // Assumed true until PlaceCell meets a first-row cell that holds something.
    isIgnoreOneLine = true;
    _bigCoinMain = nullptr;
    _bigCoinEdges.clear();

    ISessionPool* pool = PoolManager();
    PlacedCounts counts;
    const auto& cells = record.bubbles;
    for (int id = 0; id < static_cast<int>(cells.size()); ++id) {
        PlaceCell(level, id, cells[static_cast<std::size_t>(id)], pool, counts);
    }
    // Linked after the loop because cells come in id order, and an edge piece may be met before or
    // after the main one. Without a main piece nothing is linked.
    if (_bigCoinMain != nullptr) {
        hooks::Call(services.LinkBigCoin, *_bigCoinMain, _bigCoinEdges);
    }
    return counts;
}

void Session::PlaceCell(int level, int id, const BubbleData& cell, ISessionPool* pool, PlacedCounts& counts) {
    PlayServices& services = PlayServices::Get();
    int colour = LevelAssets::GetColor(cell.colors);
    const int second = LevelAssets::GetComposeColor(cell.colors);
    int decorators = cell.decorators;
    const bool hasTreasure = LevelAssets::ContainsDecorator(decorators, BubbleDecorator::Treasure);

    // Ids 0 to 10 are the first row. On level 6, with OpenKill off, its plain colours all become
    // yellow; the row counts as used as soon as one of its cells has either colour.
    if (id <= FirstRowLastId) {
        if (level == 6 && !ExperimentModule::OpenKill && BubbleColorExtension::SimpleColorBubble(colour)) {
            colour = BubbleColorExtension::YELLOW_VALUE;
        }
        if (colour != 0 || second != 0) {
            isIgnoreOneLine = false;
        }
    }

    // A cell with only a second colour is treated as a single-coloured one: colour 0 with second 3
    // becomes main 3 and other 0. The cell is empty only when both are 0.
    const int main = colour != 0 ? colour : second;
    const int other = colour != 0 ? second : 0;
    if (main == 0) {
        _dataSet.FillEmptyBubble(id);
        return;
    }
    if (BubbleColorExtension::SimpleColorBubble(main)) {
        _dataSet.AddColor(main);
    } else {
        decorators &= ~static_cast<int>(BubbleDecorator::Treasure); // only plain bubbles carry gems
    }
    if (other != 0) {
        _dataSet.AddColor(other);
    }

    BubbleComponent* bubble = pool != nullptr ? pool->RetrieveBubble(BubbleColorExtension::ToBubble(main)) : nullptr;
    // With no pool, or no bubble to be had, the cell is entered as empty and the rest of the level
    // is still built. Such a cell is left out of all the counts.
    if (bubble == nullptr) {
        Quenmark::Log::W("[Session.Level]: no bubble of kind " + std::to_string(main) + " for cell " +
                         std::to_string(id));
        _dataSet.FillEmptyBubble(id);
        return;
    }
    // The cell is set before AddBubble below, which is given only the bubble and no id.
    pool->SetLocation(*bubble, id);
    if (engine::SceneObject* object = pool->BubbleObject(*bubble); object != nullptr && bubbles) {
        // SetParent keeps the world position, which would change the local one. The position from
        // SetLocation is meant relative to the field, so it is put back after the move.
        const engine::Vector3 local = object->localPosition;
        object->SetParent(bubbles.Get());
        object->localPosition = local;
    }
    if (main == BubbleColorExtension::BIG_COIN_EDGE_VALUE) {
        _bigCoinEdges.push_back(bubble);
    } else if (main == BubbleColorExtension::BIG_COIN_MAIN_VALUE) {
        _bigCoinMain = bubble;
    }
    pool->Initialize(*bubble, BubbleColorExtension::ToBubble(main), BubbleColorExtension::ToBubble(other),
                     static_cast<BubbleAttachment>(cell.attachments), static_cast<BubbleDecorator>(decorators),
                     static_cast<BubbleFlags>(cell.flags));
    if (level <= LastNormalLevel) {
        hooks::Call(services.AttachFlags, *bubble);
    }
    _dataSet.AddBubble(bubble);

    // `placed` takes in every bubble made and is the divisor for the scores, while `counted` takes
    // in only the kinds CountBubble accepts and becomes the bubble count of the game data.
    ++counts.placed;
    counts.treasures += hasTreasure ? 1 : 0;
    counts.counted += BubbleColorExtension::CountBubble(main) ? 1 : 0;
}

void Session::PlaceTopWall() {
    if (_topWall) {
        const float y00 = BubbleComponent::GetLocalPosition(0, 0).y;
        // With an empty first row the wall stands exactly one row lower: -0.33 + 0.66 - offset is
        // 0.33 - offset, against + 0.33 otherwise. The difference is one vertical offset, so shots
        // stop at the first row in use and not at the empty one.
        _topWall->localPosition.y =
            isIgnoreOneLine ? y00 - HalfBubble + (Bubble - BubbleScreen::BubbleVerticalOffset()) : y00 + HalfBubble;
    }
    if (isIgnoreOneLine) {
        IgnoreOneLine();
    }
}

void Session::ApplyLevelCounts(int level, const PlacedCounts& counts) {
    PlayServices& services = PlayServices::Get();
    // Reads Star3 from the game data, so StartLevelData must have copied this level's record by
    // now.
    const LevelScores scores = ComputeLevelScores(level, _gameData->Star3, counts.placed);
    GameManager::BubbleScore = scores.bubbleScore;
    GameManager::FallingScore = scores.fallingScore;

    _gameData->SetBubblesCount(counts.counted);
    _gameData->SetTreasureCount(counts.treasures);
    _gameData->RecordCounter();
    if (BubbleShooter* shooter = Shooter(); shooter != nullptr) {
        shooter->SetBulletCount(_gameData->BulletCount);
    }

    // The star count is handed over only when a guide level is provided and this is a different
    // level.
    if (services.StarGuideLevel && level != hooks::Call(services.StarGuideLevel)) {
        hooks::Call(services.SetStarGuideCount, _gameData->Stars);
    }

    if (GameManager* manager = GameManager::Instance(); manager != nullptr) {
        manager->SetGameState(GameState::START);
    }
}

void Session::ResetGameState() {
    _streakBatterCount = 0;
    _fallingCount = 0;
    _guideCount = 0;
    _fallingBatterCount = 0;
    _victoryAddScore = false;
    _firstHLaser = false;
    _firstRainbow = false;
    _guideStep = 0;
    if (GameManager* manager = GameManager::Instance(); manager != nullptr) {
        manager->SetGameState(GameState::IDLE);
    }

    if (_dataSet.Count() > 0) {
        // Gathered first, so that the rows are not being walked while bubbles go back to their
        // pools.
        std::vector<BubbleComponent*> held;
        for (const RowData& row : _dataSet) {
            for (int column = 0; column < RowData::Count; ++column) {
                if (BubbleComponent* bubble = row[column]; bubble != nullptr) {
                    held.push_back(bubble);
                }
            }
        }
        if (ISessionPool* pool = PoolManager(); pool != nullptr) {
            for (BubbleComponent* bubble : held) {
                pool->RecycleBubble(*bubble);
            }
        }
    }
    _dataSet.ClearAll();
    if (bubbles) {
        std::vector<engine::SceneObject*> left;
        // Copied out of the child list because removing an object may change that list during the
        // loop. What is met here is whatever the recycling above left under `bubbles`.
        for (const auto& child : bubbles->children()) {
            left.push_back(child.get());
        }
        for (engine::SceneObject* child : left) {
            SceneObjectRelease::RemoveSceneObject(child);
        }
    }
    RoundSingleDispatcher::DetachAllDispatchers();

    if (BubbleShooter* shooter = Shooter(); shooter != nullptr) {
        shooter->ClearBullet();
        shooter->ResetTrackData();
        shooter->FreezingGunSwitch(0);
        shooter->SetShooterAngleHalf(0);
    }
    if (_board) {
        // Back to the starting height for the new level. IgnoreOneLine may raise it, and
        // SetBoardComponentPosition later sets the final height from the number of rows.
        _board->SetPosition({0, -BubbleScreen::PhysicHeight() / 2, 0});
    }
    if (BubbleShooter* shooter = Shooter(); shooter != nullptr) {
        shooter->ResetBullet();
    }
}

// Unlocks the boosters the current level offers, by comparing its booster mask with the previous
// level's. It acts only on the player's topmost level and while at least one booster is still
// locked, so replaying an older level grants nothing.
void Session::IsPropLock() {
    RoleComponent* role = GameManager::Role();
    if (role == nullptr) {
        return;
    }
    const int current = role->CurrentLevel;
    if (current != role->TopestLevel() ||
        !(role->BoomLock() || role->PaintLock() || role->HLaserLock() || role->VLaserLock())) {
        return;
    }
    // An empty catalogue must stop here: the clamp below would get an upper bound of -1 under a
    // lower bound of 0, which is undefined.
    const int count = LevelResources::LevelCount();
    if (count <= 0) {
        return;
    }
    int previousMask = 0;
    int currentMask = 0;
    try {
        // On level 0 the clamp makes the previous level the current one, so no booster counts as
        // new there; those offered are unlocked without a gift.
        previousMask = LevelResources::GetLevelData(std::clamp(current - 1, 0, count - 1)).propsMask;
        currentMask = LevelResources::GetLevelData(current).propsMask;
    } catch (const std::exception& error) {
        Quenmark::Log::W(std::string("[Session.Level]: no booster mask: ") + error.what());
        return;
    }

    struct Booster {
        LevelProps bit;
        bool (RoleComponent::*locked)() const noexcept;
        void (RoleComponent::*setLock)(bool);
        int (RoleComponent::*count)() const noexcept;
        void (RoleComponent::*setCount)(int);
    };
    // The order in which newly offered boosters are granted.
    static constexpr Booster boosters[] = {
        {LevelProps::Bomb, &RoleComponent::BoomLock, &RoleComponent::SetBoomLock, &RoleComponent::BoomCount,
         &RoleComponent::SetBoomCount},
        {LevelProps::Rocket, &RoleComponent::VLaserLock, &RoleComponent::SetVLaserLock, &RoleComponent::VLaserCount,
         &RoleComponent::SetVLaserCount},
        {LevelProps::Nectar, &RoleComponent::PaintLock, &RoleComponent::SetPaintLock, &RoleComponent::PaintCount,
         &RoleComponent::SetPaintCount},
        {LevelProps::Laser, &RoleComponent::HLaserLock, &RoleComponent::SetHLaserLock, &RoleComponent::HLaserCount,
         &RoleComponent::SetHLaserCount},
    };
    const auto allows = [](int mask, LevelProps bit) { return (mask & static_cast<int>(bit)) != 0; };
    // Boosters offered by both levels are unlocked with no gift. If the previous level offers the
    // bomb and this one the bomb and the rocket, the bomb is only unlocked here, and the rocket is
    // left to the next loop.
    for (const Booster& booster : boosters) {
        if (allows(previousMask, booster.bit) && allows(currentMask, booster.bit)) {
            (role->*booster.setLock)(false);
        }
    }
    // Boosters new on this level are unlocked, given once and reported. The lock is what prevents
    // a second gift: after the first pass it is open, so loading the level again skips the
    // booster.
    for (const Booster& booster : boosters) {
        if (allows(currentMask, booster.bit) && !allows(previousMask, booster.bit) && (role->*booster.locked)()) {
            (role->*booster.setLock)(false);
            (role->*booster.setCount)((role->*booster.count)() + 1);
            Analytics::Get().SendToolGet("unlock", static_cast<int>(booster.bit), 1, (role->*booster.count)());
        }
    }
}

void Session::judgeAppIsActive() {
    RoleComponent* role = GameManager::Role();
    if (role == nullptr || !engine::Engine::HasCurrent()) {
        return;
    }
    const std::int64_t now = engine::Engine::Current().Wall().UtcNowMs() / 1000;
    const std::int64_t activeTime = role->AppActiveTime();
    // Compared with the time of the previous load, then overwritten. Stored first, the difference
    // would always be 0 and the player would always count as active. A stored time of 0 or less
    // means there is none, and gives false.
    role->IsActive = activeTime > 0 && now - activeTime < ActiveWindowSeconds;
    role->SetAppActiveTime(now);
}

// Board placement.

void Session::IgnoreOneLine() {
    // Lifts the board by one bubble, 0.66, over the height ResetGameState gave it.
    if (_board) {
        _board->SetPosition({0, -BubbleScreen::PhysicHeight() / 2 + Bubble, 0});
    }
}

// The board's height for a number of rows: each further row lifts it by one vertical offset, so a
// longer field moves up. With a layout ceiling of 12, 15 rows give 3 offsets, or 4 when the last
// row holds a hurricane.
float Session::BoardTargetY(int rows, bool hurricaneRow, bool ignoreOneLine) {
    const int layout = LayoutLinesCeiling();
    const float bvo = BubbleScreen::BubbleVerticalOffset();
    const float bcvo = BubbleScreen::BubbleContainerVerticalOffset();
    if (rows - layout >= -1) {
        return bvo * static_cast<float>(rows + (hurricaneRow ? 1 : 0) - layout) + HalfBubble - bcvo;
    }
    // Fields shorter than the layout by two rows or more share one height, that of a difference of
    // -2, however few rows they have. An unused first row lifts them by one bubble more.
    return HalfBubble - 2 * bvo - bcvo + (ignoreOneLine ? Bubble : 0.0f);
}

void Session::SetBoardComponentPosition() {
    const int rows = _dataSet.Count();
    bool hurricane = false;
    // An empty field has no last row to look at; without this test the row index would be -1.
    if (rows > 0) {
        for (int column = 0; column < RowData::Count; ++column) {
            const BubbleComponent* bubble = _dataSet.GetBubble(rows - 1, column);
            hurricane = hurricane || (bubble != nullptr && bubble->ColorType == BubbleColor::HURRICANE);
        }
    }
    if (_board) {
        engine::Vector3 position = _board->position();
        position.y = BoardTargetY(rows, hurricane, isIgnoreOneLine);
        _board->SetPosition(position);
    }
}

// Score and field.

void Session::IncrementBubbleScore(engine::Vector3 /*position*/, int score, int /*id*/) {
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr || !manager->CurrentSessionUnChanged()) {
        return;
    }
    if (!_victoryAddScore) {
        // Only the sign of `score` is used: a negative value adds BubbleScore and any other adds
        // FallingScore, both set per level in ApplyLevelCounts. While `_victoryAddScore` is set
        // nothing is added here, yet the star state and the event still go out.
        _gameData->Scores += score < 0 ? GameManager::BubbleScore : GameManager::FallingScore;
    }
    SetStarState(PlayServices::StarStateIntercept);
    EventBus::Instance().PostEvent<>(Events::ID_SCORE_CHANGED);
}

void Session::ClearBubble(BubbleComponent& bubble) {
    _dataSet.ClearBubble(bubble.ID);
    // A bubble with a gem raises the gem count and leaves the bubble count alone; the two are
    // never changed by the same bubble.
    if (bubble.ContainsDecorator(BubbleDecorator::Treasure)) {
        ++_gameData->GemCount;
    } else if (BubbleColorExtension::CountBubble(bubble.ColorType)) {
        _gameData->SetBubblesCount(_gameData->BubblesCount() - 1);
    }
}

// Pointer input.

void Session::InputswitchDown(engine::Vector3 pointer) {
    // A press does nothing by itself. Whether it is a tap or an aim is decided by the moves that
    // follow.
    startPosition = pointer;
    isMove = false;
}

void Session::InputswitchMove(engine::Vector3 pointer) {
    if (isMove) {
        InputMove(pointer);
    } else if (engine::Vector3::Distance(pointer, startPosition) > DragThreshold) {
        // Aiming starts at the point where the drag passes the threshold, not where the finger
        // went down. That move only opens the aim; the next one is the first to reach InputMove.
        InputDown(pointer);
        isMove = true;
    }
}

void Session::InputswitchUp(engine::Vector3 pointer) {
    if (isMove) {
        InputUp(pointer);
    } else {
        // The finger never went beyond the threshold, so this is a tap: it switches the shoot mode
        // and fires nothing.
        InputSwitch();
    }
}

void Session::InputDown(engine::Vector3 pointer) {
    if (BubbleShooter* shooter = Shooter(); shooter != nullptr) {
        // The shooter's handlers take no argument and are given the pointer through this field, so
        // it must be set before the call, here and in the move and release versions.
        shooter->position = pointer;
        shooter->InputDown();
    }
}

void Session::InputMove(engine::Vector3 pointer) {
    if (BubbleShooter* shooter = Shooter(); shooter != nullptr) {
        shooter->position = pointer;
        shooter->InputMove();
    }
}

void Session::InputUp(engine::Vector3 pointer) {
    if (BubbleShooter* shooter = Shooter(); shooter != nullptr) {
        shooter->position = pointer;
        shooter->InputUp();
    }
}

void Session::InputSwitch() {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    hooks::Call(PlayServices::Get().ReplaySetCommand, PlayServices::InputClick, PlayServices::ClickSwitch, 0.0f, 0.0f);
    if (BubbleShooter* shooter = Shooter(); shooter != nullptr) {
        shooter->ShootModeSwitch();
    }
}

void Session::OnCancel() {
    hooks::Call(PlayServices::Get().ReplaySetCommand, PlayServices::InputClick, PlayServices::ClickCancel, 0.0f, 0.0f);
    if (BubbleShooter* shooter = Shooter(); shooter != nullptr) {
        shooter->InitializeShootMode();
    }
}

// Enter-level sequence.

void Session::FrontEnterLevelAnimation() { StartCoroutine(FrontEnterLevelRoutine()); }

engine::Routine Session::FrontEnterLevelRoutine() {
    SetBoardComponentPosition();
    EventBus::Instance().PostEvent<bool>(Events::ID_UI_SKIP_PANEL, false);
    if (SwitchArrowDispatcher& arrows = SwitchArrowDispatcher::Instance(); arrows.IsRegistered()) {
        arrows.Dispatch(RoundLifecycle::PostEffect); // the arrows take their first turn
    }
    co_yield engine::WaitForFixedUpdate{};

    if (BubbleShooter* shooter = Shooter(); shooter != nullptr) {
        shooter->StartCreateBubble();
    }
    // The bubbles are shrunk while the camera still draws only the interface. EnterLevelAnimation
    // shows the board, so doing this later would let full-size bubbles flash up first.
    StartHideBubble();

    PlayServices& services = PlayServices::Get();
    if (hooks::Ask(services.IsLoadUIShown)) {
        // The loading screen calls back when it has closed, by which time the session may be gone.
        // The handle then gives nullptr and the callback does nothing, where a plain `this` would
        // dangle.
        engine::Handle<Session> self(this);
        hooks::Call(services.CloseLoadUI, [self] {
            if (Session* session = self.Get(); session != nullptr) {
                session->StartCoroutine(session->EnterLevelAnimation());
            }
        });
    } else if (*Launcher::LauncherGO) {
        CloseLauncherGO();
    } else if (coverImage && coverImage->activeSelf()) {
        CloseCoverImage();
    } else {
        StartCoroutine(EnterLevelAnimation());
    }
}

void Session::CloseCoverImage() { StartCoroutine(CloseCoverRoutine()); }

engine::Routine Session::CloseCoverRoutine() {
    if (coverImage) {
        if (auto* group = coverImage->GetComponent<engine::CanvasGroup>(); group != nullptr) {
            engine::Tweens::FadeTo(group, 0, 0.2f);
        }
    }
    co_yield engine::WaitForSeconds{0.1f}; // not the whole fade
    // Tested again because the object may have been destroyed during the wait.
    if (coverImage) {
        coverImage->SetActive(false);
    }
    StartCoroutine(EnterLevelAnimation());
}

void Session::CloseLauncherGO() { StartCoroutine(CloseLauncherRoutine()); }

engine::Routine Session::CloseLauncherRoutine() {
    // The start-up screen's memory is freed when its object goes; there is no collector to run.
    co_yield engine::WaitForSeconds{0.3f};
    if (engine::SceneObject* launcher = Launcher::LauncherGO->Get(); launcher != nullptr) {
        launcher->SetActive(false);
    }
    // With the handle emptied, later levels skip the launcher branch in FrontEnterLevelRoutine.
    Launcher::LauncherGO->Reset();
    StartCoroutine(EnterLevelAnimation());
}

engine::Routine Session::EnterLevelAnimation() {
    PlayServices& services = PlayServices::Get();
    RoleComponent* role = GameManager::Role();
    // Read once before the first wait, so the steps after the waits use the same level even if the
    // player's current one changes meanwhile.
    const int level = role != nullptr ? role->CurrentLevel : 0;

    hooks::Call(services.BannerWithExtraLocalParams, level + 1);
    hooks::Call(services.ShowBanner, std::string("Play"));
    if (guideController) {
        guideController->SetActive(false);
    }
    // Touches stay off until the state is STARTED. Switching the object off also makes
    // PlayAreaInput drop a touch in progress.
    if (inputManager) {
        inputManager->SetActive(false);
    }
    if (camera) {
        camera->cullingMask = cullingMask;
    }
    // Starts the tweens at once and returns how long they run, which sets the second wait below.
    const float duration = DoBoostAnimation();
    co_yield engine::WaitForSeconds{0.1f};

    hooks::Call(services.TopUIActive, true);
    EventBus& bus = EventBus::Instance();
    // The banner names the level's own goal, as the start window and the victory do: a gem level
    // does not ask to pop every bubble.
    bus.PostEvent<std::string>(Events::ID_PLAYGROUND_TASK,
                               _gameData != nullptr && _gameData->LevelMode != LevelMode::BUBBLE_EMIT
                                   ? Language::Playground_Prompt_Collect()
                                   : Language::Playground_Prompt_Pop());
    bus.PostEvent<>(Events::UI_ENTRY_ANIMATION);
    PlaySound(SoundId::LevelMessageBubble);
    bus.PostEvent<>(Events::ID_SESSION_READY);
    if (BubbleShooter* shooter = Shooter(); shooter != nullptr) {
        shooter->BoostBubbleGun();
    }
    hooks::Call(services.ShowSpecialOffer, false, -1);
    hooks::Call(services.ShowStarterPack);
    // Input opens 0.3 seconds before the bubbles have finished: for a duration of 1.2 the waits
    // are 0.1 and 0.8, 0.9 in all. At 0.4 or less there is no second wait.
    if (duration - 0.4f > 0) {
        co_yield engine::WaitForSeconds{duration - 0.4f};
    }

    // Levels above 999999 are daily challenges, numbered from there: level 1000000 is reported as
    // challenge 1.
    if (level > LastNormalLevel) {
        hooks::Call(services.SendDailyChallengeLevelPv, level - LastNormalLevel, hooks::Ask(services.IsRetryTry));
        hooks::Call(services.ResetCoinCount);
    }
    hooks::Call(services.ResetDefeatReviveCount);
    hooks::Call(services.NewUserEachRound);
    hooks::Call(services.ReplayStartRound);
    hooks::Call(services.CancelLineEnterGame);
    hooks::Call(services.TaskSystemStartLevel);
    if (GameManager* manager = GameManager::Instance(); manager != nullptr) {
        manager->SetGameState(GameState::STARTED);
    }
    if (guideController) {
        guideController->SetActive(true);
    }
    if (inputManager) {
        inputManager->SetActive(true);
    }
    // A replay is driven by its recorded commands, so the guides are triggered only in a live
    // play.
    if (hooks::Ask(services.IsGameReplay)) {
        hooks::Call(services.ReplayStartExcCommand);
    } else {
        GuideManager::Instance().TriggerGuide(GuideTrigger::PLAY_LEVEL, nullptr, {_uiParent});
    }
    const std::int64_t nowMs = engine::Engine::HasCurrent() ? engine::Engine::Current().Wall().UtcNowMs() : 0;
    engine::Console::Log("debug set game state STARTED " + std::to_string(nowMs));
}

// The row just above the ones that are animated. With 30 rows and a layout ceiling of 12 it is 14,
// so rows 15 to 29 take part, three more than the layout. For a short field it is -1, which
// includes row 0.
int Session::BoostLowRow() const { return std::max(_dataSet.Count() - 1 - LayoutLinesCeiling() - 3, -1); }

// How many delay steps a bubble waits: the wave starts at the top animated row and spreads out
// from column 5. With `lo` -1, row 3 and column 7 give 3 + 2 - 1 = 4. The deduction for odd rows
// below 5 can make it negative: row 1, column 5 with `lo` 0 gives -1.
int Session::BoostStep(int row, int column, int lo) {
    return (row - lo - 1) + std::abs(column - 5) - (row < 5 && row % 2 == 1 ? 1 : 0);
}

// Picks the animation values: the special set for a bubble that is not a plain colour or carries
// an attachment, the normal set otherwise. `byObjects` decides whether attachments are judged by
// their scene objects or by the bubble's own field. The settings are dereferenced unchecked, so
// callers must first make sure they exist.
const StartAnimationCondition& Session::ConditionOf(const BubbleComponent& bubble, bool byObjects) const {
    const StartAnimationSetting& setting = *StartAnimationManager::Conditions();
    bool special = !BubbleColorExtension::SimpleColorBubble(bubble.ColorType);
    if (!special) {
        if (byObjects) {
            ISessionPool* pool = PoolManager();
            special = pool != nullptr && !pool->AttachmentObjects(bubble).empty();
        } else {
            special = bubble.Attachment != BubbleAttachment::None;
        }
    }
    return special ? setting.conditionSpecial : setting.condition;
}

void Session::StartHideBubble() {
    ISessionPool* pool = PoolManager();
    // The same condition as in DoBoostAnimation, and it must stay so: bubbles shrunk here without
    // the tweens there would keep their starting size.
    if (pool == nullptr || !StartAnimationManager::Conditions()) {
        return;
    }
    const int lo = BoostLowRow();
    for (int row = _dataSet.Count() - 1; row > lo; --row) {
        for (int column = 0; column < RowData::Count; ++column) {
            const BubbleComponent* bubble = _dataSet.GetBubble(row, column);
            if (bubble == nullptr) {
                continue;
            }
            const float size = ConditionOf(*bubble, false).size1;
            if (engine::SceneObject* object = pool->BubbleObject(*bubble); object != nullptr) {
                object->localScale = {size, size, size};
            }
            for (engine::SceneObject* attached : pool->AttachmentObjects(*bubble)) {
                attached->localScale = {size, size, size};
            }
        }
    }
}

float Session::DoBoostAnimation() {
    ISessionPool* pool = PoolManager();
    const auto& setting = StartAnimationManager::Conditions();
    if (pool == nullptr || !setting) {
        return 0;
    }
    const int lo = BoostLowRow();
    float longest = 0;
    for (int row = _dataSet.Count() - 1; row > lo; --row) {
        for (int column = 0; column < RowData::Count; ++column) {
            const BubbleComponent* bubble = _dataSet.GetBubble(row, column);
            if (bubble == nullptr) {
                continue;
            }
            const StartAnimationCondition& cond = ConditionOf(*bubble, true);
            const float step = cond.delay * static_cast<float>(BoostStep(row, column, lo));
            // The wave's first step may come before the settings' delay; a tween cannot start earlier than now.
            const float delay = std::max(0.0f, step + setting->delay);
            std::vector<engine::SceneObject*> objects = pool->AttachmentObjects(*bubble);
            if (engine::SceneObject* object = pool->BubbleObject(*bubble); object != nullptr) {
                objects.insert(objects.begin(), object);
            }
            for (engine::SceneObject* object : objects) {
                engine::Tweens::CreateSequence()
                    .Append(engine::Tweens::ScaleTo(object, cond.size2, cond.time1).SetEase(cond.outEase.ease))
                    .Append(engine::Tweens::ScaleTo(object, cond.size3, cond.time2).SetEase(cond.inEase.ease))
                    .SetDelay(delay);
            }
            // Measured without the common delay, which is added once on return. With a step of
            // 0.2, times of 0.2 and 0.1 and a common delay of 0.3, the result is 0.8.
            longest = std::max(longest, step + cond.time1 + cond.time2);
        }
    }
    return longest + setting->delay;
}

void Session::ShowWallSprite() {
    if (!WallSprite) {
        return;
    }
    WallSprite->SetActive(true);
    if (engine::SpriteRenderer* renderer = WallRenderer(); renderer != nullptr) {
        // The sprite follows the difficulty copied with the level. The fade starts from the alpha
        // of 0 that LoadLevel sets.
        renderer->sprite = _gameData->Difficult ? topSprite_hard : topSprite_normal;
        engine::Tweens::FadeTo(renderer, 1, 1);
    }
}

void Session::HideWallSprite() {
    if (WallSprite) {
        WallSprite->SetActive(false);
    }
}

engine::SpriteRenderer* Session::WallRenderer() const {
    // The renderer sits on the first child of `WallSprite`, not on the object itself; without a
    // child there is nothing to colour or fade.
    if (!WallSprite || WallSprite->children().empty()) {
        return nullptr;
    }
    return WallSprite->children().front()->GetComponent<engine::SpriteRenderer>();
}

void Session::SetWallSpriteAlpha(float alpha) {
    if (engine::SpriteRenderer* renderer = WallRenderer(); renderer != nullptr) {
        renderer->color = engine::Color{1, 1, 1, alpha};
    }
}

// Accessors.

engine::SceneObject* Session::Instantiate(const PrefabRef& prefab, engine::SceneObject* parent) {
    engine::SceneObject* object = Prefabs::Instantiate(prefab);
    if (object != nullptr) {
        // Kept and restored for the same reason as in PlaceCell: the prefab's local position
        // should hold under the new parent.
        const engine::Vector3 local = object->localPosition;
        object->SetParent(parent != nullptr ? parent : gameObject());
        object->localPosition = local;
    }
    return object;
}

engine::Camera* Session::MainCamera() {
    // Looked up on first use and again whenever the kept handle no longer leads to a camera;
    // nullptr while there is none.
    if (!_mainCamera) {
        if (engine::SceneObject* object = GameManager::MainCamera->Get(); object != nullptr) {
            _mainCamera = object->GetComponent<engine::Camera>();
        }
    }
    return _mainCamera.Get();
}

// Gives nullptr both when no component is set and when the one set does not implement
// ISessionPool, so every caller has to test the result.
ISessionPool* Session::PoolManager() const { return dynamic_cast<ISessionPool*>(poolManager.Get()); }

} // namespace game::play
