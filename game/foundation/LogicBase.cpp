#include "game/foundation/LogicBase.h"

#include "game/foundation/WindowUIManager.h"

namespace game {

void LogicBase::CloseWindow() { WindowUIManager::Instance().CloseWindow(m_data ? m_data->uiName : std::string()); }

} // namespace game
