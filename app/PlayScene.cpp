#include "app/PlayScene.h"

#include "app/PlayTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/media/Animation.h"
#include "engine/media/Animator.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/hud/CancelLine.h"
#include "game/effects/hud/SwitchesImage.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/kinds/AirBubble.h"
#include "game/foundation/board/LevelMode.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideController.h"
#include "game/foundation/guides/GuideEventBlocker.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/startup/GameStartup.h"
#include "game/foundation/startup/Scenes.h"
#include "game/play/boosters/BombController.h"
#include "game/play/boosters/HLaserController.h"
#include "game/play/boosters/KillController.h"
#include "game/play/boosters/NectarController.h"
#include "game/play/boosters/RocketController.h"
#include "game/play/session/PlayAreaInput.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/ApertureShooter.h"
#include "game/play/shooter/BulletComponent.h"
#include "game/play/shooter/LevelEndController.h"
#include "game/play/shooter/TrackConfig.h"
#include "game/play/shooter/TrackRender2.h"
#include "game/play/shooter/modes/ShootModeStateMachine.h"
#include "progression/season/SeasonBanner.h"
#include "store/game/IconButtonGrid.h"
#include "ui/map/LevelLoader.h"
#include "ui/widgets/SmallWidgets.h"
#include "ui/windows/LoadSplashUI.h"
#include "ui/windows/ResourceLoad.h"
#include "ui/windows/SkinLoader.h"
#include "ui/windows/WindowUIManager.h"

#include <string>
#include <utility>

namespace game::app {

namespace {

/// The layout of the in-level bars under the user-interface canvas.
constexpr const char* PlayHudLayout = "PlayHud";

/// Objects tagged so are left inactive when their scene becomes the active one.
constexpr const char* DefaultOffTag = "DefaultOff";

/// Local positions of the current and the next bullet on the ring, about the ring's pivot: a
/// load turns the next bullet a quarter round into the current one's place.
constexpr engine::Vector3 CurrentSlot{0, 0.6f, 0};
constexpr engine::Vector3 NextSlot{0.6f, 0, 0};

engine::ProcessState<engine::Handle<PlayScene>> s_current{"game::app::PlayScene::Current"};

engine::SceneObject* Child(engine::SceneObject* parent, std::string name, engine::Vector3 local = {}) {
    engine::SceneObject* child = engine::SceneObject::Create(std::move(name));
    child->SetParent(parent);
    child->localPosition = local;
    return child;
}

engine::SceneObject* Bullet(engine::SceneObject* shooter, const char* name, engine::Vector3 slot) {
    engine::SceneObject* bullet = Child(shooter, name, slot);
    // A trigger that the aim's casts do not see: air bubbles feel the bullet fly through them.
    bullet->SetTag(AirBubble::BulletTag);
    bullet->SetLayer(BubbleScreen::LayerIgnoreRaycast());
    bullet->AddComponent<engine::Rigidbody2D>()->SetIsKinematic(true);
    auto* trigger = bullet->AddComponent<engine::CircleCollider2D>();
    trigger->radius = PlayTemplates::BubbleColliderRadius;
    trigger->isTrigger = true;
    bullet->AddComponent<engine::SpriteRenderer>();
    Child(bullet, "Hj_TrailFX")->AddComponent<engine::TrailRenderer>();
    bullet->AddComponent<BulletComponent>();
    return bullet;
}

/// The ring gun, inactive: the session activates it when it wakes.
/// A template of one sprite, tinted, above the bubbles; `lift` raises the picture above its object
/// (a leg of the track starts at its object and runs up it).
SceneObjectTemplate TrackPiece(const char* name, const char* sprite, engine::Color tint, float lift = 0) {
    return [=] {
        engine::SceneObject* piece = engine::SceneObject::Create(name);
        engine::SceneObject* picture = lift != 0 ? Child(piece, "Picture", {0, lift, 0}) : piece;
        auto* renderer = picture->AddComponent<engine::SpriteRenderer>();
        renderer->sprite = sprite;
        renderer->color = tint;
        renderer->sortingOrder = PlayTemplates::TrackSortingOrder;
        return piece;
    };
}

/// The aim track on its own object at the root (its pieces are placed in world points): a dotted
/// leg per stretch of the path, a dot at each reflection and a ring at its end, in the colour of the
/// bullet or the booster.
TrackRender2* BuildTrack() {
    struct Look {
        TrackMode mode;
        engine::Color tint;
    };
    const Look looks[] = {
        {TrackMode::Red, {1.0f, 0.35f, 0.35f, 1}},    {TrackMode::Yellow, {1.0f, 0.9f, 0.3f, 1}},
        {TrackMode::Blue, {0.4f, 0.6f, 1.0f, 1}},     {TrackMode::Green, {0.4f, 0.95f, 0.45f, 1}},
        {TrackMode::Pink_2, {1.0f, 0.5f, 0.85f, 1}},  {TrackMode::Orange, {1.0f, 0.6f, 0.25f, 1}},
        {TrackMode::Cyan, {0.35f, 0.95f, 0.95f, 1}},  {TrackMode::Bomb, {1.0f, 0.75f, 0.3f, 1}},
        {TrackMode::Nectar, {1.0f, 0.85f, 0.45f, 1}}, {TrackMode::Laser, {0.6f, 0.9f, 1.0f, 1}},
        {TrackMode::Rocket, {1.0f, 0.55f, 0.4f, 1}},
    };
    engine::SceneObject* object = engine::SceneObject::Create("TrackRender");
    auto* track = object->AddComponent<TrackRender2>();
    for (const Look& look : looks) {
        TrackConfig config;
        config.trackMode = look.mode;
        config.connectLine = TrackPiece("TrackLine", "track_line", look.tint, TrackRender2::UnitLength / 2);
        config.connectNode = TrackPiece("TrackNode", "track_dot", look.tint);
        config.endNoe = TrackPiece("TrackEnd", "track_end", look.tint);
        track->trackConfigs.push_back(std::move(config));
    }
    return track;
}

ApertureShooter* BuildShooter() {
    engine::SceneObject* object = engine::SceneObject::Create("ApertureShooter");
    object->SetActive(false);
    object->localPosition = {0, BubbleShooter::GetShooterY(), 0};
    engine::SceneObject* gun = Child(object, "Gun");
    Child(gun, "lock")->SetActive(false);
    Child(gun, "ShooterBoundEffect")->SetActive(false);
    engine::SceneObject* ring = Child(object, "rotation");
    engine::SceneObject* pivot = Child(object, "point");
    engine::SceneObject* circle = Child(ring, "Circle");
    auto* circleSprite = circle->AddComponent<engine::SpriteRenderer>();
    circleSprite->sprite = "shooter_circle";
    auto* entry = Child(object, "Entry")->AddComponent<engine::Animator>();
    Bullet(object, "Bullet", CurrentSlot);
    Bullet(object, "NextBullet", NextSlot);
    auto* count = Child(object, "BulletCount", {0, -0.6f, 0})->AddComponent<engine::Text>();

    auto* shooter = object->AddComponent<ApertureShooter>();
    shooter->point = pivot;
    shooter->entryAnimator = entry;
    shooter->rotationTransform = ring;
    shooter->circlego = circle;
    shooter->gunCircle = circleSprite;
    shooter->bulletCountTex = count;
    shooter->trackRender = BuildTrack();
    return shooter;
}

/// The aim's cancel hint, hidden until a drag shows it; the shooter moves it to its cancel height.
/// Its two halves and three pairs of texts: normal, hard and lit.
CancelLine* BuildCancelLine(engine::SceneObject* ui) {
    engine::SceneObject* object = Child(ui, "CancelLine");
    object->SetActive(false);
    object->AddComponent<engine::CanvasGroup>();
    // The clips pulse and shrink a child; the line's own alpha is its look (invisible on the first levels).
    auto* clips = Child(object, "Clips")->AddComponent<engine::Animation>();
    clips->AddClip(engine::AnimationClip{CancelLine::CloseSeconds, 0.9f, 1}, std::string(CancelLine::DefaultClip));
    clips->AddClip(engine::AnimationClip{CancelLine::CloseSeconds, 1, 0.2f}, std::string(CancelLine::CloseClip));
    auto* line = object->AddComponent<CancelLine>();
    for (const char* half : {"Left", "Right"}) {
        engine::SceneObject* image = Child(object, half);
        image->AddComponent<engine::SpriteRenderer>();
        line->images.emplace_back(image->AddComponent<SwitchesImage>());
    }
    for (std::size_t i = 0; i < line->texts.size(); ++i) {
        engine::SceneObject* text = Child(object, "Text" + std::to_string(i));
        text->AddComponent<engine::Text>();
        text->SetActive(false);
        line->texts[i] = text;
    }
    return line;
}

/// The victory's bullet show: its trails fly from the gun to the score counter in the top bar,
/// and its fire-power effect closes the show.
LevelEndController* BuildLevelEnd(engine::SceneObject* ui) {
    engine::SceneObject* object = engine::SceneObject::Create("LevelEndController");
    engine::SceneObject* score = Child(ui, "Score", {0, 6, 0});
    engine::SceneObject* power = Child(ui, "FirePower");
    power->SetActive(false);
    auto* controller = object->AddComponent<LevelEndController>();
    controller->bulletTrail = [] {
        engine::SceneObject* trail = engine::SceneObject::Create("BulletTrail");
        trail->AddComponent<engine::TrailRenderer>();
        return trail;
    };
    controller->bulletHit = [] { return engine::SceneObject::Create("BulletHit"); };
    controller->firePower = power;
    controller->scoreAnchor = score;
    return controller;
}

} // namespace

void GameScenes::Register(engine::SceneManager& scenes) {
    scenes.RegisterScene(ScenesExtension::Name(Scenes::Splash), [](engine::Scene& scene) {
        Launcher::BuildSplashScene(scene);
        engine::SceneObject::Create("LoadSplashUI")->AddComponent<ui::LoadSplashUI>();
    });
    scenes.RegisterScene(ScenesExtension::Name(Scenes::Level_B), [](engine::Scene& scene) { BuildLevelMap(scene); });
    scenes.RegisterScene(ScenesExtension::Name(Scenes::Playground),
                         [](engine::Scene& scene) { BuildPlayScene(scene); });
}

void GameScenes::BuildLevelMap(engine::Scene& /*scene*/) {
    engine::SceneObject* map = ui::ResourceLoad::Instance().Instantiate("LevelMap");
    engine::SceneObject* anchor = nullptr;
    if (auto* loader = map != nullptr ? map->GetComponentInChildren<ui::LevelLoader>() : nullptr) {
        anchor = loader->iconBarAnchor.Get();
        progression::SeasonBanner::Attach(loader->SeasonBanner.Get());
    }
    IconButtonGrid::Attach(anchor);
}

void GameScenes::BuildPlayScene(engine::Scene& /*scene*/) {
    engine::SceneObject* root = engine::SceneObject::Create("PlayScene");
    auto* owner = root->AddComponent<PlayScene>();

    // The live playground objects sit in the board's frame: a marker at a cell's local position
    // lands on that cell wherever the board has moved.
    engine::SceneObject* board = engine::SceneObject::Create("Board");
    engine::SceneObject* bubbles = Child(board, "Bubbles");
    engine::SceneObject* playLayer = Child(board, "PlayLayer");
    engine::SceneObject* poolObject = engine::SceneObject::Create("ObjectPoolManager");
    auto* pools = poolObject->AddComponent<ObjectPoolManager>(PlayTemplates::PoolSettings(playLayer));
    EffectsContext::SetPoolManager(pools);
    ApertureShooter* shooter = BuildShooter();

    // The booster controllers the shoot modes hand their shots to (their objects come from the
    // prop configurations through the root's instantiation).
    engine::SceneObject* boosters = engine::SceneObject::Create("Boosters");
    auto* modes = shooter->gameObject()->AddComponent<ShootModeStateMachine>();
    modes->bombController = boosters->AddComponent<BombController>();
    modes->rocketController = boosters->AddComponent<RocketController>();
    modes->hLaserController = boosters->AddComponent<HLaserController>();
    auto* nectar = boosters->AddComponent<NectarController>();
    nectar->trail = "prefab_prop_nectar_trail";
    modes->nectarController = nectar;
    // The flurry makes its effects from the kill settings when it is entered.
    modes->killController = boosters->AddComponent<KillController>();
    shooter->shootModeStateMachine = modes;

    engine::SceneObject* cover = engine::SceneObject::Create("Cover");
    cover->AddComponent<engine::CanvasGroup>();
    cover->SetTag(DefaultOffTag); // shown only while a retry or the next level loads
    cover->SetActive(false);
    // The play's backdrop, behind everything, stretched over the whole view.
    engine::SceneObject* backdrop = engine::SceneObject::Create("Backdrop");
    auto* backdropSprite = backdrop->AddComponent<engine::SpriteRenderer>();
    backdropSprite->sprite = "background_play";
    backdropSprite->sortingOrder = -1000;
    const float viewHeight = 2 * BubbleScreen::CameraSize();
    backdrop->localScale = {viewHeight * 0.5625f * 200 / 360 * 1.5f, viewHeight * 200 / 640, 1};
    engine::SceneObject* wall = engine::SceneObject::Create("WallSprite");
    Child(wall, "Sprite")->AddComponent<engine::SpriteRenderer>();
    engine::SceneObject* guide = engine::SceneObject::Create("GuideController");
    guide->AddComponent<GuideController>();
    // Holds the interface's input off while a guide blocks it.
    engine::SceneObject::Create("GuideEventBlocker")->AddComponent<GuideEventBlocker>();
    engine::SceneObject* input = engine::SceneObject::Create("InputManager");
    engine::SceneObject* ui = engine::SceneObject::Create("UI");
    engine::SceneObject* gift = Child(ui, "BulletGift");
    shooter->cancelLine = BuildCancelLine(ui);
    LevelEndController* levelEnd = BuildLevelEnd(ui);
    // The user-interface canvas, whose skin loader opens the end-of-level windows; inactive while
    // its references are set, so it wakes with them.
    engine::SceneObject* canvas = engine::SceneObject::Create("UICanvas");
    canvas->SetActive(false);
    canvas->SetLayer(5);
    canvas->AddComponent<engine::Canvas>()->sortingLayerName = "UI";
    // The bars follow a phone's width, as the board does, and a pad's height.
    canvas->AddComponent<ui::UIScaler>()->SetSeparatorRatio(BubbleScreen::DesignRatio);
    canvas->AddComponent<engine::RectTransform>()->StretchToParent();
    canvas->AddComponent<ui::SkinLoader>()->_GameBackground = backdrop;
    canvas->SetActive(true);
    // The in-level bars: the top and bottom bars, the words and the bullet offer.
    ui::ResourceLoad::Instance().Instantiate(PlayHudLayout, canvas);

    // Inactive while its references are set: it wakes with all of them.
    engine::SceneObject* sessionObject = engine::SceneObject::Create("Session");
    sessionObject->SetActive(false);
    auto* session = sessionObject->AddComponent<play::Session>();
    session->apertureShooter = shooter;
    session->bubbles = bubbles;
    session->poolManager = pools;
    session->coverImage = cover;
    session->WallSprite = wall;
    session->topSprite_normal = "top_normal";
    session->topSprite_hard = "top_hard";
    session->guideController = guide;
    session->inputManager = input;
    // The play area's press, drag and release reach the session through the input object.
    input->AddComponent<play::PlayAreaInput>()->session = session;
    session->bulletGift = gift;
    session->levelEndController = levelEnd;
    session->SessionType = LevelMode::BUBBLE_EMIT;

    owner->session = session;
    owner->pools = pools;
    owner->shooter = shooter;
    sessionObject->SetActive(true);
}

PlayScene* PlayScene::Current() noexcept { return s_current->Get(); }

void PlayScene::Awake() { s_current = this; }

void PlayScene::OnDestroy() {
    if (s_current->Get() == this) {
        s_current->Reset();
    }
    EffectsContext::Reset();
}

} // namespace game::app
