/*
 * Sorts same-coloured neighbouring bubbles into groups and recolours level data to move the number
 * of groups towards a wanted change. A census has to come first: it fills connections, orphans and
 * colorSet through AddConnection, and ChangeConnection works on those lists. A negative change
 * merges singles and then groups into neighbouring colours; a positive one splits groups by
 * recolouring some of their cells. Each recolouring is written to the level data and to the
 * returned list of changes, while the lists of groups are adjusted along the way so that the next
 * pick sees the new layout.
 */
#include "game/play/difficulty/ConnectionController.h"

#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldRandom.h"
#include "game/field/board/RowData.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/common/QuenmarkLog.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string>

namespace game::play {

namespace {

constexpr int NestBit = static_cast<int>(BubbleAttachment::NEST);

// The low eight bits hold the first colour, the next three the second: 0x0302 reads as first 2,
// second 3. A comparison of the whole `colors` value with a plain colour therefore fails for a
// two-coloured cell.
int Primary(const BubbleData& d) noexcept { return d.colors & 0xFF; }
int Second(const BubbleData& d) noexcept { return (d.colors >> 8) & 0x7; }
// This range also keeps a colour inside the eight-slot vote arrays, where slot 0 stays unused.
bool Plain(int color) noexcept { return color >= 1 && color <= 7; }
bool Nest(const BubbleData& d) noexcept { return (d.attachments & NestBit) != 0; }

/// The neighbours of a cell (bottom-left, bottom-right, left, right, top-left, top-right) whose
/// ids lie in the array.
template <typename Visit>
void ForInRange(int id, int len, Visit&& visit) {
    for (int n : BubbleExtension::GetNeighbors(CellExtension::Row(id), CellExtension::Column(id))) {
        if (n >= 0 && n < len) {
            visit(n);
        }
    }
}

/// The colour with the fewest votes among those with at least one (ties: the lower number); -1
/// when none has a vote.
int FewestVoted(const std::array<int, 8>& votes) {
    // With three votes for colour 2 and one each for 5 and 6 the answer is 5.
    int chosen = -1;
    for (int c = 1; c <= 7; ++c) {
        if (votes[static_cast<std::size_t>(c)] > 0 &&
            (chosen < 0 || votes[static_cast<std::size_t>(c)] < votes[static_cast<std::size_t>(chosen)])) {
            chosen = c;
        }
    }
    Quenmark::Log::I("[v1.2.1Dynamic]In Find neighbor color, minIndex is " + std::to_string(chosen));
    return chosen;
}

/// A group among all but the last (the only one when there is one).
std::size_t PickGroup(std::size_t count) {
    // The upper bound is exclusive, so five groups give an index from 0 to 3. The callers make
    // sure that the list is not empty.
    return static_cast<std::size_t>(FieldRandom::Range(0, static_cast<int>(count) - 1));
}

/// The colours of the census in creation order without the excluded ones.
std::vector<int> Candidates(const std::vector<std::pair<int, int>>& colorSet, const std::vector<int>& excluded) {
    std::vector<int> out;
    // The total is not looked at, so a colour whose count has fallen to 0 is still offered.
    for (const auto& [color, total] : colorSet) {
        if (std::find(excluded.begin(), excluded.end(), color) == excluded.end()) {
            out.push_back(color);
        }
    }
    return out;
}

/// The breadth-first census fill shared by level data and the live field. `At(id)` answers
/// whether a cell is present and, when so, its colour and NEST mark; `Neighbours(id, visit)`
/// lists the neighbours the fill may reach.
template <typename At, typename Neighbours>
void Census(ConnectionController& census, int len, At&& at, Neighbours&& neighbours) {
    // A cell is marked once it belongs to a group or can never start one. Cells are tried in
    // rising order, so each group is created at its lowest id.
    std::vector<char> visited(static_cast<std::size_t>(std::max(len, 0)), 0);
    auto mark = [&](int id) { visited[static_cast<std::size_t>(id)] = 1; };
    for (int id = 0; id < len; ++id) {
        if (visited[static_cast<std::size_t>(id)] != 0) {
            continue;
        }
        int color = 0;
        bool nest = false;
        if (!at(id, color, nest)) {
            continue;
        }
        if (!Plain(color) || nest) {
            mark(id);
            continue;
        }
        DynamicConnection group;
        group.color = color;
        group.AddBubble(id);
        mark(id);
        std::deque<int> queue;
        // A cell may enter the queue several times through different neighbours; the visited test
        // after the pop drops the repeats.
        neighbours(id, [&](int n) { queue.push_back(n); });
        while (!queue.empty()) {
            const int n = queue.front();
            queue.pop_front();
            if (visited[static_cast<std::size_t>(n)] != 0) {
                continue;
            }
            int c = 0;
            bool isNest = false;
            if (!at(n, c, isNest)) {
                continue;
            }
            // In a row coloured 2, 2, 3 the fill from the first cell takes the second and passes
            // the third, which later starts its own group.
            if (Plain(c) && c != color) {
                continue; // left unmarked: another group takes it
            }
            mark(n);
            // A cell without a plain colour, or one of the same colour with a NEST, is marked but
            // neither joins the group nor passes the fill on to its neighbours.
            if (Plain(c) && !isNest) {
                group.AddBubble(n);
                neighbours(n, [&](int m) { queue.push_back(m); });
            }
        }
        census.AddConnection(std::move(group));
    }
}

} // namespace

DynamicConnection* ConnectionController::AddConnection(DynamicConnection conn) {
    // colorSet holds one entry per colour with its number of cells: groups of 3 and 2 cells in
    // colour 4 make the entry 4, 5. The count has to be read before `conn` is moved below.
    auto found = std::find_if(colorSet.begin(), colorSet.end(), [&](const auto& e) { return e.first == conn.color; });
    if (found == colorSet.end()) {
        colorSet.emplace_back(conn.color, conn.Count());
    } else {
        found->second += conn.Count();
    }
    // The lists hold raw pointers into m_owned. Each group has its own allocation, so those
    // pointers stay valid when the vector grows. Two cells or more go to connections, a single
    // cell to orphans.
    m_owned.push_back(std::make_unique<DynamicConnection>(std::move(conn)));
    DynamicConnection* added = m_owned.back().get();
    (added->Count() >= 2 ? connections : orphans).push_back(added);
    return added;
}

namespace {
// Takes a group off its list and its cells off the colour's total. The group itself stays owned,
// so a caller may go on using its pointer; a group that is not on the list changes nothing, so a
// repeated removal does not subtract twice.
void Unlist(std::vector<DynamicConnection*>& list, DynamicConnection* conn,
            std::vector<std::pair<int, int>>& colorSet) {
    auto found = std::find(list.begin(), list.end(), conn);
    if (found == list.end()) {
        return;
    }
    list.erase(found);
    for (auto& [color, total] : colorSet) {
        if (color == conn->color) {
            total -= conn->Count();
        }
    }
}
} // namespace

void ConnectionController::RemoveConnection(DynamicConnection* conn) { Unlist(connections, conn, colorSet); }

void ConnectionController::RemoveOrphan(DynamicConnection* orphan) { Unlist(orphans, orphan, colorSet); }

void ConnectionController::Reset() {
    colorSet.clear();
    connections.clear();
    orphans.clear();
    // IDConnections may still name groups: they stay owned until the census goes.
}

// Searches the two lists and not m_owned, so a removed group is no longer found although it still
// exists.
DynamicConnection* ConnectionController::FindConnectionByID(int id) const {
    for (DynamicConnection* conn : connections) {
        if (conn->Contains(id)) {
            return conn;
        }
    }
    for (DynamicConnection* conn : orphans) {
        if (conn->Contains(id)) {
            return conn;
        }
    }
    return nullptr;
}

// 0 stands both for a colour that was never counted and for one whose count has dropped to 0;
// HasColor tells the two apart.
int ConnectionController::ColorTotal(int color) const noexcept {
    for (const auto& [c, total] : colorSet) {
        if (c == color) {
            return total;
        }
    }
    return 0;
}

namespace {
bool HasColor(const std::vector<std::pair<int, int>>& colorSet, int color) {
    return std::any_of(colorSet.begin(), colorSet.end(), [&](const auto& e) { return e.first == color; });
}
} // namespace

// Adds to the lists as they are: a second census without a Reset in between would count its groups
// twice. Every cell of level data is treated as present, and one without a plain colour is passed
// over by the fill.
void ConnectionController::CensusOfLevelData(std::span<const BubbleData> datas) {
    const int len = static_cast<int>(datas.size());
    Quenmark::Log::I("[v1.2.1Dynamic]level bubbles length is " + std::to_string(len));
    Census(
        *this, len,
        [&](int id, int& color, bool& nest) {
            const BubbleData& d = datas[static_cast<std::size_t>(id)];
            color = Primary(d);
            nest = Nest(d);
            return true;
        },
        [&](int id, auto&& visit) { ForInRange(id, len, visit); });
}

void ConnectionController::CensusOfTable(const BubbleTable& table) {
    // Ids run row by row, so the rows times the cells per row bound every id.
    const int len = table.Count() * RowData::Count;
    Census(
        *this, len,
        [&](int id, int& color, bool& nest) {
            const BubbleComponent* bubble = table.GetBubble(id);
            // An empty place is reported as absent, so it starts no group and the fill does not
            // cross it.
            if (bubble == nullptr) {
                return false;
            }
            color = static_cast<int>(bubble->ColorType);
            nest = bubble->ContainsAttachment(BubbleAttachment::NEST);
            return true;
        },
        [&](int id, auto&& visit) {
            for (int n : BubbleExtension::GetNeighbors(CellExtension::Row(id), CellExtension::Column(id))) {
                if (n >= 0 && n < len) { // outside the field there is no bubble
                    visit(n);
                }
            }
        });
}

// Regroups the cells of a group after some of them were recoloured, and adds each part to the
// lists. The caller must have removed the old group first, or its cells would be counted twice.
// Unlike the census, this fill compares first colours and ignores NEST, and it may run beyond
// `members` into neighbouring cells of the same colour.
int ConnectionController::CalculateLocalConnection(std::span<const BubbleData> bubbles,
                                                   const std::vector<int>& members) {
    const int len = static_cast<int>(bubbles.size());
    std::vector<char> visited(bubbles.size(), 0);
    int total = 0;
    for (int member : members) {
        if (member < 0 || member >= len || visited[static_cast<std::size_t>(member)] != 0) {
            continue;
        }
        visited[static_cast<std::size_t>(member)] = 1;
        DynamicConnection group;
        group.color = Primary(bubbles[static_cast<std::size_t>(member)]);
        group.AddBubble(member);
        std::deque<int> queue;
        ForInRange(member, len, [&](int n) { queue.push_back(n); });
        while (!queue.empty()) {
            const int n = queue.front();
            queue.pop_front();
            if (visited[static_cast<std::size_t>(n)] != 0 ||
                Primary(bubbles[static_cast<std::size_t>(n)]) != group.color) {
                continue;
            }
            visited[static_cast<std::size_t>(n)] = 1;
            group.AddBubble(n);
            ForInRange(n, len, [&](int m) { queue.push_back(m); });
        }
        // A single weighs 2 and a larger part 1, the same weights the merges use. A group of five
        // that loses one cell at its edge becomes a group of four and a single: 1 + 2 = 3.
        total += group.Count() < 2 ? 2 : 1;
        AddConnection(std::move(group));
    }
    return total;
}

namespace {

/// The cells a change of the census recolours, and the changes made so far.
struct Recolouring {
    std::span<BubbleData> datas;
    std::vector<ConnectionController::Change>& changes;

    int Len() const noexcept { return static_cast<int>(datas.size()); }
    BubbleData& Cell(int id) const { return datas[static_cast<std::size_t>(id)]; }
    // Writes both places together, so the list and the level data stay in step. A cell recoloured
    // twice is listed twice, in order.
    void Recolour(int id, int color) const {
        changes.emplace_back(id, color);
        BubbleExtension::SetColor(datas, id, color);
    }
    /// A neighbour whose colour counts: plain, no NEST.
    bool Votable(int n) const { return Plain(Primary(Cell(n))) && !Nest(Cell(n)); }
};

void LogColours(const std::vector<std::pair<int, int>>& colorSet) {
    std::string colours = "[v1.2.1Dynamic] in color set, colors are:\n";
    for (const auto& [color, total] : colorSet) {
        colours += "[" + std::to_string(color) + ", " + std::to_string(total) + "]";
    }
    Quenmark::Log::I(colours);
}

/// Singles, from the last to the first: removing the current one leaves those before it in place.
/// True once `vector` has come up to 0.
bool MergeSingles(ConnectionController& census, const Recolouring& board, int& vector) {
    const int len = board.Len();
    for (std::size_t i = census.orphans.size(); i-- > 0;) {
        DynamicConnection* single = census.orphans[i];
        // An empty group has no first cell to read below.
        if (single->Count() == 0) {
            continue;
        }
        const int id = *single->bubbles.begin();
        std::array<int, 8> votes{};
        // The votes go by first colour, but the target below needs a neighbour whose whole value
        // is that colour, so a chosen colour can still end without a target.
        ForInRange(id, len, [&](int n) {
            if (board.Votable(n)) {
                ++votes[static_cast<std::size_t>(Primary(board.Cell(n)))];
            }
        });
        // The least common neighbouring colour is taken, provided the census still counts cells of
        // it. A cell whose two colours are equal is left as it is.
        const int chosen = FewestVoted(votes);
        if (chosen < 0 || census.ColorTotal(chosen) <= 0 || !HasColor(census.colorSet, chosen) ||
            Primary(board.Cell(id)) == Second(board.Cell(id))) {
            continue;
        }
        int targetCell = -1;
        ForInRange(id, len, [&](int n) {
            if (targetCell < 0 && board.Cell(n).colors == chosen) {
                targetCell = n;
            }
        });
        DynamicConnection* target = targetCell >= 0 ? census.FindConnectionByID(targetCell) : nullptr;
        if (target == nullptr) {
            continue; // no single-colour neighbour of that colour: nothing to merge into
        }
        board.Recolour(id, chosen);
        target->AddBubble(id);
        // A single weighs 2, so its merge makes up 2: from -3 one merge leads to -1 and a second
        // to 1, which ends the work.
        vector += 2;
        census.RemoveOrphan(single);
        if (vector >= 0) {
            return true;
        }
    }
    return false;
}

/// Groups, picked at random; a board where nothing merges ends after MaxPicks picks.
void MergeGroups(ConnectionController& census, const Recolouring& board, int& vector) {
    const int len = board.Len();
    std::vector<DynamicConnection*>& connections = census.connections;
    for (int pick = 0; pick < ConnectionController::MaxPicks && !connections.empty(); ++pick) {
        DynamicConnection* group = connections[PickGroup(connections.size())];
        const std::vector<int> members = group->GetBubbles();
        std::array<int, 8> votes{};
        IntSet around;
        // Neighbours outside the group vote once per member they touch, so a cell next to two
        // members has two votes, while `around` lists it once.
        for (int member : members) {
            ForInRange(member, len, [&](int n) {
                if (!group->Contains(n) && board.Votable(n)) {
                    ++votes[static_cast<std::size_t>(Primary(board.Cell(n)))];
                    around.Add(n);
                }
            });
        }
        const int chosen = FewestVoted(votes);
        // The chosen colour must have more counted cells than the group: a group of four needs a
        // colour with at least five.
        if (chosen < 0 || !HasColor(census.colorSet, chosen) || census.ColorTotal(chosen) <= group->Count()) {
            continue;
        }
        int targetCell = -1;
        for (int n : around) {
            if (board.Cell(n).colors == chosen) {
                targetCell = n;
                break;
            }
        }
        DynamicConnection* target = targetCell >= 0 ? census.FindConnectionByID(targetCell) : nullptr;
        if (target == nullptr) {
            continue;
        }
        bool whole = true;
        for (int member : members) {
            if (Primary(board.Cell(member)) == Second(board.Cell(member))) {
                whole = false;
                break;
            }
            board.Recolour(member, chosen);
            target->AddBubble(member);
        }
        if (!whole) {
            continue;
        }
        // A group weighs 1, so from -2 two such merges are needed.
        vector += 1;
        census.RemoveConnection(group);
        if (vector >= 0) {
            return;
        }
    }
}

/// Single-cell splits of the largest group.
void SplitCells(ConnectionController& census, const Recolouring& board, int& vector) {
    const int len = board.Len();
    std::vector<DynamicConnection*>& connections = census.connections;
    // Splitting one cell off the edge of a larger group uses up 2 of the change, so a remaining 1
    // is left to SplitWalks.
    for (int pick = 0;
         pick < ConnectionController::MaxPicks && census.colorSet.size() >= 2 && !connections.empty() && vector >= 2;
         ++pick) {
        // Sorted again on each pass because a split changes the sizes; the largest group ends up
        // last.
        std::stable_sort(
            connections.begin(), connections.end(),
            [](const DynamicConnection* a, const DynamicConnection* b) { return a->Count() < b->Count(); });
        DynamicConnection* group = connections.back();
        const std::vector<int> members = group->GetBubbles();
        const int id = members[static_cast<std::size_t>(FieldRandom::Range(0, static_cast<int>(members.size())))];
        // The new colour may match neither the group nor a plain neighbour outside it, otherwise
        // the cell would join one of them and not stand alone.
        std::vector<int> excluded{group->color};
        ForInRange(id, len, [&](int n) {
            if (board.Votable(n) && !group->Contains(n)) {
                excluded.push_back(Primary(board.Cell(n)));
            }
        });
        const std::vector<int> candidates = Candidates(census.colorSet, excluded);
        // Just the first candidate is tried. When it equals the cell's second colour the pick is
        // spent, and the next one may draw another cell.
        if (candidates.empty() || candidates.front() <= 0 || candidates.front() == Second(board.Cell(id))) {
            continue;
        }
        board.Recolour(id, candidates.front());
        // The old group leaves before its parts are added; `members` was copied earlier and still
        // lists all its cells.
        census.RemoveConnection(group);
        const int total = census.CalculateLocalConnection(board.datas, members);
        Quenmark::Log::I("[v1.2.1Dynamic]本次增加单连接后局部连接数变化为：" + std::to_string(total));
        // The old group counted 1, so the gain is total - 1. Parts of 4 and 1 cells give 3, and a
        // change of 5 falls to 3. Cutting the middle of a line of five gives 1 + 1 + 2 = 4, which
        // can take a change of 2 down to -1; SplitWalks then returns at once.
        vector = vector - total + 1;
    }
}

/// Multi-cell splits: a walk of n cells inside a random group takes a colour none of its
/// neighbours has.
void SplitWalks(ConnectionController& census, const Recolouring& board, int& vector) {
    const int len = board.Len();
    std::vector<DynamicConnection*>& connections = census.connections;
    if (vector == 0 || census.colorSet.size() < 2 || vector < 1) {
        return;
    }
    for (int pick = 0; pick < ConnectionController::MaxPicks && !connections.empty() && vector >= 1; ++pick) {
        DynamicConnection* group = connections[PickGroup(connections.size())];
        const std::vector<int> members = group->GetBubbles();
        std::vector<int> excluded{group->color};
        // Every member's neighbours are excluded, since the walk may reach any cell of the group.
        for (int member : members) {
            ForInRange(member, len, [&](int n) {
                if (board.Votable(n) && !group->Contains(n)) {
                    excluded.push_back(Primary(board.Cell(n)));
                }
            });
        }
        const std::vector<int> candidates = Candidates(census.colorSet, excluded);
        if (candidates.empty() || candidates.front() <= 0) {
            continue;
        }
        const int color = candidates.front();
        // Six members give n from 0 to 3. Both 0 and 1 recolour the first cell alone, and 3 allows
        // two further steps.
        const int n = FieldRandom::Range(0, static_cast<int>(members.size()) - 2);
        int current = members[static_cast<std::size_t>(FieldRandom::Range(0, static_cast<int>(members.size())))];
        if (Second(board.Cell(current)) == color) {
            continue;
        }
        board.Recolour(current, color);
        bool finished = true;
        for (int step = 1; step < n; ++step) {
            int next = -1;
            // The ids need no range test: the group contains valid cells alone, so an id outside
            // the field fails Contains.
            for (int m : BubbleExtension::GetNeighbors(CellExtension::Row(current), CellExtension::Column(current))) {
                if (group->Contains(m)) {
                    next = m;
                    break;
                }
            }
            if (next < 0) {
                break; // the walk has nowhere to go: it ends here
            }
            if (Second(board.Cell(next)) == color) {
                finished = false;
                break;
            }
            board.Recolour(next, color);
            current = next;
        }
        if (!finished) {
            continue;
        }
        census.RemoveConnection(group);
        const int total = census.CalculateLocalConnection(board.datas, members);
        // The total goes to the log; unlike in SplitCells, a finished walk counts as 1 whatever
        // the parts are.
        Quenmark::Log::I("[v1.2.1Dynamic]本次增加多连接后局部连接数变化为：" + std::to_string(total));
        vector -= 1;
    }
}

} // namespace

// Changes `datas` in place and also returns what was changed. The wanted change may be met in part
// or overshot, since merges and splits come in steps of different size and stop when the picks or
// the suitable colours run out.
std::vector<ConnectionController::Change> ConnectionController::ChangeConnection(std::span<BubbleData> datas,
                                                                                 int vector) {
    std::vector<Change> changes;
    changes.reserve(MaxPicks);
    Quenmark::Log::I("[v1.2.1Dynamic]欲调整的连接数为：" + std::to_string(vector));
    if (vector == 0) {
        return changes;
    }
    const Recolouring board{datas, changes};
    if (vector < 0) {
        LogColours(colorSet);
        // Singles go first because each makes up 2; groups are touched when the singles did not
        // suffice.
        if (!MergeSingles(*this, board, vector)) {
            MergeGroups(*this, board, vector);
        }
        return changes;
    }
    // The coarse splits run first and the walks use up the rest: a change of 5 can go to 3 and 1
    // by two single-cell splits and to 0 by one walk.
    SplitCells(*this, board, vector);
    SplitWalks(*this, board, vector);
    return changes;
}

} // namespace game::play
