#pragma once

#include "game/effects/attachments/AttachmentHandle.h"

namespace game {

// The handle class of every attachment kind with its answers to the bubble's questions. The kinds'
// own reactions (hits, sounds, splashes, re-location, round-stage work) build on these classes.

class IceAttachment : public AttachmentHandle {
public:
    using AttachmentHandle::AttachmentHandle;
    bool IsFallingRecycle() const override { return false; }
    bool IsBoomInterrupted() const override { return true; }
    BubbleAttachment Type() const override { return BubbleAttachment::ICE; }
};

class MeshAttachment : public AttachmentHandle {
public:
    using AttachmentHandle::AttachmentHandle;
    bool IsFallingRecycle() const override { return true; }
    bool IsBoomInterrupted() const override { return false; }
    BubbleAttachment Type() const override { return BubbleAttachment::MESH; }
};

class SnowAttachment : public AttachmentHandle {
public:
    using AttachmentHandle::AttachmentHandle;
    bool IsFallingRecycle() const override { return true; }
    bool IsBoomInterrupted() const override { return false; }
    BubbleAttachment Type() const override { return BubbleAttachment::SNOW; }
};

class NestAttachment : public AttachmentHandle {
public:
    using AttachmentHandle::AttachmentHandle;
    bool IsFallingRecycle() const override { return true; }
    bool IsBoomInterrupted() const override { return false; }
    BubbleAttachment Type() const override { return BubbleAttachment::NEST; }
};

class BurningMeteorAttachment : public AttachmentHandle {
public:
    using AttachmentHandle::AttachmentHandle;
    bool IsFallingRecycle() const override { return false; }
    bool IsBoomInterrupted() const override { return false; }
    BubbleAttachment Type() const override { return BubbleAttachment::BURNING_METEOR; }
};

class MudAttachment : public AttachmentHandle {
public:
    using AttachmentHandle::AttachmentHandle;
    bool IsFallingRecycle() const override { return false; }
    bool IsBoomInterrupted() const override { return false; }
    BubbleAttachment Type() const override { return BubbleAttachment::MUD; }
};

class TreeHoleAttachment : public AttachmentHandle {
public:
    using AttachmentHandle::AttachmentHandle;
    bool IsFallingRecycle() const override { return true; }
    bool IsBoomInterrupted() const override { return false; }
    BubbleAttachment Type() const override { return BubbleAttachment::TREE_HOLE; }
};

class CanaryAttachment : public AttachmentHandle {
public:
    using AttachmentHandle::AttachmentHandle;
    bool IsFallingRecycle() const override { return true; }
    bool IsBoomInterrupted() const override { return false; }
    BubbleAttachment Type() const override { return BubbleAttachment::CANARY; }
};

/// A shell that is closed or open; only a closed shell stops an explosion.
class MetalAttachment : public AttachmentHandle {
public:
    using AttachmentHandle::AttachmentHandle;
    /// Takes the shell's state from the bubble's MetalState flag.
    void OnAttachToBubble() override;
    bool IsFallingRecycle() const override { return true; }
    bool IsBoomInterrupted() const override { return _interrupted; }
    BubbleAttachment Type() const override { return BubbleAttachment::METAL; }

protected:
    bool _interrupted = false; ///< closed
};

class VineAttachment : public AttachmentHandle {
public:
    using AttachmentHandle::AttachmentHandle;
    bool IsFallingRecycle() const override { return true; }
    bool IsBoomInterrupted() const override { return false; }
    BubbleAttachment Type() const override { return BubbleAttachment::VINE; }
};

class MembraneAttachment : public AttachmentHandle {
public:
    using AttachmentHandle::AttachmentHandle;
    bool IsFallingRecycle() const override { return true; }
    bool IsBoomInterrupted() const override { return false; }
    BubbleAttachment Type() const override { return BubbleAttachment::MEMBRANE; }
};

} // namespace game
