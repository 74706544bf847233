#include "game/field/FieldContext.h"

namespace game {

BubbleTable* FieldContext::s_currentTable = nullptr;
FieldContext::RemoveBubbleHook FieldContext::s_removeBubble = nullptr;
FieldContext::TransactionHook FieldContext::s_currentTransaction = nullptr;

void FieldContext::Reset() noexcept {
    Session::isIgnoreOneLine = false;
    s_currentTable = nullptr;
    s_removeBubble = nullptr;
    s_currentTransaction = nullptr;
}

} // namespace game
