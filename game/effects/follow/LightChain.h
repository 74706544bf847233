#pragma once

#include "engine/scene/LineRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/foundation/common/BaseBehaviour.h"

#include <functional>
#include <vector>

namespace game {

/// A lightning strip: scrolls its line's texture in steps of 0.2 while it plays. Runs by itself on
/// an object set up for it when `isStartPlay` is set. Game time; main thread only.
class LightChain : public BaseBehaviour {
public:
    static constexpr const char* MainTex = "_MainTex";
    static constexpr float OffsetStep = 0.2f;

    int frequency = 20; ///< texture steps per second
    float density = 1;  ///< horizontal texture scale
    float width = 0.3f; ///< the line's start width
    bool isStartPlay = false;

    engine::LineRenderer* Line() const { return _line.Get(); }
    bool IsStart() const noexcept { return isStart; }

    void StartLightingChain(engine::Vector3 startPos, engine::Vector3 endPos, int frequency, float density,
                            float width);
    void StartLightingChain(const std::vector<engine::Vector3>& positions, int frequency, float density, float width);
    /// After `time` seconds of game time: StopLightingChain(isDestroy), then `action`.
    void StopLightingChain(float time, std::function<void()> action, bool isDestroy);
    /// Stops scrolling; with `isDestroy` the object is removed.
    void StopLightingChain(bool isDestroy);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Configure(int frequency, float density, float width);
    void StartScroll();

    engine::Handle<engine::LineRenderer> _line;
    bool isStart = false;
    bool _scrolling = false;
    float _offset = 0;
    float _sinceStep = 0;
    float _stopIn = -1;
    bool _stopDestroys = false;
    std::function<void()> _stopAction;
};

} // namespace game
