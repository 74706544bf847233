/*
 * The coins are paid in full when the window loads, and everything after that is display. OnLoad
 * shrinks the collected number to the paid share, adds it to the role and leaves the old balance
 * on screen. Get then sends copies of a template coin from one icon to another, and each flight
 * ends in Landed, which counts arrivals. The last arrival refreshes the balance text and schedules
 * GoHome, which backs up, closes the window and leaves the level. Delayed callbacks reach the
 * window through handles, and one-way flags keep a second tap or call from repeating a step.
 */
#include "ui/windows/UICoinVictoryDialogLogic.h"

#include "engine/io/Layout.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/field/board/FieldRandom.h"
#include "game/foundation/backup/BackupManager.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/DailyChallengeToday.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/session/Session.h"
#include "ui/sound/AudioManager.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/Util.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <cmath>
#include <string>

namespace game::ui {

namespace {

/// A uniform draw in [min, max] in thousandths, from the game's seeded generator.
float Uniform(float min, float max) {
    // A draw of 250 in Uniform(0, 3) gives 0 + 3 * 250 / 1000 = 0.75. The cast to float comes
    // before the division, so the fraction survives.
    return min + (max - min) * static_cast<float>(FieldRandom::Range(0, 1001)) / 1000;
}

float Length(engine::Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A missing node counts as the zero position, so an unbound icon moves the flight's start or end
// but does not stop the collection.
engine::Vector2 PositionOf(const engine::Handle<engine::RectTransform>& rect) {
    const engine::RectTransform* alive = rect.Get();
    return alive != nullptr ? alive->anchoredPosition : engine::Vector2{};
}

/// A copy of a template object: its name, size and picture, under the given parent at `at`.
engine::SceneObject* CopyOf(engine::SceneObject& original, engine::SceneObject* parent, engine::Vector2 at) {
    engine::SceneObject* copy = engine::SceneObject::Create(original.name() + "(Clone)");
    copy->SetParent(parent);
    copy->SetLayer(original.layer());
    auto* rect = copy->AddComponent<engine::RectTransform>();
    if (const auto* source = original.GetComponent<engine::RectTransform>()) {
        rect->anchorMin = source->anchorMin;
        rect->anchorMax = source->anchorMax;
        rect->pivot = source->pivot;
        rect->sizeDelta = source->sizeDelta;
    }
    rect->anchoredPosition = at;
    if (const auto* image = original.GetComponent<engine::Image>()) {
        auto* drawn = copy->AddComponent<engine::Image>();
        drawn->sprite = image->sprite;
        drawn->color = image->color;
        // The copies are decoration, so they must not catch taps meant for the controls beneath
        // them.
        drawn->raycastTarget = false;
    }
    if (original.GetComponent<engine::ParticleSystem>() != nullptr) {
        copy->AddComponent<engine::ParticleSystem>();
    }
    // The template may be kept inactive in the layout, so the copy is switched on explicitly.
    copy->SetActive(true);
    return copy;
}

void PlayParticles(engine::SceneObject* object) {
    if (object == nullptr) {
        return;
    }
    if (auto* particles = object->GetComponent<engine::ParticleSystem>()) {
        particles->Play();
    }
}

} // namespace

// 7 collected coins give 2.8 and pay 2; 1 or 2 coins pay 0.
int UICoinVictoryDialogLogic::Payment(int collected) { return static_cast<int>(std::trunc(collected * PayFactor)); }

// The order matters: the balance text is written before the gold is added, so the player sees the
// old amount until the last coin lands. With 500 in the role and 25 collected, the label is made
// from 500 while the role already holds 510.
void UICoinVictoryDialogLogic::OnLoad(LogicData& /*data*/) {
    _scoreData = GameManager::GameData();
    SetShown(Star1, _scoreData.Stars > 0);
    SetShown(Star2, _scoreData.Stars > 1);
    SetShown(Star3, _scoreData.Stars > 2);
    RoleComponent* role = GameManager::Role();
    if (engine::Text* balance = coinCount.Get(); balance != nullptr && role != nullptr) {
        balance->text = Util::GetCoinStr(role->GoldAmount());
    }
    CoinLevelManager& coins = CoinLevelManager::Ins();
    // The share replaces the collected number in the manager, so the label, the role and the
    // analytics below all read the same paid amount, as does any later reader.
    coins.coinCount = Payment(coins.coinCount);
    if (engine::Text* paid = mScoreTex.Get()) {
        paid->text = "+" + std::to_string(coins.coinCount);
    }
    if (engine::Text* title = titleTxt.Get()) {
        title->text = *DailyChallengeToday::MonthStr + " " + std::to_string(DailyChallengeToday::Day);
    }
    if (role != nullptr) {
        role->SetGoldAmount(role->GoldAmount() + coins.coinCount);
        // Sent after the gold is set, so the last argument is the balance including this payment.
        Analytics::Get().SendCoinGet(CoinScene, coins.coinCount, role->GoldAmount());
    }
    if (engine::Button* button = closeButton.Get()) {
        // The button starts locked and EnableCollect unlocks it, so a tap left over from the level
        // does not skip the window.
        button->interactable = false;
        button->onClick.AddListener([this] { Get(); });
    }
    StartCoroutine(EnableCollect());
}

engine::Routine UICoinVictoryDialogLogic::EnableCollect() {
    co_yield engine::WaitForSeconds{CollectDelaySeconds};
    // Get may have been called during the wait; its lock on the button must then stay.
    if (engine::Button* button = closeButton.Get(); button != nullptr && !m_collecting) {
        button->interactable = true;
    }
}

// The flag is set before anything else, so a second call cannot launch another set of coins and
// upset the count that Landed relies on.
void UICoinVictoryDialogLogic::Get() {
    if (m_collecting) {
        return;
    }
    m_collecting = true;
    if (engine::Button* button = closeButton.Get()) {
        button->interactable = false;
    }
    for (const auto& hidden : hidegos) {
        SetShown(hidden, false);
    }
    // These are anchored positions and are written straight into the coin copies, so the two icons
    // and the coin template need matching anchors and parent space for the flight to meet the
    // icons.
    const engine::Vector2 start = PositionOf(startcoinIcon);
    if (engine::SceneObject* burst = daBaoEffect.Get()) {
        if (auto* rect = burst->GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition = start;
        }
        burst->SetActive(true);
        PlayParticles(burst);
    }
    const engine::Vector2 end = PositionOf(coinIcon);
    engine::SceneObject* coinTemplate = jinbi.Get();
    if (coinTemplate == nullptr) {
        // Nothing to fly: the coins land at once.
        m_landed = FlyingCoins - 1;
        // Landed raises the preset count to the full number, so this single call plays one sound
        // and one burst and goes straight on to the balance and the way home. The empty handle
        // means there is no coin to destroy.
        Landed({}, end);
        return;
    }
    // The target in world units serves only to work out the last leg's duration; the tween itself
    // ends at the pixel position.
    const engine::Vector2 endUnits{end.x / PixelsPerUnit, end.y / PixelsPerUnit};
    for (int i = 0; i < FlyingCoins; ++i) {
        engine::SceneObject* coin = CopyOf(*coinTemplate, coinTemplate->parent(), start);
        const engine::Handle<engine::SceneObject> handle(coin);
        m_coins.push_back(handle);
        // The pair (a, b) gives a direction and r the distance in world units. With a = 0.6, b =
        // -0.8 and r = 2 the norm is 1 and d is (1.2, -1.6), which is 120 pixels right and 160
        // down. A pair of zeros has no direction, so that coin stays at the start and the division
        // by zero is avoided.
        const float a = Uniform(-1, 1);
        const float b = Uniform(-1, 1);
        const float r = Uniform(0, 3);
        const float norm = Length({a, b});
        const engine::Vector2 d = norm > 0 ? engine::Vector2{a / norm * r, b / norm * r} : engine::Vector2{};
        const engine::Handle<engine::RectTransform> rect(coin->GetComponent<engine::RectTransform>());
        // The tween holds a handle instead of a pointer, because the coin can be destroyed with
        // the window while the sequence still runs; a read then gives zero and a write is dropped.
        auto getter = [rect] { return rect.Get() != nullptr ? rect->anchoredPosition : engine::Vector2{}; };
        auto setter = [rect](engine::Vector2 value) {
            if (engine::RectTransform* alive = rect.Get()) {
                alive->anchoredPosition = value;
            }
        };
        const engine::Vector2 spread{start.x + d.x * PixelsPerUnit, start.y + d.y * PixelsPerUnit};
        const engine::Handle<UICoinVictoryDialogLogic> self(this);
        // Each coin pauses, scatters, pauses again and flies to the balance. The scatter takes
        // 0.125 s per world unit, so an offset of 2 units takes 0.25 s and the longest one 0.375
        // s. As the durations depend on the random offset, the coins tend to arrive one after
        // another.
        engine::Tweens::CreateSequence()
            .AppendInterval(0.05f)
            .Append(engine::Tweens::To(getter, setter, spread, Length(d) * 0.125f).SetEase(engine::Ease::InOutQuad))
            .AppendInterval(0.15f)
            .Append(engine::Tweens::To(getter, setter, end, Length({endUnits.x - d.x, endUnits.y - d.y}) / 20)
                        .SetEase(engine::Ease::InQuad))
            .OnComplete([self, handle, end] {
                // The handle covers a window that is gone, and IsDestroying one that is on its way
                // out but still reachable.
                if (UICoinVictoryDialogLogic* alive = self.Get(); alive != nullptr && !alive->IsDestroying()) {
                    alive->Landed(handle, end);
                }
            });
    }
}

// Runs once per coin, and its effects play for each of them; only the call that brings the count
// to FlyingCoins goes past the check below. Every coin must therefore report here, or the window
// never goes home by itself.
void UICoinVictoryDialogLogic::Landed(engine::Handle<engine::SceneObject> coin, engine::Vector2 at) {
    if (AudioManager* audio = AudioManager::Default()) {
        audio->OnGoldCollected();
    }
    if (engine::SceneObject* burst = baoEffect.Get()) {
        engine::SceneObject* copy = CopyOf(*burst, burst->parent(), at);
        copy->localScale = {1.8f, 1.8f, 1};
        PlayParticles(copy);
    }
    if (engine::SceneObject* landed = coin.Get()) {
        engine::Object::Destroy(landed);
    }
    if (++m_landed != FlyingCoins) {
        return;
    }
    if (engine::Text* balance = coinCount.Get()) {
        if (const RoleComponent* role = GameManager::Role()) {
            // Nothing is added here: the role has held the new amount since OnLoad, and the text
            // now catches up with it.
            balance->text = Util::GetCoinStr(role->GoldAmount());
        }
    }
    const engine::Handle<UICoinVictoryDialogLogic> self(this);
    // The delay is run by a separate handler and not by this window's coroutines, so
    // StopAllCoroutines does not cancel it and the callback has to check that the window still
    // exists.
    Components::Handler::Delay(HomeDelaySeconds, [self] {
        if (UICoinVictoryDialogLogic* alive = self.Get(); alive != nullptr && !alive->IsDestroying()) {
            alive->GoHome();
        }
    });
}

// It is public as well as the end of the flight, so the flag keeps the backup, the close and the
// return to a single run.
void UICoinVictoryDialogLogic::GoHome() {
    if (m_goneHome) {
        return;
    }
    m_goneHome = true;
    BackupManager::BackupCoreData();
    WindowUIManager::Instance().CloseWindow(WindowUIConfig::UI_CoinVictoryDialog);
    play::Session::HomeBack();
}

void UICoinVictoryDialogLogic::OnUnload() {
    LogicBase::OnUnload();
    if (AudioManager* audio = AudioManager::Default()) {
        audio->RecoveryMusic();
    }
    // Ends a pending EnableCollect, which would otherwise wake up for a window that has been
    // unloaded.
    StopAllCoroutines();
}

void UICoinVictoryDialogLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UICoinVictoryDialogLogic>(
        "UICoinVictoryDialogLogic", [](UICoinVictoryDialogLogic& l, engine::LayoutFields& f) {
            // The strings are the field names used in the layout data, so renaming one here
            // without the layout leaves that handle unbound. State such as the landing count and
            // the flags is kept out of the layout.
            LayoutNodes::Bind(l, f,
                              {
                                  {"Star1", &UICoinVictoryDialogLogic::Star1},
                                  {"Star2", &UICoinVictoryDialogLogic::Star2},
                                  {"Star3", &UICoinVictoryDialogLogic::Star3},
                                  {"mScoreTex", &UICoinVictoryDialogLogic::mScoreTex},
                                  {"coinCount", &UICoinVictoryDialogLogic::coinCount},
                                  {"coinIcon", &UICoinVictoryDialogLogic::coinIcon},
                                  {"startcoinIcon", &UICoinVictoryDialogLogic::startcoinIcon},
                                  {"closeButton", &UICoinVictoryDialogLogic::closeButton},
                                  {"hidegos", &UICoinVictoryDialogLogic::hidegos},
                                  {"titleTxt", &UICoinVictoryDialogLogic::titleTxt},
                                  {"baoEffect", &UICoinVictoryDialogLogic::baoEffect},
                                  {"daBaoEffect", &UICoinVictoryDialogLogic::daBaoEffect},
                                  {"jinbi", &UICoinVictoryDialogLogic::jinbi},
                              });
        });
}

LogicBase::Answer UICoinVictoryDialogLogic::PayingNothingAnswer() { return {AnswerKind::Road}; }

} // namespace game::ui
