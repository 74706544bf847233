/*
 * Sells one kind of booster for coins in a window opened with the shooter mode to offer. Loading
 * turns the mode into an offer from a fixed table, fills the texts and shows the label set of the
 * level's difficulty. A purchase closes the window first, charges the role and then starts a
 * flight in the play session, whose landing adds the boosters. The coin label follows gold changes
 * while the window is loaded, so coins gained in the shop appear at once.
 */
#include "ui/windows/UIBuySkillDialogLogic.h"

#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Locale.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/play/session/Session.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/UIDefeatDialogLogic.h"
#include "ui/windows/Util.h"
#include "ui/windows/WindowNeighbours.h"

#include <string>

namespace game::ui {

namespace {

void Haptic() { VibratorHelper::Haptic(VibratorHelper::HapticMode::Light); }

// Levels are reported counting from one: a CurrentLevel of 11 gives 12, and a missing role gives
// 1.
int LevelNumber() {
    const RoleComponent* role = GameManager::Role();
    return (role != nullptr ? role->CurrentLevel : 0) + 1;
}

int Gold() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->GoldAmount() : 0;
}

std::string Text(const char* key) { return *key != '\0' ? Locale::GetProperty(key) : std::string(); }

} // namespace

// The table of what each mode sells: sprite index, price, text keys, analytics names and the prop
// granted. The sprite number indexes the sprites array read from the layout, so the two orders
// must agree. Any other mode gets a default-built offer that carries only the mode.
UIBuySkillDialogLogic::Offer UIBuySkillDialogLogic::OfferOf(ShooterMode mode) {
    switch (mode) {
    case ShooterMode::Bomb:
        return {mode, 0, 500, "SkillBomb", "PlaygroundPromptSkillBomb", "tool_bomb", "buy_tool_bomb", LevelProps::Bomb};
    case ShooterMode::Nectar:
        return {mode,
                1,
                800,
                "SkillNectar",
                "PlaygroundPromptSkillNectar",
                "tool_rainbow",
                "buy_tool_rainbow",
                LevelProps::Nectar};
    case ShooterMode::Laser:
        return {mode,
                2,
                1000,
                "SkillLaser",
                "PlaygroundPromptSkillLaser",
                "tool_lightning",
                "buy_tool_lighting",
                LevelProps::Laser};
    case ShooterMode::Rocket:
        return {mode,
                3,
                600,
                "SkillRocket",
                "PlaygroundPromptSkillRocket",
                "tool_rocket",
                "buy_tool_rocket",
                LevelProps::Rocket};
    default:
        Offer none;
        none.mode = mode;
        return none;
    }
}

void UIBuySkillDialogLogic::OnLoad(LogicData& data) {
    if (engine::Button* button = closeBtn.Get()) {
        button->onClick.AddListener([this] { Close(); });
    }
    if (engine::Button* button = okBtn.Get()) {
        button->onClick.AddListener([this] { BuySkill(); });
    }
    if (engine::Button* button = goldBtn.Get()) {
        button->onClick.AddListener([this] { OpenShop(); });
    }
    // The connection is kept in m_gold; it calls into this object and so must be dropped on
    // unload.
    m_gold = EventBus::Instance().Register<>(Events::ID_GOLD_CHANGED,
                                             EventCallback<>::Bind<&UIBuySkillDialogLogic::UpdateGoldCount>(*this));
    // Opening data of another type is accepted and treated as the Default mode, which has no entry
    // in the offer table.
    const auto* buy = dynamic_cast<const UIBuySkillDialogData*>(&data);
    SetSkill(buy != nullptr ? buy->shooterMode : ShooterMode::Default);

    const GameData& state = GameManager::GameData();
    // Exactly one of the three looks is true, and super hard wins: with both ExHard and Difficult
    // set, only the super labels are shown.
    const bool superHard = state.ExHard;
    const bool hard = !superHard && state.Difficult;
    const bool normal = !superHard && !hard;
    for (const auto& [label, shown] : {std::pair{_SkillDescroptionSuper, superHard}, std::pair{_TitleSuper, superHard},
                                       std::pair{_SkillDescriptionHard, hard}, std::pair{_TitleHard, hard},
                                       std::pair{_SkillDescription, normal}, std::pair{_Title, normal}}) {
        if (engine::Text* text = label.Get()) {
            text->gameObject()->SetActive(shown);
        }
    }
    SetShown(skillCountSuper, superHard);
    SetShown(skillCountHard, hard);
    SetShown(skillCount, normal);
    SetDifficultyLook(_switchesImage, superHard, hard);
}

// Loads the offer of the mode into the window and reports it shown. Labels are filled for the
// difficulties whether visible or not, so this does not depend on OnLoad choosing the visible set.
void UIBuySkillDialogLogic::SetSkill(ShooterMode mode) {
    _mode = mode;
    const Offer offer = OfferOf(mode);
    skillGold = offer.price;
    _tool = offer.which;
    // A negative index means the offer has no picture; the sprite and texts from the layout then
    // stay.
    if (offer.sprite >= 0) {
        if (engine::Image* image = _SkillImage.Get()) {
            image->sprite = sprites[static_cast<std::size_t>(offer.sprite)];
        }
        const std::string name = Text(offer.nameKey);
        for (const auto& label : {_Title, _TitleHard}) {
            if (engine::Text* text = label.Get()) {
                text->text = name;
            }
        }
        if (engine::Text* text = _SkillDescription.Get()) {
            text->text = Text(offer.descriptionKey);
        }
    }
    // Read back from the label, so the recolouring below also covers a description that came from
    // the layout.
    std::string description = _SkillDescription.Get() != nullptr ? _SkillDescription->text : std::string();
    // Swaps each "yellow" found for the window's own colour. The search resumes 7 characters after
    // the match, so one at index 7 continues from 14 and does not start over; a position past the
    // end simply finds nothing.
    for (std::size_t at = description.find("yellow"); at != std::string::npos;
         at = description.find("yellow", at + 7)) {
        description.replace(at, 6, DescriptionColour);
    }
    for (const auto& label : {_SkillDescription, _SkillDescriptionHard, _SkillDescroptionSuper}) {
        if (engine::Text* text = label.Get()) {
            text->text = description;
        }
    }
    if (engine::Text* text = goldCount.Get()) {
        text->text = std::to_string(skillGold);
    }
    // Kept for the closing report. With a price of 800, a balance of 799 counts as out of coins
    // and 800 does not.
    _outCoin = Gold() < skillGold;
    UpdateGoldCount();
    Analytics::Get().BuyPropDialogShown(LevelNumber(), _tool);
}

void UIBuySkillDialogLogic::UpdateGoldCount() {
    if (engine::Text* text = _GoldText.Get()) {
        text->text = Util::GetCoinStr(Gold());
    }
}

// Checks the balance again at the moment of the press, since it may have changed since the window
// opened. Too few coins lead to the shop and leave this window open for another try; enough coins
// close it and start the purchase. A press after closing is ignored, so one window cannot charge
// twice.
void UIBuySkillDialogLogic::BuySkill() {
    if (m_closed) {
        return;
    }
    Haptic();
    _outCoin = Gold() < skillGold;
    const int level = LevelNumber();
    if (_outCoin) {
        Analytics::Get().BuyProp(level, _tool, 0);
        // When the shop does not open, the shortage is announced on the event bus instead.
        if (!WindowNeighbours::OpenShop()) {
            EventBus::Instance().PostEvent<>(Events::ID_MONEY_LESS);
        }
        Analytics::Get().OutofCoinDialogShown(level, _tool);
        return;
    }
    // Tells Close that this press has already given its haptic, so the player does not feel two.
    isVirate = true;
    Close();
    // The flight needs a running play session; a missing session or one of another type ends the
    // purchase here, with the window already closed.
    auto* session = dynamic_cast<play::Session*>(GameManager::Session());
    RoleComponent* role = GameManager::Role();
    if (session == nullptr || role == nullptr) {
        return; // no play: nothing is charged
    }
    const Offer offer = OfferOf(_mode);
    // The price is taken at take-off and the boosters arrive on landing. From 1200 coins a nectar
    // offer leaves 400, and that remainder is what the next line reports.
    role->SetGoldAmount(role->GoldAmount() - skillGold);
    Analytics::Get().SendCoinUse(offer.coinUseScene, skillGold, role->GoldAmount());
    const std::string sprite = offer.sprite >= 0 ? sprites[static_cast<std::size_t>(offer.sprite)] : std::string();
    // The window is gone when the flight lands: the grant keeps what it needs by value.
    auto landed = [offer, level] {
        // The role is fetched again, because it may have changed or gone during the flight.
        RoleComponent* owner = GameManager::Role();
        if (owner != nullptr && offer.prop != LevelProps::None) {
            int stock = 0;
            switch (offer.prop) {
            // The inner assignment keeps the new total, so the setter and the report below get the
            // same number. The last case is the rocket, as None was ruled out above.
            case LevelProps::Bomb: owner->SetBoomCount(stock = owner->BoomCount() + BoughtCount); break;
            case LevelProps::Nectar: owner->SetPaintCount(stock = owner->PaintCount() + BoughtCount); break;
            case LevelProps::Laser: owner->SetHLaserCount(stock = owner->HLaserCount() + BoughtCount); break;
            default: owner->SetVLaserCount(stock = owner->VLaserCount() + BoughtCount); break;
            }
            EventBus::Instance().PostEvent<LevelProps>(Events::ID_PROP_CHANGED, offer.prop);
            Analytics::Get().SendToolGet("coin_buy", static_cast<int>(offer.prop), BoughtCount, stock);
        }
        Analytics::Get().BuyProp(level, offer.which, 1);
    };
    session->StartPropAnimation(_mode, sprite, landed);
}

// Closes once; later calls return early, so the report is sent a single time. It passes on the
// last out-of-coins state, which SetSkill or BuySkill left behind.
void UIBuySkillDialogLogic::Close() {
    if (m_closed) {
        return;
    }
    m_closed = true;
    if (!isVirate) {
        Haptic();
    }
    Analytics::Get().BuyPropDialogClosed(LevelNumber(), _tool, _outCoin);
    CloseWindow();
}

void UIBuySkillDialogLogic::OpenShop() {
    Haptic();
    // The result is ignored here, unlike in BuySkill: no shortage is announced when the shop does
    // not open.
    WindowNeighbours::OpenShop();
}

void UIBuySkillDialogLogic::OnUnload() {
    LogicBase::OnUnload();
    // Assigning an empty connection lets go of the gold listener, so UpdateGoldCount is no longer
    // called for this window.
    m_gold = {};
}

void UIBuySkillDialogLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIBuySkillDialogLogic>(
        "UIBuySkillDialogLogic", [](UIBuySkillDialogLogic& l, engine::LayoutFields& f) {
            LayoutNodes::Bind(l, f,
                              {
                                  {"closeBtn", &UIBuySkillDialogLogic::closeBtn},
                                  {"okBtn", &UIBuySkillDialogLogic::okBtn},
                                  {"_SkillImage", &UIBuySkillDialogLogic::_SkillImage},
                                  {"_SkillDescription", &UIBuySkillDialogLogic::_SkillDescription},
                                  {"_SkillDescriptionHard", &UIBuySkillDialogLogic::_SkillDescriptionHard},
                                  {"_SkillDescroptionSuper", &UIBuySkillDialogLogic::_SkillDescroptionSuper},
                                  {"_Title", &UIBuySkillDialogLogic::_Title},
                                  {"_TitleHard", &UIBuySkillDialogLogic::_TitleHard},
                                  {"_TitleSuper", &UIBuySkillDialogLogic::_TitleSuper},
                                  {"goldCount", &UIBuySkillDialogLogic::goldCount},
                                  {"goldBtn", &UIBuySkillDialogLogic::goldBtn},
                                  {"skillCount", &UIBuySkillDialogLogic::skillCount},
                                  {"skillCountHard", &UIBuySkillDialogLogic::skillCountHard},
                                  {"skillCountSuper", &UIBuySkillDialogLogic::skillCountSuper},
                                  {"_GoldText", &UIBuySkillDialogLogic::_GoldText},
                                  {"_switchesImage", &UIBuySkillDialogLogic::_switchesImage},
                              });
            const nlohmann::json& names = f.Raw("sprites");
            if (names.is_array()) {
                // Bounded by both lengths: extra names in the layout are ignored, and missing ones
                // leave their entries empty. An entry that is not a string makes get throw.
                for (std::size_t i = 0; i < l.sprites.size() && i < names.size(); ++i) {
                    l.sprites[i] = names[i].get<std::string>();
                }
            }
        });
}

// Leaving without paying is the close button here, and it counts as declining because nothing is
// given.
LogicBase::Answer UIBuySkillDialogLogic::PayingNothingAnswer() { return AnswerBy(AnswerKind::Decline, closeBtn.Get()); }

} // namespace game::ui
