#include "game/effects/Install.h"

#include "engine/core/ProcessState.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/follow/BigCoinBubbles.h"
#include "game/effects/follow/FollowOperators.h"
#include "game/effects/follow/QuickSandBubble.h"
#include "game/effects/hud/CancelLine.h"
#include "game/effects/pools/BuyPropFlyComponent.h"
#include "game/effects/pools/CollectComponent.h"
#include "game/effects/pools/EliminateExplosion.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/effects/skills/PaintSkillAction.h"
#include "game/field/FieldServices.h"
#include "game/foundation/hub/SceneObjectRelease.h"
#include "game/play/PlayServices.h"
#include "game/play/shooter/ISelectionPool.h"
#include "runtime/core/Installation.h"

#include <functional>
#include <utility>

namespace game {

namespace {

/// The markers of the play's pool manager, for the aim track; none without a current play.
class PlaySelectionPool final : public ISelectionPool {
public:
    engine::SceneObject* RetrieveSelection() override {
        ObjectPoolManager* pools = EffectsContext::PoolManager();
        return pools != nullptr ? pools->RetrieveSelection() : nullptr;
    }
    void RecycleSelection(engine::SceneObject* marker) override {
        if (ObjectPoolManager* pools = EffectsContext::PoolManager(); pools != nullptr) {
            pools->RecycleSelection(marker);
        } else {
            engine::Object::Destroy(marker);
        }
    }
};

engine::ProcessState<hooks::Installation> installed{"game::effects::Install"};

void Fill() {
    FieldServices& field = FieldServices::Get();
    // Without a current play the pools are out of reach: a bubble going back is released.
    field.Pools = []() -> IBubblePools* { return EffectsContext::PoolManager(); };
    field.RetrieveTrail = []() -> engine::SceneObject* {
        ObjectPoolManager* pool = EffectsContext::PoolManager();
        return pool != nullptr ? pool->RetrieveFallingTrail() : nullptr;
    };
    field.RecycleTrail = [](engine::SceneObject* trail) {
        if (ObjectPoolManager* pool = EffectsContext::PoolManager(); pool != nullptr) {
            pool->RecycleFallingTrail(trail);
        } else {
            SceneObjectRelease::RemoveSceneObject(trail);
        }
    };
    field.PlayCollected = [](engine::Vector3 at) {
        if (ObjectPoolManager* pool = EffectsContext::PoolManager(); pool != nullptr) {
            if (CollectComponent* effect = pool->RetrieveFallingCollected(); effect != nullptr) {
                effect->Play(at);
            }
        }
    };
    // A bubble burst by an eliminating effect shows that effect's pooled explosion where it was.
    field.PlayEliminate = [](ExplosionEffect effect, engine::Vector3 at) {
        ObjectPoolManager* pool = EffectsContext::PoolManager();
        if (EliminateExplosion* explosion = pool != nullptr ? pool->RetrieveEliminate(effect) : nullptr) {
            explosion->Play(at);
        }
    };
    // What a bubble does when it bursts: the operators of its kind and of what it carries.
    field.AttachFollowOperators = [](BubbleComponent& bubble) { FollowOperators::Attach(bubble); };
    // The cascade's paint on a PAINT bubble.
    field.PaintSkill = [](BubbleComponent& bubble, int colour) {
        return PaintSkillAction::Instance().DoSkill(bubble, colour);
    };
    play::PlayServices& play = play::PlayServices::Get();
    // The play objects' record of the manager serving the play, whether or not a session runs.
    play.ObjectPools = []() -> PlayPools* { return ObjectPoolManager::ServingPlayPools(); };
    // The bought booster's flight into its button; without a pool or a flight the callback runs at once.
    play.PlayBuyPropFlayAnimation = [](LevelProps prop, std::function<void()> callback) {
        ObjectPoolManager* pools = EffectsContext::PoolManager();
        BuyPropFlyComponent* flight = pools != nullptr ? pools->RetrieveBuyPropFlay() : nullptr;
        if (flight == nullptr) {
            hooks::Call(callback);
            return;
        }
        flight->PlayBuyPropFlayAnimation(static_cast<int>(prop), std::move(callback));
    };
    // The aim track's cell markers come from the current play's pools.
    play.SelectionPool = []() -> ISelectionPool* {
        static PlaySelectionPool pool;
        return EffectsContext::PoolManager() != nullptr ? &pool : nullptr;
    };
    // Whether the cancel hint is still offered is read from the stored count at every level entry.
    play.CancelLineEnterGame = [] { CancelLine::EnterGame(); };
    // The coin level's big coin and the quick sand's swallow of a shot that matched nothing.
    InstallBigCoinSeams();
    InstallQuickSandSeams();
}

} // namespace

namespace effects {

void Install() { installed->Fill(&Fill); }

void Uninstall() { installed->Clear(); }

} // namespace effects

} // namespace game
