/*
 * Runs the skill bar under the shooter: four skill buttons, two charge gauges, a cancel button, a
 * skip panel and short tips. Awake finds the parts, lays the bar out and connects it to the event
 * bus; OnNewLevel then sets up the buttons and leaves them hidden until DoAnimation brings them
 * in. A press posts a skill event or opens the buy dialog, and the count goes down later, when the
 * cost event reaches OnSkillCosted. The two completed flags link the gauges, the breathing clips
 * and the count labels. Parts are reached through handles that may be empty, so they are checked
 * before use.
 */
#include "ui/hud/BottomUIComponent.h"

#include "engine/core/Application.h"
#include "engine/media/Animation.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/field/board/BubbleScreen.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/guides/SkillGuide.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/ISkillButton.h"
#include "game/foundation/hub/Language.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"
#include "ui/hud/HudPosition.h"
#include "ui/hud/SkillButton.h"
#include "ui/widgets/SmallWidgets.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/windows/UIBuySkillDialogData.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace game::ui {

namespace {

// How far the tip stands above its button, and below it the sideways distance, added for the bomb
// and subtracted for the rocket.
constexpr float TipRise = 310;
constexpr float TipOffset = 128.5f;
constexpr int InfiniteCount = SkillButton::Unlimited;

// The breathing clips sit on the button's first child, so the order of children in the template
// matters. Gives null when the button is missing or has no children, and callers check for that.
engine::Animation* FirstChildClips(SkillButton* button) {
    if (button == nullptr || button->gameObject()->children().empty()) {
        return nullptr;
    }
    return button->gameObject()->children().front()->GetComponent<engine::Animation>();
}

// The search resumes behind the inserted text, so a replacement that contains the searched word is
// not replaced again. The searched word must not be empty, because an empty one matches at each
// position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

void Show(SkillButton* button, bool shown) {
    if (button != nullptr) {
        button->gameObject()->SetActive(shown);
    }
}

void PlayDefault(SkillButton* button) {
    // The button is shown before its clip starts, because OnNewLevel left it inactive.
    Show(button, true);
    if (engine::Animation* clips = FirstChildClips(button); clips != nullptr) {
        clips->Play("Default");
    }
}

} // namespace

// Modes without a matching booster give None.
LevelProps BottomUIComponent::PropOf(ShooterMode mode) noexcept {
    switch (mode) {
    case ShooterMode::Bomb: return LevelProps::Bomb;
    case ShooterMode::Nectar: return LevelProps::Nectar;
    case ShooterMode::Laser: return LevelProps::Laser;
    case ShooterMode::Rocket: return LevelProps::Rocket;
    default: return LevelProps::None;
    }
}

namespace {

/// Units of the object's canvas per unit of the design canvas: their pixel sizes on this screen.
float DesignUnitsToCanvas(const engine::SceneObject& object) {
    const engine::Canvas* canvas = nullptr;
    // Starts at the object itself and climbs until the nearest canvas is found.
    for (const engine::SceneObject* o = &object; o != nullptr && canvas == nullptr; o = o->parent()) {
        canvas = o->GetComponent<engine::Canvas>();
    }
    const int width = engine::Application::screenWidth();
    const int height = engine::Application::screenHeight();
    const float design = BubbleScreen::GetCanvasSize().x;
    // Without a canvas or a usable size the units are taken as equal, which also avoids dividing
    // by zero.
    if (canvas == nullptr || design <= 0 || width <= 0) {
        return 1;
    }
    // Pixels per design unit divided by pixels per canvas unit. A screen 726 wide with a design
    // width of 1452 gives 0.5, and with a canvas scale of 0.25 the result is 2 canvas units per
    // design unit.
    return static_cast<float>(width) / design / engine::SceneDrawer::CanvasScale(*canvas, width, height);
}

} // namespace

void BottomUIComponent::Awake() {
    s_current = this;
    engine::SceneObject* self = gameObject();
    _uiParent = self->parent();
    const auto& children = self->children();
    // The menu must be the first child and the cancel object the second, as they are found by
    // position and not by name.
    _menuObject = children.size() > 0 ? children[0].get() : nullptr;
    _cancelObject = children.size() > 1 ? children[1].get() : nullptr;
    _alphaTarget = self->GetComponent<engine::CanvasGroup>();
    _bmobBreathAnimation = FirstChildClips(_SkillBmob.Get());
    _rocketBreathAnimation = FirstChildClips(_SkillVLaser.Get());
    _rainbowBreathAnimation = FirstChildClips(_SkillRainbow.Get());
    _hLaserBreathAnimation = FirstChildClips(_SkillHLaser.Get());
    if (engine::SceneObject* tip = _MessageText.Get(); tip != nullptr) {
        if (engine::SceneObject* box = tip->FindChild("MessageBox"); box != nullptr) {
            if (engine::SceneObject* text = box->FindChild("Text"); text != nullptr) {
                _messageTip = text->GetComponent<engine::Text>();
            }
        }
        _arrowTransform = tip->FindChild("Arrow");
    }

    // Laid out from the parent's top edge, below the shooter line. The shooter line's height is
    // in the design canvas's units (1452 wide on a phone); the bar's canvas may use others.
    const float units = DesignUnitsToCanvas(*self);
    const float uiY = BubbleShooter::GetUIY();
    if (auto* rect = self->GetComponent<engine::RectTransform>(); rect != nullptr) {
        // Anchors and pivot go to the top edge, so the offsets below count downwards from there.
        // With uiY at 500 and one unit to one, the bar starts 620 below the parent's top and is
        // 240 high.
        rect->anchorMin = {rect->anchorMin.x, 1};
        rect->anchorMax = {rect->anchorMax.x, 1};
        rect->pivot = {rect->pivot.x, 1};
        rect->anchoredPosition = {rect->anchoredPosition.x, -(uiY + 120) * units};
        rect->sizeDelta = {rect->sizeDelta.x, 240 * units};
    }
    if (engine::RectTransform* area = input.Get(); area != nullptr) {
        area->anchorMin = {area->anchorMin.x, 1};
        area->anchorMax = {area->anchorMax.x, 1};
        area->pivot = {area->pivot.x, 1};
        // The input area begins 156 below its parent's top and ends 20 past the shooter line: with
        // uiY at 500 it is 364 high and ends at 520.
        area->anchoredPosition = {area->anchoredPosition.x, -156 * units};
        area->sizeDelta = {area->sizeDelta.x, (uiY - 156 + 20) * units};
    }

    // The click handlers of the template's buttons.
    auto bind = [](engine::SceneObject* object, std::function<void()> action) {
        // A missing object or one without a Button is passed over, so that control just stays
        // without a handler.
        if (auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr; button != nullptr) {
            button->onClick.AddListener(std::move(action));
        }
    };
    auto objectOf = [](auto* component) { return component != nullptr ? component->gameObject() : nullptr; };
    bind(objectOf(_SkillBmob.Get()), [this] { ClickBomb(); });
    bind(objectOf(_SkillRainbow.Get()), [this] { ClickRainbow(); });
    bind(objectOf(_SkillHLaser.Get()), [this] { ClickHLaser(); });
    bind(objectOf(_SkillVLaser.Get()), [this] { ClickVLaser(); });
    bind(objectOf(cancelButton.Get()), [] {
        // The session is looked up at the click and not stored, because the bar may outlive the
        // one running now.
        if (auto* session = dynamic_cast<play::Session*>(GameManager::Session()); session != nullptr) {
            session->OnCancel();
        }
    });
    if (engine::SceneObject* panel = SkipPanel.Get(); panel != nullptr) {
        bind(panel->FindChild("SkipButton"), [this] { SkipVictory(); });
    }

    // The handlers capture this object, so OnDestroy has to take them off again. Those whose
    // connection is discarded here are removed there by event id, and the three kept in members
    // are disconnected one by one. A registration added here needs its counterpart there.
    EventBus& bus = EventBus::Instance();
    (void)bus.Register<LevelProps>(Events::ID_COST_PROP,
                                   EventCallback<LevelProps>::From([this](const LevelProps& p) { OnSkillCosted(p); }));
    (void)bus.Register<bool>(Events::ID_UI_SKIP_PANEL,
                             EventCallback<bool>::From([this](const bool& a) { ShowSkipPanel(a); }));
    (void)bus.Register<bool>(Events::ID_TOGGLE_BOTTOM_UI,
                             EventCallback<bool>::From([this](const bool& v) { ToggleBottomUI(v); }));
    (void)bus.Register<LevelProps>(Events::ID_PROP_CHANGED,
                                   EventCallback<LevelProps>::From([this](const LevelProps& p) { OnSkillChanged(p); }));
    m_rocketAmount = bus.Register<int>(Events::ID_ROCKET_AMOUNT,
                                       EventCallback<int>::From([this](const int& n) { SetRocketProgress(n); }));
    m_bombAmount = bus.Register<int>(Events::ID_BMOB_AMOUNT,
                                     EventCallback<int>::From([this](const int& n) { SetBombProgress(n); }));
    (void)bus.Register<>(Events::ID_PLAY_BMOB_RING, EventCallback<>::From([this] { PlayBmobRing(); }));
    (void)bus.Register<>(Events::ID_PLAY_ROCKET_RING, EventCallback<>::From([this] { PlayRocketRing(); }));
    m_newLevel =
        bus.Register<bool>(Events::ID_NEW_LEVEL, EventCallback<bool>::From([this](const bool& d) { OnNewLevel(d); }));
    (void)bus.Register<>(Events::HIDE_TIPS, EventCallback<>::From([this] { SetMessageTipHide(); }));
    (void)bus.Register<>(Events::ID_MOVE_LEFT, EventCallback<>::From([this] { ShowMoveLeftTips(); }));
    // The play draws its falling line from the bomb button's height, and the boosters' guides
    // spotlight the buttons where they stand.
    bus.EnableCall<engine::Vector3, LevelProps>(
        Events::GetPropPosition,
        Call<engine::Vector3, LevelProps>::From([this](const LevelProps& p) { return GetSkillPosition(p); }));
    // The return type is spelled out because GetSkillButton returns the concrete SkillButton
    // pointer, while the call is declared with the interface.
    bus.EnableCall<ISkillButton*, LevelProps>(
        Events::GetPropButton, Call<ISkillButton*, LevelProps>::From(
                                   [this](const LevelProps& p) -> ISkillButton* { return GetSkillButton(p); }));
    bus.EnableCall<engine::Vector3>(Events::GetCancelButton,
                                    Call<engine::Vector3>::From([this] { return GetCancelButton(); }));
}

// Mirrors the registrations of Awake: events by id, the stored connections singly, then the calls
// that other code could use to ask this bar for positions and buttons.
void BottomUIComponent::OnDestroy() {
    EventBus& bus = EventBus::Instance();
    for (int id : {Events::ID_COST_PROP, Events::ID_UI_SKIP_PANEL, Events::ID_TOGGLE_BOTTOM_UI, Events::ID_PROP_CHANGED,
                   Events::ID_PLAY_BMOB_RING, Events::ID_PLAY_ROCKET_RING, Events::HIDE_TIPS, Events::ID_MOVE_LEFT}) {
        bus.Unregister(id);
    }
    m_rocketAmount.Disconnect();
    m_bombAmount.Disconnect();
    m_newLevel.Disconnect();
    for (int id : {Events::GetPropPosition, Events::GetPropButton, Events::GetCancelButton}) {
        bus.DisableCall(id);
    }
    // Cleared just when it still names this bar. If a newer bar has already run Awake, the shared
    // handle belongs to that one and must survive this destruction.
    if (s_current->Get() == this) {
        s_current->Reset();
    }
}

// Order matters here. The infinite marks are cleared before the level's own are set, and the
// gauges go to zero before the counts are written, since leaving the charged state makes the count
// labels visible again. The argument is not used; the skins read the difficulty from the game
// data.
void BottomUIComponent::OnNewLevel(bool /*difficult*/) {
    RoleComponent* role = GameManager::Role();
    const GameData& data = GameManager::GameData();
    // A player whose highest level is below the threshold gets no bar, and neither does a game
    // without a role. DoAnimation then does nothing, as it checks for an active object.
    gameObject()->SetActive(role != nullptr && role->TopestLevel() >= ShownFromTopLevel);
    SetSkinDifficult();
    HideInfinite();
    SetBombProgress(0);
    SetRocketProgress(0);
    if (role != nullptr) {
        auto* session = dynamic_cast<play::Session*>(GameManager::Session());
        auto enabledOf = [&](LevelProps bit, bool locked) {
            // A booster is usable when the level grants it or the player has unlocked it, so a
            // locked bomb still works in a level whose Props contain the bomb bit.
            return (data.Props & static_cast<int>(bit)) != 0 || !locked;
        };
        const bool bomb = enabledOf(LevelProps::Bomb, role->BoomLock());
        // Recorded on the role even when the button is missing, so the role's flag does not depend
        // on the template. The rocket is handled the same way.
        role->BmobEnable = bomb;
        if (SkillButton* button = _SkillBmob.Get(); button != nullptr) {
            button->SetEnable(bomb);
            if (bomb) {
                button->SetSkillCount(role->BoomCount());
            }
        }
        const bool nectar = enabledOf(LevelProps::Nectar, role->PaintLock());
        if (SkillButton* button = _SkillRainbow.Get(); button != nullptr) {
            button->SetEnable(nectar);
            if (nectar) {
                // While the session reports its first nectar the button gets the unlimited count;
                // otherwise it gets the number the player owns. The laser follows the same rule.
                button->SetSkillCount(session != nullptr && session->FirstRainbow() ? InfiniteCount
                                                                                    : role->PaintCount());
                if (role->CurrentLevel == NectarInfiniteLevel) {
                    button->ShowInfinite(true);
                }
            }
        }
        const bool laser = enabledOf(LevelProps::Laser, role->HLaserLock());
        if (SkillButton* button = _SkillHLaser.Get(); button != nullptr) {
            button->SetEnable(laser);
            if (laser) {
                button->SetSkillCount(session != nullptr && session->FirstHLaser() ? InfiniteCount
                                                                                   : role->HLaserCount());
                if (role->CurrentLevel == LaserInfiniteLevel) {
                    button->ShowInfinite(true);
                }
            }
        }
        const bool rocket = enabledOf(LevelProps::Rocket, role->VLaserLock());
        role->RocketEnable = rocket;
        if (SkillButton* button = _SkillVLaser.Get(); button != nullptr) {
            button->SetEnable(rocket);
            if (rocket) {
                button->SetSkillCount(role->VLaserCount());
            }
        }
    }
    // Hidden whether enabled or not; Entry shows them again in two pairs.
    for (SkillButton* button : {_SkillBmob.Get(), _SkillRainbow.Get(), _SkillHLaser.Get(), _SkillVLaser.Get()}) {
        Show(button, false);
    }
}

void BottomUIComponent::DoAnimation() {
    // A coroutine is started just while the object is active in the scene, which it is not when
    // OnNewLevel has hidden the bar.
    if (gameObject()->activeInHierarchy()) {
        StartCoroutine(Entry());
    }
}

engine::Routine BottomUIComponent::Entry() {
    ToggleMenu(true, true);
    co_yield engine::WaitForSeconds{0.2f};
    if (engine::CanvasGroup* group = _alphaTarget.Get(); group != nullptr) {
        group->alpha = 1;
    }
    PlayDefault(_SkillRainbow.Get());
    PlayDefault(_SkillHLaser.Get());
    co_yield engine::WaitForSeconds{0.2f};
    PlayDefault(_SkillBmob.Get());
    PlayDefault(_SkillVLaser.Get());
    if (engine::CanvasGroup* group = _alphaTarget.Get(); group != nullptr) {
        // Input is enabled last, when all four buttons have been shown.
        group->interactable = true;
    }
}

// Showing the menu always hides the cancel object, so showCancel counts just when the menu is
// being hidden. Passing false for both hides the menu and leaves the cancel object as it was.
void BottomUIComponent::ToggleMenu(bool shown, bool showCancel) {
    if (shown) {
        if (engine::SceneObject* menu = _menuObject.Get(); menu != nullptr) {
            menu->SetActive(true);
        }
        if (engine::SceneObject* cancel = _cancelObject.Get(); cancel != nullptr) {
            cancel->SetActive(false);
        }
        // Hiding the menu stopped the breathing, so a booster that is still charged gets its full
        // gauge and its clip back here.
        if (_bmobCollectedCompleted) {
            if (AnimateProgress* gauge = _BmobAmount.Get(); gauge != nullptr) {
                gauge->fillAmount = 1;
            }
            StartBmobBreath();
        }
        if (_rocketColletctedCompleted) {
            if (AnimateProgress* gauge = _RocketAmount.Get(); gauge != nullptr) {
                gauge->fillAmount = 1;
            }
            StartRocketBreath();
        }
        return;
    }
    // The clips are set back to rest before their buttons go inactive along with the menu.
    StopBmobBreath();
    StopRocketBreath();
    if (engine::SceneObject* menu = _menuObject.Get(); menu != nullptr) {
        menu->SetActive(false);
    }
    if (showCancel) {
        if (engine::SceneObject* cancel = _cancelObject.Get(); cancel != nullptr) {
            cancel->SetActive(true);
        }
    }
}

void BottomUIComponent::PlayClip(const engine::Handle<engine::Animation>& clips, const char* clip, bool unlessPlaying) {
    if (engine::Animation* animation = clips.Get(); animation != nullptr) {
        // A clip that is already running is left alone, so repeated ring events do not throw the
        // breathing back to its start. The resting clip is played without this check.
        if (unlessPlaying && animation->IsPlaying(clip)) {
            return;
        }
        animation->Play(clip);
    }
}

void BottomUIComponent::StartBmobBreath() { PlayClip(_bmobBreathAnimation, "Click", true); }
void BottomUIComponent::StartRocketBreath() { PlayClip(_rocketBreathAnimation, "Click", true); }
void BottomUIComponent::StopBmobBreath() { PlayClip(_bmobBreathAnimation, "Normal", false); }
void BottomUIComponent::StopRocketBreath() { PlayClip(_rocketBreathAnimation, "Normal", false); }

void BottomUIComponent::PlayBmobRing() {
    // The ring event counts just for a charged booster. SetBombProgress sets the flag without
    // starting the clip, so the breathing begins with this event or when the menu is next shown.
    if (_bmobCollectedCompleted) {
        StartBmobBreath();
    }
}

void BottomUIComponent::PlayRocketRing() {
    if (_rocketColletctedCompleted) {
        StartRocketBreath();
    }
}

// Shared by the four buttons. The vibration comes first, so it is felt even when the press is then
// ignored. An available booster is announced by event and nothing is deducted here; without one,
// the buy dialog opens, provided the shooter is ready.
void BottomUIComponent::Press(ShooterMode mode, bool available, SkillButton* button) {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr || manager->State != GameState::STARTED) {
        return;
    }
    if (available) {
        SetMessageTipHide();
        EventBus::Instance().PostEvent<ShooterMode>(Events::ID_SKILL_EVENT, mode);
        return;
    }
    auto* session = dynamic_cast<play::Session*>(GameManager::Session());
    // No session, or one of another type, gives a null shooter and ends the press below.
    BubbleShooter* shooter = session != nullptr ? session->Shooter() : nullptr;
    if (shooter == nullptr || shooter->State != BubbleShooter::ShooterState::PREPARED) {
        return; // a press during a shot does nothing
    }
    if (button != nullptr) {
        button->Yoyo();
    }
    auto data = std::make_shared<UIBuySkillDialogData>();
    data->shooterMode = mode;
    WindowUIManager::Instance().OpenWindow(WindowUIConfig::UI_BuySkillDialog, std::move(data));
}

void BottomUIComponent::ClickBomb() {
    const RoleComponent* role = GameManager::Role();
    // Temporary bombs count as well, so the button works with none owned. The rocket has the same
    // rule with its own temporary count.
    Press(ShooterMode::Bomb, role != nullptr && (role->BoomCount() > 0 || role->tempBlombCount > 0), _SkillBmob.Get());
}

void BottomUIComponent::ClickRainbow() {
    const RoleComponent* role = GameManager::Role();
    // While guide type 1 is running, nectar can be used with a count of zero, and OnSkillCosted
    // does not charge for it. Guide type 2 does the same for the laser.
    Press(ShooterMode::Nectar, role != nullptr && (role->PaintCount() > 0 || SkillGuide::SkillGuideType == 1),
          _SkillRainbow.Get());
}

void BottomUIComponent::ClickHLaser() {
    const RoleComponent* role = GameManager::Role();
    Press(ShooterMode::Laser, role != nullptr && (role->HLaserCount() > 0 || SkillGuide::SkillGuideType == 2),
          _SkillHLaser.Get());
}

void BottomUIComponent::ClickVLaser() {
    const RoleComponent* role = GameManager::Role();
    Press(ShooterMode::Rocket, role != nullptr && (role->VLaserCount() > 0 || role->tempRocketCount > 0),
          _SkillVLaser.Get());
}

void BottomUIComponent::SkipVictory() {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    // The panel is closed before the event goes out, so it is already hidden when the listeners
    // run.
    if (engine::SceneObject* panel = SkipPanel.Get(); panel != nullptr) {
        panel->SetActive(false);
    }
    EventBus::Instance().PostEvent<>(Events::ID_ACTION_SKIP);
}

// Laser and nectar are deducted here, unless their guide is running, while bomb and rocket leave
// it to the role, which also holds temporary ones. The button is refreshed from the role
// afterwards.
void BottomUIComponent::OnSkillCosted(LevelProps prop) {
    RoleComponent* role = GameManager::Role();
    if (role == nullptr) {
        return;
    }
    switch (prop) {
    case LevelProps::Laser:
        if (SkillGuide::SkillGuideType != 2) {
            role->SetHLaserCount(role->HLaserCount() - 1);
            if (SkillButton* button = _SkillHLaser.Get(); button != nullptr) {
                button->SetSkillCount(role->HLaserCount());
            }
            // The count is read after the deduction, so using one of three reports 1 used and 2
            // left.
            Analytics::Get().SendToolUse(ToolLaserUsed, 1, role->HLaserCount());
        }
        break;
    case LevelProps::Nectar:
        if (SkillGuide::SkillGuideType != 1) {
            role->SetPaintCount(role->PaintCount() - 1);
            if (SkillButton* button = _SkillRainbow.Get(); button != nullptr) {
                button->SetSkillCount(role->PaintCount());
            }
            Analytics::Get().SendToolUse(ToolNectar, 1, role->PaintCount());
        }
        break;
    case LevelProps::Bomb:
        role->CostBmob();
        if (SkillButton* button = _SkillBmob.Get(); button != nullptr) {
            button->SetSkillCount(role->BoomCount());
            // The owned number stays hidden as long as temporary bombs remain, because those are
            // not part of it.
            button->SetSkillCountVisible(role->tempBlombCount <= 0);
        }
        break;
    case LevelProps::Rocket:
        role->CostVLaser();
        if (SkillButton* button = _SkillVLaser.Get(); button != nullptr) {
            button->SetSkillCount(role->VLaserCount());
            button->SetSkillCountVisible(role->tempRocketCount <= 0);
        }
        break;
    default: break;
    }
}

// Refreshes the number on one button from the role. It changes neither the role nor the label's
// visibility, so it can be called after any change of the counts.
void BottomUIComponent::OnSkillChanged(LevelProps prop) {
    const RoleComponent* role = GameManager::Role();
    if (role == nullptr) {
        return;
    }
    switch (prop) {
    case LevelProps::Laser:
        if (SkillButton* b = _SkillHLaser.Get())
            b->SetSkillCount(role->HLaserCount());
        break;
    case LevelProps::Rocket:
        if (SkillButton* b = _SkillVLaser.Get())
            b->SetSkillCount(role->VLaserCount());
        break;
    case LevelProps::Bomb:
        if (SkillButton* b = _SkillBmob.Get())
            b->SetSkillCount(role->BoomCount());
        break;
    case LevelProps::Nectar:
        if (SkillButton* b = _SkillRainbow.Get())
            b->SetSkillCount(role->PaintCount());
        break;
    default: break;
    }
}

void BottomUIComponent::SetBombProgress(int fallingCount) {
    RoleComponent* role = GameManager::Role();
    const int level = role != nullptr ? role->CurrentLevel : 0;
    // The tip appears once, at the first progress above zero in its level. The flag belongs to
    // GuideComponent and not to this bar, so a new bar does not show it again, and the reset to 0
    // in OnNewLevel does not set it off.
    if (fallingCount > 0 && level == BombTipLevel && !GuideComponent::boomGuideMessageTip) {
        SetMessageTip(ShooterMode::Bomb);
        GuideComponent::boomGuideMessageTip = true;
    }
    if (AnimateProgress* gauge = _BmobAmount.Get(); gauge != nullptr) {
        // Converted before dividing, so that a partly filled gauge keeps its fraction.
        gauge->SetAmount(static_cast<float>(fallingCount) / BombCharge);
    }
    SkillButton* button = _SkillBmob.Get();
    if (fallingCount >= BombCharge) {
        Analytics::Get().CollectedBmob(level + 1);
        if (button != nullptr) {
            button->SetSkillCountVisible(false);
        }
    } else if (_bmobCollectedCompleted) {
        // Reached when the charge has just been lost: the flag still holds the previous state
        // while the new count is below the limit. The owned count returns and the breathing stops.
        if (button != nullptr) {
            button->SetSkillCountVisible(true);
        }
        StopBmobBreath();
    }
    // Updated last, because the branch above needs the old value to notice the change from charged
    // to not charged.
    _bmobCollectedCompleted = fallingCount >= BombCharge;
}

void BottomUIComponent::SetRocketProgress(int batterCount) {
    RoleComponent* role = GameManager::Role();
    const int level = role != nullptr ? role->CurrentLevel : 0;
    if (batterCount > 0 && level == RocketTipLevel && !GuideComponent::rocketGuideMessageTip) {
        SetMessageTip(ShooterMode::Rocket);
        GuideComponent::rocketGuideMessageTip = true;
    }
    if (AnimateProgress* gauge = _RocketAmount.Get(); gauge != nullptr) {
        gauge->SetAmount(static_cast<float>(batterCount) / RocketCharge);
    }
    SkillButton* button = _SkillVLaser.Get();
    // For whole numbers this is the same limit as at least RocketCharge, in line with the bomb.
    if (batterCount > RocketCharge - 1) {
        Analytics::Get().CollectedRocket(level + 1);
        if (button != nullptr) {
            button->SetSkillCountVisible(false);
        }
    } else if (_rocketColletctedCompleted) {
        if (button != nullptr) {
            button->SetSkillCountVisible(true);
        }
        StopRocketBreath();
    }
    _rocketColletctedCompleted = batterCount > RocketCharge - 1;
}

// Bomb and rocket have a tip; other modes return before anything is touched. With the bomb button
// at (300, 40) the tip goes to (428.5, 350) and its arrow sits at -88, back towards the button.
// The rocket mirrors this: the same position gives (171.5, 350) and an arrow at 88.
void BottomUIComponent::SetMessageTip(ShooterMode mode) {
    SkillButton* anchor = nullptr;
    engine::Vector3 arrow{};
    std::string text;
    float offset = 0;
    if (mode == ShooterMode::Rocket) {
        arrow = {88, -114, 0};
        text = Language::VLASER_GUIDE();
        anchor = _SkillVLaser.Get();
        offset = -TipOffset;
    } else if (mode == ShooterMode::Bomb) {
        arrow = {-88, -114, 0};
        text = Language::BMOB_GUIDE();
        anchor = _SkillBmob.Get();
        offset = TipOffset;
    } else {
        return;
    }
    engine::SceneObject* tip = _MessageText.Get();
    if (tip == nullptr) {
        return;
    }
    if (engine::SceneObject* arrowObject = _arrowTransform.Get(); arrowObject != nullptr) {
        arrowObject->localPosition = arrow;
    }
    // Without an anchor button the tip is placed relative to the origin.
    const engine::Vector3 at = anchor != nullptr ? anchor->gameObject()->localPosition : engine::Vector3{};
    // Laid out, the tip is placed by the anchor's anchored position (the two may have other parents).
    if (auto* rect = tip->GetComponent<engine::RectTransform>(); rect != nullptr) {
        const auto* anchorRect =
            anchor != nullptr ? anchor->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
        const engine::Vector2 base = anchorRect != nullptr ? anchorRect->anchoredPosition : engine::Vector2{at.x, at.y};
        rect->anchoredPosition = {base.x + offset, base.y + TipRise};
    } else {
        tip->localPosition = {at.x + offset, at.y + TipRise, 0};
    }
    // The colour word in the guide text is exchanged for the tip's own colour before the label
    // gets it.
    ReplaceAll(text, "yellow", TipColour);
    if (engine::Text* label = _messageTip.Get(); label != nullptr) {
        label->text = text;
    }
    // Shown last, when place, arrow and text are already set.
    tip->SetActive(true);
}

void BottomUIComponent::SetMessageTipHide() {
    if (engine::SceneObject* tip = _MessageText.Get(); tip != nullptr && tip->activeSelf()) {
        tip->SetActive(false);
    }
}

void BottomUIComponent::SetSkinDifficult() {
    for (SkillButton* button : {_SkillBmob.Get(), _SkillRainbow.Get(), _SkillHLaser.Get(), _SkillVLaser.Get()}) {
        if (button != nullptr) {
            button->SetSkillSkin();
        }
    }
    if (SwitchImage* cancel = cancelButton.Get(); cancel != nullptr) {
        cancel->SetChecked(GameManager::GameData().Difficult);
    }
}

void BottomUIComponent::HideInfinite() {
    // Just these two buttons are ever marked infinite by OnNewLevel, so the other two need no
    // reset.
    for (SkillButton* button : {_SkillRainbow.Get(), _SkillHLaser.Get()}) {
        if (button != nullptr) {
            button->ShowInfinite(false);
        }
    }
    if (engine::SceneObject* tag = rocketArrowTag.Get(); tag != nullptr) {
        tag->SetActive(false);
    }
}

void BottomUIComponent::ShowSkipPanel(bool active) {
    if (engine::SceneObject* panel = SkipPanel.Get(); panel != nullptr) {
        panel->SetActive(active);
    }
}

void BottomUIComponent::ToggleBottomUI(bool visibility) {
    engine::CanvasGroup* group = _alphaTarget.Get();
    if (group == nullptr) {
        return;
    }
    // Set before the early return below, so input follows the request even when the opacity is
    // already right.
    group->interactable = visibility;
    const float target = visibility ? 1.0f : 0.0f;
    // Compared with a small tolerance, since a finished fade need not land exactly on 0 or 1.
    if (std::abs(group->alpha - target) < 1e-4f) {
        return;
    }
    // An earlier fade is stopped first; otherwise two tweens would pull the opacity in different
    // directions.
    engine::Tweens::Kill(_alphaTarget);
    engine::Tweens::FadeTo(group, target, 0.25f);
}

SkillButton* BottomUIComponent::GetSkillButton(LevelProps prop) const {
    switch (prop) {
    case LevelProps::Bomb: return _SkillBmob.Get();
    case LevelProps::Nectar: return _SkillRainbow.Get();
    case LevelProps::Laser: return _SkillHLaser.Get();
    case LevelProps::Rocket: return _SkillVLaser.Get();
    default: return nullptr;
    }
}

engine::Vector3 BottomUIComponent::GetSkillPosition(LevelProps prop) const {
    SkillButton* button = GetSkillButton(prop);
    // A missing button gives the zero vector, which a caller cannot tell from a real position at
    // the origin.
    return button != nullptr ? HudWorldPosition(button->gameObject()) : engine::Vector3{};
}

engine::Vector3 BottomUIComponent::GetCancelButton() const {
    SwitchImage* cancel = cancelButton.Get();
    return cancel != nullptr ? HudWorldPosition(cancel->gameObject()) : engine::Vector3{};
}

void BottomUIComponent::ShowMoveLeftTips() {
    if (_MoveLeftText.Get() != nullptr && gameObject()->activeInHierarchy()) {
        StartCoroutine(MoveLeft());
    }
}

// Fades the label in over 0.25 seconds, starts the fade-out 0.7 seconds after the beginning and is
// done after about 0.95. The colour is set to white throughout, so a colour given in the template
// is replaced.
engine::Routine BottomUIComponent::MoveLeft() {
    // The lambdas copy the handle and not a raw pointer, because the tweens call them in later
    // frames, when the label may be gone.
    engine::Handle<engine::Text> label = _MoveLeftText;
    auto colourOf = [label] { return label.Get() != nullptr ? label->color : engine::Color::white(); };
    auto setColour = [label](engine::Color c) {
        if (engine::Text* text = label.Get(); text != nullptr) {
            text->color = c;
        }
    };
    setColour({1, 1, 1, 0});
    engine::Tweens::To(colourOf, setColour, engine::Color{1, 1, 1, 1}, 0.25f).SetTarget(label.Get());
    co_yield engine::WaitForSecondsRealtime{0.7f};
    // Full opacity is set outright, so the fade-out starts from 1 even if the fade-in has not
    // quite finished.
    setColour({1, 1, 1, 1});
    engine::Tweens::To(colourOf, setColour, engine::Color{1, 1, 1, 0}, 0.25f).SetTarget(label.Get());
}

} // namespace game::ui
