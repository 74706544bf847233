#include "game/play/session/Session.h"

#include "game/play/shooter/BubbleShooter.h"

namespace game::play {

void Session::OnCombSuccessive(bool /*skill*/) {}
void Session::ShowCombSuccessive() {}
void Session::InterruptedComb() {}
void Session::ClearRocketComb() {}
void Session::ClearBombComb() {}
void Session::BombFillAmount(int /*count*/) {}
bool Session::TestBombCollected(int count) const { return count + _guideCount >= 20; }
void Session::ShowWaveAnimationOnNotMatches(BubbleComponent& /*bubble*/, engine::Vector3 /*bulletDir*/) {}
bool Session::NearbyHurrience(int /*id*/) const { return false; }
void Session::RewardBulletAnimation() {}

} // namespace game::play
