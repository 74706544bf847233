/*
 * Holds the process-wide links from the field logic to the running play: the table, three hooks
 * and a set of optional services. Each service call checks its own function and does nothing when
 * that is unset.
 */
#include "game/field/FieldContext.h"

#include <utility>

namespace game {

BubbleTable* FieldContext::s_currentTable = nullptr;
FieldContext::RemoveBubbleHook FieldContext::s_removeBubble = nullptr;
FieldContext::TransactionHook FieldContext::s_currentTransaction = nullptr;
FieldContext::PoolsHook FieldContext::s_pools = nullptr;

BubbleServices& FieldContext::Services() noexcept {
    // Built on the first call, so it is ready even for static initialisers that run early.
    static BubbleServices services;
    return services;
}

// Replaces the whole set: a function left empty in the new one is switched off, not kept.
void FieldContext::SetBubbleServices(BubbleServices services) { Services() = std::move(services); }

void FieldContext::AttachFollowOperators(BubbleComponent& bubble) {
    if (Services().AttachFollowOperators) {
        Services().AttachFollowOperators(bubble);
    }
}

void FieldContext::AddTaskCount(int count, EnumTaskType kind) {
    if (Services().AddTaskCount) {
        Services().AddTaskCount(count, kind);
    }
}

void FieldContext::OnBubbleExplose(BubbleColor colour, int turnInRound) {
    if (Services().OnBubbleExplose) {
        Services().OnBubbleExplose(colour, turnInRound);
    }
}

void FieldContext::OnCoinExplose(IBubbleExplose& effect) {
    if (Services().OnCoinExplose) {
        Services().OnCoinExplose(effect);
    }
}

bool FieldContext::PaintSkill(BubbleComponent& bubble, int argument) {
    return Services().PaintSkill ? Services().PaintSkill(bubble, argument) : false;
}

void FieldContext::Reset() noexcept {
    // This flag belongs to Session, but IgnoredRows reads it, so it must not carry over into the
    // next play.
    Session::isIgnoreOneLine = false;
    s_currentTable = nullptr;
    s_removeBubble = nullptr;
    s_currentTransaction = nullptr;
    s_pools = nullptr;
    Services() = BubbleServices{};
}

} // namespace game
