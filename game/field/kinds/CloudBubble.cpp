/*
 * Runs a bubble with two animated children, a cloud and a bird, whose covered state flips with
 * each round effect. `_cloudState` decides which way the cloud's change clip plays, whether a
 * falling bubble leaves a copy behind and whether a burst dissolves the cloud. A burst has two
 * parts: PlayBoomAnimation scores and starts the death clip, then a timer calls BaseBoomAnimation.
 * The timers hold engine handles and test them on firing, since the objects may be gone by then.
 */
#include "game/field/kinds/CloudBubble.h"

#include "engine/media/Animation.h"
#include "engine/scene/SceneObject.h"
#include "game/field/FieldServices.h"
#include "game/field/bubbles/IBubblePools.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/timers/Handler.h"

#include <algorithm>

namespace game {

namespace {

using Components::Handler;

engine::Animation* AnimationOf(engine::SceneObject* object, const char* name) {
    engine::SceneObject* child = object != nullptr ? object->FindChild(name) : nullptr;
    return child != nullptr ? child->GetComponent<engine::Animation>() : nullptr;
}

void PlayClip(const engine::Handle<engine::Animation>& animation, const char* clip) {
    if (engine::Animation* a = animation.Get(); a != nullptr) {
        a->Play(clip);
    }
}

/// Sets the state's time (unless negative) and speed, then plays from there.
void PlayState(const engine::Handle<engine::Animation>& animation, const char* clip, float time, float speed,
               bool atEnd = false) {
    engine::Animation* a = animation.Get();
    engine::AnimationState* state = a != nullptr ? (*a)[clip] : nullptr;
    if (state == nullptr) {
        return;
    }
    state->time = atEnd ? state->length() : time;
    state->speed = speed;
    a->PlayFromState(clip);
}

/// An effect from the pools that goes back after `seconds` of real time.
void ReturnLater(float seconds, engine::SceneObject* effect, bool killed, std::function<void()> then) {
    engine::Handle<engine::SceneObject> held(effect);
    Handler::Delay(seconds, [held, killed, then = std::move(then)] {
        // Runs first, even without an effect: a null effect leaves the handle empty, yet the bird
        // must still go back to its flying clip.
        then();
        engine::SceneObject* object = held.Get();
        if (object == nullptr) {
            return;
        }
        // The pools are looked up again when the timer fires. `killed` has to match the pool the
        // effect was taken from.
        IBubblePools* pools = hooks::Call(FieldServices::Get().Pools);
        if (pools == nullptr) {
            engine::Object::Destroy(object);
        } else if (killed) {
            pools->RecycleBubbleKilled(BubbleColor::CLOUD, object);
        } else {
            pools->RecycleBubbleSkill(BubbleColor::CLOUD, object);
        }
    });
}

} // namespace

void CloudBubble::Awake() {
    DynamicBubbleComponent::Awake();
    cloudAnimation = AnimationOf(gameObject(), CloudName);
    birdAnimation = AnimationOf(gameObject(), BirdName);
}

void CloudBubble::OnInitialized(IBubblePools* pool) {
    DynamicBubbleComponent::OnInitialized(pool);
    // The same object can be initialised again after a burst, so the state of its last life is
    // cleared before the cell's flag sets the cover.
    _isDie = false;
    _silentBurst = false;
    _cloudState = HasFlag(BubbleFlags::CloudState);
    PlayBirdFly();
    if (_cloudState) {
        CloudIdle();
    } else {
        CloudHide(false);
    }
}

float CloudBubble::Length(const engine::Handle<engine::Animation>& animation, const char* clip) const {
    engine::Animation* a = animation.Get();
    engine::AnimationState* state = a != nullptr ? (*a)[clip] : nullptr;
    // A missing clip counts as 0 s, so a wait built on it ends without delay.
    return state != nullptr ? state->length() : 0.0f;
}

void CloudBubble::PlayBirdFly() { PlayClip(birdAnimation, SquareStandby); }
void CloudBubble::CloudIdle() { PlayClip(cloudAnimation, CloudStandby); }

void CloudBubble::CloudHide(bool animate) {
    if (animate) {
        PlayState(cloudAnimation, CloudChange, 0, 2);
        return;
    }
    engine::Animation* a = cloudAnimation.Get();
    engine::AnimationState* state = a != nullptr ? (*a)[CloudChange] : nullptr;
    if (state != nullptr) {
        // Stops playback and samples the last frame, which shows the cloud gone at once without
        // running the clip.
        a->Stop();
        state->time = state->length();
        a->SampleState(CloudChange);
    }
}

// This is hiding in reverse: the same clip starts at its end and runs at speed -2.
void CloudBubble::CloudShow() { PlayState(cloudAnimation, CloudChange, 0, -2, true); }
void CloudBubble::PlayBirdChange() { PlayState(birdAnimation, SquareChange, 0, 2); }
void CloudBubble::PlayBirdDie() { PlayState(birdAnimation, SquareDie, 0, 2); }

void CloudBubble::OnRoundPlayEffect(Session& /*play*/, BubbleTable& /*table*/) {
    if (_isDie) {
        return;
    }
    _cloudState = !_cloudState;
    IBubblePools* pools = hooks::Call(FieldServices::Get().Pools);
    engine::Handle<CloudBubble> self(this);
    auto fly = [self] {
        // A bird that started dying during the wait keeps its death clip.
        if (CloudBubble* cloud = self.Get(); cloud != nullptr && !cloud->_isDie) {
            cloud->PlayBirdFly();
        }
    };
    // The change clips play at speed 2, so a 1 s clip is over in 0.5 s.
    const float birdHalf = Length(birdAnimation, SquareChange) / 2;
    if (_cloudState) {
        CloudShow();
        PlayBirdChange();
        engine::SceneObject* effect = pools != nullptr ? pools->RetrieveBubbleSkill(BubbleColor::CLOUD) : nullptr;
        if (effect != nullptr) {
            effect->SetPosition(WorldPosition());
        }
        // Covering waits for the slower child: with a 1.2 s cloud clip and a 0.8 s bird clip,
        // max(0.6, 0.4) gives 0.6 s. Uncovering waits for the bird alone.
        ReturnLater(std::max(Length(cloudAnimation, CloudChange) / 2, birdHalf), effect, false, fly);
    } else {
        CloudHide(true);
        PlayBirdChange();
        engine::SceneObject* effect = pools != nullptr ? pools->RetrieveBubbleKilled(BubbleColor::CLOUD) : nullptr;
        if (effect != nullptr) {
            effect->SetPosition(WorldPosition());
        }
        ReturnLater(birdHalf, effect, true, fly);
    }
}

bool CloudBubble::StartFalling(int fallingStreak) {
    if (!DynamicBubbleComponent::StartFalling(fallingStreak)) {
        return false;
    }
    engine::Animation* cloud = cloudAnimation.Get();
    if (_cloudState && cloud != nullptr && (*cloud)[CloudChange] != nullptr) {
        // The cloud stays behind, dissolving, while the bubble falls.
        engine::SceneObject* source = cloud->gameObject();
        // A separate object carries the dissolve, because the cloud is a child of the bubble and
        // would fall with it.
        engine::SceneObject* copy = engine::SceneObject::Create(source->name());
        copy->SetPosition(WorldPosition());
        copy->localScale = source->localScale;
        auto* animation = copy->AddComponent<engine::Animation>();
        const engine::AnimationState& change = *(*cloud)[CloudChange];
        animation->AddClip(change.clip, CloudChange);
        engine::AnimationState* state = (*animation)[CloudChange];
        state->time = 0;
        state->speed = 2;
        animation->PlayFromState(CloudChange);
        engine::Handle<engine::SceneObject> held(copy);
        Handler::Delay(change.length(), [held] {
            if (engine::SceneObject* object = held.Get(); object != nullptr) {
                engine::Object::Destroy(object);
            }
        });
        // With the copy on show, the bubble's own cloud jumps to its hidden frame.
        CloudHide(false);
    }
    _cloudState = false;
    return true;
}

// Virtual calls end here. PlayBoomAnimation scores by naming the base method, so the score does
// not come from both places.
void CloudBubble::Explosion(bool /*falling*/, bool /*silent*/, int /*score*/, int /*turnInRound*/) {}

void CloudBubble::PlayBoomAnimation(bool silent, int /*turnInRound*/) {
    if (_isDie) {
        return;
    }
    // Set before anything plays: a second call then returns early, and the round effect no longer
    // flips the cloud.
    _isDie = true;
    _silentBurst = silent;
    if (_cloudState) {
        PlayState(cloudAnimation, CloudChange, 0, 1);
    }
    PlayBirdDie();
    // A silent burst (its eliminating effect shows its own) still scores and goes back to its
    // pool; it only stays quiet.
    DynamicBubbleComponent::Explosion(false, silent, -1, -1);
    engine::Handle<CloudBubble> self(this);
    Handler::Delay(Length(birdAnimation, SquareDie), [self] {
        // OnInitialized clears `_isDie`, so the timer of an earlier burst leaves a reused bubble
        // alone.
        if (CloudBubble* cloud = self.Get(); cloud != nullptr && cloud->_isDie) {
            cloud->BaseBoomAnimation();
        }
    });
}

void CloudBubble::BaseBoomAnimation() {
    // Names the base method, since the override would return at once with `_isDie` set.
    DynamicBubbleComponent::PlayBoomAnimation(_silentBurst, -1);
    if (!_silentBurst) {
        VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    }
}

void CloudBubble::BaseExplosion() { DynamicBubbleComponent::Explosion(false, false, -1, -1); }

} // namespace game
