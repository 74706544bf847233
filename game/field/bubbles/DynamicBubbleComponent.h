#pragma once

#include "game/field/bubbles/BubbleComponent.h"

namespace game {

/// The base of the special kinds: each special colour has a template object of its own carrying
/// its behaviour class, and a pool of its own.
class DynamicBubbleComponent : public BubbleComponent {
public:
    bool OnSkill(int skill, int argument) override;
    void RecycleBubble() override;
    /// Takes the pool of its colour; throws the pools' error for a colour that is not special.
    void OnInitialized(IBubblePools* pool) override;
    void PlayBoomAnimation(bool silent, int turnInRound) override;

    /// It holds its colour's pool (from initialisation until it recycles).
    bool HasRecycler() const noexcept { return _recycler; }

private:
    // The pool is looked up again when the bubble goes back: the play's pools may be gone by then.
    bool _recycler = false;
    BubbleColor _recyclerColor{};
};

} // namespace game
