/*
 * Shows a box's rewards one after another and, on the button press, flies a copy of each to its
 * counter. OnLoad takes the data and schedules one LayOut per reward on a single tween sequence,
 * whose end sets isOpen. LayOut fills skills and skillGOs in step with taskRewards, and GetSkill
 * relies on the three sharing one index. It credits nothing itself: gold landings call the data's
 * OnAddCoin, and the last landing starts the close.
 */
#include "progression/rewards/UIGetBoxTaskLogic.h"

#include "engine/core/Console.h"
#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/field/motion/Animators.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "progression/challenge/DailyChallengeManager.h"
#include "progression/challenge/UIDailyChallengeDialogLogic.h"
#include "progression/rewards/RewardItems.h"
#include "progression/rewards/UIGetRewardLogic.h"
#include "ui/windows/LayoutNodes.h"

#include <fmt/format.h>

#include <string>

namespace game::progression {

namespace {

using ui::SetShown;

// Gives null for a negative or too large index, so callers test one pointer instead of a range.
// The pointer leads into the list and is good only while the list is unchanged.
template <typename T>
const std::string* At(const std::vector<T>& list, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

// With no sprite for the index the image keeps the picture it already has.
void SetPicture(const engine::Handle<engine::Image>& image, const std::vector<std::string>& sprites,
                std::int32_t index) {
    const std::string* sprite = At(sprites, index);
    if (image && sprite != nullptr) {
        image->sprite = *sprite;
    }
}

} // namespace

void UIGetBoxTaskLogic::OnLoad(LogicData& /*data*/) {
    // Shares ownership, so the data lives at least as long as this member holds it. Data of
    // another type gives null, which GetSkill and CloseReport test for.
    getBoxData = std::dynamic_pointer_cast<GetBoxData>(Data());
    // These two are templates to copy from, so they stay hidden; the copies are switched on one by
    // one.
    SetShown(skill, false);
    SetShown(getskill, false);
    if (engine::Button* button = GetButton.Get()) {
        button->onClick.AddListener([this] { GetSkill(); });
    }
    if (getBoxData == nullptr) {
        engine::Console::LogError("[UIGetBoxTaskLogic] opened without its data");
        return;
    }
    // A negative boxType means no box kind: the layout's own pictures stay, and GetSkill sends no
    // daily challenge report.
    if (getBoxData->boxType >= 0) {
        // The calendar's flying box has landed in this window.
        if (UIDailyChallengeDialogLogic* calendar = UIDailyChallengeDialogLogic::Ins->Get()) {
            calendar->DestroyBoxIconFly();
        }
        SetPicture(boxgai, boxgais, getBoxData->boxType);
        SetPicture(baodi, baodis, getBoxData->boxType);
        SetPicture(baodi2, baodis2, getBoxData->boxType);
    }
    // Game time: 0.7 s, then one reward each 0.2 s, then 0.1 s more.
    auto opening = engine::Tweens::CreateSequence().AppendInterval(0.7f);
    const engine::Handle<UIGetBoxTaskLogic> self(this);
    // Reward i appears at 0.7 + 0.2 * i seconds. Three rewards come at 0.7, 0.9 and 1.1 s, and the
    // button starts to work at 1.4 s.
    for (std::size_t i = 0; i < getBoxData->taskRewards.size(); ++i) {
        opening.AppendCallback([self, i] {
            if (UIGetBoxTaskLogic* alive = self.Get()) {
                alive->LayOut(i);
            }
        });
        opening.AppendInterval(0.2f);
    }
    opening.AppendInterval(0.1f).AppendCallback([self] {
        if (UIGetBoxTaskLogic* alive = self.Get()) {
            alive->isOpen = true;
        }
    });
}

// Each call must add exactly one entry to skills and one to skillGOs, in reward order. That is why
// a missing sprite adds an empty string and a missing template an empty handle: skipping either
// would pair later rewards with the wrong icon.
void UIGetBoxTaskLogic::LayOut(std::size_t index) {
    const RewardData& reward = getBoxData->taskRewards[index];
    const std::string* sprite = At(skillSprites, reward.categoryConvert);
    skills.push_back(sprite != nullptr ? *sprite : std::string());
    engine::SceneObject* templ = skill.Get();
    if (templ == nullptr) {
        skillGOs.emplace_back();
        return;
    }
    engine::SceneObject* item = CopyItem(*templ, root.Get());
    item->SetActive(true);
    item->SetSiblingIndex(templ->GetSiblingIndex());
    SetChildText(item, "Text", fmt::format("X{0}", reward.number));
    SetChildSprite(item, "Image", skills.back());
    // The holder is picked by the total, the slot by the reward: with three rewards, index 1 goes
    // to child "skillPos1" of skillPos[2]. Without a holder or slot the item stays where it was
    // created.
    const std::size_t holderIndex = getBoxData->taskRewards.size() - 1;
    if (holderIndex < skillPos.size() && skillPos[holderIndex]) {
        if (engine::SceneObject* slot = skillPos[holderIndex]->FindChild("skillPos" + std::to_string(index))) {
            engine::Tweens::MoveTo(item, slot->position(), 0.3f);
        }
    }
    skillGOs.emplace_back(item);
}

void UIGetBoxTaskLogic::GetSkill() {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    // isOpen also guarantees that the lists are complete, so the indexing below stays in range.
    // m_flying lets one press through; a second would fly and report the rewards again. The haptic
    // above answers a refused press too.
    if (!isOpen || m_flying || getBoxData == nullptr) {
        return;
    }
    m_flying = true;
    if (getBoxData->boxType >= 0) {
        DailyChallengeManager::SendDailyChallenge_reward_get(getBoxData->boxType + 1);
    }
    SetShown(root, false);
    SetShown(skillParent, true);
    const int count = static_cast<int>(skillGOs.size());
    // No flight means no landing to close the window, so it is closed here.
    if (count == 0 || !getskill) {
        Close();
        return;
    }
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const bool gold =
            getBoxData->taskRewards[index].categoryConvert == static_cast<std::int32_t>(Rewards::RewardType::GOLD);
        const engine::Vector3 target = gold ? UIGetRewardLogic::coinend() : UIGetRewardLogic::skillend();
        engine::SceneObject* icon = CopyItem(*getskill, skillParent.Get());
        icon->SetActive(true);
        if (engine::SceneObject* laid = skillGOs[index].Get()) {
            // The laid-out item lies under the root hidden above but still exists, so its position
            // can serve as the starting point.
            icon->SetPosition(laid->position());
        }
        SetChildSprite(icon, "icon", skills[index]);
        const engine::Vector3 p = icon->position();
        const float at = static_cast<float>(i) * 0.2f;
        if (engine::SceneObject* picture = icon->FindChild("icon")) {
            // The child picture pops from 0 to 2 and settles at 1.6 while its parent does the
            // travelling; two objects let the two tweens run at the same time.
            picture->localScale = {0, 0, 1};
            engine::Tweens::CreateSequence()
                .AppendInterval(at)
                .Append(engine::Tweens::ScaleTo(picture, 2.0f, 0.15f))
                .Append(engine::Tweens::ScaleTo(picture, 1.6f, 0.2f));
        }
        auto flight = Animators::DoCubicBezier(icon, {target, p, p + engine::Vector3{0, 3, 0}}, 0.8f);
        flight.SetEase(engine::Ease::Linear);
        // Icon i lands at 1.0 + 0.2 * i seconds, so three icons arrive at 1.0, 1.2 and 1.4 s.
        // Equal flight times keep them in order, which is why the last index can trigger the
        // close.
        engine::Tweens::CreateSequence().AppendInterval(at + 0.2f).Append(flight).AppendCallback(
            [this, i, count, gold, target, iconObject = engine::Handle<engine::SceneObject>(icon)] {
                IconLanded(iconObject.Get(), baoEffect.Get(), target);
                if (gold && getBoxData->OnAddCoin) {
                    getBoxData->OnAddCoin();
                }
                if (i == count - 1) {
                    CloseAfterLastFlight();
                }
            });
    }
}

// The pointer leads into getBoxData and is usable only as long as that data is held; without data
// there is nothing to report to.
std::function<void(bool)>* UIGetBoxTaskLogic::CloseReport() {
    return getBoxData != nullptr ? &getBoxData->OnClose : nullptr;
}

LogicBase::Answer UIGetBoxTaskLogic::PayingNothingAnswer() { return AnswerBy(AnswerKind::TakeReward, GetButton.Get()); }

// The sprite lists are indexed by value, so their order in the layout matters: skillSprites by
// categoryConvert, and boxgais, baodis and baodis2 by boxType. In skillPos the entry at k must be
// the holder for k + 1 rewards.
void UIGetBoxTaskLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIGetBoxTaskLogic>(
        "UIGetBoxTaskLogic", [](UIGetBoxTaskLogic& l, engine::LayoutFields& f) {
            game::ui::LayoutNodes::Bind(l, f,
                                        {
                                            {"GetButton", &UIGetBoxTaskLogic::GetButton},
                                            {"root", &UIGetBoxTaskLogic::root},
                                            {"skill", &UIGetBoxTaskLogic::skill},
                                            {"skillParent", &UIGetBoxTaskLogic::skillParent},
                                            {"getskill", &UIGetBoxTaskLogic::getskill},
                                            {"baoEffect", &UIGetBoxTaskLogic::baoEffect},
                                        });
            l.skillSprites = f.Strings("skillSprites");
            game::ui::LayoutNodes::Bind(l, f,
                                        {
                                            {"skillPos", &UIGetBoxTaskLogic::skillPos},
                                            {"boxgai", &UIGetBoxTaskLogic::boxgai},
                                            {"baodi", &UIGetBoxTaskLogic::baodi},
                                            {"baodi2", &UIGetBoxTaskLogic::baodi2},
                                        });
            l.boxgais = f.Strings("boxgais");
            l.baodis = f.Strings("baodis");
            l.baodis2 = f.Strings("baodis2");
        });
}

} // namespace game::progression
