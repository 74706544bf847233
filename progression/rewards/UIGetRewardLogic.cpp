/*
 * Shows rewards as rows and, once they are taken, plays their flights to the map before the window
 * closes. OnLoad folds the reward list into coinCount and skills, and the later steps read those
 * two instead of the list. A tap runs OnGet, which hands control to a chain of tween callbacks:
 * CoinLanded counts the coins in, GetSkill launches the icons, and the last icon closes the
 * window. A stage with nothing to fly passes straight on. getRewardData carries the callbacks and
 * options of the whole chain, so OnGet turns back before the flights when it is null.
 */
#include "progression/rewards/UIGetRewardLogic.h"

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/field/motion/Animators.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/timers/Handler.h"
#include "progression/rewards/RewardItems.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/sound/AudioManager.h"
#include "ui/windows/LayoutNodes.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace game::progression {

namespace {

using ui::SetShown;

/// The pop of a row: 1.15 over 0.5 s, then back to 1 over 0.3 s; a task's rows stay at scale 0.
void PopIn(engine::SceneObject* row, bool isTask) {
    if (isTask) {
        row->localScale = {0, 0, 1};
        return;
    }
    engine::Tweens::CreateSequence()
        .Append(engine::Tweens::ScaleTo(row, 1.15f, 0.5f))
        .Append(engine::Tweens::ScaleTo(row, 1.0f, 0.3f));
}

} // namespace

engine::Vector3& UIGetRewardLogic::coinend() { return ui::RewardFlightTargets::coinend; }
engine::Vector3& UIGetRewardLogic::skillend() { return ui::RewardFlightTargets::skillend; }

std::mt19937& UIGetRewardLogic::Random() {
    static engine::ProcessState<std::mt19937> random{"progression::UIGetRewardLogic::Random",
                                                     std::mt19937{std::random_device{}()}};
    return *random;
}

// Data of another type leaves getRewardData null. The tap listener is added before that check, so
// a window opened without its data can still be closed through OnGet.
void UIGetRewardLogic::OnLoad(LogicData& /*data*/) {
    getRewardData = std::dynamic_pointer_cast<GetRewardData>(Data());
    for (const auto* hidden : {&coin, &skill, &upParent, &getskill}) {
        SetShown(*hidden, false);
    }
    if (engine::Button* button = GetButton.Get()) {
        button->onClick.AddListener([this] { OnGet(); });
    }
    if (getRewardData == nullptr) {
        engine::Console::LogError("[UIGetRewardLogic] opened without its data");
        return;
    }
    const bool isTask = getRewardData->isTask;
    std::vector<std::pair<Rewards::RewardType, int>> boosters; // in the order of first appearance
    // Gold is summed apart and boosters are merged by type. For example GOLD 50, BOMB 1, BOMB 2,
    // GOLD 30 gives coinCount 80 and a single booster entry, BOMB with 3.
    for (const RewardList* node = getRewardData->taskRewards.get(); node != nullptr; node = node->Next.get()) {
        if (node->Value.type == Rewards::RewardType::GOLD) {
            coinCount += node->Value.count;
            continue;
        }
        auto same =
            std::find_if(boosters.begin(), boosters.end(), [&](const auto& b) { return b.first == node->Value.type; });
        if (same == boosters.end()) {
            boosters.emplace_back(node->Value.type, node->Value.count);
        } else {
            same->second += node->Value.count;
        }
    }
    engine::SceneObject* rowTemplate = skill.Get();
    for (const auto& [type, count] : boosters) {
        // skillSprites starts at the type whose value is 1, hence the minus one. A type of value 0
        // wraps to a huge index and fails the bounds check, giving an empty sprite name. The name
        // is pushed even when no row can be made, so the icon flight does not depend on the rows.
        const auto index = static_cast<std::size_t>(type) - 1;
        const std::string sprite = index < skillSprites.size() ? skillSprites[index] : std::string();
        skills.push_back(sprite);
        if (rowTemplate == nullptr) {
            continue;
        }
        engine::SceneObject* row = CopyItem(*rowTemplate, downParent.Get());
        row->SetActive(true);
        SetChildText(row, "Text", fmt::format("X{0}", count));
        SetChildSprite(row, "Image", sprite);
        PopIn(row, isTask);
    }
    if (coinCount > 0) {
        if (engine::SceneObject* coinRow = coin.Get()) {
            coinRow->SetActive(true);
            SetChildText(coinRow, "Text", fmt::format("X{0}", coinCount));
            // With two or more booster types the coin row gets the upper parent to itself;
            // otherwise it goes first among the booster rows.
            if (boosters.size() >= 2 && upParent) {
                upParent->SetActive(true);
                coinRow->SetParent(upParent.Get());
                coinRow->localPosition = {};
            } else {
                coinRow->SetParent(downParent.Get());
                coinRow->SetSiblingIndex(0);
            }
            PopIn(coinRow, isTask);
        }
    }
}

void UIGetRewardLogic::OnGet() {
    if (m_got) {
        return;
    }
    // Set before any callback runs, so a second tap cannot pay out or start the flights again.
    m_got = true;
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    SetShown(root, false);
    if (getRewardData == nullptr) {
        Close();
        return;
    }
    if (getRewardData->OnGet) {
        getRewardData->OnGet();
    }
    if (!getRewardData->showRewardAni) {
        Close();
        return;
    }
    if (getRewardData->closeEarly && getRewardData->OnClose) {
        getRewardData->OnClose(true);
    }
    // OnLoad hides the coin row and shows it again only for gold, so an inactive row also means
    // there are no coins to fly. The icons then start at once.
    if (coinCount <= 0 || !coin || !coin->activeSelf() || !jinbi) {
        GetSkill();
        return;
    }
    PlayEffect(daBaoEffect.Get());
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> reach(0.0f, 3.0f);
    const engine::Vector3 target = coinend();
    for (int i = 0; i < CoinCount; ++i) {
        engine::SceneObject* flying = CopyItem(*jinbi, gameObject());
        flying->localPosition = {};
        flying->SetActive(true);
        flying->SetSiblingIndex(std::max(0, jinbi->GetSiblingIndex()));
        // The draw comes from a square and is scaled to length 1, so reach alone sets how far a
        // coin spreads. A zero draw stays zero, which avoids a division by zero. A reach of 2
        // gives a spread of 2 * 0.125 = 0.25 s.
        engine::Vector3 direction{unit(Random()), unit(Random()), 0};
        if (const float length = direction.magnitude(); length > 0) {
            direction = direction * (1.0f / length);
        }
        const engine::Vector3 offset = direction * reach(Random());
        const engine::Vector3 start = flying->position();
        engine::Tweens::CreateSequence()
            .AppendInterval(0.05f)
            .Append(engine::Tweens::MoveTo(flying, start + offset, offset.magnitude() * 0.125f)
                        .SetEase(engine::Ease::InOutQuad))
            .AppendInterval(0.15f)
            .Append(engine::Tweens::MoveTo(flying, target, (target - offset).magnitude() / 20.0f)
                        .SetEase(engine::Ease::InQuad))
            .AppendCallback([this, coinObject = engine::Handle<engine::SceneObject>(flying)] {
                if (engine::SceneObject* landed = coinObject.Get()) {
                    engine::Object::Destroy(landed);
                }
                CoinLanded();
            });
    }
}

// Runs once per coin. Flight times differ with the random offsets, so the end is found by counting
// landings and not by the coin's index: the first nine return early and the tenth goes on to the
// icons. getRewardData is not null here, because OnGet starts no coins without it.
void UIGetRewardLogic::CoinLanded() {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Medium);
    if (ui::AudioManager* audio = ui::AudioManager::Default()) {
        audio->OnGoldCollected();
    }
    if (engine::SceneObject* effect = baoEffect.Get()) {
        engine::SceneObject* burst = CopyItem(*effect, effect->parent());
        burst->SetPosition(coinend());
        const float s = getRewardData->isTask ? 1.8f : 1.0f;
        burst->localScale = {s, s, 1};
        PlayEffect(burst);
    }
    if (++m_landed != CoinCount) {
        return;
    }
    if (getRewardData->OnAddCoin) {
        getRewardData->OnAddCoin();
    }
    // The handle is checked after the delay because the window may be gone by then.
    Components::Handler::Delay(0.2f, [self = engine::Handle<UIGetRewardLogic>(this)] {
        if (UIGetRewardLogic* alive = self.Get()) {
            alive->GetSkill();
        }
    });
}

void UIGetRewardLogic::GetSkill() {
    if (skills.empty() || !getskill || !skillParent) {
        Close();
        return;
    }
    skillParent->SetActive(true);
    const float swell = getRewardData->isTask ? 1.2f : 1.0f;
    const int count = static_cast<int>(skills.size());
    const engine::Vector3 target = skillend();
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* icon = CopyItem(*getskill, skillParent.Get());
        icon->SetActive(true);
        SetChildSprite(icon, "icon", skills[static_cast<std::size_t>(i)]);
        icon->localPosition = getskill->localPosition + engine::Vector3{static_cast<float>(i), 0, 0};
        icon->localScale = {0, 0, 1};
        const engine::Vector3 p = icon->position();
        // Icons start 0.2 s apart. The flight is inserted where the two scale steps end, 0.15 +
        // 0.2 = 0.35 s after the icon's start, so icon 2 starts at 0.4 s and takes off at 0.75 s.
        const float at = static_cast<float>(i) * 0.2f;
        auto flight = Animators::DoCubicBezier(icon, {target, p, p + engine::Vector3{0, 3, 0}}, 0.8f);
        flight.SetEase(engine::Ease::Linear);
        engine::Tweens::CreateSequence()
            .AppendInterval(at)
            .Append(engine::Tweens::ScaleTo(icon, swell, 0.15f))
            .Append(engine::Tweens::ScaleTo(icon, 0.8f * swell, 0.2f))
            .AppendInterval(0.2f)
            .Insert(at + 0.35f, flight)
            .AppendCallback([this, i, count, iconObject = engine::Handle<engine::SceneObject>(icon)] {
                IconLanded(iconObject.Get(), baoEffect.Get(), skillend());
                // All icons have the same timing and each starts later than the one before, so the
                // highest index lands last and may close the window.
                if (i != count - 1) {
                    return;
                }
                if (getRewardData->OnAddCoin) {
                    getRewardData->OnAddCoin();
                }
                CloseAfterLastFlight();
            });
    }
}

// The pointer leads into getRewardData and is valid only as long as that object lives; without
// data there is no report to make.
std::function<void(bool)>* UIGetRewardLogic::CloseReport() {
    return getRewardData != nullptr ? &getRewardData->OnClose : nullptr;
}

LogicBase::Answer UIGetRewardLogic::PayingNothingAnswer() { return AnswerBy(AnswerKind::TakeReward, GetButton.Get()); }

void UIGetRewardLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIGetRewardLogic>(
        "UIGetRewardLogic", [](UIGetRewardLogic& l, engine::LayoutFields& f) {
            game::ui::LayoutNodes::Bind(l, f,
                                        {
                                            {"GetButton", &UIGetRewardLogic::GetButton},
                                            {"root", &UIGetRewardLogic::root},
                                            {"coin", &UIGetRewardLogic::coin},
                                            {"skill", &UIGetRewardLogic::skill},
                                            {"upParent", &UIGetRewardLogic::upParent},
                                            {"downParent", &UIGetRewardLogic::downParent},
                                            {"skillParent", &UIGetRewardLogic::skillParent},
                                            {"getskill", &UIGetRewardLogic::getskill},
                                            {"jinbi", &UIGetRewardLogic::jinbi},
                                            {"baoEffect", &UIGetRewardLogic::baoEffect},
                                            {"daBaoEffect", &UIGetRewardLogic::daBaoEffect},
                                            {"bg", &UIGetRewardLogic::bg},
                                        });
            // The order of this list matters: OnLoad picks an entry by the reward type's value
            // minus one.
            l.skillSprites = f.Strings("skillSprites");
        });
}

} // namespace game::progression
