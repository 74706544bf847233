/*
 * Runs the dialog that sells a booster for gold. SetSkill chooses the offer and fills the widgets,
 * and has to come before a purchase, which uses the mode, tool name and price it stores. BuySkill
 * closes the panel, checks the gold again and either opens the shop or takes the price and starts
 * a flight animation. The boosters are added when that animation calls back, through a free
 * function that needs nothing from the panel. While enabled, the panel is also registered for the
 * back action.
 */
#include "ui/windows/SkillBusiness.h"

#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Locale.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/SceneObjectRelease.h"
#include "game/play/session/Session.h"
#include "ui/sound/AudioManager.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/UIBuySkillDialogLogic.h"
#include "ui/windows/Util.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

namespace game::ui {

namespace {

// Turns the stored level into one counted from 1: a CurrentLevel of 4 gives 5, and a missing role
// gives 1.
int LevelNumber() {
    const RoleComponent* role = GameManager::Role();
    return (role != nullptr ? role->CurrentLevel : 0) + 1;
}

// A missing role counts as 0 gold, so any positive price is then out of reach.
int Gold() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->GoldAmount() : 0;
}

void DialogSound() {
    if (AudioManager* audio = AudioManager::Default()) {
        audio->OnDialogShowOrNot();
    }
}

/// The bought boosters join the stock; kept apart from the panel, which is gone when the flight lands.
void Grant(ShooterMode mode, int level, const std::string& tool) {
    const UIBuySkillDialogLogic::Offer offer = UIBuySkillDialogLogic::OfferOf(mode);
    RoleComponent* role = GameManager::Role();
    // With no role or no booster in the offer the stock stays as it is, but the purchase is still
    // reported.
    if (role != nullptr && offer.prop != LevelProps::None) {
        constexpr int bought = UIBuySkillDialogLogic::BoughtCount;
        switch (offer.prop) {
        case LevelProps::Bomb: role->SetBoomCount(role->BoomCount() + bought); break;
        case LevelProps::Nectar: role->SetPaintCount(role->PaintCount() + bought); break;
        case LevelProps::Laser: role->SetHLaserCount(role->HLaserCount() + bought); break;
        // Takes each remaining value, so a new kind of booster needs its own case above or it
        // would be added to this count.
        default: role->SetVLaserCount(role->VLaserCount() + bought); break;
        }
        // Posted after the count is set, so that listeners reading the stock see the new number.
        EventBus::Instance().PostEvent<LevelProps>(Events::ID_PROP_CHANGED, offer.prop);
    }
    Analytics::Get().BuyProp(level, tool, 1);
}

} // namespace

void SkillBusiness::SetSkill(ShooterMode mode, const std::string& sprite) {
    _mode = mode;
    const UIBuySkillDialogLogic::Offer offer = UIBuySkillDialogLogic::OfferOf(mode);
    skillGold = offer.price;
    _tool = offer.which;
    if (engine::Image* image = _SkillImage.Get()) {
        image->sprite = sprite;
    }
    // An empty key leaves the text from the layout in place. The key is dereferenced, so it must
    // not be null.
    if (engine::Text* title = _Title.Get(); title != nullptr && *offer.nameKey != '\0') {
        title->text = Locale::GetProperty(offer.nameKey);
    }
    if (engine::Text* description = _SkillDescription.Get(); description != nullptr && *offer.descriptionKey != '\0') {
        description->text = Locale::GetProperty(offer.descriptionKey);
    }
    if (engine::Text* price = goldCount.Get()) {
        price->text = std::to_string(skillGold);
    }
    if (engine::Text* coins = _GoldText.Get()) {
        coins->text = Util::FormatN0(Gold());
    }
    // Gold equal to the price is enough: 200 against 200 gives false, 199 gives true. Close and
    // StartPurchase both read this flag.
    _outCoin = Gold() < skillGold;
    Analytics::Get().BuyPropDialogShown(LevelNumber(), _tool);
}

// Close runs before the flag is renewed, so it reports the state from SetSkill. The second check
// matters if the gold changed while the dialog was open.
void SkillBusiness::BuySkill() {
    Close();
    _outCoin = Gold() < skillGold;
    StartPurchase();
}

// Decides by _outCoin rather than by reading the gold again, so the flag must be current. When
// gold is short nothing is taken, and the shop opens instead.
void SkillBusiness::StartPurchase() {
    const int level = LevelNumber();
    if (_outCoin) {
        WindowUIManager::Instance().OpenWindow(WindowUIConfig::UI_Shop);
        Analytics::Get().OutofCoinDialogShown(level, _tool);
        return;
    }
    auto* session = dynamic_cast<play::Session*>(GameManager::Session());
    RoleComponent* role = GameManager::Role();
    // Checked before any gold is taken, since without a play session there is no animation to
    // deliver the boosters.
    if (session == nullptr || role == nullptr) {
        return;
    }
    // The price is paid at the start and the boosters follow at the end of the flight. With 500
    // gold and a price of 200, 300 remain while it runs.
    role->SetGoldAmount(role->GoldAmount() - skillGold);
    const std::string sprite = _SkillImage.Get() != nullptr ? _SkillImage->sprite : std::string();
    // Mode, level and tool are captured by value and this is not, because the panel has been
    // closed by the time the callback runs. The level reported is therefore the one at the time of
    // purchase.
    session->StartPropAnimation(_mode, sprite, [mode = _mode, level, tool = _tool] { Grant(mode, level, tool); });
}

// Grants the offer at once from the panel's fields, taking no gold and playing no flight.
void SkillBusiness::BuySkillCompleted() { Grant(_mode, LevelNumber(), _tool); }

// The report comes first because it reads the panel's own fields, and the panel's object is
// removed next.
void SkillBusiness::Close() {
    Analytics::Get().BuyPropDialogClosed(LevelNumber(), _tool, _outCoin);
    SceneObjectRelease::RemoveSceneObject(gameObject());
}

// The back action closes the panel without buying anything.
bool SkillBusiness::HandleBackDispatch() {
    Close();
    return true;
}

void SkillBusiness::OnEnable() {
    DialogSound();
    // The flag keeps registration and removal paired: repeated enabling registers once, and
    // whichever of OnDisable and OnDestroy comes first unregisters. The dispatcher is given a raw
    // pointer, so the registration must not outlive the panel.
    if (!m_registered) {
        m_registered = true;
        BackDispatchers::Instance().RegisterDispatcher(this);
    }
}

void SkillBusiness::OnDisable() {
    DialogSound();
    if (m_registered) {
        m_registered = false;
        BackDispatchers::Instance().UnregisterDispatcher(this);
    }
}

// Covers a panel destroyed while still registered; after a normal OnDisable the flag is already
// false and nothing happens.
void SkillBusiness::OnDestroy() {
    if (m_registered) {
        m_registered = false;
        BackDispatchers::Instance().UnregisterDispatcher(this);
    }
}

void SkillBusiness::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<SkillBusiness>(
        "SkillBusiness", [](SkillBusiness& panel, engine::LayoutFields& f) {
            // Ties layout field names to the widget handles. SetSkill tests each handle before
            // use, so a panel without one of these widgets still shows the others.
            LayoutNodes::Bind(panel, f,
                              {
                                  {"_SkillImage", &SkillBusiness::_SkillImage},
                                  {"_SkillDescription", &SkillBusiness::_SkillDescription},
                                  {"_Title", &SkillBusiness::_Title},
                                  {"goldCount", &SkillBusiness::goldCount},
                                  {"_GoldText", &SkillBusiness::_GoldText},
                              });
        });
}

} // namespace game::ui
