/*
 * Sets up, colours, draws and retires the bubbles that share one pool. Initialisation attaches the
 * decorators first and then runs the colour change, which settles the kind, passes it to the
 * attachments and picks the sprite. The burst path marks the state, runs the explosion and ends in
 * recycling, which clears the sprite and gives the bubble back. The recycled flag links the two
 * ends: initialisation lowers it and the return to the pool raises it.
 */
#include "game/field/bubbles/StaticBubbleComponent.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleUtils.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/IAttachmentHandle.h"
#include "game/field/bubbles/IBubbleDecorator.h"
#include "game/field/bubbles/IBubblePools.h"
#include "game/foundation/hub/SceneObjectRelease.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/settings/BubblesManager.h"

namespace game {

engine::SpriteRenderer* StaticBubbleComponent::Render() const {
    const engine::SceneObject* object = gameObject();
    return object != nullptr ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
}

void StaticBubbleComponent::OnInitialized(IBubblePools* /*pool*/) {
    _recycled = false;
    // The decorators go on before the colour is set, because SetRenderSprite looks for a Treasure
    // decorator when it chooses the picture.
    InitDecorators();
    SetBubbleColor(ColorType, ComposeColor, true);
}

void StaticBubbleComponent::InitDecorators() {
    IBubblePools* pool = hooks::Call(FieldServices::Get().Pools);
    if (pool == nullptr) {
        return;
    }
    const engine::Vector3 position = WorldPosition();
    if (TreasureBubble || ContainsDecorator(BubbleDecorator::Treasure)) {
        // The gem of the bubble's colour (DIAMOND_RED for RED and so on); none for 0.
        const int color = BubbleColorExtension::Value(ColorType);
        IBubbleDecorator* gem = color != 0 ? pool->CreateTreasure(BubbleTreasureExtension::ToTreasure(color)) : nullptr;
        if (gem != nullptr) {
            gem->Move(position);
            AddDecorator(gem);
        }
    }
    if (std::shared_ptr<IBubbleDecorator> effect = pool->BubbleEffectFromColor(ColorType); effect != nullptr) {
        effect->Move(position);
        AddDecorator(std::move(effect));
    }
}

void StaticBubbleComponent::SetBubbleColor(BubbleColor color, BubbleColor composeColor, bool isSetSprite) {
    ColorType = color == BubbleColor::RANDOM ? BubbleUtils::GetRandomBubble() : color;
    ComposeColor = composeColor;
    // The test reads the colour passed in, so a RANDOM bubble keeps its second colour. Passing 0
    // with second colour 2 stores kind 2 and no second colour, and SetRenderSprite then skips its
    // two-colour branch.
    if (color == BubbleColor{} && composeColor != BubbleColor{}) {
        ColorType = composeColor;
        ComposeColor = BubbleColor{};
    }
    // The attachments take the colour the bubble shows, not the RANDOM it was given.
    for (const auto& handle : AttachObjects()) {
        // Attachments that do not implement IColorFollow, and empty handles, give a null cast and
        // are passed over.
        if (auto* follower = dynamic_cast<IColorFollow*>(handle.get()); follower != nullptr) {
            follower->SetColor(ColorType);
        }
    }
    if (isSetSprite) {
        SetRenderSprite(ComposeColor);
    }
}

void StaticBubbleComponent::SetRenderSprite(BubbleColor composeColor) {
    engine::SpriteRenderer* render = Render();
    if (render == nullptr) {
        return;
    }
    const int color = BubbleColorExtension::Value(ColorType);
    if (color == 0) {
        render->sprite.clear();
    } else if (ContainsDecorator(BubbleDecorator::Treasure)) {
        render->sprite = BubblesManager::GetStaticSprite(BubbleColorExtension::TREASURE_VALUE);
    } else if (composeColor != BubbleColor{}) {
        // The key holds the second colour above the low eight bits: kind 3 with second colour 2
        // gives 3 + 2 * 256 = 515, while the swapped pair gives 770, so the order of the two
        // matters.
        render->sprite = BubblesManager::GetTaijiSprite(color + BubbleColorExtension::Value(composeColor) * 256);
    } else {
        render->sprite = BubblesManager::GetStaticSprite(color);
    }
}

bool StaticBubbleComponent::OnSkill(int skill, int argument) {
    return skill == static_cast<int>(BubbleSkill::Paint) &&
           hooks::Call(FieldServices::Get().PaintSkill, *this, argument);
}

void StaticBubbleComponent::SetAlpha(float alpha) {
    if (engine::SpriteRenderer* render = Render(); render != nullptr) {
        // Going back to white first drops any tint the renderer had, leaving only the opacity to
        // vary.
        render->color = engine::Color::white();
        render->color.a = alpha;
    }
}

void StaticBubbleComponent::PlayBoomAnimation(bool silent, int turnInRound) {
    if (State == BubbleState::DESTROYED) {
        return; // its burst has ended already
    }
    // Read before recycling, because once the pool has the bubble it may be set up again with
    // another kind.
    const bool chinaware = ColorType == BubbleColor::CHINAWARE;
    // Set before the explosion, so a second call, even one made while the explosion runs, returns
    // at the guard above.
    State = BubbleState::DESTROYED;
    Explosion(false, silent, -1, turnInRound);
    RecycleBubble();
    if (chinaware) {
        VibratorHelper::Haptic(VibratorHelper::HapticMode::Medium);
    }
}

void StaticBubbleComponent::RecycleBubble() {
    if (engine::SpriteRenderer* render = Render(); render != nullptr) {
        render->sprite.clear();
    }
    IBubblePools* pool = hooks::Call(FieldServices::Get().Pools);
    if (pool == nullptr) {
        SceneObjectRelease::RemoveSceneObject(gameObject());
    } else if (!_recycled) {
        // Once: a bubble recycled again (a falling end, then the level reset) stays out of the pool.
        _recycled = true;
        pool->RecycleStaticBubble(this);
    }
    // The base part runs on every call, including a repeated one for which the pool hand-over was
    // skipped.
    BubbleComponent::RecycleBubble();
}

} // namespace game
