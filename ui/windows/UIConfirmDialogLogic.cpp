/*
 * Two start windows, one for an ordinary level and one for a boss level, share the same life
 * cycle. OnLoad copies what it needs from the data object, takes a guide overlay on the level list
 * and wires the two buttons. Play and close both run through a one-way leaving flag, so only the
 * first of them closes the window. The overlay is given back at unload or at destruction,
 * whichever comes first, with a per-window flag keeping the add and the remove paired.
 */
#include "ui/windows/UIConfirmDialogLogic.h"

#include "engine/io/Layout.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/media/Animation.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Language.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "ui/map/LevelLoader.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/windows/LayoutNodes.h"

#include <string>

namespace game::ui {

namespace {

void Haptic() { VibratorHelper::Haptic(VibratorHelper::HapticMode::Light); }

// The text is written even when the label is hidden, so a set of alternative labels can be filled
// with the same string and only the flag decides which one is seen.
void SetLabel(const engine::Handle<engine::Text>& label, const std::string& text, bool shown) {
    if (engine::Text* alive = label.Get()) {
        alive->text = text;
        alive->gameObject()->SetActive(shown);
    }
}

// The flag belongs to the calling window and records that it holds an overlay. A repeated call
// adds nothing, so one removal is enough to balance it.
void AddOverLayer(const char* window, bool& taken) {
    if (!taken) {
        taken = true;
        GuideManager::Instance().AddOverLayer(GuideTrigger::LEVEL_LIST);
        Quenmark::Log::I_WithVersion("Add Guide OverLayer", window);
    }
}

// Clearing the flag makes a second call harmless, which the windows rely on because both OnUnload
// and OnDestroy come here.
void RemoveOverLayer(const char* window, bool& taken) {
    if (taken) {
        taken = false;
        GuideManager::Instance().RemoveOverLayer(GuideTrigger::LEVEL_LIST);
        Quenmark::Log::I_WithVersion("Remove Guide OverLayer", window);
    }
}

} // namespace

void UIConfirmDialogLogic::OnLoad(LogicData& data) {
    // With data of another type levelInfo stays empty: the window still opens and can be closed,
    // but SetLevelInfo fills nothing in and PlayGame does nothing.
    if (auto* confirm = dynamic_cast<UIConfirmDialogData*>(&data)) {
        levelInfo = confirm->levelInfo;
    }
    AddOverLayer("Level Confirm", m_overLayer);
    if (engine::Button* ok = btnOk.Get()) {
        ok->onClick.AddListener([this] { PlayGame(); });
    }
    if (engine::Button* close = btnClose.Get()) {
        close->onClick.AddListener([this] { CloseDialog(); });
    }
    SetLevelInfo();
    const auto& children = gameObject()->children();
    if (!children.empty()) {
        // The opening animation is looked for on the first child, not on the window's own object.
        // QueueLoop starts only if a clip really began to play.
        if (auto* clips = children.front()->GetComponent<engine::Animation>(); clips != nullptr && clips->PlayFirst()) {
            StartCoroutine(QueueLoop());
        }
    }
}

engine::Routine UIConfirmDialogLogic::QueueLoop() {
    // The first child and its animation are used without a check because OnLoad starts this
    // routine only after finding both. The handle is needed from here on, since the object may
    // disappear between frames.
    const engine::Handle<engine::Animation> clips(gameObject()->children().front()->GetComponent<engine::Animation>());
    // Polls once per frame until the opening clip has ended, so the looping clip follows it and
    // does not cut it short.
    while (clips.Get() != nullptr && clips->isPlaying()) {
        co_yield engine::NextFrame{};
    }
    if (engine::Animation* alive = clips.Get()) {
        alive->Play(LoopClip);
    }
}

void UIConfirmDialogLogic::SetLevelInfo() {
    if (!levelInfo) {
        return; // opened without a level: nothing to show
    }
    // Level indices count from zero and the title from one: index 41 is shown as 42.
    const std::string title = Language::Common_Level() + " " + std::to_string(levelInfo->LevelIndex() + 1);
    const std::string goal = levelInfo->LevelMode() != LevelMode::BUBBLE_EMIT ? Language::Playground_Prompt_Collect()
                                                                              : Language::Playground_Prompt_Pop();
    if (SwitchImage* icon = _IconSwitch.Get()) {
        icon->SetChecked(true);
    }
    // Extra hard wins over difficult, so at most one of the two flags is true. A level that
    // reports both gets superHard = true and hard = false, and therefore one title, one goal text
    // and one badge.
    const bool superHard = levelInfo->IsExHard();
    const bool hard = !superHard && levelInfo->IsDifficult();
    SetShown(SuperHardTarget, superHard);
    SetShown(hardTarget, hard);
    // Three labels exist for each text, one per difficulty style. The conditions exclude one
    // another, so exactly one of each three is switched on.
    SetLabel(_TitleText, title, !superHard && !hard);
    SetLabel(_TitleText1, title, hard);
    SetLabel(_TitleText2, title, superHard);
    SetLabel(_MessageText, goal, !superHard && !hard);
    SetLabel(_MessageText1, goal, hard);
    SetLabel(_MessageText2, goal, superHard);
    const auto state = superHard ? SwitchesImage::SwitchState::HIGHLIGHT
                       : hard    ? SwitchesImage::SwitchState::SKIN
                                 : SwitchesImage::SwitchState::DEFAULT;
    for (const auto& image : switches) {
        if (SwitchesImage* alive = image.Get()) {
            alive->SetState(state);
        }
    }
    // Stars light up cumulatively: a result of 2 shows the first and second objects and hides the
    // third.
    const int stars = levelInfo->Star();
    SetShown(_Star1Object, stars > 0);
    SetShown(_Star2Object, stars > 1);
    SetShown(_Star3Object, stars > 2);
    // Reached only with a level present; each further call of SetLevelInfo would report the dialog
    // as shown again.
    Analytics::Get().LevelDialogShown(levelInfo->LevelIndex());
}

// The leaving flag is only tested here and is set by CloseDialog. Setting it here as well would
// make CloseDialog return at once and leave the window open.
void UIConfirmDialogLogic::PlayGame() {
    if (m_leaving || !levelInfo) {
        return;
    }
    if (RoleComponent* role = GameManager::Role()) {
        // Must come before the event, because the event carries no level and its receivers have
        // only the role to read it from.
        role->CurrentLevel = levelInfo->LevelIndex();
    }
    EventBus::Instance().PostEvent<>(Events::ID_LOAD_GAME);
    CloseDialog();
}

// Both the close button and PlayGame end here, so the haptic tick is felt once whichever way the
// window is left.
void UIConfirmDialogLogic::CloseDialog() {
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    Haptic();
    CloseWindow();
}

// The usual way to give the overlay back; a later OnDestroy then finds the flag cleared and does
// nothing.
void UIConfirmDialogLogic::OnUnload() {
    LogicBase::OnUnload();
    RemoveOverLayer("Level Confirm", m_overLayer);
}

void UIConfirmDialogLogic::OnDestroy() {
    LogicBase::OnDestroy();
    RemoveOverLayer("Level Confirm", m_overLayer);
}

void UIConfirmDialogLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIConfirmDialogLogic>(
        "UIConfirmDialogLogic", [](UIConfirmDialogLogic& l, engine::LayoutFields& f) {
            // The names on the left have to match the layout's field names. levelInfo is not among
            // them, as it comes from the data object at opening.
            LayoutNodes::Bind(l, f,
                              {
                                  {"_TitleText", &UIConfirmDialogLogic::_TitleText},
                                  {"_TitleText1", &UIConfirmDialogLogic::_TitleText1},
                                  {"_TitleText2", &UIConfirmDialogLogic::_TitleText2},
                                  {"_MessageText", &UIConfirmDialogLogic::_MessageText},
                                  {"_MessageText1", &UIConfirmDialogLogic::_MessageText1},
                                  {"_MessageText2", &UIConfirmDialogLogic::_MessageText2},
                                  {"_Star1Object", &UIConfirmDialogLogic::_Star1Object},
                                  {"_Star2Object", &UIConfirmDialogLogic::_Star2Object},
                                  {"_Star3Object", &UIConfirmDialogLogic::_Star3Object},
                                  {"_IconSwitch", &UIConfirmDialogLogic::_IconSwitch},
                                  {"switches", &UIConfirmDialogLogic::switches},
                                  {"btnOk", &UIConfirmDialogLogic::btnOk},
                                  {"btnClose", &UIConfirmDialogLogic::btnClose},
                                  {"hardTarget", &UIConfirmDialogLogic::hardTarget},
                                  {"SuperHardTarget", &UIConfirmDialogLogic::SuperHardTarget},
                                  {"_animation", &UIConfirmDialogLogic::_animation},
                              });
        });
}

// The boss start window.

void UIConfirmDialogBossLogic::OnLoad(LogicData& data) {
    // Without boss data the loader handle stays empty and isGuid keeps its default, though the
    // first-time check below can still turn it on.
    if (auto* boss = dynamic_cast<UIConfirmDialogBossData*>(&data)) {
        loader = boss->loader;
        isGuid = boss->isGuid;
    }
    AddOverLayer("Boss Confirm", m_overLayer);
    if (engine::Button* ok = btnOk.Get()) {
        ok->onClick.AddListener([this] { PlayGame(); });
    }
    if (engine::Button* close = btnClose.Get()) {
        close->onClick.AddListener([this] { CloseDialog(); });
    }
    // The stored key marks the first opening ever on this player's preferences. That time it is
    // written as 1 and isGuid is forced to true, whatever the data said; on later openings the
    // value from the data stands. The mark is set at opening, so it counts even if the window is
    // left in another way.
    if (engine::PlayerPrefs::GetInt(KeyBossLevelGuide, 0) == 0) {
        engine::PlayerPrefs::SetInt(KeyBossLevelGuide, 1);
        isGuid = true;
    }
}

// Sets the leaving flag itself because it does not pass through CloseDialog, and so the loader is
// not called on this path.
void UIConfirmDialogBossLogic::PlayGame() {
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    CloseWindow();
}

void UIConfirmDialogBossLogic::CloseDialog() {
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    // In the guided case the map is told to go on before this window is closed. If the loader has
    // gone in the meantime, the window simply closes.
    if (isGuid) {
        if (LevelLoader* map = loader.Get()) {
            map->GoGameScene();
        }
    }
    CloseWindow();
}

void UIConfirmDialogBossLogic::OnUnload() {
    LogicBase::OnUnload();
    RemoveOverLayer("Boss Confirm", m_overLayer);
}

// Covers a window whose object is destroyed without an unload; after a normal unload the cleared
// flag makes this a no-op.
void UIConfirmDialogBossLogic::OnDestroy() {
    LogicBase::OnDestroy();
    RemoveOverLayer("Boss Confirm", m_overLayer);
}

void UIConfirmDialogBossLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIConfirmDialogBossLogic>(
        "UIConfirmDialogBossLogic", [](UIConfirmDialogBossLogic& l, engine::LayoutFields& f) {
            // loader and isGuid are absent here because they are set at run time, by the data
            // object and the first-time check.
            LayoutNodes::Bind(l, f,
                              {
                                  {"loadButton", &UIConfirmDialogBossLogic::loadButton},
                                  {"btnOk", &UIConfirmDialogBossLogic::btnOk},
                                  {"btnClose", &UIConfirmDialogBossLogic::btnClose},
                              });
        });
}

LogicBase::Answer UIConfirmDialogLogic::PayingNothingAnswer() { return {AnswerKind::Road}; }

// Unlike the ordinary start window, this one answers with a decline tied to its close button,
// which leads to CloseDialog and so to the guided step when isGuid is set.
LogicBase::Answer UIConfirmDialogBossLogic::PayingNothingAnswer() {
    return AnswerBy(AnswerKind::Decline, btnClose.Get());
}

} // namespace game::ui
