/*
 * Fills the window for received items in one of two ways. Loading hides the headings and rows,
 * then isPay decides: rewards are walked as a linked list and summed per type by SetRewards, while
 * a purchase is looked up by product id and shows its positive amounts. Both paths put up their
 * counted rows through ShowRow. The closing tap is wired before the data is checked, so a window
 * opened without data can still be closed.
 */
#include "ui/windows/UIPaySuccessLogic.h"

#include "engine/core/Console.h"
#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "ui/UiServices.h"
#include "ui/sound/AudioManager.h"
#include "ui/windows/LayoutNodes.h"

#include <fmt/format.h>

namespace game::ui {

namespace {

// An amount of 3 reads "X3". The row is shown even if its label is gone.
void ShowRow(const engine::Handle<engine::SceneObject>& row, const engine::Handle<engine::Text>& label, int amount) {
    SetShown(row, true);
    if (engine::Text* text = label.Get()) {
        text->text = fmt::format("X{0}", amount);
    }
}

} // namespace

void UIPaySuccessLogic::OnLoad(LogicData& /*data*/) {
    // The cast gives null for absent data and for data of another type; the one check below
    // handles both.
    paySuccessData = std::dynamic_pointer_cast<PaySuccessData>(Data());
    if (engine::SceneObject* panel = mainGO.Get()) {
        if (auto* button = panel->GetComponent<engine::Button>()) {
            button->onClick.AddListener([this] { OnClose(); });
        }
    }
    if (AudioManager* audio = AudioManager::Default()) {
        audio->OnRewardGet();
    }
    // Whatever the template left visible goes off first, because the branches below only switch
    // things on.
    for (const auto* hidden :
         {&goldObject, &bombObject, &rainbowObject, &rocketObject, &hLaserObject, &title, &title1, &freeAD}) {
        SetShown(*hidden, false);
    }
    if (paySuccessData == nullptr) {
        engine::Console::LogError("[UIPaySuccessLogic] opened without its data");
        return;
    }
    if (!paySuccessData->isPay) {
        SetShown(title1, true);
        // An empty list ends the loop at once and leaves the heading alone on the panel.
        for (const auto* node = paySuccessData->taskRewards.get(); node != nullptr; node = node->Next.get()) {
            SetRewards(node->Value.type, node->Value.count);
        }
        return;
    }
    SetShown(title, true);
    const std::optional<PurchasedGoods> goods = hooks::Call(UiServices::Get().GetGoodsById, paySuccessData->productID);
    // An unknown product keeps the purchase heading and shows no rows.
    if (!goods) {
        engine::Console::LogError("[UIPaySuccessLogic] no product " + paySuccessData->productID);
        return;
    }
    // A product with this flag shows the one row; amounts it may also carry are not listed.
    if (goods->freeAD) {
        SetShown(freeAD, true);
        return;
    }
    // The table pairs each amount with its row and label. It holds references to the members'
    // handles, so it copies none of them.
    const struct {
        int amount;
        const engine::Handle<engine::SceneObject>& row;
        const engine::Handle<engine::Text>& label;
    } rows[] = {
        {goods->coinCount, goldObject, goldCountTex},      {goods->bombCount, bombObject, bombCountTex},
        {goods->nectarCount, rainbowObject, rainbowTex},   {goods->rocketCount, rocketObject, rocketTex},
        {goods->laserCount, hLaserObject, hLaserCountTex},
    };
    for (const auto& row : rows) {
        // Zero and negative amounts leave their row hidden.
        if (row.amount > 0) {
            ShowRow(row.row, row.label, row.amount);
        }
    }
}

// Each call rewrites the label with the running total: GOLD 50 and then GOLD 30 shows "X50", then
// "X80". The totals start at zero and are not reset here, so they cover this object's whole life.
void UIPaySuccessLogic::SetRewards(Rewards::RewardType type, int count) {
    using Rewards::RewardType;
    switch (type) {
    case RewardType::GOLD: ShowRow(goldObject, goldCountTex, _goldCount += count); break;
    case RewardType::NECTAR: ShowRow(rainbowObject, rainbowTex, _rainbowCount += count); break;
    case RewardType::BOMB: ShowRow(bombObject, bombCountTex, _bombCount += count); break;
    case RewardType::H_LASER: ShowRow(hLaserObject, hLaserCountTex, _hLaserCount += count); break;
    case RewardType::ROCKET: ShowRow(rocketObject, rocketTex, _vLaserCount += count); break;
    default: throw ArgumentOutOfRangeError("type");
    }
}

void UIPaySuccessLogic::OnClose() {
    if (m_closed) {
        return;
    }
    // Set before the opener's callback runs, so a second tap, or a callback that leads back here,
    // cannot run it twice.
    m_closed = true;
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    if (paySuccessData != nullptr && paySuccessData->OnClose) {
        paySuccessData->OnClose(true);
    }
    CloseWindow();
}

void UIPaySuccessLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIPaySuccessLogic>(
        "UIPaySuccessLogic", [](UIPaySuccessLogic& l, engine::LayoutFields& f) {
            // The strings are the layout's field names and must match the template that supplies
            // the paths.
            LayoutNodes::Bind(l, f,
                              {
                                  {"title", &UIPaySuccessLogic::title},
                                  {"title1", &UIPaySuccessLogic::title1},
                                  {"freeAD", &UIPaySuccessLogic::freeAD},
                                  {"goldObject", &UIPaySuccessLogic::goldObject},
                                  {"goldCountTex", &UIPaySuccessLogic::goldCountTex},
                                  {"hLaserObject", &UIPaySuccessLogic::hLaserObject},
                                  {"hLaserCountTex", &UIPaySuccessLogic::hLaserCountTex},
                                  {"bombObject", &UIPaySuccessLogic::bombObject},
                                  {"bombCountTex", &UIPaySuccessLogic::bombCountTex},
                                  {"rainbowObject", &UIPaySuccessLogic::rainbowObject},
                                  {"rainbowTex", &UIPaySuccessLogic::rainbowTex},
                                  {"rocketObject", &UIPaySuccessLogic::rocketObject},
                                  {"rocketTex", &UIPaySuccessLogic::rocketTex},
                                  {"mainGO", &UIPaySuccessLogic::mainGO},
                              });
        });
}

// Points at the panel, the same object whose button OnLoad wires to OnClose.
LogicBase::Answer UIPaySuccessLogic::PayingNothingAnswer() { return {AnswerKind::TakeReward, mainGO.Get()}; }

} // namespace game::ui
