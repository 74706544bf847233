#pragma once

#include "engine/media/Animation.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/EventBus.h"
#include "store/game/SignWeek.h"

#include <cstdint>
#include <functional>
#include <string>

namespace game {

/// The level map's row of feature buttons: the piggy bank with its fill and count (and the feeding
/// animation of the bank's guide), the starter pack, the weekend sale with its countdown, the no-ads
/// offer, the weekly sign-in (with the week's reset of its days), the lucky wheel and the daily
/// challenge. Each showing recomputes which buttons apply. Main thread only.
class IconButtonGrid : public engine::Behaviour {
public:
    /// The bar's template ("UI-IconButtonGrid"), which Attach instantiates.
    static constexpr const char* TemplateKey = "prefab_UI-IconButtonGrid";
    static constexpr const char* KeyLastWeekOfYear = SignWeek::KeyLastWeek;
    static constexpr const char* KeyDaysOfWeek = SignWeek::KeyDaysOfWeek;

    engine::Handle<engine::Button> turnTableBtn;
    engine::Handle<engine::Button> piggyBankBtn;
    engine::Handle<engine::Text> txtPiggyBankCount;
    engine::Handle<engine::SceneObject> txtFull;
    engine::Handle<engine::Button> starterPackBtn;
    engine::Handle<engine::Button> dailyChallenge;
    engine::Handle<engine::SceneObject> dailyChallengeDian;
    engine::Handle<engine::Button> ADBtn;
    engine::Handle<engine::Button> weekendSaleBtn;
    engine::Handle<engine::Text> txtWeekendSaleTime;
    engine::Handle<engine::Text> weekendSaleMore;
    engine::Handle<engine::Image> fillAmount;
    engine::Handle<engine::Button> signInBtn;
    std::int64_t weekendSaleDateTime = 0; ///< end of the sale the button shows, local ticks

    /// Makes the bar from its template under `parent` (a scene root of its own, with its canvas, when
    /// none) and shows it; nullptr, logged, when the template cannot be made.
    static IconButtonGrid* Attach(engine::SceneObject* parent = nullptr);

    /// Refreshes every button.
    void OnLoadConfigEnd();
    void SetPiggyBank();
    void SetStarterPack();
    void SetWeekendSale();
    void SetRemoveAD();
    void SetSignIn();
    void SetTurnTable();
    void SetDailyChallenge();
    void OnBuySuccess(const std::string& id);

    void OpenDailyChallenge();
    void OpenPiggyBank();
    void OpenStarterPack();
    void OpenWeekendSale();
    void OpenSignIn();
    void OpenRemoveAd();

    /// The bank's fill for a content: content / 4000, at least 0.25 when above 0.
    static float PiggyFill(int content);

    /// Registers the layout kind "game::IconButtonGrid".
    static void RegisterLayoutKind();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    /// The feeding animation the bank's guide starts once it added `amount`.
    void Feed(int amount, std::function<void(bool)> done);
    void PlayPiggyClip(const char* clip);
    void SetPiggyCount(int value);

    int m_piggyContent = 0; ///< the bank's content at the last SetPiggyBank
    ScopedEventConnection m_refresh;
    ScopedEventConnection m_feed; ///< the bank's feeding, while this bar shows a bank not full
};

} // namespace game
