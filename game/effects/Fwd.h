#pragma once

// The effects types other libraries name without needing their definitions.

namespace game {

class EffectsContext;
class ObjectPoolManager;
struct ObjectPoolSettings;
class AttachmentHandle;
class BubbleExploseComponent;
class ExploseComponent;
class AttachExploseComponent;
class CollectComponent;
class DropComponent;
class NestActiveEffect;

} // namespace game
