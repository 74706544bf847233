/*
 * Runs a treasure box window from grant to close. OnLoad picks the prize from a stored box
 * counter, credits it at once and enables the buttons 0.8 s later; the player's choice then
 * decides just whether a second copy is added. The single click and the advertisement's answer for
 * the double meet in PostPropGot, which lets one choice through and, by way of ClickSkip, starts
 * the coin or booster flight. The last landing leads to OnClose, where the caller's action is run
 * or handed on. coinCoin tells the two kinds of prize apart throughout, so it must be set before
 * anything is granted or shown.
 */
#include "progression/rewards/UIBoxVictoryLogic.h"

#include "engine/io/Layout.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/media/Animator.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/board/FieldRandom.h"
#include "game/field/motion/Animators.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/timers/Handler.h"
#include "progression/rewards/RewardItems.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/sound/AudioManager.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/UIBossVictoryLogic.h"
#include "ui/windows/WindowNeighbours.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <cmath>
#include <memory>
#include <utility>

namespace game::progression {

namespace {

using ui::SetShown;

// Switches the whole scene object that owns the component, not just the component; an empty handle
// is skipped.
template <typename T>
void ShowOf(const engine::Handle<T>& component, bool shown) {
    if (T* alive = component.Get()) {
        alive->gameObject()->SetActive(shown);
    }
}

// Gives 0 while there is no role, so callers need no null check of their own.
int TopestLevel() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->TopestLevel() : 0;
}

/// A uniform float in [min, max] from the game's seeded random.
float Uniform(float min, float max) {
    // The draw is an integer d scaled by 1/2^20: for min -1 and max 1, d = 524288 gives exactly 0.
    // One call takes one number from the seeded random, so adding or dropping a call shifts what
    // later users of that random get.
    constexpr int Steps = 1 << 20;
    return min + (max - min) * static_cast<float>(FieldRandom::Range(0, Steps + 1)) / static_cast<float>(Steps);
}

/// Adds to the booster's stock; returns the new stock.
int AddBooster(RoleComponent& role, LevelProps prop, int amount) {
    // Nectar has no case of its own: it lands in the default branch and is counted as paint, as
    // would a value such as None. Callers come here just for booster prizes, which keeps None out.
    switch (prop) {
    case LevelProps::Laser: role.SetHLaserCount(role.HLaserCount() + amount); return role.HLaserCount();
    case LevelProps::Rocket: role.SetVLaserCount(role.VLaserCount() + amount); return role.VLaserCount();
    case LevelProps::Bomb: role.SetBoomCount(role.BoomCount() + amount); return role.BoomCount();
    default: role.SetPaintCount(role.PaintCount() + amount); return role.PaintCount();
    }
}

} // namespace

const std::int32_t UIBoxVictoryLogic::GetDouble = engine::Animator::StringToHash("GetDouble");

// userAction is copied because it is needed twice, as the normal follow-up and as the load failure
// handler; opened is used once and can be moved. OnClose closes this same window config, so the
// two places must name the same one.
void UIBoxVictoryLogic::OpenBox(std::function<void()> userAction, bool isBoss, std::function<void()> opened) {
    auto data = std::make_shared<BoxVictoryData>();
    data->opened = std::move(opened);
    data->action = userAction;
    data->isBoss = isBoss;
    // The guide must hear back even when the window cannot be made.
    data->loadFailed = userAction;
    ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_BossVictory, data);
}

// Sets _levelProps and coinCoin together, since later code reads the pair. Boxes n = 0 and 1 give
// 10 coins, n = 2 gives Cycle[0], a bomb, n = 5 a rocket, n = 11 nectar and n = 17 a laser; n = 20
// starts the cycle over with a bomb. A negative n has a remainder of 0 or less, so it takes the
// coin branch and cannot index the table.
void UIBoxVictoryLogic::IncreaseProp_B(int n) {
    if (n % 3 != 2) {
        _levelProps = LevelProps::None;
        coinCoin = CoinPrize;
        return;
    }
    static constexpr LevelProps Cycle[6] = {LevelProps::Bomb,   LevelProps::Rocket, LevelProps::Bomb,
                                            LevelProps::Nectar, LevelProps::Rocket, LevelProps::Laser};
    _levelProps = Cycle[(n / 3) % 6];
    coinCoin = -1;
}

// Needs IncreaseProp_B to have run, because the sign of coinCoin selects the branch. The prize is
// credited here, before any button is pressed; without a role the picture and count are still set
// but nothing is credited.
void UIBoxVictoryLogic::PrePropGet(LevelProps prop) {
    RoleComponent* role = GameManager::Role();
    if (coinCoin <= 0) {
        if (engine::Text* count = propCountTex.Get()) {
            count->text = "x1";
        }
        // A negative index turns into a huge size_t in this cast, so the single upper bound check
        // below rejects it too.
        const auto index = static_cast<std::size_t>(LevelPropsExtension::Index(prop));
        if (engine::Image* image = boxPropImage.Get(); image != nullptr && index < propSprites.size()) {
            image->sprite = propSprites[index];
        }
        if (role != nullptr) {
            // The grant happens inside the argument list: AddBooster raises the stock and passes
            // the new total on to the report. Taking out the analytics call would take the booster
            // away with it.
            Analytics::Get().SendToolGet("treasure_1x", static_cast<int>(prop), 1, AddBooster(*role, prop, 1));
        }
        return;
    }
    if (role != nullptr) {
        // The gold is added first so that the report carries the new total.
        role->SetGoldAmount(role->GoldAmount() + coinCoin);
        Analytics::Get().SendCoinGet("treasure_1x", coinCoin, role->GoldAmount());
    }
    if (engine::Image* image = boxPropImage.Get(); image != nullptr && !propSprites.empty()) {
        // The coin picture is the last entry of propSprites, after the booster pictures, so a new
        // booster sprite has to go in before it.
        image->sprite = propSprites.back();
    }
    if (engine::Text* count = propCountTex.Get()) {
        count->text = "x" + std::to_string(coinCoin);
    }
}

void UIBoxVictoryLogic::OnLoad(LogicData& data) {
    if (ui::AudioManager* audio = ui::AudioManager::Default()) {
        audio->OnBoxShow();
    }
    if (engine::Button* button = doubleButton.Get()) {
        button->onClick.AddListener([this] { ClickDouble(); });
    }
    // Both buttons mean the same choice; which of them is seen depends on whether the player has
    // purchased.
    for (const auto* button : {&singleButton, &oneButton}) {
        if (engine::Button* alive = button->Get()) {
            alive->onClick.AddListener([this] { ClickSingle(); });
        }
    }
    // Clicks stay off until the 0.8 s timer below, so no choice can come from a button before the
    // prize is settled.
    SetButtons(false);
    const bool paying = GuideComponent::IsPurchased();
    // A player who has purchased sees oneButton alone and is not offered the double; the others
    // see the single and double buttons.
    ShowOf(oneButton, paying);
    ShowOf(singleButton, !paying);
    ShowOf(doubleButton, !paying);

    // The stored count is the number of boxes opened before this one, so it is read for the choice
    // of prize and raised only after the grant. Choosing after the increase would shift the whole
    // cycle by one box.
    const int n = engine::PlayerPrefs::GetInt(KeyBoxCount, 0);
    IncreaseProp_B(n);
    PrePropGet(_levelProps);
    engine::PlayerPrefs::SetInt(KeyBoxCount, n + 1);
    // The box is the player's now: its hand-over goes with the grant, so a kill before this frame
    // (during the box's flight off the map) keeps the box for the next visit.
    engine::PlayerPrefs::SetInt(ui::BoxOpenAction::KeyOpenBoxLevel, 0);

    if (engine::Animator* chest = animator.Get()) {
        chest->SetEnabled(true);
        chest->Play(StateOpen);
    }
    // The timers hold a handle instead of this, because the window may be gone when they fire; Get
    // then returns null and they do nothing.
    const engine::Handle<UIBoxVictoryLogic> self(this);
    Components::Handler::Delay(0.8f, [self] {
        // m_chosen is tested so that a choice already made does not get its buttons switched back
        // on.
        if (UIBoxVictoryLogic* alive = self.Get(); alive != nullptr && !alive->m_chosen) {
            alive->SetButtons(true);
        }
    });
    const RoleComponent* role = GameManager::Role();
    Analytics::Get().BoxShown((role != nullptr ? role->CurrentLevel : 0) + 1);
    Components::Handler::Delay(0.9f, [self] {
        UIBoxVictoryLogic* alive = self.Get();
        if (alive == nullptr) {
            return;
        }
        ShowOf(alive->boxPropImage, true);
        ShowOf(alive->propCountTex, true);
        if (alive->boxPropGo && alive->skillParent) {
            engine::Tweens::MoveTo(alive->boxPropGo.Get(), alive->skillParent->position(), 0.3f);
        }
    });
    // Runs last, when the prize is granted and both timers are set. Data of another type makes the
    // cast give null, and the step is skipped.
    if (auto* box = dynamic_cast<BoxVictoryData*>(&data); box != nullptr && box->opened) {
        box->opened();
    }
}

// Changes clickability alone, hidden buttons included; which buttons are visible is settled
// separately through ShowOf.
void UIBoxVictoryLogic::SetButtons(bool interactable) {
    for (const auto* button : {&doubleButton, &singleButton, &oneButton}) {
        if (engine::Button* alive = button->Get()) {
            alive->interactable = interactable;
        }
    }
}

// _getDouble is reset because an earlier double attempt whose advertisement failed leaves it true,
// and FlyBoosters would then fly two icons for a single prize.
void UIBoxVictoryLogic::ClickSingle() {
    if (m_chosen) {
        return;
    }
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    _getDouble = false;
    PostPropGot(false, _levelProps);
}

// Does not set m_chosen: the choice is still open until the advertisement answers, and a failure
// may hand the buttons back. Until then SetButtons(false) is what keeps a second request or a
// single click out.
void UIBoxVictoryLogic::ClickDouble() {
    if (m_chosen) {
        return;
    }
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    _getDouble = true;
    Analytics::Get().DoublePropClick(TopestLevel());
    if (engine::Image* ring = progressImage.Get()) {
        ring->fillAmount = 1;
        ring->gameObject()->SetActive(true);
    }
    if (engine::Text* text = progressTex.Get()) {
        // The starting number equals RewardTimeout, which OnAdProgress multiplies by the progress;
        // a new timeout needs a new text here.
        text->text = "6";
    }
    SetButtons(false);
    ui::WindowNeighbours::RewardWithExtraLocalParams("rid_" + std::to_string(TopestLevel()));
    const engine::Handle<UIBoxVictoryLogic> self(this);
    ui::WindowNeighbours::RewardProgress(
        RewardScene, RewardTimeout,
        [self](float p) {
            if (UIBoxVictoryLogic* alive = self.Get()) {
                alive->OnAdProgress(p);
            }
        },
        [self](bool success) {
            // The single prize is already the player's: a late answer has nothing left to touch.
            if (UIBoxVictoryLogic* alive = self.Get(); alive != nullptr && !alive->IsDestroying()) {
                alive->OnAdResult(success);
            }
        },
        RewardFrom, TopestLevel() + 1);
}

// p is a fraction of RewardTimeout, rounded down to whole seconds: with a timeout of 6, p = 1
// shows 6, p = 0.99 shows 5 and p = 0.5 shows 3.
void UIBoxVictoryLogic::OnAdProgress(float p) {
    if (engine::Text* text = progressTex.Get()) {
        text->text = std::to_string(static_cast<int>(std::floor(p * RewardTimeout)));
    }
    if (engine::Image* ring = progressImage.Get()) {
        ring->fillAmount = p;
    }
}

void UIBoxVictoryLogic::OnAdResult(bool success) {
    if (m_chosen) {
        return;
    }
    if (engine::Button* button = doubleButton.Get()) {
        button->interactable = true;
    }
    ShowOf(progressImage, false);
    // The first failure shows the toast and gives the buttons back, and so does a later one while
    // the network is unreachable. From the second failure on, with the network reachable, the code
    // falls through and pays the double as if the advertisement had succeeded. The count is not
    // reset, so a failure offline followed by one online already reaches that case.
    if (!success) {
        ++_netErrorCount;
        if (_netErrorCount <= 1 ||
            engine::Network::internetReachability() == engine::NetworkReachability::NotReachable) {
            ui::WindowUIManager::Instance().ShowToast();
            SetButtons(true);
            return;
        }
    }
    PostPropGot(true, _levelProps);
}

// m_chosen is the latch that keeps the second copy from being granted twice, whichever path
// arrives first. The first copy came from PrePropGet, so a single choice changes no stock here.
void UIBoxVictoryLogic::PostPropGot(bool isDouble, LevelProps prop) {
    if (m_chosen) {
        return;
    }
    m_chosen = true;
    RoleComponent* role = GameManager::Role();
    const bool booster = coinCoin <= 0;
    std::string count;
    if (isDouble) {
        // The text shows the total while the grant below adds one copy: a prize of 10 coins reads
        // x20 and credits 10 more.
        count = booster ? "x2" : "x" + std::to_string(2 * coinCoin);
        if (role != nullptr && booster) {
            Analytics::Get().SendToolGet("treasure_2x", static_cast<int>(prop), 1, AddBooster(*role, prop, 1));
        } else if (role != nullptr) {
            role->SetGoldAmount(role->GoldAmount() + coinCoin);
            Analytics::Get().SendCoinGet("treasure_2x", coinCoin, role->GoldAmount());
        }
    } else {
        count = booster ? "x1" : "x" + std::to_string(coinCoin);
    }
    if (engine::Text* text = propCountTex.Get()) {
        text->text = count;
    }
    // Sent for coin prizes as well, then with None. The event for changed gold is held back until
    // the coins have landed.
    EventBus::Instance().PostEvent<LevelProps>(Events::ID_PROP_CHANGED, prop);
    if (engine::Animator* chest = animator.Get()) {
        chest->SetInteger(GetDouble, isDouble ? 2 : 1);
    }
    ShowOf(doubleButton, false);
    ShowOf(singleButton, false);
    ShowOf(oneButton, false);
    Components::Handler::Delay(0.2f, [self = engine::Handle<UIBoxVictoryLogic>(this)] {
        if (UIBoxVictoryLogic* alive = self.Get(); alive != nullptr && !alive->IsDestroying()) {
            alive->ClickSkip();
        }
    });
}

void UIBoxVictoryLogic::ClickSkip() {
    if (engine::Animator* chest = animator.Get()) {
        chest->Play(StateClose);
    }
    SetShown(skillParent, true);
    // Must use the same test as the grant, so that the flight shows what was credited.
    if (coinCoin > 0) {
        FlyCoins();
    } else {
        FlyBoosters();
    }
}

void UIBoxVictoryLogic::FlyCoins() {
    if (engine::Animator* chest = animator.Get()) {
        chest->SetEnabled(false);
        chest->gameObject()->SetActive(false);
    }
    engine::SceneObject* prize = boxPropImage ? boxPropImage->gameObject() : nullptr;
    // Without a prize picture the coins start from the window's own position.
    const engine::Vector3 from = prize != nullptr ? prize->position() : gameObject()->position();
    if (engine::SceneObject* burst = daBaoEffect.Get()) {
        burst->SetPosition(from);
        PlayEffect(burst);
    }
    engine::SceneObject* coinTemplate = jinbi.Get();
    // With no coin to copy there is no landing to count, so the gold event and the close, normally
    // left to the last coin, are done at once.
    if (coinTemplate == nullptr) {
        EventBus::Instance().PostEvent<>(Events::ID_GOLD_CHANGED);
        OnEndClose();
        return;
    }
    const engine::Vector3 target = ui::RewardFlightTargets::coinend;
    const engine::Handle<UIBoxVictoryLogic> self(this);
    for (int i = 0; i < FlyingCoins; ++i) {
        engine::SceneObject* coin = CopyItem(*coinTemplate, gameObject());
        coin->SetPosition(from);
        coin->SetActive(true);
        // The copy takes the template's place among its siblings; the clamp keeps a negative index
        // from being passed on.
        coin->SetSiblingIndex(std::max(0, coinTemplate->GetSiblingIndex()));
        engine::Vector3 direction{Uniform(-1, 1), Uniform(-1, 1), 0};
        // Scaled to length 1 so that the next draw alone sets the distance. A zero vector is left
        // as it is, which avoids dividing by zero; that coin then does not scatter.
        if (const float length = direction.magnitude(); length > 0) {
            direction = direction * (1.0f / length);
        }
        const engine::Vector3 offset = direction * Uniform(0, 3);
        // The scatter leg takes 0.125 s per unit, so all coins spread at the same speed: an offset
        // of 2.4 units lasts 0.3 s.
        engine::Tweens::CreateSequence()
            .AppendInterval(0.05f)
            .Append(engine::Tweens::MoveTo(coin, from + offset, offset.magnitude() * 0.125f)
                        .SetEase(engine::Ease::InOutQuad))
            .AppendInterval(0.15f)
            .Append(engine::Tweens::MoveTo(coin, target, (target - offset).magnitude() / 20.0f)
                        .SetEase(engine::Ease::InQuad))
            .AppendCallback([self, coinObject = engine::Handle<engine::SceneObject>(coin), target] {
                UIBoxVictoryLogic* alive = self.Get();
                // The gold was credited before the flight began, so a window that vanishes midway
                // costs the player nothing but the show.
                if (alive == nullptr) {
                    return;
                }
                VibratorHelper::Haptic(VibratorHelper::HapticMode::Medium);
                if (ui::AudioManager* audio = ui::AudioManager::Default()) {
                    audio->OnGoldCollected();
                }
                if (engine::SceneObject* effect = alive->baoEffect.Get()) {
                    engine::SceneObject* landing = CopyItem(*effect, effect->parent());
                    landing->SetPosition(target);
                    landing->localScale = {1, 1, 1};
                    PlayEffect(landing);
                }
                if (engine::SceneObject* landed = coinObject.Get()) {
                    engine::Object::Destroy(landed);
                }
                // Landings are counted because the random scatter gives each coin its own
                // duration, and the coin created last need not arrive last.
                if (++alive->m_landed == FlyingCoins) {
                    EventBus::Instance().PostEvent<>(Events::ID_GOLD_CHANGED);
                    alive->CloseAfterLastFlight();
                }
            });
    }
}

void UIBoxVictoryLogic::FlyBoosters() {
    engine::SceneObject* prize = boxPropImage ? boxPropImage->gameObject() : nullptr;
    engine::SceneObject* holder = skillParent.Get();
    // Nothing can be copied or placed, so the window closes directly; the booster itself is
    // already in stock.
    if (prize == nullptr || holder == nullptr) {
        OnEndClose();
        return;
    }
    const int count = _getDouble ? 2 : 1;
    const engine::Vector3 parentScale =
        prize->parent() != nullptr ? prize->parent()->localScale : engine::Vector3{1, 1, 1};
    std::vector<engine::Handle<engine::SceneObject>> icons;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* icon = CopyItem(*prize, holder);
        icon->SetActive(true);
        // Centres the row one unit apart: two icons sit at x = -0.5 and 0.5, a single one at 0.
        icon->localPosition = {static_cast<float>(i) - 0.5f * static_cast<float>(count - 1), 0, 0};
        // The copy leaves the prize's parent for another holder, so that parent's scale is
        // multiplied in to keep the icon's size.
        icon->localScale = {prize->localScale.x * parentScale.x, prize->localScale.y * parentScale.y, 1};
        icons.emplace_back(icon);
    }
    const engine::Handle<UIBoxVictoryLogic> self(this);
    const bool doubled = _getDouble;
    Components::Handler::Delay(0.1f, [self, icons, doubled] {
        UIBoxVictoryLogic* alive = self.Get();
        if (alive == nullptr) {
            return;
        }
        if (engine::Animator* chest = alive->animator.Get()) {
            chest->SetEnabled(false);
            chest->gameObject()->SetActive(false);
        }
        const engine::Vector3 target = ui::RewardFlightTargets::skillend;
        const int last = static_cast<int>(icons.size()) - 1;
        for (int i = 0; i <= last; ++i) {
            engine::SceneObject* icon = icons[static_cast<std::size_t>(i)].Get();
            if (icon == nullptr) {
                continue;
            }
            const engine::Vector3 p = icon->position();
            // A pair bends to opposite sides, the first icon by (-4, 6) and the second by (4, 6);
            // a single icon bends straight up by 3.
            const float sideways = doubled ? (i % 2 == 0 ? -4.0f : 4.0f) : 0.0f;
            const engine::Vector3 bend{sideways, doubled ? 6.0f : 3.0f, 0};
            auto flight = Animators::DoCubicBezier(icon, {target, p, p + bend}, 0.8f);
            flight.SetEase(engine::Ease::Linear);
            engine::Tweens::CreateSequence()
                .AppendInterval(static_cast<float>(i) * 0.2f)
                .Append(engine::Tweens::ScaleTo(icon, 1.0f, 0.4f))
                .Join(flight)
                .AppendCallback([self, i, last, iconObject = engine::Handle<engine::SceneObject>(icon), target] {
                    UIBoxVictoryLogic* landedOn = self.Get();
                    if (landedOn == nullptr) {
                        return;
                    }
                    landedOn->IconLanded(iconObject.Get(), landedOn->baoEffect.Get(), target);
                    // Here the index is enough to find the final landing: the flights last 0.8 s
                    // each and start 0.2 s apart, so two icons land at 0.8 s and 1.0 s, in order.
                    if (i == last) {
                        landedOn->CloseAfterLastFlight();
                    }
                });
        }
    });
}

void UIBoxVictoryLogic::OnClose() {
    // Copied before any window is closed, so that the call no longer depends on this window or its
    // data; after CloseWindow only locals are used.
    const std::function<void()> action = Data() ? Data()->action : nullptr;
    auto& windows = ui::WindowUIManager::Instance();
    const RoleComponent* role = GameManager::Role();
    if (role != nullptr && role->EncounterTreasure() == 2) {
        // The action moves to the next window's data and is not run here, so the caller continues
        // after that window. loadFailed carries the same action, which keeps the flow going if
        // that window cannot be made.
        auto data = std::make_shared<LogicData>();
        data->action = [action] {
            if (action) {
                action();
            }
        };
        data->loadFailed = data->action;
        windows.OpenWindow(ui::WindowUIConfig::UI_MarkGameDialog, data);
        windows.CloseWindow(ui::WindowUIConfig::UI_BossVictory);
        return;
    }
    windows.CloseWindow(ui::WindowUIConfig::UI_BossVictory);
    if (action) {
        action();
    }
}

LogicBase::Answer UIBoxVictoryLogic::PayingNothingAnswer() {
    // The single prize (the paying player's one button) is granted already; double costs an ad.
    const engine::Button* single = singleButton.Get();
    // OnLoad hides singleButton for a player who has purchased, and the answer then falls to
    // oneButton.
    if (single == nullptr || !single->gameObject()->activeSelf()) {
        single = oneButton.Get();
    }
    return AnswerBy(AnswerKind::TakeReward, single);
}

// The strings are the keys looked up in the layout, so they must match it exactly. A new handle
// has to be listed here to be filled; most uses above skip an empty handle without a word, so an
// omission shows up just as something missing on screen.
void UIBoxVictoryLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIBoxVictoryLogic>(
        "UIBoxVictoryLogic", [](UIBoxVictoryLogic& l, engine::LayoutFields& f) {
            l.propSprites = f.Strings("propSprites");
            game::ui::LayoutNodes::Bind(l, f,
                                        {
                                            {"animator", &UIBoxVictoryLogic::animator},
                                            {"doubleButton", &UIBoxVictoryLogic::doubleButton},
                                            {"singleButton", &UIBoxVictoryLogic::singleButton},
                                            {"oneButton", &UIBoxVictoryLogic::oneButton},
                                            {"boxPropGo", &UIBoxVictoryLogic::boxPropGo},
                                            {"boxPropImage", &UIBoxVictoryLogic::boxPropImage},
                                            {"propCountTex", &UIBoxVictoryLogic::propCountTex},
                                            {"progressImage", &UIBoxVictoryLogic::progressImage},
                                            {"progressTex", &UIBoxVictoryLogic::progressTex},
                                            {"skillParent", &UIBoxVictoryLogic::skillParent},
                                            {"baoEffect", &UIBoxVictoryLogic::baoEffect},
                                            {"daBaoEffect", &UIBoxVictoryLogic::daBaoEffect},
                                            {"jinbi", &UIBoxVictoryLogic::jinbi},
                                        });
        });
}

} // namespace game::progression
