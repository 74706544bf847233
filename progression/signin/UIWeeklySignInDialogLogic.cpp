/*
 * Drives the weekly sign-in window from load to payout. OnLoad marks the signed and current day
 * cells, then the player collects at once, collects double through a rewarded ad, or closes. Get
 * and a successful ad meet in Collect, which closes the window before the static Grant pays the
 * role and opens the reward window. Two flags order all this: running blocks the buttons' handlers
 * while an ad is awaited, and m_collected lets Collect pass one time. The guide's completion
 * travels as a copied callback, so it can outlive the window.
 */
#include "progression/signin/UIWeeklySignInDialogLogic.h"

#include "engine/io/Layout.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "localisation/generated/Locale.h"
#include "progression/rewards/RewardData.h"
#include "progression/signin/WeekSignGuideAction.h"
#include "progression/signin/WeekSignManager.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/WindowNeighbours.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

namespace game::progression {

namespace {

using ui::SetShown;

/// The once-only form of a completion: the scheduler is told once however many paths reach it.
std::function<void(bool)> Once(std::function<void(bool)> completion) {
    // An empty completion stays empty, so a caller's test such as the one in Close still tells
    // whether there is anybody to notify.
    if (!completion) {
        return {};
    }
    // The function sits behind a shared pointer because std::function is copied freely: action,
    // and the copies made by GetMore and Collect, all see the same used-up state.
    auto pending = std::make_shared<std::function<void(bool)>>(std::move(completion));
    return [pending](bool ok) {
        if (*pending) {
            // Emptied before the call, so a completion that leads back here finds nothing left to
            // run.
            auto run = std::move(*pending);
            *pending = nullptr;
            run(ok);
        }
    };
}

void SetLabel(const engine::Handle<engine::Text>& text, const char* value) {
    if (text) {
        text->text = value;
    }
}

// Adds multiplier times amount to the role and reports it under the given scene. The report
// carries the plain amount next to the new balance: with 100 gold, amount 10 and multiplier 2, the
// balance becomes 120 and the report says 10 and 120. An unsupported type throws before any tool
// report is sent.
void Grow(const char* scene, Rewards::RewardType type, int amount, int multiplier, RoleComponent& role) {
    using Rewards::RewardType;
    const int gain = multiplier * amount;
    if (type == RewardType::GOLD) {
        role.SetGoldAmount(role.GoldAmount() + gain);
        EventBus::Instance().PostEvent<>(Events::ID_GOLD_CHANGED);
        Analytics::Get().SendCoinGet(scene, amount, role.GoldAmount());
        return;
    }
    int count = 0;
    LevelProps prop = LevelProps::None;
    switch (type) {
    case RewardType::NECTAR:
        role.SetPaintCount(count = role.PaintCount() + gain);
        prop = LevelProps::Nectar;
        break;
    case RewardType::BOMB:
        role.SetBoomCount(count = role.BoomCount() + gain);
        prop = LevelProps::Bomb;
        break;
    case RewardType::H_LASER:
        role.SetHLaserCount(count = role.HLaserCount() + gain);
        prop = LevelProps::Laser;
        break;
    case RewardType::ROCKET:
        role.SetVLaserCount(count = role.VLaserCount() + gain);
        prop = LevelProps::Rocket;
        break;
    default: throw std::logic_error("not supported reward type");
    }
    Analytics::Get().SendToolGet(scene, static_cast<int>(prop), amount, count);
}

} // namespace

// Starts the cell in its ordinary look. SetCurrent reverses these three settings for one cell, so
// it has to run after this.
void DayComponent::Awake() {
    SetShown(dayTag, false);
    SetShown(dayText1, false);
    SetShown(dayText, true);
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        button->onClick.AddListener([] { EventBus::Instance().PostEvent<>(Events::ID_SIGN); });
    }
}

void DayComponent::SetSignState(bool sign) { SetShown(signState, sign); }

// The argument is the zero-based cell index: 5 still shows DayPar1, 6 shows DayPar2. Nothing here
// switches a cell back to the ordinary look.
void DayComponent::SetCurrent(int day) {
    SetShown(dayText, false);
    SetShown(dayText1, true);
    SetShown(dayTag, true);
    SetShown(day > 5 ? DayPar2 : DayPar1, true);
}

// Writes both labels, the hidden one too, so the text is right whichever of them SetCurrent leaves
// visible.
void DayComponent::SetText(const std::string& text) {
    for (const auto* label : {&dayText, &dayText1}) {
        if (engine::SceneObject* object = label->Get()) {
            if (auto* t = object->GetComponent<engine::Text>()) {
                t->text = text;
            }
        }
    }
}

void UIWeeklySignInDialogLogic::OnLoad(LogicData& data) {
    // Wrapped before any button is wired, so every later path shares the once-only form.
    action = Once(data.actionBool);
    // WeekSignGuideAction::ShouldGuide compares this stored day with today's and does not offer
    // the window again on the same day.
    engine::PlayerPrefs::SetInt(WeekSignGuideAction::KeyOpenWeeklySignIn, WeekSignManager::GetDayOfYear());
    Analytics::Get().WeeklySignPv();
    if (getButton) {
        getButton->onClick.AddListener([this] { Get(); });
    }
    if (getMoreButton) {
        getMoreButton->onClick.AddListener([this] { GetMore(); });
        if (engine::SceneObject* number = getMoreButton->gameObject()->FindChild("Number")) {
            _numberObj = number;
        }
    }
    if (closeButton) {
        closeButton->onClick.AddListener([this] { Close(); });
    }
    if (rewardProgress) {
        if (engine::SceneObject* text = rewardProgress->gameObject()->FindChild("Text")) {
            _progressTex = text->GetComponent<engine::Text>();
        }
    }
    if (engine::SceneObject* map = dayMap.Get()) {
        for (const auto& child : map->children()) {
            // A child without a DayComponent still takes a slot, which keeps the vector index
            // equal to the child's position and so to the day.
            _dayComponents.emplace_back(child->GetComponent<DayComponent>());
        }
    }
    // The count of signed days doubles as the index of the next day to sign. With n = 2, cells 0
    // and 1 show as signed, cell 2 is current, and the labels run from day 1 to day 7. With n = 7
    // no cell is current.
    const int n = WeekSignManager::CalculateSignCount();
    for (int i = 0; i < 7 && i < static_cast<int>(_dayComponents.size()); ++i) {
        DayComponent* day = _dayComponents[static_cast<std::size_t>(i)].Get();
        if (day == nullptr) {
            continue;
        }
        if (i == n) {
            day->SetCurrent(n);
        }
        day->SetSignState(i < n);
        day->SetText(Languages::Generated::Locale::WeeklySignDialogDays(i + 1));
    }
    // These labels are literals and are not read from the reward list that Grant pays, so changing
    // the rewards does not change them.
    SetLabel(goldText1, "x10");
    SetLabel(goldText2, "x20");
    SetLabel(goldText3, "x30");
    SetLabel(goldText4, "x50");
    SetLabel(goldText5, "x60");
    _signIndex = n;
    // The resting state of the ad display: bar hidden, number shown. GetMore flips both, and
    // OnAdResult flips them back.
    if (rewardProgress) {
        rewardProgress->gameObject()->SetActive(false);
    }
    SetShown(_numberObj, true);
    for (const auto* button : {&getButton, &getMoreButton}) {
        if (*button) {
            (*button)->gameObject()->SetActive(true);
        }
    }
}

void UIWeeklySignInDialogLogic::Get() {
    if (running || m_collected) {
        return;
    }
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    // Analytics counts days from 1, while _signIndex counts from 0.
    Analytics::Get().WeeklySignGet(_signIndex + 1, WeekSignManager::GetDayOfWeek());
    Collect(1);
}

void UIWeeklySignInDialogLogic::GetMore() {
    if (running || m_collected) {
        return;
    }
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    Analytics::Get().WeeklySignGetDouble(_signIndex + 1, WeekSignManager::GetDayOfWeek());
    // Both buttons go dead for the wait; OnAdResult enables them again if the player may retry.
    SetButtonsInteractable(false);
    SetShown(_numberObj, false);
    if (rewardProgress) {
        rewardProgress->gameObject()->SetActive(true);
    }
    // From here until OnAdResult, Get, GetMore, Close and InternalClose do nothing, so the result
    // callback alone decides how the window goes on.
    running = true;
    ui::WindowNeighbours::RewardWithExtraLocalParams("outside");
    RoleComponent* role = GameManager::Role();
    // The level after the highest one reached; without a role this gives 1.
    const int level = (role != nullptr ? role->TopestLevel() : 0) + 1;
    // The callbacks hold a handle instead of a bare this, because the window may be destroyed
    // before the ad answers. Each of them resolves it again before touching a member.
    const engine::Handle<UIWeeklySignInDialogLogic> self(this);
    // What a late result needs once the window is gone.
    const int signIndex = _signIndex;
    const std::function<void(bool)> onClose = action;
    ui::WindowNeighbours::RewardProgress(
        "WeeklySign", AdTimeout,
        [self](float p) {
            if (UIWeeklySignInDialogLogic* alive = self.Get()) {
                alive->OnProgress(p);
            }
        },
        [self, signIndex, onClose](bool success) {
            if (UIWeeklySignInDialogLogic* alive = self.Get()) {
                alive->OnAdResult(success);
                return;
            }
            Analytics::Get().BugReport("WeekSignComponent#GetMore#this");
            if (success) {
                // The window is gone, so Collect cannot be used; the static Grant pays double from
                // the values saved at the tap.
                Grant(signIndex, 2, onClose);
            } else {
                EventBus::Instance().PostEvent<>(Events::ID_TOAST);
            }
        },
        1, level);
}

void UIWeeklySignInDialogLogic::OnProgress(float p) {
    if (rewardProgress) {
        rewardProgress->fillAmount = p;
    }
    if (_progressTex) {
        // Whole seconds, rounded down, out of the six of AdTimeout: p = 0.4 gives 2.4 and shows 2,
        // p = 1 shows 6. A change to AdTimeout needs the same change to this factor.
        _progressTex->text = std::to_string(static_cast<int>(std::floor(p * 6.0f)));
    }
}

void UIWeeklySignInDialogLogic::OnAdResult(bool success) {
    // Without the bar or the number the display cannot be restored, but an ad watched to success
    // is still paid double.
    if (!rewardProgress || !_numberObj) {
        Analytics::Get().BugReport(!rewardProgress ? "WeekSignComponent#GetMore#rewardProgress"
                                                   : "WeekSignComponent#GetMore#_numberObj");
        running = false;
        if (success) {
            Collect(2);
        } else {
            EventBus::Instance().PostEvent<>(Events::ID_TOAST);
            InternalClose();
        }
        return;
    }
    rewardProgress->gameObject()->SetActive(false);
    _numberObj->SetActive(true);
    // Must be cleared before Collect, whose InternalClose would otherwise leave the window open.
    running = false;
    if (success) {
        Collect(2);
        return;
    }
    ++netErrorCount;
    // The first failure gives the buttons back for another try. From the second one on, counted
    // over the life of this window, the double reward is paid anyway if the device reports a
    // network; offline, the player can keep retrying.
    if (netErrorCount >= 2 && engine::Network::internetReachability() != engine::NetworkReachability::NotReachable) {
        Collect(2);
        return;
    }
    if (getButton && getMoreButton) {
        SetButtonsInteractable(true);
        EventBus::Instance().PostEvent<>(Events::ID_TOAST);
        return;
    }
    Analytics::Get().BugReport(!getMoreButton ? "WeekSignComponent#GetMore#getMoreButton"
                                              : "WeekSignComponent#GetMore#getButton");
    EventBus::Instance().PostEvent<>(Events::ID_TOAST);
    CloseWindow();
}

void UIWeeklySignInDialogLogic::SetButtonsInteractable(bool interactable) {
    for (const auto* button : {&getButton, &getMoreButton}) {
        if (*button) {
            (*button)->interactable = interactable;
        }
    }
}

void UIWeeklySignInDialogLogic::Collect(int multiplier) {
    if (m_collected) {
        return;
    }
    // Set before anything else happens, so a second tap or a repeated result cannot pay again.
    m_collected = true;
    const auto index = static_cast<std::size_t>(_signIndex);
    // With all seven days signed the index lies past the last cell, and marking is skipped.
    if (index < _dayComponents.size()) {
        if (DayComponent* day = _dayComponents[index].Get()) {
            day->SetSignState(true);
        }
    }
    // The index and the completion are copied out before the window closes, so Grant needs no
    // member of a window that may already be going away.
    const int signIndex = _signIndex;
    std::function<void(bool)> onClose = action;
    InternalClose();
    Grant(signIndex, multiplier, std::move(onClose));
}

void UIWeeklySignInDialogLogic::Grant(int signIndex, int multiplier, std::function<void(bool)> onClose) {
    std::unique_ptr<RewardList> rewards = WeekSignManager::GetReward(signIndex);
    WeekSignManager::Signed();
    std::unique_ptr<RewardList> shown;
    RoleComponent* role = GameManager::Role();
    // Each reward is credited to the role first and then added to the list for display, where its
    // count is already multiplied: amount 10 at multiplier 2 is shown as 20.
    for (const RewardList* node = rewards.get(); node != nullptr; node = node->Next.get()) {
        const auto [type, amount] = std::pair{node->Value.type, node->Value.count};
        if (role != nullptr) {
            Grow("weekly_bonus_1x", type, amount, multiplier, *role);
            if (multiplier == 2) {
                // The second report carries the undoubled amount and the balance already doubled.
                if (type == Rewards::RewardType::GOLD) {
                    Analytics::Get().SendCoinGet("weekly_bonus_2x", amount, role->GoldAmount());
                } else {
                    // The last branch can only mean ROCKET, since Grow has already thrown for
                    // every type outside the five it knows.
                    const int count = type == Rewards::RewardType::NECTAR    ? role->PaintCount()
                                      : type == Rewards::RewardType::BOMB    ? role->BoomCount()
                                      : type == Rewards::RewardType::H_LASER ? role->HLaserCount()
                                                                             : role->VLaserCount();
                    const LevelProps prop = type == Rewards::RewardType::NECTAR    ? LevelProps::Nectar
                                            : type == Rewards::RewardType::BOMB    ? LevelProps::Bomb
                                            : type == Rewards::RewardType::H_LASER ? LevelProps::Laser
                                                                                   : LevelProps::Rocket;
                    Analytics::Get().SendToolGet("weekly_bonus_2x", static_cast<int>(prop), amount, count);
                }
            }
        }
        const Rewards::TaskRewards item{type, multiplier * amount};
        if (!shown) {
            shown = std::make_unique<RewardList>(item);
        } else {
            shown->Prepend(item); // right behind the head
        }
    }
    auto data = std::make_shared<GetRewardData>();
    data->taskRewards = std::shared_ptr<const RewardList>(std::move(shown));
    // Collecting does not call the completion itself; the reward window receives it, so the guide
    // is not reported finished at the moment of the tap.
    data->OnClose = std::move(onClose);
    ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_GetReward, data);
}

void UIWeeklySignInDialogLogic::Close() {
    // Ignored while the ad is awaited: its result collects and hands the completion on.
    if (running) {
        return;
    }
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    // Closing without collecting reports true to the guide, if one is waiting, and signs nothing.
    if (action) {
        action(true);
    }
    // Makes ShouldGuide answer no from now on, until the flag is reset.
    WeekSignGuideAction::ignoreOnce = true;
    CloseWindow();
}

void UIWeeklySignInDialogLogic::InternalClose() {
    if (!running) {
        CloseWindow();
    }
}

// Points at the plain collect button, which pays at once, and not at the one that starts an ad.
LogicBase::Answer UIWeeklySignInDialogLogic::PayingNothingAnswer() {
    return AnswerBy(AnswerKind::TakeReward, getButton.Get());
}

void UIWeeklySignInDialogLogic::RegisterLayoutKinds() {
    engine::ComponentRegistry::Register<DayComponent>("DayComponent", [](DayComponent& d, engine::LayoutFields& f) {
        // The strings are the field names looked up in the layout data, so renaming one here needs
        // the same change there.
        game::ui::LayoutNodes::Bind(d, f,
                                    {
                                        {"signState", &DayComponent::signState},
                                        {"dayTag", &DayComponent::dayTag},
                                        {"dayText", &DayComponent::dayText},
                                        {"dayText1", &DayComponent::dayText1},
                                        {"DayPar1", &DayComponent::DayPar1},
                                        {"DayPar2", &DayComponent::DayPar2},
                                    });
    });
    engine::ComponentRegistry::Register<UIWeeklySignInDialogLogic>(
        "UIWeeklySignInDialogLogic", [](UIWeeklySignInDialogLogic& l, engine::LayoutFields& f) {
            // _numberObj and _progressTex are absent from this table because OnLoad finds them by
            // child name, "Number" and "Text", under the bound widgets.
            game::ui::LayoutNodes::Bind(l, f,
                                        {
                                            {"dayMap", &UIWeeklySignInDialogLogic::dayMap},
                                            {"rewardProgress", &UIWeeklySignInDialogLogic::rewardProgress},
                                            {"getButton", &UIWeeklySignInDialogLogic::getButton},
                                            {"getMoreButton", &UIWeeklySignInDialogLogic::getMoreButton},
                                            {"closeButton", &UIWeeklySignInDialogLogic::closeButton},
                                            {"goldText1", &UIWeeklySignInDialogLogic::goldText1},
                                            {"goldText2", &UIWeeklySignInDialogLogic::goldText2},
                                            {"goldText3", &UIWeeklySignInDialogLogic::goldText3},
                                            {"goldText4", &UIWeeklySignInDialogLogic::goldText4},
                                            {"goldText5", &UIWeeklySignInDialogLogic::goldText5},
                                        });
        });
}

} // namespace game::progression
