/*
 * Declares the game's shared types without defining them, so a header that only points or refers
 * to them need not include their definitions.
 */
#pragma once

#include <cstdint>

namespace game {

// With the underlying type fixed, these enums are complete here and can be held by value; each
// definition must repeat the same type or the build fails.
enum class BubbleColor : std::int32_t;
enum class BubbleStyle : std::int32_t;
enum class BubbleAttachment : std::int32_t;
enum class BubbleDecorator : std::int32_t;
enum class BubbleFlags : std::int32_t;
enum class BubbleProp : std::int32_t;
enum class BubbleTreasure : std::int32_t;
enum class LevelProps : std::int32_t;
enum class ExperimentGroup : std::int32_t;
enum class GameState : std::int32_t;
enum class LevelMode : std::int32_t;

struct BubbleData;
struct BubbleCell;
struct TaichiBubble;
struct Events;
struct Level;
struct GameSettings;
struct ShakeSettings;
struct ShakeConfig;

class BitArray;
class IntSet;
class EventBus;
class EventConnection;
class ScopedEventConnection;
class ExperimentModule;
class BaseBehaviour;
class AutomicParticleSystemOwner;
class SceneObjectRelease;
class CollectionRecycler;
class Recycles;
class GameManager;
class GameData;
class RoleComponent;
class GUIHandler;
class Session;
class ILoopManager;
class BackDispatchers;
class IBackDispatcher;
class IGameAnalytics;
class Language;
class Locale;
class VibratorHelper;
class BubblesManager;
class ShakeManager;

template <typename T>
class Recycler;
template <typename Signature>
class Delegate;

namespace Playground {
// Must stay inside Playground: declared directly in game it would be a different type.
struct DebutData;
}

} // namespace game
