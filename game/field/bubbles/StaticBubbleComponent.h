#pragma once

#include "game/field/bubbles/BubbleComponent.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

/// A bubble of a kind without behaviour of its own (the simple colours, paint, stone, treasure,
/// random, chinaware, mud bottle, the small coins and two-colour bubbles): one shared template, a
/// sprite per kind, one shared pool.
class StaticBubbleComponent : public BubbleComponent {
public:
    /// Recolours the bubble: RANDOM becomes a random simple colour; a colour of 0 with a second
    /// colour makes the second colour the kind. Colour-following attachments take the new kind.
    void SetBubbleColor(BubbleColor color, BubbleColor composeColor, bool isSetSprite);
    /// Redraws the sprite: none without a kind, the gem picture for a gem bubble, the two-colour
    /// picture with a second colour, else the kind's picture.
    void SetRenderSprite(BubbleColor composeColor);
    /// The decorators of a plain bubble being set up, at the bubble: its gem when the cell carries
    /// one (the gem of the bubble's colour), then its colour's effect when the colour has one.
    /// Nothing without the play's pools.
    void InitDecorators();
    /// The sprite renderer on the bubble's own object, or nullptr.
    engine::SpriteRenderer* Render() const;

    bool OnSkill(int skill, int argument) override;
    void RecycleBubble() override;
    void OnInitialized(IBubblePools* pool) override;
    void SetAlpha(float alpha) override;
    void PlayBoomAnimation(bool silent, int turnInRound) override;

    /// Back in its pool (or released) since the last initialisation.
    bool Recycled() const noexcept { return _recycled; }

private:
    bool _recycled = false;
};

} // namespace game
