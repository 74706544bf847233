#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Toggle.h"

namespace game::ui {

/// Shows one object while the engine toggle on its object is on: `NoGo` shown when on (when set),
/// else `OffGo` shown when off.
class ToggleEx : public engine::Behaviour {
public:
    engine::Handle<engine::SceneObject> NoGo;
    engine::Handle<engine::SceneObject> OffGo;
    engine::Handle<engine::Toggle> toggle;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnValueChanged(bool isOn);
    int m_listener = 0;
};

} // namespace game::ui
