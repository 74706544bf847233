#pragma once

#include "engine/scene/Vector.h"
#include "game/foundation/hub/LogicBase.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class LayoutFields;
class SceneObject;
} // namespace engine

namespace game::progression {

/// What the windows that fly rewards to the level map share: a close that reports to the feature
/// once, the close shortly after the last flight lands, and the landing's burst.
class RewardFlightLogic : public LogicBase {
public:
    /// Reports the close to the feature and closes the window, the first time only (OnClose).
    void Close();

protected:
    /// The feature's close report, or nullptr when the window came without its data (or ends its
    /// own way, overriding OnClose).
    virtual std::function<void(bool)>* CloseReport() { return nullptr; }
    /// What the first Close does: the report (true), then the window closes.
    virtual void OnClose();

    /// A flown icon arrived at `at`: a medium haptic, the collect sound, the icon gone, and
    /// `effect` bursting there.
    void IconLanded(engine::SceneObject* icon, engine::SceneObject* effect, engine::Vector3 at);
    /// The last flight landed: the window closes 0.2 s of game time later.
    void CloseAfterLastFlight();

    /// Shows `effect` and plays its particle systems.
    static void PlayEffect(engine::SceneObject* effect);

private:
    bool m_closed = false;
};

} // namespace game::progression
