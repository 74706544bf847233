#pragma once

namespace game {

/// Points the falling animator's trail hooks at the play's pools: trails and the collected effect
/// come from the registered pool manager while a play is current. The level play calls it once.
void InstallFallingTrailPools();

} // namespace game
