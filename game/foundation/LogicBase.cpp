/*
 * Closes a window by the name in its data, empty before Load.
 */
#include "game/foundation/LogicBase.h"

#include "game/foundation/FoundationServices.h"

namespace game {

void LogicBase::CloseWindow() { hooks::Call(FoundationServices::Get().CloseWindow, m_data ? m_data->uiName : std::string()); }

} // namespace game
