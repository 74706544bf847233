#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/foundation/board/ShooterMode.h"
#include "game/foundation/hub/BackDispatchers.h"

#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game::ui {

/// A buy panel for one booster placed in a scene, the older form of the buy-booster window: same
/// prices and grants. Nothing in the game places one. While enabled it holds the back key, which
/// closes it. Main thread only.
class SkillBusiness : public engine::Behaviour, public IBackDispatcher {
public:
    engine::Handle<engine::Image> _SkillImage;
    engine::Handle<engine::Text> _SkillDescription;
    engine::Handle<engine::Text> _Title;
    engine::Handle<engine::Text> goldCount;
    engine::Handle<engine::Text> _GoldText;

    /// Shows the booster of the mode with its picture, price and texts, and reports the panel shown.
    void SetSkill(ShooterMode mode, const std::string& sprite);
    /// The buy button: closes the panel, then buys.
    void BuySkill();
    /// Opens the shop without enough coins; else takes the price and flies the booster to its button.
    void StartPurchase();
    /// The flight landed: the booster's stock grows by the bought count.
    void BuySkillCompleted();
    /// Reports the close and releases the panel's object.
    void Close();
    bool HandleBackDispatch() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    ShooterMode Mode() const noexcept { return _mode; }
    int SkillGold() const noexcept { return skillGold; }
    const std::string& Tool() const noexcept { return _tool; }
    bool OutCoin() const noexcept { return _outCoin; }

    static void RegisterLayoutKind();

private:
    ShooterMode _mode = ShooterMode::Default;
    int skillGold = 0;
    std::string _tool;
    bool _outCoin = false;
    bool m_registered = false;
};

} // namespace game::ui
