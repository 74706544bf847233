/*
 * Feeds booster effects through a queue that shows one at a time, and fits the combo counter
 * around them. Bus events registered in Awake drive nearly everything: a loop command enters
 * EnqueueMessage, LoopMessage starts its effect, and LoopRoutine ends it after a delay and runs
 * LoopMessage again until the queue is empty. Two flags guide this: shownMessage means an effect
 * is running, while the process-wide isShowMessage tells others the queue is busy. A combo text
 * that would collide with an effect waits in m_heldComb. The pending encouragement word is
 * separate static state that never passes through the queue.
 */
#include "ui/hud/WordsController.h"

#include "engine/core/Application.h"
#include "engine/media/Animation.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Visibility.h"
#include "game/effects/hud/PlaygroundTaskBanner.h"
#include "game/effects/pools/CollectComponent.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/board/BubbleScreen.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Language.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"
#include "ui/hud/BottomUIComponent.h"
#include "ui/hud/BulletADComponent.h"
#include "ui/hud/TopUIComponent.h"
#include "ui/sound/AudioManager.h"

#include <string>
#include <utility>

namespace game::ui {

namespace {

const char* ModeName(LevelMode mode) {
    switch (mode) {
    case LevelMode::BUBBLE_EMIT: return "BUBBLE_EMIT";
    case LevelMode::DIAMOND_COLLECT: return "DIAMOND_COLLECT";
    case LevelMode::BEAT_BOSS: return "BEAT_BOSS";
    }
    return "";
}

// Null both when there is no session and when the session is of another type, so every caller
// checks the result.
play::Session* CurrentSession() { return dynamic_cast<play::Session*>(GameManager::Session()); }

/// Canvas units between the goal banner and the top of the bullet ready to fire.
constexpr float BannerGap = 40;

/// The goal banner shows while the player starts to aim: it stands in the open band just above the
/// bullet ready to fire, below every row the board shows, whatever the board's height and the
/// screen's shape.
void PlaceAboveTheBullet(engine::SceneObject& banner) {
    play::Session* session = CurrentSession();
    const BubbleShooter* shooter = session != nullptr ? session->Shooter() : nullptr;
    auto* rect = banner.GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = nullptr;
    // The search starts at the banner itself and climbs until the first canvas.
    for (const engine::SceneObject* o = &banner; o != nullptr && canvas == nullptr; o = o->parent()) {
        canvas = o->GetComponent<engine::Canvas>();
    }
    const int width = engine::Application::screenWidth();
    const int height = engine::Application::screenHeight();
    const auto laidOut = engine::SceneDrawer::CanvasRect(banner, width, height);
    // Nothing has been changed up to here, so a missing piece leaves the banner where it stood.
    if (shooter == nullptr || rect == nullptr || canvas == nullptr || !laidOut) {
        return;
    }
    const float scale = engine::SceneDrawer::CanvasScale(*canvas, width, height);
    const engine::Vector3 bullet = shooter->gameObject()->position() + shooter->SwitchTargetPoints[0];
    // Half a bubble is added in world units before projecting, so the bullet's radius follows the
    // camera's zoom.
    const float bulletTop =
        engine::SceneDrawer::WorldToScreen({bullet.x, bullet.y + BubbleScreen::BubbleTargetSize / 2, 0}, width, height)
            .y;
    // The projected top is in pixels, and dividing by the scale turns it into canvas units. With a
    // top at 600 pixels, scale 2 and a banner 100 high, the wanted centre is 300 + 40 + 50 = 390.
    const float wanted = bulletTop / scale + BannerGap + laidOut->height / 2;
    // Adds the difference between wanted and present centre instead of assigning a position, so
    // the banner's anchors and pivot need not be known. A centre now at 350 and wanted at 390
    // raises the banner by 40.
    rect->anchoredPosition.y += wanted - (laidOut->y + laidOut->height / 2);
}

} // namespace

bool WordsController::HasOnMessageEnd() noexcept { return EventBus::Instance().Contains(Events::ID_MESSAGE_END); }

// Taking the word also clears it to -1, the mark for none, so a pending word is handed out once.
int WordsController::InspireCommand() {
    const int pending = *_inspireCommand;
    _inspireCommand = -1;
    return pending;
}

// The word commands rise with their strength, so comparing the numbers keeps the strongest. Eight
// hits set 2, a drop of nine bubbles raises it to 3, and a later 2 changes nothing.
void WordsController::SetInspireCommand(int command) {
    if (command > *_inspireCommand) {
        _inspireCommand = command;
    }
}

// The limits are tested from the highest down, so the first match is the strongest word earned: 13
// fails 19 and 16, passes 12 and gives COMMAND_GREAT. Fewer than 7 hits give -1, which
// SetInspireCommand ignores.
int WordsController::EliminateCommand(int count) noexcept {
    if (count >= 19) {
        return COMMAND_UNBELIEVABLE;
    }
    if (count >= 16) {
        return COMMAND_EXCELLENT;
    }
    if (count >= 12) {
        return COMMAND_GREAT;
    }
    return count >= 7 ? COMMAND_GOOD : -1;
}

// Unlike EliminateCommand this has no "no word" result: every count up to 6 gives COMMAND_GOOD.
// From there 7 gives GREAT, 11 EXCELLENT and 16 UNBELIEVABLE.
int WordsController::DropCommand(int count) noexcept {
    if (count <= 6) {
        return COMMAND_GOOD;
    }
    if (count <= 10) {
        return COMMAND_GREAT;
    }
    return count <= 15 ? COMMAND_EXCELLENT : COMMAND_UNBELIEVABLE;
}

void WordsController::InspireEliminate(int count) { SetInspireCommand(EliminateCommand(count)); }

void WordsController::InspireDrop(int count) { SetInspireCommand(DropCommand(count)); }

void WordsController::Awake() {
    if (engine::SceneObject* words = _Words.Get(); words != nullptr) {
        _Animation = words->GetComponent<engine::Animation>();
        _Render = words->GetComponent<engine::SpriteRenderer>();
    }
    // The callbacks capture this, so each registration made here needs its counterpart in
    // OnDestroy. Two are kept as connections, the others are removed there by event id.
    EventBus& bus = EventBus::Instance();
    (void)bus.Register<int>(Events::ID_LOOP_COMMAND,
                            EventCallback<int>::From([this](const int& c) { EnqueueMessage(c); }));
    (void)bus.Register<int>(Events::ID_COMB_MESSAGE, EventCallback<int>::From([this](const int& c) { ShowComb(c); }));
    m_newLevel =
        bus.Register<bool>(Events::ID_NEW_LEVEL, EventCallback<bool>::From([this](const bool& d) { OnNewLevel(d); }));
    m_task = bus.Register<std::string>(
        Events::ID_PLAYGROUND_TASK,
        EventCallback<std::string>::From([this](const std::string& m) { PlayTaskAnimation(m); }));
    (void)bus.Register<>(Events::UI_ENTRY_ANIMATION, EventCallback<>::From([this] { DoUIEntryAnimation(); }));
}

void WordsController::OnDestroy() {
    EventBus& bus = EventBus::Instance();
    for (int id :
         {Events::ID_LOOP_COMMAND, Events::ID_COMB_MESSAGE, Events::UI_ENTRY_ANIMATION, Events::ID_MESSAGE_END}) {
        // Removal by id drops every listener of the event, including those that others registered
        // for ID_MESSAGE_END.
        bus.Unregister(id);
    }
    m_newLevel.Disconnect();
    m_task.Disconnect();
    // The screen goes: nothing of it waits for the queue any more.
    isShowMessage = false;
}

// Only the two queued effects count. The test is for active in the hierarchy, so an effect whose
// parent is hidden does not hold the counter back.
bool WordsController::WordShown() const {
    for (const auto* effect : {&_RocketEffect, &_BoomEffect}) {
        if (const engine::SceneObject* object = effect->Get(); object != nullptr && object->activeInHierarchy()) {
            return true;
        }
    }
    return false;
}

void WordsController::PlayComb(const std::string& text) {
    if (engine::Text* label = _CombText.Get(); label != nullptr) {
        // The object is activated before its animation starts, because ComboAnimation may find the
        // clip on this same object.
        label->gameObject()->SetActive(true);
        label->text = text;
    }
    if (engine::Animation* animation = ComboAnimation(); animation != nullptr) {
        animation->PlayFirst();
    }
}

void WordsController::HoldComb() {
    engine::Text* label = _CombText.Get();
    // A counter that has already faded out is not held, or it would come back after the word.
    // Returning here also leaves a text held earlier untouched, so it survives several effects in
    // a row.
    if (label == nullptr || engine::Visibility::DrawnAlpha(*label) <= 0) {
        return;
    }
    m_heldComb = label->text;
    label->gameObject()->SetActive(false);
}

// Fills an unset _CombAnimation from the label's own object on first use and keeps it. The result
// is null when neither gives an animation.
engine::Animation* WordsController::ComboAnimation() {
    if (_CombAnimation.Get() == nullptr && _CombText.Get() != nullptr) {
        _CombAnimation = _CombText->gameObject()->GetComponent<engine::Animation>();
    }
    return _CombAnimation.Get();
}

void WordsController::EnqueueMessage(int command) {
    // COMMAND_LEFT never enters the queue. It is handled on the spot, so it neither waits for a
    // running effect nor delays one.
    if (command != COMMAND_LEFT) {
        _messageQueue.push_back(command);
        LoopMessage();
        return;
    }
    // Posted ahead of the checks below, which concern only the bullet offer.
    EventBus::Instance().PostEvent<>(Events::ID_MOVE_LEFT);
    RoleComponent* role = GameManager::Role();
    play::Session* session = CurrentSession();
    GameManager* manager = GameManager::Instance();
    if (role == nullptr || role->CurrentLevel < BulletOfferLevel || mHadShowBulletTips || session == nullptr ||
        manager == nullptr || manager->State != GameState::STARTED) {
        return;
    }
    const GameData& data = GameManager::GameData();
    // BEAT_BOSS needs no row check. In other modes the offer waits until the data set's count is
    // no greater than the layout lines: with 10 lines, 12 entries hold it back and 10 let it
    // through.
    if (data.LevelMode == LevelMode::BEAT_BOSS ||
        BubbleScreen::LayoutLines() >= static_cast<float>(session->DataSet().Count())) {
        mHadShowBulletTips = true;
        if (BulletADComponent* offer = _ADComponent.Get(); offer != nullptr) {
            offer->Shown();
        }
    }
}

void WordsController::FireOnMessageEnd() { EventBus::Instance().PostEvent<>(Events::ID_MESSAGE_END); }

void WordsController::PlayEffect(const engine::Handle<engine::SceneObject>& effect) {
    engine::SceneObject* object = effect.Get();
    if (object == nullptr) {
        return;
    }
    object->SetActive(true);
    if (!object->children().empty()) {
        if (auto* clips = object->children().front()->GetComponent<engine::Animation>(); clips != nullptr) {
            clips->PlayFirst();
        }
    }
}

// Runs until an effect starts, one is found running, or the queue is done. For a rocket followed
// by a boom, the rocket starts at once and the boom stays queued; after 1.6 seconds LoopRoutine
// calls back and the boom starts, and after another 1.6 seconds the empty queue posts
// ID_MESSAGE_END.
void WordsController::LoopMessage() {
    for (;;) {
        GameManager* manager = GameManager::Instance();
        // Play having stopped ends the queue just as running empty does, and the commands still
        // waiting are dropped.
        if (_messageQueue.empty() || manager == nullptr || !manager->Playing()) {
            // Cleared before the event goes out, so a listener that reads it already sees the
            // queue idle.
            isShowMessage = false;
            FireOnMessageEnd();
            _messageQueue.clear();
            if (engine::SceneObject* words = _Words.Get(); words != nullptr && words->activeSelf()) {
                words->SetActive(false);
            }
            return;
        }
        if (shownMessage) {
            return; // the effect's end runs the loop again
        }
        isShowMessage = true;
        shownMessage = true;
        if (engine::SceneObject* words = _Words.Get(); words != nullptr) {
            words->SetActive(true);
            words->localScale = {1, 1, 1};
        }
        if (engine::SpriteRenderer* render = _Render.Get(); render != nullptr) {
            render->SetEnabled(false);
        }
        // All six are switched off first, so what an earlier command left active cannot show
        // beside the next effect.
        for (const auto* effect :
             {&_BoomEffect, &_ExcellentEffect, &_GoodEffect, &_UnbelievableEffect, &_RocketEffect, &_GreatEffect}) {
            if (engine::SceneObject* object = effect->Get(); object != nullptr) {
                object->SetActive(false);
            }
        }
        const int command = _messageQueue.front();
        _messageQueue.pop_front();
        if (command == COMMAND_ROCKET) {
            if (AudioManager* audio = AudioManager::Default(); audio != nullptr) {
                audio->OnRocketAccumulate();
            }
            if (engine::SceneObject* rocket = _RocketEffect.Get(); rocket != nullptr) {
                rocket->SetPosition({0, 0, 0});
            }
            HoldComb();
            PlayEffect(_RocketEffect);
            // Only this routine clears shownMessage for the effect; without it every later command
            // would stay in the queue.
            StartCoroutine(LoopRoutine(COMMAND_ROCKET, EffectSeconds));
            return;
        }
        if (command == COMMAND_BOOM) {
            if (AudioManager* audio = AudioManager::Default(); audio != nullptr) {
                audio->OnMessageShown();
            }
            HoldComb();
            PlayEffect(_BoomEffect);
            StartCoroutine(LoopRoutine(COMMAND_BOOM, EffectSeconds));
            return;
        }
        // No word (−1), the words 2 to 5 and the unposted commands show nothing: the next follows at once.
        shownMessage = false;
    }
}

engine::Routine WordsController::LoopRoutine(int command, float len) {
    co_yield engine::WaitForSeconds{len};
    if (command == COMMAND_ROCKET) {
        if (engine::SceneObject* rocket = _RocketEffect.Get(); rocket != nullptr) {
            rocket->SetActive(false);
        }
        // Must fall before LoopMessage runs, which would otherwise return at its shownMessage
        // check. The ring event follows that call, so with an empty queue ID_MESSAGE_END is posted
        // before it.
        shownMessage = false;
        LoopMessage();
        EventBus::Instance().PostEvent<>(Events::ID_PLAY_ROCKET_RING);
    } else if (command == COMMAND_BOOM) {
        if (engine::SceneObject* boom = _BoomEffect.Get(); boom != nullptr) {
            boom->SetActive(false);
        }
        shownMessage = false;
        LoopMessage();
        EventBus::Instance().PostEvent<>(Events::ID_PLAY_BMOB_RING);
    } else {
        shownMessage = false;
        LoopMessage();
    }
    // The word is gone (unless the queue showed the next one): the held combo counter shows.
    if (const GameManager* manager = GameManager::Instance();
        m_heldComb && !WordShown() && manager != nullptr && manager->Playing()) {
        // PlayComb takes the text by reference, so the held copy is reset only afterwards. If the
        // next effect is already showing, the text stays held for that effect's end.
        PlayComb(*m_heldComb);
        m_heldComb.reset();
    }
}

void WordsController::ShowComb(int comb) {
    RoleComponent* role = GameManager::Role();
    // A count of 1 is not yet a combo, and without the rocket enabled neither the counter nor the
    // collect effect plays.
    if (comb <= 1 || role == nullptr || !role->RocketEnable) {
        return;
    }
    if (play::Session* session = CurrentSession(); session != nullptr) {
        if (auto* pools = dynamic_cast<ObjectPoolManager*>(session->poolManager.Get()); pools != nullptr) {
            if (CollectComponent* collect = pools->RetrieveFallingCollected(); collect != nullptr) {
                // The type is written in full because the member of the same name hides the class
                // inside this class.
                game::ui::BottomUIComponent* bottom = BottomUIComponent.Get();
                collect->Play(bottom != nullptr ? bottom->GetSkillPosition(LevelProps::Rocket) : engine::Vector3{});
            }
        }
    }
    const std::string text = Language::COMBO_PREFIX() + std::to_string(comb);
    if (WordShown()) {
        m_heldComb = text; // it would stand on the word: it shows once the word is gone
        return;
    }
    PlayComb(text);
}

void WordsController::OnNewLevel(bool /*difficult*/) {
    const LevelMode mode = GameManager::GameData().LevelMode;
    Quenmark::Log::I(std::string("[WordsController]:Current Level Mode is ") + ModeName(mode));
    // Other modes skip this block: their banner, offer flag, held counter and _Words keep their
    // state, and only the offer is hidden.
    if (mode == LevelMode::BUBBLE_EMIT || mode == LevelMode::DIAMOND_COLLECT) {
        if (PlaygroundTaskBanner* banner = taskMessage.Get(); banner != nullptr) {
            banner->OnNewLevel();
        }
        // Arms the bullet offer again, which EnqueueMessage makes at most once until this reset.
        mHadShowBulletTips = false;
        m_heldComb.reset();
        if (engine::SceneObject* words = _Words.Get(); words != nullptr) {
            words->SetActive(false);
        }
    }
    if (BulletADComponent* offer = _ADComponent.Get(); offer != nullptr) {
        offer->Hide();
    }
}

void WordsController::PlayTaskAnimation(const std::string& message) {
    PlaygroundTaskBanner* banner = taskMessage.Get();
    if (banner == nullptr) {
        return;
    }
    if (!banner->gameObject()->activeSelf()) {
        banner->gameObject()->SetActive(true);
    }
    // Placed anew for each message, since the screen size and the shooter's position are read at
    // the time of the call.
    PlaceAboveTheBullet(*banner->gameObject());
    banner->SetMessage(message);
}

void WordsController::DoUIEntryAnimation() {
    if (TopUIComponent* top = TopManager.Get(); top != nullptr) {
        top->DoCounterBarAnimation();
    }
    if (game::ui::BottomUIComponent* bottom = BottomUIComponent.Get(); bottom != nullptr) {
        bottom->DoAnimation();
    }
}

} // namespace game::ui
