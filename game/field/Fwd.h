#pragma once

// The field types other libraries name without needing their definitions.

#include <cstdint>

namespace game {

class BubbleComponent;
class BubbleLoop;
class BubbleTable;
class Chain;
class ChainPool;
class DynamicBubbleComponent;
class FieldSession;
class IAttachmentHandle;
class IBubbleDecorator;
class IBubblePools;
class LoopManager;
class LoopTransaction;
class StaticBubbleComponent;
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
