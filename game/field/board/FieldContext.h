#pragma once

#include "game/foundation/hub/Session.h"

namespace game {

class BubbleTable;
class LoopTransaction;

/// What the field logic reads of the level play: its table and its ceiling row. The level play sets
/// them when a level loads and clears them when it ends; the services of the layers above are
/// FieldServices.
class FieldContext {
public:
    /// The table of the current play, or nullptr outside a level.
    static BubbleTable* CurrentTable() noexcept { return s_currentTable; }
    static void SetCurrentTable(BubbleTable* table) noexcept { s_currentTable = table; }

    /// The transaction of the default chain of the cascade's current loop, or nullptr when no
    /// loop runs.
    static LoopTransaction* CurrentTransaction();

    /// No play, no flag.
    static void Reset() noexcept;

    /// The level play's `Session::isIgnoreOneLine` (row 0 of the layout is empty, so row 1 is the
    /// ceiling) as the row the field's ceiling sits in (0 or 1).
    static int IgnoredRows() noexcept { return Session::isIgnoreOneLine ? 1 : 0; }

private:
    static BubbleTable* s_currentTable;
};

} // namespace game
