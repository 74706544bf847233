#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/foundation/common/EventBus.h"

#include <string_view>

namespace engine {
class Image;
class SceneObject;
} // namespace engine

namespace game::ui {

class SwitchImage;

/// The bullet offer beside the bottom bar: a bag of five bullets for a rewarded advertisement,
/// offered by the words controller when five bullets are left. Main thread only.
class BulletADComponent : public engine::Behaviour {
public:
    static constexpr std::string_view Scene = "Bullet5Left";
    static constexpr float LoadSeconds = 6;
    static constexpr int Where = 4;

    void Shown();
    void Hide();
    void ClickBulletReward();
    void CancelAds();

    int NetErrorCount() const noexcept { return netErrorCount; }
    bool Waiting() const noexcept { return _waiting; }

    engine::Handle<engine::SceneObject> _Loading;
    engine::Handle<engine::Image> _ProgressImage;
    engine::Handle<engine::SceneObject> _BagObject;
    engine::Handle<SwitchImage> _BubbleImage;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnResult(bool success);

    int netErrorCount = 0;
    bool _mCancelCounter = false;
    bool _waiting = false;
    EventConnection m_hide;
};

} // namespace game::ui
