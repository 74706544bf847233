#pragma once

#include "engine/core/Task.h"
#include "engine/scene/Vector.h"
#include "game/foundation/hub/Session.h"

namespace game {

class BubbleComponent;
class Chain;
class LoopTransaction;

/// The level play as the bubble objects and the cascade call it. The level play derives from it;
/// everything here belongs to the level play (game/play), the field only calls it. Main thread only.
class FieldSession : public Session {
public:
    /// The game manager's current play when it is one of these, else nullptr ("no level play").
    static FieldSession* Current();

    /// Empties the bubble's cell in the play's table; a gem bubble counts a gem, a counted colour
    /// lowers the count of bubbles left. The bubble object itself is not touched.
    virtual void ClearBubble(BubbleComponent& bubble) = 0;
    /// Adds the burst score for a negative `score`, the falling score otherwise.
    virtual void IncrementBubbleScore(engine::Vector3 position, int score, int id) = 0;
    /// The play's falling-combo count.
    virtual int FallingBatterCount() const = 0;
    /// Raises the falling-combo count by one; answers the new count.
    virtual int StartFalling() = 0;

    /// After a loop: bursts the anchor-cell parasitic bubbles left without neighbours on the
    /// transaction, reopening the chain when there are any.
    virtual void CheckParasitic(Chain& chain, LoopTransaction& transaction) = 0;
    /// The falling check: drops the bubbles without support, deletes the empty bottom rows, moves
    /// the board back into place and clears the loop's data-change flags.
    virtual engine::Task<void> LoopChecking(bool collected) = 0;
    /// The round stages PostEffect and EndRound, then the end of the round.
    virtual engine::Task<void> PostEffect() = 0;

protected:
    FieldSession() = default;
};

} // namespace game
