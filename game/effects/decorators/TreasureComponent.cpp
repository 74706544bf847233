/*
 * Runs a gem from pool to pool: taken out and dressed for its kind, carried along by its bubble,
 * then flown to the goal and handed back. SetTreasure and Move serve the carried phase; Recycle
 * switches the gem to the UI layer, starts the tween and returns while it is still running. The
 * end of the flight goes through RecycleSilent, which posts the collected event before BackToPool
 * undoes the UI layer. Outside a playing session the flight and the event are both skipped.
 */
#include "game/effects/decorators/TreasureComponent.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/FieldServices.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/SceneObjectRelease.h"
#include "game/foundation/settings/TreasuresManager.h"

#include <memory>

namespace game {

// The pool may have nothing to give, so callers must expect nullptr for a non-zero treasure as
// well.
TreasureComponent* TreasureComponent::Create(ObjectPoolManager* pool, int treasure) {
    if (treasure == 0 || pool == nullptr) {
        return nullptr;
    }
    TreasureComponent* component = pool->RetrieveTreasure();
    if (component != nullptr) {
        component->SetTreasure(treasure);
    }
    return component;
}

engine::SpriteRenderer* TreasureComponent::SpriteRenderer() {
    // Looked up on first use and again whenever the handle has gone empty; without an object the
    // result stays nullptr.
    if (_spriteRenderer.Get() == nullptr && gameObject() != nullptr) {
        _spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    }
    return _spriteRenderer.Get();
}

void TreasureComponent::SetTreasure(int treasure) {
    _silentDone = false;
    if (engine::SpriteRenderer* sprite = SpriteRenderer(); sprite != nullptr) {
        sprite->sprite = TreasuresManager::Sprite(treasure);
        if (engine::SceneObject* object = sprite->gameObject(); object != nullptr) {
            // Clears whatever position the last use left; Move has to follow to bring the gem to
            // its bubble.
            object->SetPosition({0, 0, 0});
        }
    }
    if (engine::SpriteRenderer* bg = bgSprite.Get(); bg != nullptr) {
        bg->sprite = TreasuresManager::Bg(treasure);
    }
}

void TreasureComponent::EnableUILayer() {
    if (engine::SpriteRenderer* sprite = SpriteRenderer(); sprite != nullptr) {
        sprite->sortingLayerName = UILayer;
        // Order 2 keeps the gem in front of its background, which gets 1 in the same layer.
        sprite->sortingOrder = 2;
    }
    if (engine::SpriteRenderer* bg = bgSprite.Get(); bg != nullptr) {
        bg->sortingLayerName = UILayer;
        bg->sortingOrder = 1;
        bg->SetEnabled(true);
    }
}

void TreasureComponent::DisableUILayer() {
    if (engine::SpriteRenderer* sprite = SpriteRenderer(); sprite != nullptr) {
        sprite->sortingLayerName = DefaultLayer;
        sprite->sortingOrder = -1;
    }
    if (engine::SpriteRenderer* bg = bgSprite.Get(); bg != nullptr) {
        // The background keeps its UI layer and order here; disabling it is enough, as
        // EnableUILayer sets all three again.
        bg->SetEnabled(false);
    }
}

void TreasureComponent::Move(engine::Vector3 position) {
    if (engine::SceneObject* object = gameObject(); object != nullptr) {
        object->SetPosition(position);
    }
}

void TreasureComponent::BackToPool() {
    if (ObjectPoolManager* pool = EffectsContext::PoolManager(); pool != nullptr) {
        // Must come before the hand-over, so that the next bubble to get this gem finds it in the
        // default layer.
        DisableUILayer();
        pool->RecycleTreasure(this);
    } else {
        SceneObjectRelease::RemoveSceneObject(gameObject());
    }
}

void TreasureComponent::RecycleSilent() {
    EventBus::Instance().PostEvent<>(Events::ID_GEM_COLLECTED);
    BackToPool();
}

void TreasureComponent::Recycle(bool /*animate*/) {
    GameManager* manager = GameManager::Instance();
    engine::SceneObject* object = gameObject();
    if (manager == nullptr || !manager->TheSessionPlaying() || object == nullptr) {
        BackToPool();
        return;
    }
    EnableUILayer();
    PlaySound(SoundId::TreasureFlight);
    const engine::Vector3 goal = EventBus::Instance().PostCall<engine::Vector3>(Events::CALL_GAME_LOC);
    const engine::Vector3 from = object->position();
    // Control point that bends the path: 0.33 sideways, towards x = 0 from further out, and 0.66
    // down. From (1, 2) it is (0.67, 1.34), from (-1, 2) it is (-0.67, 1.34).
    const engine::Vector3 middle{from.x <= 0 ? from.x + 0.33f : from.x - 0.33f, from.y - 0.66f, 0};

    // The flight ends once: on completion, or when a kill (a retry) stops it first.
    auto completed = std::make_shared<bool>(false);
    // The callbacks hold a handle, since the component may be destroyed while the tween runs.
    engine::Handle<TreasureComponent> self(this);
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    // Timeline: grow until 0.2 s, hold until 0.5 s, shrink until 0.7 s, where the inserted path
    // starts; it ends at 1.3 s.
    sequence.Append(engine::Tweens::ScaleTo(object, engine::Vector3{1.5f, 1.5f, 1}, 0.2f))
        .AppendInterval(0.3f)
        .Append(engine::Tweens::ScaleTo(object, engine::Vector3{1, 1, 1}, 0.2f))
        .Insert(0.7f, engine::Tweens::PathTo(object, {middle, goal}, 0.6f, engine::PathType::CatmullRom, 10)
                          .SetEase(engine::Ease::OutCirc));
    sequence.SetTarget(object)
        .OnComplete([self, completed] {
            *completed = true;
            if (TreasureComponent* treasure = self.Get(); treasure != nullptr) {
                treasure->RecycleSilent();
            }
        })
        .OnKill([self, completed] {
            TreasureComponent* treasure = self.Get();
            if (treasure == nullptr) {
                return;
            }
            if (engine::SceneObject* own = treasure->gameObject(); own != nullptr) {
                // A kill during the pulse would otherwise leave the gem enlarged for its next use.
                own->localScale = {1, 1, 1};
            }
            if (!*completed) {
                *completed = true;
                treasure->RecycleSilent();
            }
        });
}

} // namespace game
