#pragma once

#include "game/play/boosters/SkillController.h"

namespace game {

/// The bomb booster: it flies to the landing seat and bursts every explosable bubble within two
/// cells of it, in one ring.
class BombController final : public SkillController {
public:
    /// Game-time seconds of the entry animation before the bomb is armed.
    static constexpr float EntrySeconds = 0.6f;

    BombController() : SkillController(BubbleProp::Bomb, 1, true) {}

    /// `id` is the landing seat; without one the bomb explodes where it ended and bursts nothing.
    void DoSkill(play::Session* session, int id, AsyncSemaphorePtr semaphore) override;
    /// The explosion: its sound, its particles, a heavy haptic; hidden again after 0.8 s.
    void PlaySkillEffect();
    /// Fills `result` with one ring: the present, explosable bubbles of the cell and of the cells
    /// one and two steps from it (19 cells at most).
    static void OnSkill(play::Session& session, Algorithm::RoundResult& result, int id);

protected:
    engine::Routine EntryRoutine(std::function<void()> action) override;
};

} // namespace game
