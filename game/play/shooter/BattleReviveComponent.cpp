/*
 * Plays the give-back effect, waits, passes the bullet count to the callback and then retires the
 * object through the pool's recycler, or destroys it where none is set.
 */
#include "game/play/shooter/BattleReviveComponent.h"

#include "engine/media/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/PlayServices.h"
#include "game/play/shooter/PlayPools.h"
#include "runtime/async/CoroutineAwaiter.h"

namespace game {

engine::Task<> BattleReviveComponent::PlayBulletBattleRevive(std::function<void(int)> callback, int count) {
    engine::Handle<BattleReviveComponent> self(this);
    if (auto* animator = gameObject()->GetComponentInChildren<engine::Animator>(); animator != nullptr) {
        animator->Play(StateName);
    }
    co_await runtime::CoroutineExtensions::GetAwaiter(Components::Handler::DelayScaled(Duration));
    // Runs before the handle check, so the count is handed on even if the component was destroyed
    // during the wait; no member is touched until that check.
    if (callback) {
        callback(count);
    }
    if (self.Get() == nullptr) {
        co_return;
    }
    if (PlayPools* pools = hooks::Call(play::PlayServices::Get().ObjectPools);
        pools != nullptr && pools->RecycleBattleRevive) {
        pools->RecycleBattleRevive(this);
    } else {
        engine::Object::Destroy(gameObject());
    }
}

} // namespace game
