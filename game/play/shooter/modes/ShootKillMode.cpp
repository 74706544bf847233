/*
 * Groups the board's bubbles into clusters and runs the final strike over them. GroupClusters
 * first joins touching bubbles, then merges groups that lie close together. Shoot gives the result
 * to the controller and starts the cascade; OnArrived waits for ShootCompleted and then lets the
 * controller's DoSkill work with the signal. With no cluster the same stages run without a flight
 * and the signal is completed directly.
 */
#include "game/play/shooter/modes/ShootKillMode.h"

#include "engine/core/Dispatch.h"
#include "engine/scene/SceneObject.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/settings/Quenmark.h"
#include "game/play/PlayServices.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/modes/IShootModePlay.h"
#include "game/play/shooter/modes/ISkillController.h"
#include "game/play/shooter/modes/ShootModeStateMachine.h"

#include <cstddef>
#include <deque>
#include <set>
#include <utility>

namespace game {

namespace {

// Needs at least one id, which holds because a cluster starts with its seed. A sum of (6,3,0) over
// 3 cells gives (2,1,0).
engine::Vector3 Centre(const ShootKillBubbleCount& cluster) {
    const auto count = static_cast<float>(cluster.ids.size());
    return {cluster.allposition.x / count, cluster.allposition.y / count, cluster.allposition.z / count};
}

} // namespace

std::vector<ShootKillBubbleCount> ShootKillMode::GroupClusters(const BubbleTable& table) {
    // Seeds are gathered row by row and column by column, which fixes the order of the clusters.
    // Only simple colours can start one.
    std::vector<int> seeds;
    for (int row = 0; row < table.Count(); ++row) {
        for (int column = 0; column < CellExtension::Columns; ++column) {
            const BubbleComponent* bubble = table.LiveBubble(CellExtension::RowId(row, column));
            if (bubble != nullptr && BubbleColorExtension::SimpleColorBubble(bubble->ColorType)) {
                seeds.push_back(bubble->ID);
            }
        }
    }

    std::vector<ShootKillBubbleCount> clusters;
    std::set<int> taken;
    for (int seed : seeds) {
        // A seed that an earlier cluster has already reached does not start another.
        if (!taken.insert(seed).second) {
            continue;
        }
        ShootKillBubbleCount cluster;
        cluster.ids.push_back(seed);
        std::set<int> members{seed};
        std::deque<int> queue{seed};
        while (!queue.empty()) {
            const int id = queue.front();
            queue.pop_front();
            for (int neighbour : BubbleExtension::GetNeighbors(CellExtension::Row(id), CellExtension::Column(id))) {
                // Any live neighbour joins, whatever its colour, so special bubbles come in by
                // touching the group. The live check runs first, which keeps empty cells out of
                // members.
                if (table.LiveBubble(neighbour) == nullptr || !members.insert(neighbour).second) {
                    continue;
                }
                cluster.ids.push_back(neighbour);
                taken.insert(neighbour);
                queue.push_back(neighbour);
            }
        }
        clusters.push_back(std::move(cluster));
    }

    // Dereferences without a check: the ids come from cells found live above, and the table is not
    // changed in between.
    const auto at = [&table](int id) { return table.LiveBubble(id)->WorldPosition(); };
    // Merged groups are only flagged during the pass, so the indices i and k stay valid; they are
    // removed afterwards.
    std::vector<bool> merged(clusters.size(), false);
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        if (merged[i]) {
            continue;
        }
        ShootKillBubbleCount& cluster = clusters[i];
        cluster.allposition = {};
        for (int id : cluster.ids) {
            cluster.allposition = cluster.allposition + at(id);
        }
        cluster.position = Centre(cluster);
        for (std::size_t k = i + 1; k < clusters.size(); ++k) {
            if (merged[k]) {
                continue;
            }
            bool near = true;
            // One bubble beyond MergeDistance from the centre keeps the whole group out; a
            // distance exactly equal still counts as near.
            for (int id : clusters[k].ids) {
                if (engine::Vector3::Distance(at(id), cluster.position) > MergeDistance) {
                    near = false;
                    break;
                }
            }
            if (!near) {
                continue;
            }
            merged[k] = true;
            for (int id : clusters[k].ids) {
                cluster.ids.push_back(id);
                cluster.allposition = cluster.allposition + at(id);
            }
            // The centre moves with each merge and later groups are measured from the new one. Two
            // cells with x sum 4 have centre 2; adding a cell at x 5 makes it 9 / 3 = 3. Groups
            // already turned down are not tried again for this cluster.
            cluster.position = Centre(cluster);
        }
    }
    // Runs from the back so that an erase does not shift indices still to be visited. The test
    // comes before the decrement takes effect, so the unsigned index stops after 0.
    for (std::size_t i = clusters.size(); i-- > 0;) {
        if (merged[i]) {
            clusters.erase(clusters.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return clusters;
}

// Gives nullptr for a controller of another kind; Shoot then refuses before the cascade is
// started.
IKillController* ShootKillMode::KillController() const { return dynamic_cast<IKillController*>(Controller()); }

bool ShootKillMode::Shoot(std::vector<engine::Vector3> /*points*/) {
    BubbleShooter* shooter = Shooter();
    IKillController* controller = KillController();
    if (shooter == nullptr || controller == nullptr) {
        return false;
    }
    const BubbleTable* table = FieldContext::CurrentTable();
    std::vector<ShootKillBubbleCount> clusters =
        table != nullptr ? GroupClusters(*table) : std::vector<ShootKillBubbleCount>{};
    // Noted before the list is moved away, since both the flight and the landing depend on it.
    const bool strike = !clusters.empty();
    controller->SetBubbleIds(std::move(clusters));
    const int cell = shooter->Target().trackSeat;
    AsyncSemaphorePtr signal = AsyncSemaphore::Await();
    Play().StartLoop(signal, false);
    engine::Handle<ShootModeStateMachine> machine = MachineHandle();
    auto arrived = [machine, this, cell, signal, strike] {
        if (machine.IsAlive()) {
            OnArrived(cell, signal, strike);
        } else {
            // Without the machine no later stage would run, so the signal is completed here.
            signal->Notify();
        }
    };
    if (strike) {
        // The path is empty because the controller works from the clusters it was given, not from
        // the aimed points.
        controller->Shoot({}, Quenmark::BulletSpeed, std::move(arrived));
    } else {
        // Nothing to strike (only special bubbles are left): no flight. The landing still waits
        // for the shooter's Shooting stage, which starts once this call returns.
        Quenmark::Log::I(std::string_view("[ShootKillMode]:no cluster to strike"));
        if (engine::DispatchContext* context = engine::DispatchContext::Current(); context != nullptr) {
            context->Post(std::move(arrived));
        } else {
            arrived();
        }
    }
    return true;
}

void ShootKillMode::OnArrived(int cell, AsyncSemaphorePtr signal, bool strike) {
    BubbleShooter* shooter = Shooter();
    if (shooter == nullptr) {
        signal->Notify();
        return;
    }
    engine::Handle<ShootModeStateMachine> machine = MachineHandle();
    engine::Forget(shooter->ShootCompleted(
        [machine, this, cell, signal, strike] {
            // The machine is tested first because KillController() goes through this, which may be
            // used only while the machine lives.
            IKillController* controller = machine.IsAlive() ? KillController() : nullptr;
            if (!strike || controller == nullptr) {
                signal->Notify();
                return;
            }
            // From here the signal is the controller's to complete, once its effect at the cell is
            // done.
            controller->DoSkill(Play().GetSession(), cell, signal);
        },
        true));
}

void ShootKillMode::Enter(std::function<void()> onEnterCompleted) {
    ShowArmed(false, TrackMode::Kill);
    EnterController(std::move(onEnterCompleted));
}

} // namespace game
