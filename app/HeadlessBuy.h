#pragma once

#include <iosfwd>
#include <string>

namespace engine {
class Engine;
}

namespace game::app {

/// Buys one good through the store's buy flow in a booted headless game, pressing Buy on the simulated
/// store's sheet, and prints the outcome and what was granted. Returns the exit code: 0 when the good
/// was bought, 1 when the purchase failed or what it paid for was not saved (its line says which file and
/// why, and claims no holdings), 2 (one line on stderr) when the store has no such good.
int BuyHeadless(engine::Engine& engine, const std::string& goodsId, std::ostream& out);

} // namespace game::app
