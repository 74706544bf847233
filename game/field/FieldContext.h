#pragma once

#include "game/foundation/Session.h"

namespace game {

class BubbleTable;
class LoopTransaction;

/// What the field logic reads of the level play and the services around it, which live in the
/// layers above. The level play fills these in when a level loads and clears them when it ends;
/// tests set them in their set-up and call Reset.
class FieldContext {
public:
    /// The table of the current play, or nullptr outside a level.
    static BubbleTable* CurrentTable() noexcept { return s_currentTable; }
    static void SetCurrentTable(BubbleTable* table) noexcept { s_currentTable = table; }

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

    /// No play, no flag, no hooks.
    static void Reset() noexcept;

    /// The level play's `Session::isIgnoreOneLine` (row 0 of the layout is empty, so row 1 is the
    /// ceiling) as the row the field's ceiling sits in (0 or 1).
    static int IgnoredRows() noexcept { return Session::isIgnoreOneLine ? 1 : 0; }

private:
    static BubbleTable* s_currentTable;
    static RemoveBubbleHook s_removeBubble;
    static TransactionHook s_currentTransaction;
};

} // namespace game
