#pragma once

namespace OrvanMediation {

/// Marks what only tests use: nothing in the game reaches it. A class carries it as a base.
struct OnlyUseByTest {};

} // namespace OrvanMediation
