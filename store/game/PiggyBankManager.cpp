/*
 * Fills the bank from victories and decides when its window opens. PiggyBankLevelAction takes the
 * star count left in a preference, turns it into coins and has the icon bar animate them;
 * PiggyBankAction opens the window at a milestone. Both work on the one PiggyBankManager, which
 * writes its count to the preferences on each change. Asking either guide's ShouldGuide can change
 * stored state, so a yes has to be followed by StartGuide or that turn is lost.
 */
#include "store/game/PiggyBankManager.h"

#include "engine/core/ResetRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/board/LevelMode.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/LogicData.h"
#include "game/foundation/hub/RoleComponent.h"
#include "store/game/PurchaseManager.h"
#include "store/game/StoreServices.h"
#include "ui/windows/AdLoadingController.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <algorithm>
#include <memory>

namespace game {

namespace {

std::unique_ptr<PiggyBankManager>& Slot() {
    static std::unique_ptr<PiggyBankManager> instance;
    return instance;
}

int TopestLevel() {
    RoleComponent* role = GameManager::Role();
    // Without a role the answer is -1, which fails the level 15 test in PiggyBankAction.
    return role != nullptr ? role->TopestLevel() : -1;
}

} // namespace

PiggyBankManager& PiggyBankManager::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new PiggyBankManager());
        engine::ResetRegistry::Add("game::PiggyBankManager", [] { PiggyBankManager::ResetForTests(); });
    }
    return *slot;
}

void PiggyBankManager::ResetForTests() { Slot().reset(); }

// A stored count outside the bank's range (an edited or damaged file) is read held to it.
PiggyBankManager::PiggyBankManager()
    : _goldCount(std::clamp(engine::PlayerPrefs::GetInt(KeyGoldCount, 0), 0, GOLD4000)) {}

void PiggyBankManager::SetGoldCount(int value) {
    if (value == _goldCount) {
        return;
    }
    // The comparison above uses the raw value and the limit comes after it: at 3950 coins, feeding
    // 200 passes in 4150 and 4000 is kept.
    _goldCount = std::clamp(value, 0, GOLD4000);
    engine::PlayerPrefs::SetInt(KeyGoldCount, _goldCount);
}

bool PiggyBankManager::IsShowVictory() {
    RoleComponent* role = GameManager::Role();
    // Replaying an earlier level feeds nothing: the current level must be the top one, and that
    // must be 15 or higher.
    if (!PurchaseManager::Instance().IsActive || role == nullptr ||
        GameManager::GameData().LevelMode == LevelMode::BEAT_BOSS || role->TopestLevel() <= 14 ||
        role->CurrentLevel != role->TopestLevel()) {
        return false;
    }
    if (_goldCount != GOLD4000) {
        return true;
    }
    // Only a full bank gets this far. Stored values 0 to 5 answer yes and move up by one, so the
    // sixth yes stores 6 and the next question is refused.
    const int n = engine::PlayerPrefs::GetInt(KeyVictoryCount, 0);
    if (n > 5) {
        return false;
    }
    engine::PlayerPrefs::SetInt(KeyVictoryCount, n + 1);
    return true;
}

bool PiggyBankLevelAction::ShouldGuide(const GuideArgs& /*args*/) {
    // Held in the member because the preference is zeroed below, before StartGuide needs the
    // number.
    starCount = engine::PlayerPrefs::GetInt(ui::AdLoadingController::KeyPiggyBankVictoryStarCount, 0);
    if (starCount <= 0) {
        return false;
    }
    // Consumed whether or not it is fed: a victory on a full bank feeds nothing.
    engine::PlayerPrefs::SetInt(ui::AdLoadingController::KeyPiggyBankVictoryStarCount, 0);
    return !isfull && EventBus::Instance().Contains(Events::ID_PIGGY_FEED);
}

void PiggyBankLevelAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    // Each path from here must reach done once, since only done releases this lock. Once the event
    // is posted, that duty passes to its listener.
    ui::WindowUIManager::Instance().Lock();
    const int amount = starCount == 1 ? 50 : starCount == 2 ? 100 : starCount == 3 ? 200 : 0;
    PiggyBankManager& bank = PiggyBankManager::Instance();
    // The coins are stored before the animation is asked for, so an animation cut short loses
    // none. Two stars on 1950 coins make 2050.
    bank.SetGoldCount(bank.GoldCount() + amount);
    auto done = [completedGuide](bool) {
        ui::WindowUIManager::Instance().UnLock();
        if (completedGuide) {
            completedGuide(true);
        }
    };
    EventBus& bus = EventBus::Instance();
    if (!bus.Contains(Events::ID_PIGGY_FEED)) {
        // The bar went between the question and the start: the coins are in, nothing to play.
        done(true);
        return;
    }
    bus.PostEvent<int, std::function<void(bool)>>(Events::ID_PIGGY_FEED, amount, done);
}

bool PiggyBankAction::ShouldGuide(const GuideArgs& /*args*/) {
    if (!PurchaseManager::Instance().IsActive) {
        return false;
    }
    const int content = PiggyBankManager::Instance().GoldCount();
    // Each question settles at most one milestone, and its flag is set before the window opens.
    // With 4000 coins, level 20 and no flags set, three questions in a row answer yes and the
    // fourth answers no.
    if (TopestLevel() >= 15 && !GuideComponent::HasFlag(PiggyBankManager::FlagStartPiggyBank)) {
        GuideComponent::ToggleFlag(PiggyBankManager::FlagStartPiggyBank, true);
        return true;
    }
    if (content >= PiggyBankManager::GOLD2000 && !GuideComponent::HasFlag(PiggyBankManager::FlagPiggyBank500)) {
        GuideComponent::ToggleFlag(PiggyBankManager::FlagPiggyBank500, true);
        return true;
    }
    if (content >= PiggyBankManager::GOLD4000 && !GuideComponent::HasFlag(PiggyBankManager::FlagPiggyBank1000)) {
        GuideComponent::ToggleFlag(PiggyBankManager::FlagPiggyBank1000, true);
        return true;
    }
    return false;
}

void PiggyBankAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    auto data = std::make_shared<LogicData>();
    // The completion travels with the window's data; nothing here calls it.
    data->actionBool = std::move(completedGuide);
    OpenWindow(ui::WindowUIConfig::UI_PiggyBank, data);
}

} // namespace game
