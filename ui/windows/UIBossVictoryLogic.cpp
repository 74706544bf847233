/*
 * Runs the treasure-box window from the draw of a booster to the closing of the window. Loading
 * draws one unlocked booster, shows its picture and bar, and offers a plain or a doubled claim.
 * Both claims meet in GotPrize, which ends the offer, adds to the stock, starts the flight into
 * the bar and launches a detached task that closes the window. Two flags guard the path: one while
 * an advertisement is pending, one once the offer is over. Delayed callbacks hold a handle and
 * look the window up again, since it may be gone by the time they run.
 */
#include "ui/windows/UIBossVictoryLogic.h"

#include "engine/core/Task.h"
#include "engine/io/Layout.h"
#include "engine/media/PlayableDirector.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/board/FieldRandom.h"
#include "game/foundation/backup/BackupManager.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/timers/Handler.h"
#include "runtime/async/CoroutineAwaiter.h"
#include "ui/sound/AudioManager.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/ResourceLoad.h"
#include "ui/windows/WindowNeighbours.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <cmath>
#include <memory>

namespace game::ui {

namespace {

// Indexed by Booster, so the order here must match that enum; SaveResult picks the changed prop
// from it.
constexpr LevelProps Props[4] = {LevelProps::Bomb, LevelProps::Nectar, LevelProps::Laser, LevelProps::Rocket};

int CurrentLevel() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->CurrentLevel : 0;
}

int TopestLevel() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->TopestLevel() : 0;
}

void Show(const engine::Handle<engine::SceneObject>& object, bool shown) { SetShown(object, shown); }

// Overload for component handles: it switches the whole object that carries the component, not the
// component alone. A dead handle is ignored.
template <typename T>
void Show(const engine::Handle<T>& component, bool shown) {
    if (T* alive = component.Get()) {
        alive->gameObject()->SetActive(shown);
    }
}

void Interactable(const engine::Handle<engine::Button>& button, bool on) {
    if (engine::Button* alive = button.Get()) {
        alive->interactable = on;
    }
}

// Maps a Booster index to the role's counter: nectar is the paint count, laser the HLaser count
// and rocket the VLaser count. Any index outside 0 to 2 reads the rocket stock.
int Stock(const RoleComponent& role, int booster) {
    switch (booster) {
    case 0: return role.BoomCount();
    case 1: return role.PaintCount();
    case 2: return role.HLaserCount();
    default: return role.VLaserCount();
    }
}

// Waits 0.8 and then 0.5 seconds, 1.3 in all, so that the flight can land before the window
// closes. It runs detached from the window, so it takes a handle; if the window has gone or is
// being destroyed meanwhile, neither the follow-up action nor the rating window runs.
engine::Task<void> CloseAfterCollect(engine::Handle<UIBossVictoryLogic> self) {
    co_await runtime::CoroutineExtensions::GetAwaiter(Components::Handler::DelayScaled(0.8f));
    co_await runtime::CoroutineExtensions::GetAwaiter(Components::Handler::DelayScaled(0.5f));
    if (UIBossVictoryLogic* alive = self.Get(); alive != nullptr && !alive->IsDestroying()) {
        const RoleComponent* role = GameManager::Role();
        // Copied out before CloseWindow, because the window may not outlive that call.
        auto action = alive->action;
        WindowUIManager::Instance().CloseWindow(WindowUIConfig::UI_BossVictory);
        // With a treasure count of exactly 2 the action is handed on to the rating window as its
        // data instead of running here; with any other count it runs at once, if there is one.
        if (role != nullptr && role->EncounterTreasure() == 2) {
            auto data = std::make_shared<LogicData>();
            data->action = action;
            WindowUIManager::Instance().OpenWindow(WindowUIConfig::UI_MarkGameDialog, data);
        } else if (action) {
            action();
        }
    }
}

} // namespace

// Reads the flags that IncreateProp set, of which one is true. Bomb is the fallback, so the answer
// is Bomb as well before any draw.
UIBossVictoryLogic::Booster UIBossVictoryLogic::Chosen() const {
    if (paintEnable) {
        return Booster::Nectar;
    }
    if (hLaserEnable) {
        return Booster::Laser;
    }
    if (vLaserEnable) {
        return Booster::Rocket;
    }
    return Booster::Bomb;
}

// Looks only at direct children and stops at the first one named "root". The result is null when
// there is no such child or it has no director, so callers must check it.
engine::PlayableDirector* UIBossVictoryLogic::Timeline() const {
    for (const auto& child : gameObject()->children()) {
        if (child->name() == "root") {
            return child->GetComponent<engine::PlayableDirector>();
        }
    }
    return nullptr;
}

void UIBossVictoryLogic::OnLoad(LogicData& data) {
    action = data.action;
    if (engine::Button* button = skipBtn.Get()) {
        button->onClick.AddListener([this] { OnSkipBtn(); });
    }
    // Both buttons lead to the same plain claim; ShowButton decides which of them is visible.
    for (const auto& button : {firstButton, _NoThanksTarget}) {
        if (engine::Button* alive = button.Get()) {
            alive->onClick.AddListener([this] { NoThanks(); });
        }
    }
    if (engine::Button* button = _ClaimButton.Get()) {
        button->onClick.AddListener([this] { ClaimReward(); });
    }
    // The draw has to come before Chosen is used below to pick the bar and picture to show.
    IncreateProp();

    // These timers are not cancelled on unload, so each one checks the handle before it touches
    // the window.
    const engine::Handle<UIBossVictoryLogic> self(this);
    Components::Handler::Delay(BoxOpenSeconds, [self] {
        if (self.Get() != nullptr) {
            if (AudioManager* audio = AudioManager::Default()) {
                audio->OnBoxOpen();
            }
        }
    });
    Components::Handler::Delay(SkipHideSeconds, [self] {
        if (UIBossVictoryLogic* alive = self.Get()) {
            Show(alive->skipBtn, false);
        }
    });

    // Everything is hidden first, then only the drawn booster's bar and picture are shown. If
    // nectar was drawn, index 1 stays visible and 0, 2 and 3 stay hidden.
    Show(_ProgressTarget, false);
    Show(_ClaimButton, false);
    Show(_NoThanksTarget, false);
    Show(firstButton, false);
    for (int i = 0; i < 4; ++i) {
        Show(bars[static_cast<std::size_t>(i)], false);
        Show(images[static_cast<std::size_t>(i)], false);
    }
    const auto chosen = static_cast<std::size_t>(Chosen());
    Show(bars[chosen], true);
    Show(images[chosen], true);
    // Fills the counts before anything is granted, so the bar shows the old stock until the flight
    // lands.
    SetSkillBar();
    ShowButton();
    const bool hard = GameManager::GameData().Difficult;
    for (const auto& image : switchImages) {
        if (SwitchImage* alive = image.Get()) {
            alive->SetChecked(hard);
        }
    }
    Analytics::Get().BoxShown(CurrentLevel() + 1);
}

// Clears the four flags and sets one of them at random among the unlocked boosters, each with one
// entry in the list. With nectar and rocket unlocked the list holds two pointers, and index 0 or 1
// picks the flag to raise. The range's upper end is the list's size and must stay exclusive, or
// the index could run past the end.
void UIBossVictoryLogic::IncreateProp() {
    bombEnable = paintEnable = hLaserEnable = vLaserEnable = false;
    std::vector<bool*> unlocked;
    if (const RoleComponent* role = GameManager::Role()) {
        if (!role->BoomLock()) {
            unlocked.push_back(&bombEnable);
        }
        if (!role->PaintLock()) {
            unlocked.push_back(&paintEnable);
        }
        if (!role->HLaserLock()) {
            unlocked.push_back(&hLaserEnable);
        }
        if (!role->VLaserLock()) {
            unlocked.push_back(&vLaserEnable);
        }
    }
    // Nothing unlocked, or no role: the box falls back to a bomb, so it is never empty and the
    // random range is never asked for zero entries.
    if (unlocked.empty()) {
        bombEnable = true;
        return;
    }
    *unlocked[static_cast<std::size_t>(FieldRandom::Range(0, static_cast<int>(unlocked.size())))] = true;
}

// Refreshes icons and stock labels for all four boosters. It is called once on loading and again
// when the flight lands, which is when the new count becomes visible. A sprite list shorter than
// four leaves the remaining icons unchanged.
void UIBossVictoryLogic::SetSkillBar() {
    const RoleComponent* role = GameManager::Role();
    for (std::size_t i = 0; i < 4; ++i) {
        if (engine::Image* icon = barImages[i].Get(); icon != nullptr && i < _SkillSprites.size()) {
            icon->sprite = _SkillSprites[i];
        }
        if (engine::Text* label = counts[i].Get(); label != nullptr && role != nullptr) {
            label->text = std::to_string(Stock(*role, static_cast<int>(i)));
        }
    }
}

void UIBossVictoryLogic::ShowButton() {
    Show(firstButton, false);
    Show(_ClaimButton, true);
    Show(_NoThanksTarget, true);
}

void UIBossVictoryLogic::OnSkipBtn() {
    // Jumps to just before the end rather than onto it, so the timeline still plays its last
    // hundredth of a second. A 5 second timeline continues from 4.99.
    if (engine::PlayableDirector* timeline = Timeline()) {
        timeline->time = timeline->duration - 0.01;
    }
    Show(skipBtn, false);
}

// Starts the advertisement for the doubled booster. A second press while one is pending, or after
// the offer ended, does nothing. Nothing is granted here; OnRewardResult decides that when the
// result comes.
void UIBossVictoryLogic::ClaimReward() {
    if (m_offerOver || m_waiting) {
        return;
    }
    // Set before the advertisement is requested, so a result delivered during that call finds the
    // flag up and clears it. Set afterwards, it would stay up and block both claims.
    m_waiting = true;
    Interactable(_ClaimButton, false);
    Analytics::Get().DoublePropClick(TopestLevel());
    Show(_DoublePropSprite, false);
    Show(_ProgressTarget, true);
    if (engine::Text* text = _ProgressText.Get()) {
        text->text = "6";
    }
    if (engine::Image* ring = _ProgressTarget.Get()) {
        ring->fillAmount = 1;
    }
    WindowNeighbours::RewardWithExtraLocalParams("rid_" + std::to_string(TopestLevel()));
    const engine::Handle<UIBossVictoryLogic> self(this);
    // Turns the remaining share into a whole number out of 6 and the ring's fill: p = 0.5 shows 3
    // and a half ring, p = 0.99 shows 5. Once the offer is over, late ticks leave the display
    // alone.
    auto progress = [self](float p) {
        UIBossVictoryLogic* alive = self.Get();
        if (alive == nullptr || alive->m_offerOver) {
            return;
        }
        if (engine::Text* text = alive->_ProgressText.Get()) {
            text->text = std::to_string(static_cast<int>(std::floor(6 * p)));
        }
        if (engine::Image* ring = alive->_ProgressTarget.Get()) {
            ring->fillAmount = p;
        }
    };
    auto result = [self](bool success) {
        if (UIBossVictoryLogic* alive = self.Get()) {
            alive->OnRewardResult(success);
        }
    };
    WindowNeighbours::RewardProgress(RewardScene, RewardTimeout, progress, result, RewardFrom, CurrentLevel() + 1);
}

// Ends the wait and puts the claim button back, so the player can try again after a failure. A
// success grants the doubled booster.
void UIBossVictoryLogic::OnRewardResult(bool success) {
    m_waiting = false;
    // A result after the offer ended (a grant, the window unloading) grants nothing.
    if (m_offerOver) {
        return;
    }
    Interactable(_ClaimButton, true);
    Show(_ProgressTarget, false);
    Show(_DoublePropSprite, true);
    if (!success) {
        // The first failure shows a toast and returns. From the second one on, the reward is
        // granted anyway if the network is reachable; while it is not, each failure only shows the
        // toast. So failures 1 and 2 with a connection give a toast and then the booster.
        netErrorCount += 1;
        if (netErrorCount < 2 || engine::Network::internetReachability() == engine::NetworkReachability::NotReachable) {
            WindowUIManager::Instance().ShowToast();
            return;
        }
    }
    // This grant and the one inside GotPrize together make the doubled reward: a stock of 3
    // becomes 5, where the plain claim makes it 4.
    SaveResult();
    GotPrize(true);
}

void UIBossVictoryLogic::NoThanks() {
    // Refused while an advertisement is pending, so the plain claim cannot end the offer under it.
    if (m_offerOver || m_waiting) {
        return;
    }
    GotPrize(false);
}

// Adds one of the drawn booster on each call, so the number of calls is the size of the reward.
// Without a role nothing is changed or announced. The event and the backup follow the change, so
// both come after the new count is set.
void UIBossVictoryLogic::SaveResult() {
    RoleComponent* role = GameManager::Role();
    if (role == nullptr) {
        return;
    }
    const Booster chosen = Chosen();
    switch (chosen) {
    case Booster::Bomb: role->SetBoomCount(role->BoomCount() + 1); break;
    case Booster::Nectar: role->SetPaintCount(role->PaintCount() + 1); break;
    case Booster::Laser: role->SetHLaserCount(role->HLaserCount() + 1); break;
    case Booster::Rocket: role->SetVLaserCount(role->VLaserCount() + 1); break;
    }
    EventBus::Instance().PostEvent<LevelProps>(Events::ID_PROP_CHANGED, Props[static_cast<int>(chosen)]);
    BackupManager::BackupCoreData();
}

// The common end of both claims: grants one booster, locks the buttons and flies the picture to
// its bar icon. The stock changes before the flight, so a broken animation cannot lose the reward.
// The delay flag holds the flight back for the doubled claim.
void UIBossVictoryLogic::GotPrize(bool delay) {
    // Raised first, so that any button press or advertisement result from here on is turned away.
    m_offerOver = true;
    if (engine::PlayableDirector* timeline = Timeline()) {
        timeline->Pause();
    }
    SaveResult();
    Interactable(_ClaimButton, false);
    Interactable(_NoThanksTarget, false);
    Interactable(firstButton, false);

    const auto chosen = static_cast<std::size_t>(Chosen());
    engine::Image* image = images[chosen].Get();
    engine::Image* target = barImages[chosen].Get();
    const engine::Handle<UIBossVictoryLogic> self(this);
    // Removes all four pictures, not only the one that flew, and then lets the bar show the new
    // stock.
    auto landed = [self] {
        if (UIBossVictoryLogic* alive = self.Get(); alive != nullptr && !alive->IsDestroying()) {
            for (const auto& each : alive->images) {
                if (engine::Image* img = each.Get()) {
                    ResourceLoad::RemoveSceneObject(img->gameObject());
                }
            }
            alive->SetSkillBar();
        }
    };
    // Without a picture or a target there is nothing to fly, so the landing step runs at once and
    // the bar is still updated.
    if (image == nullptr || target == nullptr) {
        landed();
    } else {
        engine::SceneObject* flying = image->gameObject();
        if (!flying->children().empty()) {
            ResourceLoad::RemoveSceneObject(flying->children().front().get()); // the glow
        }
        // The tween may outlive the picture, so its getters and setters go through a handle: a
        // dead object reads as a zero vector and ignores writes.
        const engine::Handle<engine::SceneObject> object(flying);
        auto scaleGet = [object] { return object.Get() != nullptr ? object->localScale : engine::Vector3{}; };
        auto scaleSet = [object](engine::Vector3 v) {
            if (engine::SceneObject* alive = object.Get()) {
                alive->localScale = v;
            }
        };
        auto moveGet = [object] { return object.Get() != nullptr ? object->position() : engine::Vector3{}; };
        auto moveSet = [object](engine::Vector3 v) {
            if (engine::SceneObject* alive = object.Get()) {
                alive->SetPosition(v);
            }
        };
        engine::Sequence sequence = engine::Tweens::CreateSequence();
        // Join runs the move alongside the shrinking, so both end after 0.4 seconds with the
        // picture at 0.4 of unit scale.
        sequence.Append(engine::Tweens::To(scaleGet, scaleSet, engine::Vector3{0.4f, 0.4f, 1}, FlySeconds))
            .Join(engine::Tweens::To(moveGet, moveSet, target->gameObject()->position(), FlySeconds))
            .SetUpdate(true)
            .OnComplete(landed);
        // A delayed flight lands after 0.4 + 0.4 = 0.8 seconds, still ahead of the 1.3 seconds
        // CloseAfterCollect waits at normal time scale.
        if (delay) {
            sequence.SetDelay(FlySeconds);
        }
    }
    FlyGold();
}

// Plays the collecting sound and starts the closing countdown. GotPrize calls it on every path, so
// the window closes even when no picture flies.
void UIBossVictoryLogic::FlyGold() {
    if (AudioManager* audio = AudioManager::Default()) {
        audio->OnBoxCollected();
    }
    engine::Forget(CloseAfterCollect(engine::Handle<UIBossVictoryLogic>(this)));
}

// Ends the offer before the base class unloads, so a late result grants nothing. The flag lets the
// base unload run only once if this is called again.
void UIBossVictoryLogic::OnUnload() {
    m_offerOver = true;
    if (!m_closed) {
        m_closed = true;
        LogicBase::OnUnload();
    }
}

void UIBossVictoryLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIBossVictoryLogic>(
        "UIBossVictoryLogic", [](UIBossVictoryLogic& l, engine::LayoutFields& f) {
            using namespace LayoutNodes;
            LayoutNodes::Bind(l, f,
                              {
                                  {"wenzi", &UIBossVictoryLogic::wenzi},
                                  {"skipBtn", &UIBossVictoryLogic::skipBtn},
                              });
            if (const auto& sprites = f.Raw("_SkillSprites"); sprites.is_array()) {
                for (const auto& sprite : sprites) {
                    l._SkillSprites.push_back(sprite.get<std::string>());
                }
            }
            LayoutNodes::Bind(l, f, {{"_ClaimButton", &UIBossVictoryLogic::_ClaimButton}});
            // The four name tables run in Booster order, so one index fills the matching picture,
            // bar, count and icon. Reordering one table alone would pair a booster with another's
            // widgets.
            const char* imageNames[4] = {"_BombImage", "_PaintImage", "_HLaserImage", "_VLaserImage"};
            const char* barNames[4] = {"_BombBar", "_PaintBar", "_HLaserBar", "_VLaserBar"};
            const char* countNames[4] = {"_BombCount", "_PaintCount", "_HLaserCount", "_VLaserCount"};
            const char* iconNames[4] = {"_BombSkillBarImage", "_PaintSkillBarImage", "_HLaserSkillBarImage",
                                        "_VLaserSkillBarImage"};
            for (std::size_t i = 0; i < 4; ++i) {
                l.images[i] = Component<engine::Image>(f, imageNames[i]);
                l.bars[i] = Node(f, barNames[i]);
                l.counts[i] = Component<engine::Text>(f, countNames[i]);
                l.barImages[i] = Component<engine::Image>(f, iconNames[i]);
            }
            LayoutNodes::Bind(l, f,
                              {
                                  {"_DoublePropSprite", &UIBossVictoryLogic::_DoublePropSprite},
                                  {"_ProgressTarget", &UIBossVictoryLogic::_ProgressTarget},
                                  {"_ProgressText", &UIBossVictoryLogic::_ProgressText},
                                  {"_NoThanksTarget", &UIBossVictoryLogic::_NoThanksTarget},
                                  {"firstButton", &UIBossVictoryLogic::firstButton},
                                  {"switchImages", &UIBossVictoryLogic::switchImages},
                              });
        });
}

LogicBase::Answer UIBossVictoryLogic::PayingNothingAnswer() {
    // No thanks still takes the box's booster once; the doubled one costs an advertisement.
    return AnswerBy(AnswerKind::TakeReward, _NoThanksTarget.Get());
}

} // namespace game::ui
