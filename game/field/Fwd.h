#pragma once

// The field types other libraries name without needing their definitions.

#include <cstdint>

namespace game {

class BubbleComponent;
class BubbleTable;
class RowData;
class IHittable;
class INeighborParasitic;
enum class BubbleState : std::int32_t;
enum class HitAngle : std::int32_t;
enum class Arrow : std::int32_t;
enum class Eliminate : std::int32_t;

namespace Algorithm {
class BubbleNode;
class ChainRing;
class RoundResult;
class TableAlgorithm;
template <typename T>
class Node;
} // namespace Algorithm

} // namespace game
