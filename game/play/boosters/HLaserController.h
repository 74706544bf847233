#pragma once

#include "game/play/boosters/SkillController.h"

namespace game {

/// The horizontal laser booster: it flies to the bubble the aim hit and bursts that bubble's whole
/// row plus the cells directly above and below the hit cell, in one ring.
class HLaserController final : public SkillController {
public:
    static constexpr const char* CircleName = "Circle";
    /// Game-time seconds between the entry animations and the armed laser.
    static constexpr float EntrySeconds = 0.15f;

    HLaserController() : SkillController(BubbleProp::Laser, 2, true) {}

    /// `id` is the hit cell; without one the laser still explodes, bursts nothing and the shot
    /// counts as one without a match.
    void DoSkill(play::Session* session, int id, AsyncSemaphorePtr semaphore) override;
    /// The explosion: its sound, its particles, a heavy haptic; hidden again after 0.8 s.
    void PlaySkillEffect();
    /// Fills `result` with one ring: the present, explosable bubbles of the hit cell's row (a row
    /// the field lacks is empty) and of its neighbours in the rows above and below. Nothing, not
    /// even a ring, for `id` < 0.
    static void OnSkill(play::Session& session, Algorithm::RoundResult& result, int id);

    engine::Handle<engine::SceneObject> _entryBoomCircle;

protected:
    engine::Routine EntryRoutine(std::function<void()> action) override;
    void OnFlightStarted(engine::Vector3 last) override;
    void OnObjectsMade(const PropConfig& config) override;
};

} // namespace game
