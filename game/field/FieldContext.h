#pragma once

#include "game/foundation/BubbleColor.h"
#include "game/foundation/EnumTaskType.h"
#include "game/foundation/Session.h"

#include <functional>

namespace game {

class BubbleComponent;
class BubbleTable;
class IBubbleExplose;
class IBubblePools;
class LoopTransaction;

/// The services of other chapters that the bubble objects call. Each is optional: unset, the call
/// does nothing (a paint skill then takes no effect).
struct BubbleServices {
    /// Subscribes the follow operators of a bubble's kind and carried objects (at initialisation).
    std::function<void(BubbleComponent& bubble)> AttachFollowOperators;
    /// Adds to a daily-task counter.
    std::function<void(int count, EnumTaskType kind)> AddTaskCount;
    /// The burst sound of a colour at a cascade step.
    std::function<void(BubbleColor colour, int turnInRound)> OnBubbleExplose;
    /// A coin bubble's burst effect, for the daily challenge's list of coin effects.
    std::function<void(IBubbleExplose& effect)> OnCoinExplose;
    /// The paint skill on a bubble; true when it took effect.
    std::function<bool(BubbleComponent& bubble, int argument)> PaintSkill;
};

/// What the field logic reads of the level play and the services around it, which live in the
/// layers above. The level play fills these in when a level loads and clears them when it ends;
/// tests set them in their set-up and call Reset.
class FieldContext {
public:
    /// The table of the current play, or nullptr outside a level.
    static BubbleTable* CurrentTable() noexcept { return s_currentTable; }
    static void SetCurrentTable(BubbleTable* table) noexcept { s_currentTable = table; }

    /// The play's playground pools, or nullptr when there are none (then no level play runs, and a
    /// bubble going back is released instead of pooled). The play's pools install the hook.
    using PoolsHook = IBubblePools* (*)();
    static void SetPoolsHook(PoolsHook hook) noexcept { s_pools = hook; }
    static IBubblePools* Pools() { return s_pools != nullptr ? s_pools() : nullptr; }

    /// Reports a bubble counted by a flood-fill result to the new-player move recorder.
    using RemoveBubbleHook = void (*)(int id);
    static void SetRemoveBubbleHook(RemoveBubbleHook hook) noexcept { s_removeBubble = hook; }
    static void RemoveBubble(int id) {
        if (s_removeBubble != nullptr) {
            s_removeBubble(id);
        }
    }

    /// The transaction of the default chain of the cascade's current loop, or nullptr when no
    /// loop runs. The cascade loop installs the hook.
    using TransactionHook = LoopTransaction* (*)();
    static void SetCurrentTransactionHook(TransactionHook hook) noexcept { s_currentTransaction = hook; }
    static LoopTransaction* CurrentTransaction() {
        return s_currentTransaction != nullptr ? s_currentTransaction() : nullptr;
    }

    static void SetBubbleServices(BubbleServices services);
    static void AttachFollowOperators(BubbleComponent& bubble);
    static void AddTaskCount(int count, EnumTaskType kind);
    static void OnBubbleExplose(BubbleColor colour, int turnInRound);
    static void OnCoinExplose(IBubbleExplose& effect);
    static bool PaintSkill(BubbleComponent& bubble, int argument);

    /// No play, no flag, no hooks, no services.
    static void Reset() noexcept;

    /// The level play's `Session::isIgnoreOneLine` (row 0 of the layout is empty, so row 1 is the
    /// ceiling) as the row the field's ceiling sits in (0 or 1).
    static int IgnoredRows() noexcept { return Session::isIgnoreOneLine ? 1 : 0; }

private:
    static BubbleTable* s_currentTable;
    static RemoveBubbleHook s_removeBubble;
    static TransactionHook s_currentTransaction;
    static PoolsHook s_pools;
    static BubbleServices& Services() noexcept;
};

} // namespace game
