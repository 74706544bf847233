#include "game/play/session/Session.h"

#include "game/play/shooter/BubbleShooter.h"

namespace game::play {

void Session::CheckGameState() {}
void Session::SwitchGameState() {}
void Session::OnVictory() {}
void Session::OnDefeat() {}
void Session::OnReceiveSkipEvent() {}
void Session::Recovery(int /*count*/) {}
void Session::Retry() {}
void Session::NextLevel(bool /*isNext*/) {}
void Session::HomeBack() {}
void Session::HomeBacked() {}

} // namespace game::play
