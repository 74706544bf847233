#pragma once

// The shared target choice of the strikes that pick a bubble for themselves (fire power, mesh,
// meteor, lightning): the same-colour group search and the pickers. Main thread only.

#include "game/foundation/common/IntSet.h"

#include <array>
#include <vector>

namespace game {

class BubbleComponent;
class BubbleTable;

/// A bubble with its attack weight.
struct AttackTarget {
    AttackTarget(BubbleComponent* bubble, int weight) : Bubble(bubble), Weight(weight) {}
    BubbleComponent* Bubble;
    int Weight;
};

/// Same-colour groups on the board.
namespace AttackConnectionLogic {

/// The cells of the group of `targetColor` around `id` within rows startRow to rowCount − 1,
/// breadth first, in the order found. Cells with MetalState or a PAINT bubble never join; the
/// start cell is not in the result.
IntSet GetConnections(const BubbleTable& table, int id, int targetColor, int startRow, int rowCount);
/// GetConnections over the rows on screen.
IntSet GetConnectionSetInScreen(const BubbleTable& table, int id, int targetColor);
/// The largest simple-colour group on screen (the first found among equals), without the cells
/// already marked as attack targets in this loop.
std::vector<int> GetMaxConnections(const BubbleTable& table);
/// Up to `maxCache` of the largest groups, each without the attack-marked cells.
std::vector<std::vector<int>> GetMaxConnections(const BubbleTable& table, int maxCache);
/// A random bubble of the largest group, or nullptr.
BubbleComponent* SelectMaxConnectionSet(const BubbleTable& table);

} // namespace AttackConnectionLogic

/// The fire-power picker: takes turns between striking another fire-power bubble and a quiet one,
/// and stops aiming at fire-power bubbles when more than one fire power is released in a round.
class FirePowerAttackLogic {
public:
    static FirePowerAttackLogic& Instance();
    BubbleComponent* GetTarget(const BubbleTable& table);
    /// The round is over.
    void ResetFirePowerData() noexcept { _concurrentFirePower = 0; }
    /// A fire-power skill is being released.
    void OnReleased() noexcept { ++_concurrentFirePower; }
    int ConcurrentFirePower() const noexcept { return _concurrentFirePower; }
    bool FirePowerAttack() const noexcept { return _firePowerAttack; }
    /// Both fields back to their start. For tests.
    void ResetForTests() noexcept { _firePowerAttack = false, _concurrentFirePower = 0; }

private:
    bool _firePowerAttack = false;
    int _concurrentFirePower = 0;
};

/// The meteor picker: iced bubbles first, then it alternates as the fire-power picker does.
class MeteorAttackLogic {
public:
    static MeteorAttackLogic& Instance();
    BubbleComponent* GetTarget(const BubbleTable& table);
    void ResetMeteorData() noexcept { _concurrentMeteor = 0; }
    void OnReleased() noexcept { ++_concurrentMeteor; }
    int ConcurrentMeteor() const noexcept { return _concurrentMeteor; }
    bool MeteorAttack() const noexcept { return _meteorAttack; }
    void ResetForTests() noexcept { _meteorAttack = false, _concurrentMeteor = 0; }

private:
    bool _meteorAttack = false;
    int _concurrentMeteor = 0;
};

/// A single weighted pick, kept for the skills that ask for one (none does yet).
class WeightAttackLogic {
public:
    static WeightAttackLogic& Instance();
    BubbleComponent* GetTarget(const BubbleTable& table);
};

/// A three-target pick, kept for the skills that ask for one (none does yet): weighted targets
/// first, then one bubble from each of the largest groups, then random ones.
class ThreeShootAttackLogic {
public:
    static ThreeShootAttackLogic& Instance();
    /// Three slots, any of which may be nullptr.
    std::array<BubbleComponent*, 3> GetTarget(const BubbleTable& table);
};

enum class LoopExplosionTarget;

/// Counts a fire-power or meteor release of the round on its picker (the loop's hang skills as they
/// are released); any other target counts nowhere.
void CountConcurrentRelease(LoopExplosionTarget target);

} // namespace game
