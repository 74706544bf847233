#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/foundation/hub/BackDispatchers.h"

namespace engine {
class HorizontalLayoutGroup;
}

namespace game {

/// The out-of-coins popup: it lays its row out when it starts and, while enabled, takes the back
/// key, which closes it. Nothing in the game opens it. Main thread only.
class OutCoinsDialog : public engine::Behaviour, public IBackDispatcher {
public:
    engine::Handle<engine::HorizontalLayoutGroup> LayoutParent;

    /// Closes through the closeable image on the same object (its actions run, then the object is
    /// released); without one the object is released.
    void CloseDialog();
    bool HandleBackDispatch() override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void RegisterLayoutKind();

private:
    bool m_registered = false;
};

} // namespace game
