/*
 * Shows how full the piggy bank is and sells its coins once it holds at least GOLD2000. OnLoad
 * paints one of three states from the coin count, and OnBuy either closes a bank that is too empty
 * or starts the purchase with the window hidden. Two callbacks then finish the work: one empties
 * the bank on Complete, the other closes the window or brings it back. OnClose reports to the
 * opener exactly once per loaded action.
 */
#include "store/game/UIPiggyBankLogic.h"

#include "engine/io/Layout.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/NetworkReachability.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "store/game/PiggyBankManager.h"
#include "store/game/PurchaseManager.h"
#include "store/game/StoreServices.h"
#include "store/purchasing/PurchasingModule.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/WindowUIManager.h"

#include <string>

namespace game {

namespace {

void Show(const engine::Handle<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* alive = object.Get()) {
        alive->SetActive(shown);
    }
}

/// The text of a message object: on the object or its first text below it.
engine::Text* TextOf(engine::SceneObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    // Depth first: the object's own text wins, then each child's whole subtree is searched in
    // order, so the first text found may lie several levels down.
    if (auto* text = object->GetComponent<engine::Text>()) {
        return text;
    }
    for (const auto& child : object->children()) {
        if (auto* text = TextOf(child.get())) {
            return text;
        }
    }
    return nullptr;
}

} // namespace

void UIPiggyBankLogic::OnLoad(LogicData& data) {
    LogicBase::OnLoad(data);
    action = data.actionBool;
    engine::Handle<UIPiggyBankLogic> self(this);
    if (closeButton) {
        closeButton->onClick.AddListener([self] {
            if (self.IsAlive()) {
                self->OnClose();
            }
        });
    }
    if (btnOk) {
        btnOk->onClick.AddListener([self] {
            if (self.IsAlive()) {
                self->OnBuy();
            }
        });
    }
    const int content = PiggyBankManager::Instance().GoldCount();
    if (count) {
        count->text = std::to_string(content);
    }
    // Below GOLD2000 nothing is for sale, so the button reads "OK" and OnBuy only closes the
    // window. The price and the purchase window event belong to a bank that can be bought.
    if (content < PiggyBankManager::GOLD2000) {
        if (txtPrice) {
            txtPrice->text = "OK";
        }
    } else {
        const Goods* goods = PurchaseManager::Instance().GetGoodsById(PurchaseConfig::PiggyBank);
        if (txtPrice && goods != nullptr) {
            txtPrice->text = goods->GetPrice();
        }
        Analytics::Get().ShowPurchaseWindow(PurchaseConfig::PiggyBank);
    }
    if (slider) {
        // The cast makes this a floating point division, so a bank half way to GOLD4000 fills the
        // slider to 0.5.
        slider->fillAmount = static_cast<float>(content) / PiggyBankManager::GOLD4000;
    }
    // All three messages are hidden first, so each branch below needs to show only its own.
    Show(txt0, false);
    Show(txt1, false);
    Show(txt2, false);
    if (content < PiggyBankManager::GOLD2000) {
        Show(txt0, true);
        Show(img1, false);
        Show(img2, false);
        Show(imgIcon1, true);
        Show(imgIcon2, true);
        StartCoroutine(FixUnderTwoThousandText());
    } else if (content < PiggyBankManager::GOLD4000) {
        Show(txt1, true);
        Show(img1, true);
        Show(imgIcon2, true);
        Show(img2, false);
        Show(imgIcon1, false);
    } else {
        Show(txt2, true);
        Show(img1, true);
        Show(img2, true);
        Show(imgIcon1, false);
        Show(imgIcon2, false);
    }
}

// Waits for the end of the frame, so the replacement works on the text as it stands after that
// frame's other updates. The message object is looked up only after the wait.
engine::Routine UIPiggyBankLogic::FixUnderTwoThousandText() {
    co_yield engine::WaitForEndOfFrame{};
    engine::Text* text = TextOf(txt0.Get());
    if (text == nullptr) {
        co_return;
    }
    // The result is built apart because source refers to the live text, which must not change
    // during the scan.
    std::string replaced;
    const std::string& source = text->text;
    for (std::size_t at = 0; at < source.size();) {
        // "Collect 500 coins" becomes "Collect 2000 coins". The scan moves past the three matched
        // characters and never looks at inserted ones; near the end, compare sees fewer than three
        // characters and simply does not match.
        if (source.compare(at, 3, "500") == 0) {
            replaced += "2000";
            at += 3;
        } else {
            replaced += source[at++];
        }
    }
    text->text = replaced;
}

void UIPiggyBankLogic::OnBuy() {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    // Read again at the tap, so the check and the coins sold use the present count, not the one
    // painted by OnLoad.
    const int content = PiggyBankManager::Instance().GoldCount();
    if (content < PiggyBankManager::GOLD2000) {
        // The haptic has just been given, and this flag stops OnClose from giving a second one.
        isVibrate = true;
        OnClose();
        return;
    }
    if (engine::Network::internetReachability() == engine::NetworkReachability::NotReachable) {
        ui::WindowUIManager::Instance().ShowToast();
        return;
    }
    // Only hidden, not closed, so that the window can return if the purchase brings no reward.
    gameObject()->SetActive(false);
    // The purchase grants exactly the bank's coins.
    if (Goods* goods = PurchaseManager::Instance().GetGoodsById(PurchaseConfig::PiggyBank)) {
        goods->coinCount = content;
    }
    engine::Handle<UIPiggyBankLogic> self(this);
    // Captures nothing from the window, so it can run after the window is gone. Failed and Pending
    // leave the coins, flags and victory count untouched.
    auto result = [](Kelvra::PurchaseProcessingResult answer) {
        if (answer != Kelvra::PurchaseProcessingResult::Complete) {
            return;
        }
        // The bank is emptied whether or not its window is still there.
        GuideComponent::ToggleFlag(PiggyBankManager::FlagPiggyBank500, false);
        GuideComponent::ToggleFlag(PiggyBankManager::FlagPiggyBank1000, false);
        PiggyBankManager::Instance().SetGoldCount(0);
        engine::PlayerPrefs::SetInt(PiggyBankManager::KeyVictoryCount, 0);
    };
    // Touches the window, so it checks the handle first. Without a reward the hidden window is
    // shown again and the player can retry; with one it closes without a further haptic.
    auto closed = [self](bool rewarded) {
        if (!self.IsAlive()) {
            return;
        }
        if (!rewarded) {
            self->gameObject()->SetActive(true);
            return;
        }
        self->isVibrate = true;
        self->OnClose();
    };
    engine::Forget(PurchaseManager::Instance().PurchaseItem(PurchaseConfig::PiggyBank, result, closed, false));
}

void UIPiggyBankLogic::OnClose() {
    if (!isVibrate) {
        VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    }
    // The action is taken out before the call, so a second OnClose, even one made from inside the
    // callback, finds it empty. It receives true whether the player bought or just closed.
    if (auto callback = std::exchange(action, nullptr)) {
        callback(true);
    }
    CloseWindow();
}

void UIPiggyBankLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIPiggyBankLogic>(
        "game::UIPiggyBankLogic", [](UIPiggyBankLogic& logic, engine::LayoutFields& f) {
            game::ui::LayoutNodes::Bind(logic, f,
                                        {
                                            {"btnOk", &UIPiggyBankLogic::btnOk},
                                            {"closeButton", &UIPiggyBankLogic::closeButton},
                                            {"txtPrice", &UIPiggyBankLogic::txtPrice},
                                            {"count", &UIPiggyBankLogic::count},
                                            {"slider", &UIPiggyBankLogic::slider},
                                            {"txt0", &UIPiggyBankLogic::txt0},
                                            {"txt1", &UIPiggyBankLogic::txt1},
                                            {"txt2", &UIPiggyBankLogic::txt2},
                                            {"img1", &UIPiggyBankLogic::img1},
                                            {"img2", &UIPiggyBankLogic::img2},
                                            {"imgIcon1", &UIPiggyBankLogic::imgIcon1},
                                            {"imgIcon2", &UIPiggyBankLogic::imgIcon2},
                                        });
        });
}

LogicBase::Answer UIPiggyBankLogic::PayingNothingAnswer() { return AnswerBy(AnswerKind::Decline, closeButton.Get()); }

} // namespace game
