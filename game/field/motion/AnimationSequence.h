#pragma once

#include "game/field/motion/Animators.h"

#include <memory>
#include <vector>

namespace game {

/// Steps played one after another on the game manager's per-frame list. Steps that finish at once
/// run one after another within a single frame; empty slots are skipped. The sequence stays alive
/// while it plays.
class AnimationSequence : public std::enable_shared_from_this<AnimationSequence> {
public:
    explicit AnimationSequence(int size);

    /// Fills the next slot; an empty step leaves the slot empty. Appends beyond `size` are ignored.
    void Append(DoAnimator animator);
    /// Puts the sequence on the per-frame list; it leaves the list once past its last slot.
    void Play();

    int Size() const noexcept { return size; }
    int Index() const noexcept { return index; }
    int Cursor() const noexcept { return cursor; }

private:
    /// One frame; true when the sequence is over.
    bool Update();
    void SkipEmpty();

    int size;
    std::vector<DoAnimator> animators;
    int index = 0;
    int cursor = 0;
};

} // namespace game
