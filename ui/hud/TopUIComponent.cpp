/*
 * Drives the top bar through a level by answering bus events and direct calls from the play. A new
 * level runs ResetState, which hides the bar and picks the counter, score text and skin for the
 * difficulty; the bar stays at alpha 0 until a later call reveals it. Score changes go through
 * UpdateRatingStar, which fills the progress image and passes new stars on to coroutines that fly
 * them to their marks. The fields oldStar, isEnd and m_heldFlights tie these steps together, so a
 * cancel can stop flights that are still waiting.
 */
#include "ui/hud/TopUIComponent.h"

#include "engine/core/Time.h"
#include "engine/media/Animation.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/effects/hud/AnimateStarComponent.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideEventBlocker.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/DailyChallengeToday.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/play/PlayServices.h"
#include "game/play/session/Session.h"
#include "ui/UiServices.h"
#include "ui/hud/AnimateText.h"
#include "ui/hud/HudPosition.h"
#include "ui/hud/WordsController.h"
#include "ui/sound/AudioManager.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <algorithm>
#include <string>

namespace game::ui {

namespace {

play::Session* CurrentSession() { return dynamic_cast<play::Session*>(GameManager::Session()); }

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

} // namespace

void TopUIComponent::Awake() {
    s_current = this;
    _Group = gameObject()->GetComponent<engine::CanvasGroup>();
    if (SwitchesImage* mask = bgMask.Get(); mask != nullptr) {
        mask->color = {1, 1, 1, 0};
    }
    if (SwitchImage* collect = _BubbleCollectImage.Get(); collect != nullptr) {
        collect->SetChecked(true);
    }
    if (SwitchesImage* pause = _PauseButtonSprite.Get(); pause != nullptr) {
        if (auto* button = pause->gameObject()->GetComponent<engine::Button>(); button != nullptr) {
            button->onClick.AddListener([this] { PauseButtonDown(); });
        }
    }
    // These callbacks hold a plain this rather than a handle, so what is registered here has to be
    // taken off the bus in OnDestroy before the bar goes away.
    EventBus& bus = EventBus::Instance();
    (void)bus.Register<>(Events::ID_GEM_COLLECTED, EventCallback<>::From([this] { OnGemCollected(); }));
    (void)bus.Register<>(Events::ID_COUNTER_CHANGED, EventCallback<>::From([this] { RefreshTopUICounter(); }));
    m_scoreChanged = bus.Register<>(Events::ID_SCORE_CHANGED, EventCallback<>::From([this] { UpdateRatingStar(); }));
    m_newLevel =
        bus.Register<bool>(Events::ID_NEW_LEVEL, EventCallback<bool>::From([this](const bool& s) { ResetState(s); }));
    bus.EnableCall<engine::Vector3>(Events::CALL_GAME_LOC,
                                    Call<engine::Vector3>::From([this] { return GameModePosition(); }));
}

void TopUIComponent::OnEnable() {
    BackDispatchers::Instance().RegisterDispatcher(this);
    GameManager::EnableQuit = true;
}

void TopUIComponent::OnDisable() { BackDispatchers::Instance().UnregisterDispatcher(this); }

void TopUIComponent::OnDestroy() {
    CancelStarAnimation();
    EventBus& bus = EventBus::Instance();
    bus.Unregister(Events::ID_GEM_COLLECTED);
    bus.Unregister(Events::ID_COUNTER_CHANGED);
    m_scoreChanged.Disconnect();
    m_newLevel.Disconnect();
    bus.DisableCall(Events::CALL_GAME_LOC);
    BackDispatchers::Instance().UnregisterDispatcher(this);
    // When another bar has already woken and taken s_current, this one leaves the entry alone;
    // clearing it would make Current() return nullptr while a bar exists.
    if (s_current->Get() == this) {
        s_current->Reset();
    }
}

void TopUIComponent::SetX(const engine::Handle<engine::SceneObject>& object, float x, float normalX,
                          std::optional<float>& laidOutX) {
    // The first call remembers where the object was laid out, and later calls measure from that,
    // so repeated resets don't add up. An object laid out at x 100 goes to 86 for a coin level
    // (522.45 - 536.45 is -14) and back to exactly 100 for a normal one.
    if (engine::SceneObject* o = object.Get(); o != nullptr) {
        if (!laidOutX) {
            laidOutX = o->localPosition.x;
        }
        o->localPosition.x = *laidOutX + (x - normalX);
    }
}

// Leaves the group transparent and not interactable; StartReset or TopUIActive(true) brings it
// back. The skin is set before the marks and scores are cleared, and the parts that depend on the
// level kind come last.
void TopUIComponent::ResetState(bool /*switchSkin*/) {
    if (engine::CanvasGroup* group = _Group.Get(); group != nullptr) {
        group->alpha = 0;
        group->interactable = false;
    }
    SetSkinDifficult();
    if (engine::Image* fill = _ProgressImage.Get(); fill != nullptr) {
        fill->fillAmount = 0;
    }
    ResetStarsState();
    const GameData& data = GameManager::GameData();
    SetLevelMode(data.LevelMode);
    for (AnimateText* score : {_ScoreText.Get(), _ScoreTextHard.Get(), _ScoreTextSuperHard.Get()}) {
        if (score != nullptr) {
            score->Reset();
        }
    }
    if (RoleComponent* role = GameManager::Role(); role != nullptr) {
        Quenmark::Log::I(std::string("In current level, boxLevel is ") +
                         TrueFalse(GameManager::IsBoxLevel(role->CurrentLevel + 1)) + ", notGotten is " +
                         TrueFalse(role->CurrentLevel == role->TopestLevel()));
    }
    const bool coin = CoinLevelManager::Ins().isCoinLevel();
    SetX(startRoot, coin ? 522.45f : 536.45f, 536.45f, m_starsX);
    SetX(pauseGo, coin ? 597.0f : 611.0f, 611.0f, m_pauseX);
    for (const auto& object : commongos) {
        if (object.Get() != nullptr) {
            object->SetActive(!coin);
        }
    }
    for (const auto& object : coingos) {
        if (object.Get() != nullptr) {
            object->SetActive(coin);
        }
    }
    if (coin) {
        if (engine::Text* day = CoinDayTxt.Get(); day != nullptr) {
            day->text = std::to_string(DailyChallengeToday::Day);
        }
        if (engine::Text* month = CoinMonthTxt.Get(); month != nullptr) {
            month->text = DailyChallengeToday::MonthStr;
        }
        // A coin level stops here, so the state object, counters and score texts keep the active
        // flags they had from the level before. The next normal level sets them again below.
        return;
    }
    if (engine::SceneObject* state = _StateObject.Get(); state != nullptr) {
        state->SetActive(false);
    }
    for (AnimateText* score : {_ScoreText.Get(), _ScoreTextHard.Get(), _ScoreTextSuperHard.Get()}) {
        if (score != nullptr) {
            score->gameObject()->SetActive(false);
        }
    }
    // There are two counters but three score texts: an ExHard level shares the hard counter with a
    // Difficult one, yet has a score text of its own. ExHard wins when both flags are set.
    const bool hard = data.Difficult || data.ExHard;
    engine::Text* shownCounter = hard ? _GameCounterHard.Get() : _GameCounter.Get();
    engine::Text* hiddenCounter = hard ? _GameCounter.Get() : _GameCounterHard.Get();
    AnimateText* shownScore = data.ExHard ? _ScoreTextSuperHard.Get() : hard ? _ScoreTextHard.Get() : _ScoreText.Get();
    if (hiddenCounter != nullptr) {
        hiddenCounter->gameObject()->SetActive(false);
    }
    if (shownCounter != nullptr) {
        shownCounter->gameObject()->SetActive(true);
        // The text starts invisible because DoCounterBarAnimation fades it up from the alpha it
        // finds here.
        shownCounter->color = {1, 1, 1, 0};
    }
    if (shownScore != nullptr) {
        shownScore->gameObject()->SetActive(true);
    }
}

// Both counters get the text, so it doesn't matter which one the difficulty has made active.
// Bubbles count down to 0, while gems count up: 3 of 12 reads "3/12", and the goal is reached at
// "12/12". A mode other than these two throws.
void TopUIComponent::RefreshTopUICounter() {
    const GameData& data = GameManager::GameData();
    bool reached = false;
    std::string text;
    switch (data.LevelMode) {
    case LevelMode::BUBBLE_EMIT:
        text = std::to_string(data.BubblesCount());
        reached = data.BubblesCount() <= 0;
        break;
    case LevelMode::DIAMOND_COLLECT:
        text = std::to_string(data.GemCount) + "/" + std::to_string(data.TreasureCount());
        reached = data.GemCount >= data.TreasureCount();
        break;
    default: throw ArgumentOutOfRangeError("levelMode");
    }
    for (engine::Text* counter : {_GameCounter.Get(), _GameCounterHard.Get()}) {
        if (counter != nullptr) {
            counter->text = text;
        }
    }
    // Reaching the goal swaps the counter for the state object. Later refreshes don't swap them
    // back; that takes ResetState on a normal level.
    if (!reached) {
        return;
    }
    if (engine::SceneObject* state = _StateObject.Get(); state != nullptr) {
        state->SetActive(true);
    }
    for (engine::Text* counter : {_GameCounter.Get(), _GameCounterHard.Get()}) {
        if (counter != nullptr) {
            counter->gameObject()->SetActive(false);
        }
    }
}

void TopUIComponent::OnGemCollected() {
    if (AudioManager* audio = AudioManager::Default(); audio != nullptr) {
        audio->OnGemCollected();
    }
    RefreshTopUICounter();
}

// Compares the stars now earned with oldStar, the number already dealt with, and handles the
// difference once. With all three dealt with it returns at once, so the progress fill stops moving
// too.
void TopUIComponent::UpdateRatingStar() {
    if (oldStar > 2) {
        return;
    }
    GameData& data = GameManager::GameData();
    const float fill = data.CalculateStars();
    if (engine::Image* progress = _ProgressImage.Get(); progress != nullptr) {
        progress->fillAmount = fill;
    }
    // The fill has moved but oldStar hasn't, so stars earned while intercepting are still pending
    // and get shown by the first score change after starState is switched.
    if (starState == FlyStarState::Intercept) {
        return;
    }
    const int newStars = data.Stars;
    if (oldStar >= newStars) {
        return;
    }
    if (starState == FlyStarState::NotFly) {
        for (int i = 0; i < newStars; ++i) {
            SetStarHighlight(i);
        }
    } else if (starState == FlyStarState::Fly) {
        // The session gets the flight's length and start time before any star leaves.
        // PlayStarAnimation sets playStarTime back to 0 when it ends.
        if (play::Session* session = CurrentSession(); session != nullptr) {
            session->playStarTime = StarTimeSeconds;
            session->playStarStartTime = engine::Time::time();
        }
        if (gameObject()->activeInHierarchy()) {
            StartCoroutine(PlayStarAnimationing(oldStar, newStars));
        }
    }
    // Recorded even when an inactive bar started no flight, so those stars won't fly later.
    oldStar = newStars;
}

// Decides when a flight may begin. Waiting for the end of the frame lets a cancel or an
// encouragement word from the same frame take effect first: the word puts the flight on hold, the
// cancel sets isEnd and drops it.
engine::Routine TopUIComponent::PlayStarAnimationing(int stars, int newStars) {
    isEnd = false;
    co_yield engine::WaitForEndOfFrame{};
    if (*WordsController::isShowMessage) {
        // The flight waits for the word queue; a bar gone by then takes its flights with it.
        if (!m_messageEnd.Connected()) {
            m_heldFlights.clear(); // a queue that went without draining dropped them
            m_messageEnd = EventBus::Instance().Register<>(Events::ID_MESSAGE_END,
                                                           EventCallback<>::From([this] { StartHeldFlights(); }));
        }
        // Flights held during one word queue share a single ID_MESSAGE_END connection and start in
        // the order they were added.
        m_heldFlights.emplace_back(stars, newStars);
        co_return;
    }
    if (!isEnd) {
        StarRoutine = StartCoroutine(PlayStarAnimation(CurrentSession(), stars, newStars));
    }
}

// Disconnecting first lets the next word queue register afresh, since PlayStarAnimationing
// registers only when it isn't connected. The list is emptied before the loop, so each held flight
// is taken once. A cancel that came in the meantime has set isEnd, and the flights are then
// dropped.
void TopUIComponent::StartHeldFlights() {
    m_messageEnd.Disconnect();
    for (const auto& [stars, newStars] : std::exchange(m_heldFlights, {})) {
        play::Session* session = CurrentSession();
        if (isEnd || session == nullptr || !gameObject()->activeInHierarchy()) {
            continue;
        }
        StarRoutine = StartCoroutine(PlayStarAnimation(session, stars, newStars));
    }
}

// Sends one star per newly earned mark, 0.1 s apart. Going from 1 to 3 stars, FirstTemplate gives
// 1, so slot 1 flies with template 1 and slot 2 with template 2. The routine then waits another
// 1.6 s before it clears StarRoutine and the session's wait.
engine::Routine TopUIComponent::PlayStarAnimation(engine::Handle<play::Session> session, int stars, int newStars) {
    int index = FirstTemplate(stars, newStars);
    const GameData& data = GameManager::GameData();
    // The star count is read again after each gap, so a count that falls below newStars, as when
    // the score is reset, ends the launches early.
    while (stars < newStars && data.Stars >= newStars) {
        stars += 1;
        const int slot = stars - 1;
        // The session may go away during a wait, so the handle is resolved again for each star
        // instead of keeping a pointer across the co_yield.
        play::Session* current = session.Get();
        auto* pools = current != nullptr ? dynamic_cast<ObjectPoolManager*>(current->poolManager.Get()) : nullptr;
        AnimateStarComponent* star = pools != nullptr ? pools->RetrieveStar(index) : nullptr;
        if (star != nullptr) {
            animateObjects[static_cast<std::size_t>(slot)] = star;
            // The star can land after the bar is destroyed, so the callback keeps a handle and
            // does nothing once it is empty. It also checks the star count again, so a late
            // landing doesn't light a mark the player no longer has.
            engine::Handle<TopUIComponent> self(this);
            engine::SceneObject* mark = GetStar(slot);
            star->PlayStar(HudWorldPosition(mark), [self, slot, newStars] {
                TopUIComponent* bar = self.Get();
                if (bar == nullptr) {
                    return;
                }
                if (GameManager::GameData().Stars >= newStars) {
                    bar->SetStarHighlight(slot);
                    if (AudioManager* audio = AudioManager::Default(); audio != nullptr) {
                        audio->OnStarCollected();
                    }
                }
                bar->animateObjects[static_cast<std::size_t>(slot)].Reset();
            });
        }
        index += 1;
        co_yield engine::WaitForSeconds{StarGapSeconds};
    }
    co_yield engine::WaitForSeconds{StarTailSeconds};
    StarRoutine = {};
    if (play::Session* current = CurrentSession(); current != nullptr) {
        current->playStarTime = 0;
    }
}

SwitchesImage* TopUIComponent::StarMark(int index) const {
    switch (index) {
    case 0: return _Star1Sprite.Get();
    case 1: return _Star2Sprite.Get();
    case 2: return _Star3Sprite.Get();
    default: return nullptr;
    }
}

// Lights the marks from 0 up to index, so a higher star never shows with a dark one before it. An
// index above 2 lights all three, a negative one none. The lit picture is the first child of each
// mark, which ties this to the child order in the layout.
void TopUIComponent::SetStarHighlight(int index) {
    for (int i = 0; i <= std::min(index, 2); ++i) {
        if (SwitchesImage* mark = StarMark(i); mark != nullptr && !mark->gameObject()->children().empty()) {
            mark->gameObject()->children().front()->SetActive(true);
        }
    }
}

// Out-of-range indices are pulled to the nearest mark, unlike StarMark, which returns nullptr for
// them.
engine::SceneObject* TopUIComponent::GetStar(int index) const {
    SwitchesImage* mark = StarMark(std::clamp(index, 0, 2));
    return mark != nullptr ? mark->gameObject() : nullptr;
}

AnimateStarComponent* TopUIComponent::AnimateObject(int slot) const {
    return slot >= 0 && slot < 3 ? animateObjects[static_cast<std::size_t>(slot)].Get() : nullptr;
}

void TopUIComponent::ResetStarsState() {
    oldStar = 0;
    for (int i = 0; i < 3; ++i) {
        if (SwitchesImage* mark = StarMark(i); mark != nullptr && !mark->gameObject()->children().empty()) {
            mark->gameObject()->children().front()->SetActive(false);
        }
    }
}

// Setting isEnd comes first because it also reaches flights that have no routine in StarRoutine
// yet, those waiting for the frame's end or for the word queue. Stars already in the air have the
// tweens on themselves and on mainTran killed before their objects are switched off. The flag
// stays true until the next PlayStarAnimationing.
void TopUIComponent::CancelStarAnimation() {
    isEnd = true;
    if (StarRoutine.IsRunning()) {
        StopCoroutine(StarRoutine);
    }
    StarRoutine = {};
    for (auto& slot : animateObjects) {
        if (AnimateStarComponent* star = slot.Get(); star != nullptr) {
            engine::Tweens::Kill(slot);
            if (star->mainTran.Get() != nullptr) {
                engine::Tweens::Kill(star->mainTran);
            }
            if (star->gameObject() != nullptr) {
                star->gameObject()->SetActive(false);
            }
        }
        slot.Reset();
    }
}

void TopUIComponent::SetSkinDifficult() {
    const GameData& data = GameManager::GameData();
    const auto state = data.ExHard      ? SwitchesImage::SwitchState::HIGHLIGHT
                       : data.Difficult ? SwitchesImage::SwitchState::SKIN
                                        : SwitchesImage::SwitchState::DEFAULT;
    for (SwitchesImage* image :
         {_VerticalLine.Get(), _GroupSprite.Get(), _BubbleCollectBg.Get(), _ProgressImageBg.Get(), _Star1Sprite.Get(),
          _Star2Sprite.Get(), _Star3Sprite.Get(), _PauseButtonSprite.Get(), bgMask.Get()}) {
        if (image != nullptr) {
            image->SetState(state);
        }
    }
    // Changing the skin therefore also darkens the marks and sets oldStar to 0, so the next score
    // change treats the stars already earned as new.
    ResetStarsState();
}

void TopUIComponent::SetLevelMode(LevelMode mode) {
    // levelMode starts as BUBBLE_EMIT, so a first call with that mode leaves the icon as the
    // layout has it.
    if (mode == levelMode) {
        return;
    }
    levelMode = mode;
    if (SwitchImage* icon = _LevelModeIcon.Get(); icon != nullptr) {
        icon->SetChecked(mode != LevelMode::BUBBLE_EMIT);
    }
}

// The buzz comes before the checks, so a refused press is still felt. Pausing is allowed from
// STARTED and from PAUSE itself, which lets the dialog be opened again while the game is already
// paused.
void TopUIComponent::PauseButtonDown() {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    GameManager* manager = GameManager::Instance();
    if (GuideManager::Instance().IsGuiding() || manager == nullptr ||
        (manager->State != GameState::STARTED && manager->State != GameState::PAUSE)) {
        return;
    }
    manager->SetGameState(GameState::PAUSE);
    WindowUIManager::Instance().OpenWindow(WindowUIConfig::UI_PauseDialog);
}

// Returns false to leave the key unhandled while a window shows, the window manager is locked or
// events are blocked. Otherwise it returns true even if PauseButtonDown refuses, for instance
// during a guide.
bool TopUIComponent::HandleBackDispatch() {
    const WindowUIManager* manager = WindowUIManager::Existing();
    if ((manager != nullptr && (manager->isShowWindow() || manager->isLock)) || HaveBlockEvent()) {
        return false;
    }
    PauseButtonDown();
    return true;
}

void TopUIComponent::TopUIActive(bool show) {
    // A fade-out still running would pull the alpha back to 0 after a show, so it is killed first.
    // Showing is immediate; hiding turns input off at once and fades over 0.3 s.
    if (activetween.IsActive()) {
        activetween.Kill();
    }
    activetween = {};
    engine::CanvasGroup* group = _Group.Get();
    if (group == nullptr) {
        return;
    }
    if (show) {
        group->interactable = true;
        group->alpha = 1;
        return;
    }
    group->interactable = false;
    activetween = engine::Tweens::FadeTo(group, 0, 0.3f);
}

void TopUIComponent::StartReset() {
    if (engine::CanvasGroup* group = _Group.Get(); group != nullptr) {
        group->interactable = true;
        group->alpha = 1;
    }
}

void TopUIComponent::DoCounterBarAnimation() {
    StartReset();
    const auto& children = gameObject()->children();
    engine::Animation* clips = children.empty() ? nullptr : children.front()->GetComponent<engine::Animation>();
    float length = 0;
    if (clips != nullptr) {
        // Stopping first makes the clip start from its beginning if it was already playing.
        clips->Stop();
        clips->Play("Default");
        if (const engine::AnimationState* state = (*clips)["Default"]; state != nullptr) {
            length = state->length();
        }
    }
    // The clip brings the counter in: its text fades up from alpha 0 over the clip's length.
    for (const auto& counter : {_GameCounter, _GameCounterHard}) {
        engine::Text* text = counter.Get();
        if (text == nullptr || !text->gameObject()->activeSelf()) {
            continue;
        }
        engine::Handle<engine::Text> held = counter;
        // The fade follows the clip's length, or 0.01 s when there is no clip or state, so the
        // duration is never zero. The tween works through a handle because the text may be
        // destroyed before it ends.
        engine::Tweens::To([held] { return held.Get() != nullptr ? held->color.a : 1.0f; },
                           [held](float a) {
                               if (engine::Text* t = held.Get(); t != nullptr) {
                                   t->color.a = a;
                               }
                           },
                           1.0f, std::max(length, 0.01f))
            .SetTarget(text);
    }
}

// Dims or clears the bar through the mask rather than the group's alpha. The tween starts from the
// mask's present alpha, so a release when it has reached 0.4 runs from 0.4 to 0 without a jump.
void TopUIComponent::ShowTopUI(bool show) {
    if (tween.IsActive()) {
        tween.Kill();
    }
    tween = {};
    if (engine::CanvasGroup* group = _Group.Get(); group != nullptr) {
        group->interactable = show;
    }
    if (SwitchesImage* mask = bgMask.Get(); mask != nullptr) {
        engine::Handle<SwitchesImage> held = bgMask;
        tween = engine::Tweens::To([held] { return held.Get() != nullptr ? held->color.a : 0.0f; },
                                   [held](float a) {
                                       if (SwitchesImage* m = held.Get(); m != nullptr) {
                                           m->color.a = a;
                                       }
                                   },
                                   show ? 0.0f : 0.8f, 0.3f)
                    .SetTarget(mask);
    }
}

void TopUIComponent::OnUserInputDown() {
    isShow = false;
    engine::Handle<TopUIComponent> self(this);
    if (gameObject()->activeInHierarchy()) {
        // The lambda captures nothing and takes the handle as a parameter, since parameters are
        // copied into the coroutine's frame. A capture would live in the lambda object, which is
        // gone by the time the wait ends.
        auto wait = [](engine::Handle<TopUIComponent> bar) -> engine::Routine {
            co_yield engine::WaitForSeconds{0.2f};
            // If the finger is lifted within 0.2 s, OnUserInputUp has set isShow again and the bar
            // isn't dimmed, so a short tap doesn't make it flicker.
            if (TopUIComponent* b = bar.Get(); b != nullptr && !b->isShow) {
                b->ShowTopUI(false);
            }
        };
        StartCoroutine(wait(self));
    }
}

void TopUIComponent::OnUserInputUp() {
    isShow = true;
    ShowTopUI(true);
}

// Also answers CALL_GAME_LOC on the bus. Without an icon the caller gets (0, 0, 0), which can't be
// told apart from a real position there.
engine::Vector3 TopUIComponent::GameModePosition() const {
    SwitchImage* icon = _LevelModeIcon.Get();
    return icon != nullptr ? HudWorldPosition(icon->gameObject()) : engine::Vector3{};
}

} // namespace game::ui
