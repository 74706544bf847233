#pragma once

#include "engine/core/Task.h"
#include "game/foundation/common/CallbackList.h"
#include "store/game/Goods.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kelvra {
class IProduct;
class IPurchasing;
class IPurchaseProcessor;
enum class PurchaseProcessingResult : std::int32_t;
enum class RestoreProcessResult : std::int32_t;
} // namespace Kelvra

namespace game {

/// The game's store over the framework's purchasing: the goods in four price tiers, the player's tier
/// fixed once from his first ad values, the store prices copied into the goods, the buy flow from the
/// button to the reward window, and the grants. A paid good is granted exactly once, even across a
/// crash (PendingGrant). Main thread only.
class PurchaseManager {
public:
    using Action = std::function<void(Kelvra::PurchaseProcessingResult)>;
    using Close = std::function<void(bool)>;

    // Stored preferences.
    static constexpr const char* KeyHaveFreeAD = "haveFreeAD";
    static constexpr const char* KeyAdValueRank = "AdValueRank";
    static constexpr const char* KeyAdAllValue = "AdAllValue";
    static constexpr const char* KeyAdValueCount = "AdValueCount";
    static constexpr const char* KeyPurchaseCount = "purchaseCount";
    static constexpr const char* KeyPurchasePrice = "purchasePrice";
    static constexpr const char* KeyPurchaseID = "purchaseID";
    static constexpr const char* FlagIsPurchased = "IsPurchased";

    /// Made on first use.
    static PurchaseManager& Instance();

    std::array<std::unique_ptr<PurchaseGoodData>, 4> purchaseGoodDatas;
    int valueRank = -1;
    CallbackList<std::string> OnBuySuccess;
    CallbackList<> OnShowStarterPackBtn;
    CallbackList<> OnLoadConfigEnd;
    CallbackList<> OnShowWeekendSaleBtn;
    CallbackList<> OnSigned;
    bool IsActive = true;
    bool isLoaded = false;
    int closeInterADCount = 0;
    bool haveFreeAD = false;
    Kelvra::IPurchasing* purchasing = nullptr;

    /// Builds the catalogue, grants a purchase a crash left pending, and starts the price refresh.
    void LoadGoodsConfigs(const GoodsSetting& goodsSetting);
    /// Copies the store prices into the goods, then grants the purchases the store hands back
    /// unconfirmed (GrantUnconfirmed); nobody awaits it.
    engine::Task<void> Initialize();
    void InitValueRank();
    /// The good of that id in the player's tier, or nullptr. Fixes the tier first.
    Goods* GetGoodsById(const std::string& id);
    /// The player's tier's ids in asset order. Fixes the tier first.
    std::vector<std::string> GetAllGoods();
    /// The buy flow. `action` hears Complete or Failed, or Pending when a paid good could not be recorded:
    /// the purchase is then left unconfirmed with the store and nothing is granted. `close` goes to the
    /// window that ends the flow.
    engine::Task<void> PurchaseItem(std::string PurchaseProductId, Action action, Close close, bool fromeStore);
    /// Grants the contents of the good of that id in the player's tier.
    void AddProp(const std::string& id);
    /// A one-time good whose bought mark is set: it is not sold again.
    static bool IsOwned(const Goods& goods);
    /// Grants the good a crash left pending, once; keeps the record while it cannot be granted.
    void GrantPending();

    // The offers' triggers (Offers.cpp).
    /// At every level entry: opens the starter pack, after 0.8 s under the input lock, when the top
    /// level is entered at index 11 or 18 for the first time and the pack is not bought.
    void ShowStarterPack();
    /// At every level entry: opens the special offer once per level index of a difficult or extra
    /// hard level; -1 is the current level. `isDialog` is not used.
    void ShowSpecialOffer(bool isDialog, int levelindex);
    /// After an interstitial: opens the no-ads offer on the 2nd and 4th close of a day and answers
    /// true, the window then running `continuation` once when it closes; false: the caller runs it.
    bool OnCloseInterAD(std::function<void()> continuation);

    /// Forgets the store; the next use makes a new one.
    static void ResetForTests();

private:
    PurchaseManager() = default;

    struct Granted {
        int count = 0;       ///< "purchaseCount" after the grant
        float volume = 0.0f; ///< "purchasePrice" after the grant
    };
    /// Everything a paid good changes in the stored state, with the grant's id, saved at once; then the
    /// record is cleared. The bus posts and analytics of the contents follow (Announce).
    Granted Grant(const Goods& goods, const std::string& grantId);
    /// AddProp's changes of the player's profile and the no-ads flag, without telling anyone.
    void ApplyProp(const Goods& goods);
    /// AddProp's bus posts and analytics, in its order, after ApplyProp.
    static void Announce(const Goods& goods);

    /// The paid purchases the store still holds unconfirmed: each good not yet granted is recorded,
    /// granted and confirmed; one that cannot be recorded stays with the store for a later start.
    engine::Task<void> GrantUnconfirmed(Kelvra::IPurchasing& purchasing);
    /// One purchase the store handed back: what the store is told to do with it.
    Kelvra::RestoreProcessResult GrantReturned(const Kelvra::IProduct& product);

    static engine::Task<void> RunPurchase(std::string id, Action action, Close close, bool fromeStore);
    /// The rest of a paid purchase: recorded, settled, granted and told, each step isolated.
    static void Deliver(const Goods& goods, Kelvra::IPurchaseProcessor& processor, const Action& action,
                        const Close& close, bool fromeStore);
};

} // namespace game
