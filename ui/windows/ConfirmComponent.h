#pragma once

#include "engine/core/EngineEvent.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/foundation/hub/BackDispatchers.h"
#include "game/foundation/hub/TaskRewards.h"

#include <array>
#include <string>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace Confirm {

/// The older reward confirmation panel: a behaviour on a button object that lists rewards with
/// plain labels and a gold picture that grows with the amount, and closes itself when tapped.
/// Taps are ignored for its first 0.5 s of game time; the back key is taken all along. Whoever
/// shows it fills it before its first frame.
class ConfirmComponent : public engine::Behaviour, public game::IBackDispatcher {
public:
    static constexpr float ShownDelaySeconds = 0.5f;

    std::array<std::string, 6> goldSprites; ///< the gold pictures, smallest amount first
    engine::Handle<engine::SceneObject> goldObject;
    engine::Handle<engine::Text> goldCountTex;
    engine::Handle<engine::SceneObject> hLaserObject;
    engine::Handle<engine::Text> hLaserCountTex;
    engine::Handle<engine::SceneObject> bombObject;
    engine::Handle<engine::Text> bombCountTex;
    engine::Handle<engine::SceneObject> rainbowObject;
    engine::Handle<engine::Text> rainbowTex;
    engine::Handle<engine::SceneObject> rocketObject;
    engine::Handle<engine::Text> rocketTex;
    engine::EngineEvent<> CloseEvent;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    /// Plays the panel's animation clip, stopping every other.
    void Show();
    /// Adds one reward to its row ("X{0}" of the type's total); a gold reward also sets the gold
    /// picture by its own count. A type outside 0 to 4 throws ArgumentOutOfRangeError("type").
    void SetRewards(game::Rewards::RewardType type, int count);
    /// Ignored until shown; then releases the panel (once) and raises CloseEvent.
    void Close();
    bool HandleBackDispatch() override;
    /// The index of the gold picture for an amount: up to 10, 15, 25, 40, 80, then above.
    static int GoldImageIndex(int count);
    const std::string& GetGoldImages(int count) const { return goldSprites[GoldImageIndex(count)]; }

    bool Shown() const noexcept { return _shown; }

private:
    engine::Routine WaitShown();

    int _goldCount = 0;
    int _bombCount = 0;
    int _hLaserCount = 0;
    int _vLaserCount = 0; ///< the rockets
    int _rainbowCount = 0;
    bool _shown = false;
    bool m_closed = false;
};

} // namespace Confirm
