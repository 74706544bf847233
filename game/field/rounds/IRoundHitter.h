#pragma once

namespace game {

class BubbleTable;
class LoopTransaction;

/// A bubble that acts when a shot reaches its seat (the RoundReady stage), if it lies in a visible row.
class IRoundHitter {
public:
    virtual void OnRoundHit(LoopTransaction& transaction, BubbleTable& table) = 0;

protected:
    ~IRoundHitter() = default;
};

} // namespace game
