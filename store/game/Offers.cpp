/*
 * Decides when an offer window opens by itself: the starter pack and special offer by level, the
 * no-ads window by interstitials closed in a day, and the weekend sale through the guide system.
 * Each decision reads flags or preferences to avoid repeating an offer, then opens the window at
 * once or after a short delay with the window manager locked. Where a caller waits for the window
 * to end, its continuation travels in LogicData, and the window runs it.
 */
#include "store/game/Offers.h"

#include "engine/io/PlayerPrefs.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/LogicData.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/Level.h"
#include "game/foundation/levels/LevelHardManager.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/timers/Handler.h"
#include "store/game/OfferTime.h"
#include "store/game/OfferWindows.h"
#include "store/game/PurchaseManager.h"
#include "store/game/StoreServices.h"
#include "ui/widgets/GameTime.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <string>

namespace game {

namespace {

constexpr float OfferDelay = 0.8f;
constexpr const char* KeyCloseInterADDay = "CloseInterADDay";
constexpr const char* KeyCloseInterADCount = "CloseInterADCount";

int TopestLevel() {
    RoleComponent* role = GameManager::Role();
    // Without a role the answer is -1, which lies below any level threshold, so a check such as
    // "at least 20" fails.
    return role != nullptr ? role->TopestLevel() : -1;
}

} // namespace

void PurchaseManager::ShowStarterPack() {
    RoleComponent* role = GameManager::Role();
    // The two levels differ when the player replays an earlier one; the pack is offered only at
    // the furthest level.
    if (!IsActive || role == nullptr || role->CurrentLevel != role->TopestLevel()) {
        return;
    }
    const int index = role->CurrentLevel;
    // Two chances, each with its own flag: seeing the pack on level 11 does not use up the one on
    // level 18.
    const bool due = (index == 11 && !GuideComponent::HasFlag("ShowStarterPack")) ||
                     (index == 18 && !GuideComponent::HasFlag("ShowStarterPack19"));
    if (!due || GuideComponent::HasFlag("purchaseIDstarterpack")) {
        return;
    }
    // The lock covers the wait, and the delayed step must release it before opening the window.
    // Any new exit between the two would leave the manager locked.
    ui::WindowUIManager::Instance().Lock();
    Components::Handler::Delay(OfferDelay, [index] {
        ui::WindowUIManager::Instance().UnLock();
        OpenWindow(ui::WindowUIConfig::UI_StarterPackWindow);
        // The window's own load sets the level 11 flag; the flag for level 18 is set nowhere but
        // here.
        if (index == 18) {
            GuideComponent::ToggleFlag("ShowStarterPack19", true);
        }
    });
}

void PurchaseManager::ShowSpecialOffer(bool /*isDialog*/, int levelindex) {
    if (!IsActive) {
        return;
    }
    // -1 stands for the role's current level.
    if (levelindex == -1) {
        RoleComponent* role = GameManager::Role();
        if (role == nullptr) {
            return;
        }
        levelindex = role->CurrentLevel;
    }
    bool hard = false;
    try {
        // The played level is first mapped to a catalogue index, and the difficulty is read from
        // that entry.
        const int catalogue = LevelHardManager::GetLevelIndex(levelindex, LevelResources::LevelCount());
        const Level& level = LevelResources::GetLevelData(catalogue);
        hard = level.isDifficultLevel || level.isExHardLevel;
    } catch (const std::exception& e) {
        // A level the catalogue does not hold has no offer; the play goes on.
        Quenmark::Log::E(fmt::format("ShowSpecialOffer {0} : {1}", levelindex, e.what()));
        return;
    }
    // Keyed by the played level, not the catalogue index, so two levels that share an entry each
    // get their own offer.
    const std::string key = "SpecialOfferOpen" + std::to_string(levelindex);
    if (!hard || engine::PlayerPrefs::GetInt(key, 0) != 0) {
        return;
    }
    ui::WindowUIManager::Instance().Lock();
    Components::Handler::Delay(OfferDelay, [key] {
        ui::WindowUIManager::Instance().UnLock();
        // Marked as shown when the window is about to open, not when the delay starts; an offer
        // whose wait never finishes can come again.
        engine::PlayerPrefs::SetInt(key, 1);
        OpenWindow(ui::WindowUIConfig::UI_SpecialOfferWindow);
    });
}

// True means the window has taken the continuation and will run it on closing. False means it was
// not run and the caller has to carry on itself.
bool PurchaseManager::OnCloseInterAD(std::function<void()> continuation) {
    if (!IsActive || haveFreeAD || engine::PlayerPrefs::GetInt(UINoAdsWindowLogic::KeyNotShowNoADsWindow, 0) == 1) {
        return false;
    }
    const int today = ui::UI::GameTime::GetTimeDays();
    if (engine::PlayerPrefs::GetInt(KeyCloseInterADDay, 0) != today) {
        engine::PlayerPrefs::SetInt(KeyCloseInterADDay, today);
        // The first close of a new day restarts the count at 1 and never opens the window.
        engine::PlayerPrefs::SetInt(KeyCloseInterADCount, 1);
        return false;
    }
    const int n = engine::PlayerPrefs::GetInt(KeyCloseInterADCount, 0) + 1;
    engine::PlayerPrefs::SetInt(KeyCloseInterADCount, n);
    // With five closes in one day, the second and fourth open the window.
    if (n != 2 && n != 4) {
        return false;
    }
    // Has to be set before the window opens, because its load compares this value with 4.
    closeInterADCount = n;
    auto data = std::make_shared<LogicData>();
    data->action = std::move(continuation);
    OpenWindow(ui::WindowUIConfig::UI_NoAdsWindow, data);
    return true;
}

bool WeekendSaleWindowActive::ShouldGuide(const GuideArgs& /*args*/) {
    if (!PurchaseManager::Instance().IsActive || TopestLevel() < 20 || !OfferTime::IsWeekend()) {
        return false;
    }
    const auto end = OfferTime::ReadTicks(UIWeekendSaleWindowLogic::KeyWeekendSaleTime);
    if (!end) {
        return true;
    }
    // The end is written when the sale window loads, so one still ahead means this weekend's sale
    // has been seen.
    if (*end > OfferTime::NowTicks()) {
        return false; // this weekend's sale was shown
    }
    engine::PlayerPrefs::SetString(UIWeekendSaleWindowLogic::KeyWeekendSaleTime, "");
    return true;
}

void WeekendSaleWindowActive::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    auto data = std::make_shared<LogicData>();
    // The window calls this with true on closing, whether or not the sale was bought, and the
    // guide can then finish.
    data->actionBool = std::move(completedGuide);
    OpenWindow(ui::WindowUIConfig::UI_WeekendSaleWindow, data);
}

} // namespace game
