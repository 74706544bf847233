#pragma once

#include "engine/scene/Object.h"
#include "game/field/bubbles/DynamicBubbleComponent.h"
#include "game/field/rounds/RoundDispatcher.h"
#include "game/foundation/signals/Semaphore.h"

#include <memory>

namespace engine {
class SpriteRenderer;
}

namespace game {

/// A bubble that shows "+1" or "−1" and switches after every shot (PostEffect), visible or not,
/// while its object is enabled. `isAdd()` is what its follow operator gives when it bursts: one
/// more or one fewer of the level's counter (bullets or gold). A cell placed with the
/// AddSubtractState flag starts at −1.
class NumberBubble : public DynamicBubbleComponent {
public:
    static constexpr const char* AddName = "+1";
    static constexpr const char* SubName = "-1";

    ~NumberBubble() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnInitialized(IBubblePools* pool) override;

    SemaphorePtr Dispatch(RoundLifecycle stage);
    /// Shows "+1" exactly when it adds, "-1" exactly when it does not.
    void UpdateState();
    bool isAdd() const noexcept { return _isAdd; }
    const RoundDispatcher& Dispatcher() const noexcept { return *_dispatcher; }

protected:
    explicit NumberBubble(const char* dispatcherName);

private:
    engine::Handle<engine::SpriteRenderer> add;
    engine::Handle<engine::SpriteRenderer> sub;
    std::unique_ptr<RoundDispatcher> _dispatcher;
    bool _isAdd = true;
};

/// BULLET_NUM: ±1 bullet when it bursts.
class BulletNumBubble final : public NumberBubble {
public:
    static constexpr const char* DispatcherName = "BulletNumBubble";
    BulletNumBubble() : NumberBubble(DispatcherName) {}
};

/// GOLD_NUM: ±1 gold when it bursts.
class GoldNumBubble final : public NumberBubble {
public:
    static constexpr const char* DispatcherName = "GoldNumBubble";
    GoldNumBubble() : NumberBubble(DispatcherName) {}
};

/// The multi-shot kind: its dispatcher answers every stage at once and is never registered, so it
/// has no effect of its own.
class MultiShotBubble final : public DynamicBubbleComponent {
public:
    static constexpr const char* DispatcherName = "MultiShotBubble";

    ~MultiShotBubble() override;
    void OnInitialized(IBubblePools* pool) override;
    SemaphorePtr Dispatch(RoundLifecycle stage);

private:
    std::unique_ptr<RoundDispatcher> _dispatcher;
};

} // namespace game
