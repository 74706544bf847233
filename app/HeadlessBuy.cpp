/*
 * Drives one purchase from the store's start to an exit code, stepping the engine itself because
 * nothing else advances frames while it waits. It first steps until the purchasing module and the
 * good are ready, then turns away unknown and already owned goods before anything is charged. The
 * purchase runs in the background and reports through a callback, which ends the second wait. In a
 * simulated-store build that wait also taps the sheet's Buy button. Results go to the given
 * stream, refusals and a missing answer to stderr.
 */
#include "app/HeadlessBuy.h"

#include "app/HeadlessPlayer.h"
#include "app/WindowTaps.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacing.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "runtime/core/K.h"
#include "store/game/PendingGrant.h"
#include "store/game/PurchaseManager.h"
#include "store/purchasing/PurchasingModule.h"

#if BUBBLE_SIMULATED_STORE
#include "store/purchasing/DebugStorePanel.h"
#endif

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

namespace game::app {

namespace {

// Bounds each of the two waits separately, so a store that never starts or never answers cannot
// hang the run.
constexpr int MaxFrames = 3000;

void Step(engine::Engine& engine) { engine::StepAlongsideWorkers(engine, HeadlessPlayer::FrameSeconds); }

// Prints nothing when there is no role, so the before and after lines can be absent.
void Holdings(std::ostream& out, const char* when) {
    RoleComponent* role = GameManager::Role();
    if (role == nullptr) {
        return;
    }
    out << when << ": coins " << role->GoldAmount() << ", bombs " << role->BoomCount() << ", nectar "
        << role->PaintCount() << ", lasers " << role->HLaserCount() << ", rockets " << role->VLaserCount()
        << ", no ads " << (PurchaseManager::Instance().haveFreeAD ? "yes" : "no") << "\n";
}

} // namespace

int BuyHeadless(engine::Engine& engine, const std::string& goodsId, std::ostream& out) {
    PurchaseManager& store = PurchaseManager::Instance();
    // The store's start (connection, products, prices) runs over a few frames after the start-up chain.
    for (int frame = 0; frame < MaxFrames; ++frame) {
        Kelvra::IPurchasing* purchasing = store.purchasing;
        const Goods* goods = store.GetGoodsById(goodsId);
        // An unknown good ends the wait as soon as the module has left Uninitialized. A known good
        // is also waited for until isInit, but only up to frame 200: at frame 201 the purchase
        // goes ahead without it.
        if (purchasing != nullptr && purchasing->CurrentStatus() != Kelvra::ModuleStatus::Uninitialized &&
            (goods == nullptr || goods->isInit || frame > 200)) {
            break;
        }
        Step(engine);
    }
    const Goods* goods = store.GetGoodsById(goodsId);
    if (goods == nullptr) {
        std::fprintf(stderr, "bubble_game: --buy: the store sells no goods '%s'\n", goodsId.c_str());
        return 2;
    }
    if (PurchaseManager::IsOwned(*goods)) {
        std::fprintf(stderr, "bubble_game: --buy: %s is sold once and this player owns it; nothing was charged\n",
                     goods->id.c_str());
        return 1;
    }
    out << "buying " << goods->id << " (" << goods->GetPrice() << ")";
    if (*Kelvra::PurchasingModule::AnalysisUtil != nullptr) {
        out << " from the " << (Kelvra::PurchasingData::GetPayMethod() ? "approving" : "declining")
            << " test card of the simulated store";
    }
    out << "\n";
    Holdings(out, "before");

    // Empty means no answer yet, which is distinct from an answer of failure; the wait below runs
    // on that difference.
    std::optional<Kelvra::PurchaseProcessingResult> outcome;
    engine::Forget(store.PurchaseItem(
        goods->id, [&outcome](Kelvra::PurchaseProcessingResult result) { outcome = result; }, [](bool) {}, true));
    int shown = 0;
    // Read only in simulated-store builds, hence the attribute.
    [[maybe_unused]] bool pressed = false;
    for (int frame = 0; frame < MaxFrames && !outcome; ++frame) {
#if BUBBLE_SIMULATED_STORE
        // Pressed a frame after it appeared, once the sheet has started and shows its test card.
        Kelvra::DebugStorePanel* panel = Kelvra::DebugStorePanel::Waiting();
        // Counts consecutive frames with a waiting sheet: 1 when it appears, 2 on the next frame,
        // when the tap is allowed. A count above 1 also guarantees that panel is not null below.
        shown = panel != nullptr ? shown + 1 : 0;
        if (!UnseenFailure().empty()) {
            return 1;
        }
        // Its Buy button tapped once, where the sheet shows it.
        if (shown > 1 && !pressed && panel->BuyButton.Get() != nullptr &&
            TapObject(panel->BuyButton->gameObject(), "the store sheet")) {
            // Set only after a tap that succeeded, so a failed one is tried again on the next
            // frame.
            pressed = true;
            out << "store sheet: " << (panel->TitleText ? panel->TitleText->text : "") << ", "
                << (panel->PriceText ? panel->PriceText->text : "") << ", "
                << (panel->TextCardText ? panel->TextCardText->text : "") << "; Buy pressed\n";
        }
#endif
        Step(engine);
    }
    // The store's confirmation and the saves finish over the next frames.
    for (int frame = 0; frame < 30; ++frame) {
        Step(engine);
    }
    // Tested after the extra 30 frames, so an answer that arrives during them still counts.
    if (!outcome) {
        std::fprintf(stderr, "bubble_game: --buy: the store did not answer\n");
        return 1;
    }
    if (*outcome == Kelvra::PurchaseProcessingResult::Pending) {
        // Paid but not recorded: the store was not told to complete it, and nothing was granted.
        const std::string notSaved = HeadlessPlayer::NotSaved(PendingGrant::FileName);
        out << "purchase not completed, not saved: "
            << (notSaved.empty() ? std::string(PendingGrant::FileName) : notSaved)
            << "; the store was not told to complete it and nothing was granted\n";
        return 1;
    }
    const bool bought = *outcome == Kelvra::PurchaseProcessingResult::Complete;
    // Must come before the completion line and the holdings, which would otherwise report goods
    // that are not on disk.
    if (const std::string notSaved = HeadlessPlayer::NotSaved(engine::PlayerPrefs::FileName);
        bought && !notSaved.empty()) {
        // Its record is on disk: the next start grants it. Nothing claims holdings that are not.
        out << "purchase paid, not saved: " << notSaved << "; its record grants it at the next start\n";
        return 1;
    }
    out << "purchase " << (bought ? "complete" : "failed") << "\n";
    Holdings(out, "after");
    out << "purchases " << engine::PlayerPrefs::GetInt(PurchaseManager::KeyPurchaseCount, 0) << "\n";
    return bought ? 0 : 1;
}

} // namespace game::app
