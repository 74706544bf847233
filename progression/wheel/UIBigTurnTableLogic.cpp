/*
 * Runs the wheel window from tap to paid prize, with a free spin first and a spin earned by an
 * advertisement second. PlayRun chooses between them by _checked; Spine draws the prize before the
 * disc moves, and PayAfterTurn counts and pays it once the disc has stopped. SetTopBarText saves
 * and opens the reward window, whose closing leads to GetRewards, which either offers the second
 * spin or closes the wheel. The waiting flag blocks taps and closing while an advertisement is
 * pending. Callbacks that may come late hold a handle to the window and check it first.
 */
#include "progression/wheel/UIBigTurnTableLogic.h"

#include "engine/io/Layout.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/media/Animator.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/timers/Handler.h"
#include "progression/rewards/RewardData.h"
#include "progression/wheel/TableAlgorithm.h"
#include "progression/wheel/TurnTableManager.h"
#include "ui/sound/AudioManager.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/WindowNeighbours.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <cmath>
#include <memory>
#include <string_view>

namespace game::progression {

namespace {

using ui::SetShown;

/// The object at a slash-separated path below `root`, or nullptr.
engine::SceneObject* AtPath(engine::SceneObject* root, std::string_view path) {
    engine::SceneObject* at = root;
    // For "A/B" the first pass looks up A and leaves "B", the second looks up B and leaves
    // nothing. A missing step makes `at` null and ends the loop; an empty path gives the root
    // itself.
    while (at != nullptr && !path.empty()) {
        const auto slash = path.find('/');
        at = at->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

template <typename T>
void ShowOf(const engine::Handle<T>& component, bool shown) {
    if (T* alive = component.Get()) {
        alive->gameObject()->SetActive(shown);
    }
}

void Post(int id) { EventBus::Instance().PostEvent<>(id); }

int TopestLevel() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->TopestLevel() : 0;
}

} // namespace

// The slot's own angle is added to the full turns: slot 3 contributes 135 degrees, slot 0 none.
float UIBigTurnTableLogic::EndAngle(int index, float quaternionZ) {
    return TurnTable::TableAlgorithm::CalculateRotation(index) - TurnsBack + quaternionZ;
}

void UIBigTurnTableLogic::OnLoad(LogicData& data) {
    action = data.action;
    if (auto* raw = GetNode<engine::RawImage>("Table")) {
        table = raw->gameObject();
    }
    spineButton = GetUIButton("Button");
    spineProgressImage = GetUIImage("SpineProgress");
    closeButton = GetUIButton("Close");
    adImage = GetUIImage("ADImage");
    if (engine::Button* spin = spineButton.Get()) {
        spin->onClick.AddListener([this] {
            VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
            PlayRun();
        });
    }
    if (engine::Button* close = closeButton.Get()) {
        close->onClick.AddListener([this] {
            VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
            Close();
        });
    }
    if (engine::Text* gold = goldText.Get()) {
        // Both paying tables give 20 coins at slot 3, while the face list says 25; the label has
        // to follow the paying tables.
        gold->text = "20";
    }
    // No level-list guide starts while the wheel is open.
    GuideManager::Instance().AddOverLayer(GuideTrigger::LEVEL_LIST);
    Quenmark::Log::I_WithVersion("Turn Table", "Add Guide OverLayer");
    Analytics::Get().OnTurnTablePV();

    _actionButton = spineButton;
    if (engine::Button* spin = spineButton.Get()) {
        _Buttoncontent = spin->gameObject();
        _numberAddObj = spin->gameObject()->FindChild("Num");
    }
    if (engine::Image* ring = spineProgressImage.Get()) {
        if (engine::SceneObject* text = ring->gameObject()->FindChild("Text")) {
            _adProgressText = text->GetComponent<engine::Text>();
        }
    }
    _parTurning2 = AtPath(gameObject(), "UI_BigTurnTableAni/Mid/Par_Turning2");
    _parTurning = AtPath(gameObject(), "UI_BigTurnTableAni/Mid/Par_Turning");
    _parTurningBg = AtPath(gameObject(), "UI_BigTurnTableAni/Mid/Par_Turning_BG");
    _parOver = AtPath(gameObject(), "UI_BigTurnTableAni/Mid/Par_Over");
    _parOver1 = AtPath(gameObject(), "UI_BigTurnTableAni/Mid/Par_Over1");

    // Any spin already counted today means the free one is gone, so the window opens with the
    // advertisement marks shown and the next tap goes to the advertisement.
    const bool spun = TurnTableManager::GetTurnTableCount() != 0;
    _checked = spun;
    ShowOf(adImage, spun);
    SetShown(_numberAddObj, spun);
    PlayIdleFlash();
    // front() on an empty list is undefined, hence the test.
    if (!gameObject()->children().empty()) {
        _animator = gameObject()->children().front()->GetComponent<engine::Animator>();
    }
}

void UIBigTurnTableLogic::OnUnload() {
    // A second unload must not take away another guide overlay, since OnLoad added just one.
    if (m_unloaded) {
        return;
    }
    m_unloaded = true;
    GuideManager::Instance().RemoveOverLayer(GuideTrigger::LEVEL_LIST);
    Post(Events::ID_TURN_TABLE_STATE); // the wheel button checks itself again
    LogicBase::OnUnload();
}

void UIBigTurnTableLogic::SetInteractable(bool spin, bool close) {
    if (engine::Button* button = _actionButton.Get()) {
        button->interactable = spin;
    }
    if (engine::Button* button = closeButton.Get()) {
        button->interactable = close;
    }
}

void UIBigTurnTableLogic::PlayRun() {
    // A tap is dropped while the disc turns or an advertisement is pending, so two spins cannot
    // overlap.
    if (_state == FlashState::RUN || waiting) {
        return;
    }
    if (_checked) {
        SpineMoreReward();
        if (engine::Button* button = _actionButton.Get()) {
            button->interactable = false;
        }
        return;
    }
    Spine(false);
    SetSpineEnable(false);
}

void UIBigTurnTableLogic::Close() {
    // Closing is refused while an advertisement is pending, so its answer still finds the window
    // that asked for it.
    if (waiting || m_closing) {
        return;
    }
    // Set before the callback, so a Close called from inside it returns at once and the opener is
    // told only once. The reward window's callback reads the flag too.
    m_closing = true;
    if (action) {
        action();
    }
    CloseWindow();
}

// Changes only the button's scale, growing it in 0.2 s or shrinking it in 0.4 s. Whether it takes
// taps is set separately through interactable.
void UIBigTurnTableLogic::SetSpineEnable(bool enable) {
    engine::SceneObject* button = spineButton ? spineButton->gameObject() : nullptr;
    if (button == nullptr) {
        return;
    }
    engine::Tweens::ScaleTo(button, enable ? 1.0f : 0.0f, enable ? 0.2f : 0.4f)
        .SetEase(enable ? engine::Ease::OutBack : engine::Ease::InBack);
}

void UIBigTurnTableLogic::SpineMoreReward() {
    // Set before the advertisement is requested, so an answer that comes back at once is not
    // overwritten by a later true.
    waiting = true;
    Analytics::Get().OnTurnTableSpineMore();
    if (engine::Image* ring = spineProgressImage.Get()) {
        ring->fillAmount = 1;
        ring->gameObject()->SetActive(true);
    }
    SetShown(_numberAddObj, false);
    if (engine::Text* text = _adProgressText.Get()) {
        text->text = "6";
    }
    ui::WindowNeighbours::RewardWithExtraLocalParams("outside");
    // The answer may come after the window has been destroyed, so the callbacks carry a handle
    // instead of `this`.
    const engine::Handle<UIBigTurnTableLogic> self(this);
    ui::WindowNeighbours::RewardProgress(
        RewardScene, RewardTimeout,
        [self](float p) {
            if (UIBigTurnTableLogic* alive = self.Get()) {
                alive->OnAdProgress(p);
            }
        },
        [self](bool success) {
            UIBigTurnTableLogic* alive = self.Get();
            // A handle can still resolve while its window is being torn down, so the destroying
            // state is checked as well.
            if (alive == nullptr || alive->IsDestroying()) {
                // A late answer touches nothing of the window that went.
                Analytics::Get().BugReport("TurnTableComponent#SpineMoreReward#this");
                if (!success) {
                    Post(Events::ID_TOAST);
                }
                return;
            }
            alive->OnAdResult(success);
        },
        RewardFrom, TopestLevel() + 1);
}

void UIBigTurnTableLogic::OnAdProgress(float p) {
    if (engine::Image* ring = spineProgressImage.Get()) {
        // p is used as a fraction: at 0.5 the ring is half full and the text shows half of
        // RewardTimeout, rounded down to a whole number.
        ring->fillAmount = p;
    }
    if (engine::Text* text = _adProgressText.Get()) {
        text->text = std::to_string(static_cast<int>(std::floor(p * RewardTimeout)));
    }
}

void UIBigTurnTableLogic::OnAdResult(bool success) {
    // Cleared first, because both ways on need it: Close returns early while it is set, and
    // PlayRun would ignore the next tap.
    waiting = false;
    engine::Image* ring = spineProgressImage.Get();
    if (ring == nullptr) {
        Analytics::Get().BugReport("TurnTableComponent#SpineMoreReward#spineProgressImage");
        BugReportHandle(success);
        return;
    }
    ring->gameObject()->SetActive(false);
    if (!success) {
        ++netErrorCount;
        // The count is raised before the test. A count of 1 always ends in the toast; at 2 or more
        // the toast comes only without a network, and with one the code falls through to the spin.
        // A success does not reset the count.
        if (netErrorCount <= 1 ||
            engine::Network::internetReachability() == engine::NetworkReachability::NotReachable) {
            if (!_numberAddObj || !_actionButton) {
                Analytics::Get().BugReport(!_numberAddObj ? "TurnTableComponent#SpineMoreReward#_numberAddObj"
                                                          : "TurnTableComponent#SpineMoreReward#_actionButton");
                BugReportHandle(false);
                return;
            }
            // Undoes what the tap switched off, the badge in SpineMoreReward and the button in
            // PlayRun, so the player can try again.
            _numberAddObj->SetActive(true);
            _actionButton->interactable = true;
            Post(Events::ID_TOAST);
            return;
        }
    }
    // Success, or a later failure with a network: the extra spin is given.
    Spine(true);
    SetSpineEnable(false);
}

// Fallback for a missing part of the window: a success still gets its spin, while a failure shows
// the toast and closes, as the button could not be offered again.
void UIBigTurnTableLogic::BugReportHandle(bool success) {
    if (success) {
        Spine(true);
        SetSpineEnable(false);
        return;
    }
    Post(Events::ID_TOAST);
    Close();
}

void UIBigTurnTableLogic::Spine(bool more) {
    // The advertised spin has already been reported in SpineMoreReward, so only the free one is
    // reported here.
    if (!more) {
        Analytics::Get().OnTurnTableSpine();
    }
    if (ui::AudioManager* audio = ui::AudioManager::Default()) {
        audio->DepressedMusic();
        audio->OnTurnTableRun();
    }
    // Both buttons stay off until GetRewards. _state returns to IDLE when the disc stops, a second
    // before the prize is paid, so the test in PlayRun no longer covers that gap, and Close does
    // not look at _state at all.
    SetInteractable(false, false);
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetEnabled(false);
    }
    _state = FlashState::RUN;
    // The result is fixed before the animation, because the end angle is worked out from the drawn
    // slot. The turn only displays it.
    const SpinItem item = TurnTable::TableAlgorithm::CalculateSpine(more);
    for (const auto* particles : {&_parTurning, &_parTurning2, &_parTurningBg}) {
        SetShown(*particles, true);
    }
    const engine::Handle<UIBigTurnTableLogic> self(this);
    Components::Handler::Delay(0.15f, [self] {
        if (UIBigTurnTableLogic* alive = self.Get()) {
            SetShown(alive->_parOver1, true);
        }
    });
    Components::Handler::Delay(0.3f, [self] {
        if (UIBigTurnTableLogic* alive = self.Get()) {
            SetShown(alive->_parOver, true);
        }
    });
    // The item is captured by copy, since this runs after Spine has returned.
    auto turned = [self, item] {
        if (UIBigTurnTableLogic* alive = self.Get(); alive != nullptr && !alive->IsDestroying()) {
            SetShown(alive->_parTurning, false);
            SetShown(alive->_parTurning2, false);
            alive->PlayIdleFlash();
            alive->StartCoroutine(alive->PayAfterTurn(item));
        }
    };
    engine::SceneObject* disc = table.Get();
    // Without a disc there is nothing to animate, but the drawn prize still has to be paid, so the
    // end step runs directly.
    if (disc == nullptr) {
        turned();
        return;
    }
    // The short-way rotation folds the change once, so the disc turns back about 19 times and
    // stops with the slot under the pointer.
    engine::Tweens::RotateTo(disc, EndAngle(item.index, disc->rotationQuaternionZ()), TurnSeconds)
        .SetEase(engine::Ease::InOutCubic)
        .OnComplete(turned);
}

// The item is taken by value so that the coroutine keeps its own copy across the wait; a reference
// would dangle once the lambda that started it is gone.
engine::Routine UIBigTurnTableLogic::PayAfterTurn(SpinItem item) {
    co_yield engine::WaitForSeconds{1};
    if (ui::AudioManager* audio = ui::AudioManager::Default()) {
        audio->OnTurnTableResult();
    }
    // A prize that is no reward throws before the spin is counted: the next save must not keep a
    // spin without its prize.
    CheckPrize(item.rewardType);
    // Counting comes before SetTopBarText, which reads the count to name the spin: 1 gives
    // "spin_1" and 2 gives "spin_2".
    TurnTableManager::CountTurnTable();
    for (const auto* particles : {&_parTurningBg, &_parOver, &_parOver1}) {
        SetShown(*particles, false);
    }
    SetTopBarText(item.rewardType, item.rewardCount);
}

// The test relies on the numeric order of the enum: a reward kind placed outside GOLD to ROCKET is
// refused here even if the switch below handles it.
void UIBigTurnTableLogic::CheckPrize(Rewards::RewardType type) {
    using Rewards::RewardType;
    if (static_cast<int>(type) < static_cast<int>(RewardType::GOLD) ||
        static_cast<int>(type) > static_cast<int>(RewardType::ROCKET)) {
        throw ArgumentOutOfRangeError("type");
    }
}

void UIBigTurnTableLogic::SetTopBarText(Rewards::RewardType type, int added) {
    using Rewards::RewardType;
    const char* scene = TurnTableManager::GetTurnTableCount() > 1 ? "spin_2" : "spin_1";
    RoleComponent* role = GameManager::Role();
    auto tool = [&](LevelProps prop, int count) {
        Analytics::Get().SendToolGet(scene, static_cast<int>(prop), added, count);
    };
    CheckPrize(type);
    if (role != nullptr && added != 0) {
        switch (type) {
        case RewardType::GOLD:
            // In each case the new total is stored first, so the analytics call that follows
            // reports the balance after the prize.
            role->SetGoldAmount(role->GoldAmount() + added);
            Post(Events::ID_GOLD_CHANGED);
            Analytics::Get().SendCoinGet(scene, added, role->GoldAmount());
            break;
        case RewardType::NECTAR:
            role->SetPaintCount(role->PaintCount() + added);
            tool(LevelProps::Nectar, role->PaintCount());
            break;
        case RewardType::BOMB:
            role->SetBoomCount(role->BoomCount() + added);
            tool(LevelProps::Bomb, role->BoomCount());
            break;
        case RewardType::H_LASER:
            role->SetHLaserCount(role->HLaserCount() + added);
            tool(LevelProps::Laser, role->HLaserCount());
            break;
        // A rocket prize is kept in the role's VLaser count, while H_LASER goes to HLaser and is
        // reported as Laser.
        case RewardType::ROCKET:
            role->SetVLaserCount(role->VLaserCount() + added);
            tool(LevelProps::Rocket, role->VLaserCount());
            break;
        }
    }
    // The day's count and the prize reach the disk in one save: a killed process keeps both or
    // neither. A failure stays pending and in SaveFailures, which the run's end reports.
    (void)engine::PlayerPrefs::Save();
    auto data = std::make_shared<GetRewardData>();
    data->taskRewards = std::make_shared<const RewardList>(Rewards::TaskRewards{type, added});
    // _checked still describes the spin just paid, because GetRewards changes it only later: false
    // for the free spin, true for the advertised one.
    data->showRewardAni = _checked;
    data->closeEarly = _checked;
    // The second call (after the flights) finds the wheel gone: only the coin change is told.
    data->OnClose = [self = engine::Handle<UIBigTurnTableLogic>(this)](bool) {
        UIBigTurnTableLogic* alive = self.Get();
        if (alive == nullptr || alive->IsDestroying() || alive->m_closing) {
            Post(Events::ID_GOLD_CHANGED);
            return;
        }
        alive->GetRewards();
    };
    ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_GetReward, data);
}

void UIBigTurnTableLogic::GetRewards() {
    Post(Events::ID_GOLD_CHANGED);
    SetInteractable(true, true);
    // After the first spin the count is 1 and the wheel is set up for the advertised one; after
    // the second it is 2 and the window closes.
    if (TurnTableManager::GetTurnTableCount() > 1) {
        Close();
        return;
    }
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetEnabled(true);
    }
    _checked = true;
    ShowOf(adImage, true);
    SetShown(_numberAddObj, true);
    // Spine's callers shrank the button to nothing, so enabling taps alone would leave it
    // invisible.
    SetSpineEnable(true);
}

// Also the counterpart of Spine's music dimming: the music comes back when the disc stops, before
// the prize is shown.
void UIBigTurnTableLogic::PlayIdleFlash() {
    _state = FlashState::IDLE;
    if (ui::AudioManager* audio = ui::AudioManager::Default()) {
        audio->RecoveryMusic();
    }
}

LogicBase::Answer UIBigTurnTableLogic::PayingNothingAnswer() {
    return AnswerBy(AnswerKind::Decline, closeButton.Get());
}

void UIBigTurnTableLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIBigTurnTableLogic>(
        "UIBigTurnTableLogic", [](UIBigTurnTableLogic& l, engine::LayoutFields& f) {
            // Only the coin label and the reward strings come from layout fields; OnLoad finds the
            // buttons and images by node name, so renaming those nodes breaks the lookup.
            ui::LayoutNodes::Bind(l, f, {{"goldText", &UIBigTurnTableLogic::goldText}});
            l.rewards = f.Strings("rewards");
        });
}

} // namespace game::progression
