#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"

#include <functional>

namespace game::ui {

/// Base of the toolkit's behaviours: a cached rect transform and a delayed call.
class ComponentBehaviour : public engine::Behaviour {
public:
    /// The object's rect transform, looked up on first use and again once the cached one is gone.
    engine::RectTransform* rectTransform();
    /// Calls `callback` after `delay` seconds of game time (scaled), on a routine of this behaviour
    /// (so it is dropped if the behaviour goes first); nothing for an empty callback.
    void DelayCall(std::function<void()> callback, float delay);

    /// Editor validation hook.
    virtual void OnValidate() {}
    /// Hook for subclasses that colour their images.
    virtual void SetColors() {}

private:
    engine::Handle<engine::RectTransform> m_rectTransform;
};

} // namespace game::ui
