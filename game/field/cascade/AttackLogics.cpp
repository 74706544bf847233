/*
 * Chooses which bubbles the self-aiming strikes hit. A breadth-first colour search supplies the
 * groups, a row scan supplies the hanging bubbles, and the pickers combine these with random
 * draws, falling back to looser rules when a stricter one finds nothing. The fire-power and meteor
 * pickers are single instances that remember between calls whose turn it is and how many releases
 * the round has had, so the result depends on earlier calls. The weighted pickers keep no state of
 * their own and read the attack marks held by LoopManager.
 */
#include "game/field/cascade/AttackLogics.h"

#include "engine/core/ResetRegistry.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldRandom.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/bubbles/BubbleState.h"
#include "game/field/cascade/AttackWeightRegistry.h"
#include "game/field/cascade/LoopManager.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace game {

namespace {

bool Hangs(const BubbleComponent& bubble) { return BubbleStateExtension::Active(bubble.State); }
bool Simple(const BubbleComponent& bubble) { return BubbleColorExtension::SimpleColorBubble(bubble.ColorType); }
bool HasFirePower(const BubbleComponent& bubble) { return bubble.ContainsDecorator(BubbleDecorator::FirePower); }
bool HasMeteor(const BubbleComponent& bubble) { return bubble.ContainsAttachment(BubbleAttachment::BURNING_METEOR); }

BubbleComponent* RandomPick(const BubbleTable& table, const BubbleTable::Filter& rule) {
    std::vector<BubbleComponent*> picked = table.RandomBubbleImpl(1, rule);
    return picked.empty() ? nullptr : picked.front();
}

/// The hanging bubbles of the rows from `firstRow` down, row by row, column by column.
template <typename Visit>
void ScanRows(const BubbleTable& table, int firstRow, Visit visit) {
    // A negative first row is raised to 0, and a first row at or past the end visits nothing.
    for (int row = std::max(0, firstRow); row < table.Count(); ++row) {
        for (BubbleComponent* bubble : table[row]) {
            if (bubble != nullptr && !bubble->IsDestroyed() && Hangs(*bubble)) {
                visit(*bubble);
            }
        }
    }
}

// Picks a target with a chance proportional to its weight. Weights 2, 3 and 5 give a total of 10:
// a draw of 0 or 1 takes the first, 2 to 4 the second and 5 to 9 the third. The total must be the
// sum of the weights, since a larger one could let the draw run past the end and return nullptr.
BubbleComponent* DrawWeighted(const std::vector<AttackTarget>& targets, int total) {
    const int r = FieldRandom::Range(0, total);
    int sum = 0;
    for (const AttackTarget& target : targets) {
        sum += target.Weight;
        if (sum > r) {
            return target.Bubble;
        }
    }
    return nullptr;
}

} // namespace

// Groups.

IntSet AttackConnectionLogic::GetConnections(const BubbleTable& table, int id, int targetColor, int startRow,
                                             int rowCount) {
    IntSet group;
    const int size = std::max(0, rowCount - startRow) * CellExtension::Columns;
    std::vector<char> visited(static_cast<std::size_t>(size), 0);
    // The visited table covers only the rows searched, so cell ids are shifted by the first row's
    // id before they index it. A cell outside those rows falls below 0 or at or above size, and is
    // skipped before the table is read.
    const int base = startRow * CellExtension::Columns;
    auto index = [&](int cell) { return cell - base; };
    if (index(id) >= 0 && index(id) < size) {
        // Marking the start cell beforehand keeps a neighbour from adding it back, which is why a
        // bubble with no matching neighbour gives an empty group.
        visited[static_cast<std::size_t>(index(id))] = 1;
    }
    const auto colour = static_cast<BubbleColor>(targetColor);
    std::vector<int> wave{id};
    std::vector<int> next;
    while (!wave.empty()) {
        for (int cell : wave) {
            for (int near : BubbleExtension::GetNeighbors(CellExtension::Row(cell), CellExtension::Column(cell))) {
                const int at = index(near);
                if (at < 0 || at >= size || visited[static_cast<std::size_t>(at)] != 0) {
                    continue;
                }
                // Marked before the colour test, so a rejected cell is not looked up again from
                // another side. Rejected cells are not expanded either, so the search cannot pass
                // through them.
                visited[static_cast<std::size_t>(at)] = 1;
                const BubbleComponent* bubble = table.GetBubble(near);
                if (bubble != nullptr && !bubble->HasFlag(BubbleFlags::MetalState) &&
                    bubble->ColorType != BubbleColor::PAINT && bubble->CompareColorValue(colour)) {
                    group.Add(near);
                    next.push_back(near);
                }
            }
        }
        wave.swap(next);
        next.clear();
    }
    return group;
}

IntSet AttackConnectionLogic::GetConnectionSetInScreen(const BubbleTable& table, int id, int targetColor) {
    return GetConnections(table, id, targetColor, table.FirstVisibleRow(), table.Count());
}

namespace {

/// Each same-coloured group of simple bubbles on screen once, in scan order of its first bubble.
template <typename Visit>
void ForEachScreenGroup(const BubbleTable& table, Visit visit) {
    IntSet seen;
    ScanRows(table, table.FirstVisibleRow(), [&](BubbleComponent& bubble) {
        if (seen.Contains(bubble.ID)) {
            return;
        }
        seen.Add(bubble.ID);
        if (!Simple(bubble)) {
            return;
        }
        const IntSet group =
            AttackConnectionLogic::GetConnectionSetInScreen(table, bubble.ID, static_cast<int>(bubble.ColorType));
        // Marking the members keeps the scan from reporting the same group again from another of
        // its bubbles. The group handed on lacks the bubble it was found from, so a lone bubble
        // hands on an empty group.
        for (int cell : group) {
            seen.Add(cell);
        }
        visit(group);
    });
}

} // namespace

std::vector<std::vector<int>> AttackConnectionLogic::GetMaxConnections(const BubbleTable& table, int maxCache) {
    std::vector<std::vector<int>> held;
    if (maxCache <= 0) {
        return held;
    }
    ForEachScreenGroup(table, [&](const IntSet& group) {
        if (static_cast<int>(held.size()) < maxCache) {
            held.push_back(group.Items());
            return;
        }
        // Once the list is full, a newcomer replaces the smallest held group only if it is
        // strictly larger. With room for two, group sizes 0, 3 and 1 arriving in that order end as
        // 1 and 3.
        auto smallest = std::min_element(held.begin(), held.end(),
                                         [](const auto& a, const auto& b) { return a.size() < b.size(); });
        if (static_cast<std::size_t>(group.Count()) > smallest->size()) {
            *smallest = group.Items();
        }
    });
    // The marks are taken out after the sizes were compared, so a group that won its place by size
    // can come back smaller, or empty.
    for (auto& group : held) {
        LoopManager::Instance().ClearUpAttackRemarks(&group);
    }
    return held;
}

std::vector<int> AttackConnectionLogic::GetMaxConnections(const BubbleTable& table) {
    std::vector<int> kept;
    ForEachScreenGroup(table, [&](const IntSet& group) {
        // Strictly larger: among equal groups the first found stays.
        if (static_cast<std::size_t>(group.Count()) > kept.size()) {
            kept = group.Items();
        }
    });
    LoopManager::Instance().ClearUpAttackRemarks(&kept);
    return kept;
}

// Returns nullptr when no simple bubble has a matching neighbour, and also when the cells of the
// largest group are all marked; a smaller unmarked group is not tried then.
BubbleComponent* AttackConnectionLogic::SelectMaxConnectionSet(const BubbleTable& table) {
    const std::vector<int> group = GetMaxConnections(table);
    if (group.empty()) {
        return nullptr;
    }
    return table.GetBubble(group[static_cast<std::size_t>(FieldRandom::Range(0, static_cast<int>(group.size())))]);
}

// Fire power.

FirePowerAttackLogic& FirePowerAttackLogic::Instance() {
    static FirePowerAttackLogic logic;
    return logic;
}

namespace {
const engine::ResetOnce resetFirePowerAttackLogic{"game::FirePowerAttackLogic",
                                                  [] { FirePowerAttackLogic::Instance().ResetForTests(); }};
} // namespace

BubbleComponent* FirePowerAttackLogic::GetTarget(const BubbleTable& table) {
    // With a count of 0 or 1 the flag makes the calls alternate: a fire-power hit raises it, the
    // next call skips this branch and lowers it. When no fire-power bubble is found the flag stays
    // down, so the following call looks again.
    if (!_firePowerAttack && _concurrentFirePower <= 1) {
        if (BubbleComponent* other =
                RandomPick(table, [](const BubbleComponent& b) { return Simple(b) && HasFirePower(b); })) {
            _firePowerAttack = true;
            return other;
        }
    }
    _firePowerAttack = false;
    const auto quiet = [&table](const BubbleComponent& b) {
        if (!Simple(b) || HasFirePower(b)) {
            return false;
        }
        // Each bubble tested costs a full group search. The group does not contain the bubble
        // itself, so its own fire power had to be checked separately above.
        for (int cell : AttackConnectionLogic::GetConnectionSetInScreen(table, b.ID, static_cast<int>(b.ColorType))) {
            const BubbleComponent* member = table.GetBubble(cell);
            if (member != nullptr && (HasMeteor(*member) || HasFirePower(*member))) {
                return false;
            }
        }
        return true;
    };
    if (BubbleComponent* target = RandomPick(table, quiet)) {
        return target;
    }
    // With no quiet bubble left the rule is dropped altogether, so the colour and fire-power
    // conditions no longer apply; the result is nullptr if the table has nothing to offer.
    return RandomPick(table, {});
}

// Meteor.

MeteorAttackLogic& MeteorAttackLogic::Instance() {
    static MeteorAttackLogic logic;
    return logic;
}

namespace {
const engine::ResetOnce resetMeteorAttackLogic{"game::MeteorAttackLogic",
                                               [] { MeteorAttackLogic::Instance().ResetForTests(); }};
} // namespace

BubbleComponent* MeteorAttackLogic::GetTarget(const BubbleTable& table) {
    if (BubbleComponent* iced =
            RandomPick(table, [](const BubbleComponent& b) { return b.ContainsAttachment(BubbleAttachment::ICE); })) {
        // Ice is served whatever the release count says, and lowering the flag means that the
        // first call without ice may aim at a burning meteor again.
        _meteorAttack = false;
        return iced;
    }
    if (!_meteorAttack && _concurrentMeteor <= 1) {
        if (BubbleComponent* other = RandomPick(table, HasMeteor)) {
            _meteorAttack = true;
            return other;
        }
    }
    _meteorAttack = false;
    const auto quiet = [&table](const BubbleComponent& b) {
        if (!Simple(b) || HasMeteor(b)) {
            return false;
        }
        // Quiet is judged here by distance and not by colour: a meteor or fire power within the
        // two-tile neighbourhood rules the bubble out even if its colour differs.
        for (int cell : BubbleExtension::GetTwoTilesNeighbours(b.Row(), b.Column())) {
            const BubbleComponent* near = table.GetBubble(cell);
            if (near != nullptr && (HasMeteor(*near) || HasFirePower(*near))) {
                return false;
            }
        }
        return true;
    };
    if (BubbleComponent* target = RandomPick(table, quiet)) {
        return target;
    }
    // The last resort still asks for a simple colour, so a board without one gives nullptr.
    return RandomPick(table, Simple);
}

// Weighted pick.

WeightAttackLogic& WeightAttackLogic::Instance() {
    static WeightAttackLogic logic;
    return logic;
}

BubbleComponent* WeightAttackLogic::GetTarget(const BubbleTable& table) {
    const int first = table.FirstVisibleRow();
    // With rows hidden above, the two top rows on screen are left out.
    const int from = first > 0 ? first + 2 : first;
    std::vector<BubbleComponent*> candidates;
    std::vector<AttackTarget> targets;
    int total = 0;
    const LoopManager& loop = LoopManager::Instance();
    ScanRows(table, from, [&](BubbleComponent& bubble) {
        // Every scanned bubble is kept for the final random pick, even one that is marked or has
        // no weight; only the weighted list is filtered.
        candidates.push_back(&bubble);
        const int weight = AttackWeightRegistry::GetWeight(&bubble);
        if (!loop.IsAttackMarked(bubble.ID) && weight > 0) {
            targets.emplace_back(&bubble, weight);
            total += weight;
        }
    });
    if (!targets.empty()) {
        return DrawWeighted(targets, total);
    }
    // The group search starts at the first visible row, so the two-row skip does not apply to it.
    if (BubbleComponent* group = AttackConnectionLogic::SelectMaxConnectionSet(table)) {
        return group;
    }
    if (candidates.empty()) {
        return nullptr;
    }
    return candidates[static_cast<std::size_t>(FieldRandom::Range(0, static_cast<int>(candidates.size())))];
}

// Three targets.

ThreeShootAttackLogic& ThreeShootAttackLogic::Instance() {
    static ThreeShootAttackLogic logic;
    return logic;
}

std::array<BubbleComponent*, 3> ThreeShootAttackLogic::GetTarget(const BubbleTable& table) {
    std::array<BubbleComponent*, 3> slots{};
    std::size_t filled = 0;
    std::vector<BubbleComponent*> candidates;
    std::vector<AttackTarget> targets;
    int total = 0;
    LoopManager& loop = LoopManager::Instance();
    ScanRows(table, table.FirstVisibleRow(), [&](BubbleComponent& bubble) {
        candidates.push_back(&bubble);
        const int weight = AttackWeightRegistry::GetWeight(&bubble);
        if (!loop.IsAttackMarked(bubble.ID) && weight > 0) {
            targets.emplace_back(&bubble, weight);
            total += weight;
        }
    });
    auto dropCandidate = [&candidates](const BubbleComponent* bubble) {
        candidates.erase(std::remove(candidates.begin(), candidates.end(), bubble), candidates.end());
    };
    // Draws without replacement. Each pick takes its weight off the total, so after the 3 is drawn
    // from 2, 3 and 5 the next draw is out of 7. The total must stay equal to the weights left, or
    // a draw could match nothing and the loop might not end.
    while (!targets.empty() && filled < slots.size()) {
        const int r = FieldRandom::Range(0, total);
        int sum = 0;
        for (auto at = targets.begin(); at != targets.end(); ++at) {
            sum += at->Weight;
            if (sum > r) {
                slots[filled++] = at->Bubble;
                dropCandidate(at->Bubble);
                total -= at->Weight;
                targets.erase(at);
                // Erasing invalidates the iterator, so the walk has to stop here and start afresh
                // with a new draw.
                break;
            }
        }
    }
    if (filled == slots.size()) {
        return slots;
    }
    for (std::vector<int>& group :
         AttackConnectionLogic::GetMaxConnections(table, static_cast<int>(slots.size() - filled))) {
        if (group.empty()) {
            continue;
        }
        // The whole group is marked, not just the bubble drawn, so later group searches that strip
        // marked cells leave it out.
        for (int cell : group) {
            loop.MarkAttackTarget(cell);
        }
        BubbleComponent* found = nullptr;
        // Draws at random and discards cells that are empty or no longer hanging until one fits.
        // If none does, the slot is used up with nullptr.
        while (!group.empty()) {
            const auto drawn = static_cast<std::size_t>(FieldRandom::Range(0, static_cast<int>(group.size())));
            BubbleComponent* bubble = table.GetBubble(group[drawn]);
            if (bubble != nullptr && Hangs(*bubble)) {
                found = bubble;
                break;
            }
            group.erase(group.begin() + static_cast<std::ptrdiff_t>(drawn));
        }
        slots[filled++] = found;
        dropCandidate(found);
        if (filled == slots.size()) {
            return slots;
        }
    }
    // The picks made above were removed from the candidates, so this fill does not repeat them. If
    // the candidates run out, the remaining slots keep their initial nullptr.
    while (filled < slots.size() && !candidates.empty()) {
        const auto drawn = static_cast<std::size_t>(FieldRandom::Range(0, static_cast<int>(candidates.size())));
        slots[filled++] = candidates[drawn];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(drawn));
    }
    return slots;
}

void CountConcurrentRelease(LoopExplosionTarget target) {
    // The pickers compare this count with 1, so two releases before the round's reset stop them
    // from aiming at their own kind.
    if (target == LoopExplosionTarget::FirePower) {
        FirePowerAttackLogic::Instance().OnReleased();
    } else if (target == LoopExplosionTarget::Meteor) {
        MeteorAttackLogic::Instance().OnReleased();
    }
}

} // namespace game
