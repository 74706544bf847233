#pragma once

#include "engine/media/Animation.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"

#include <string_view>

namespace game::ui {

/// A fill bar that rises at one full bar per second of unscaled time (so also while the game is
/// paused) and drops at once. Steps on the game manager's per-frame list while rising.
class AnimateProgress : public engine::Image {
public:
    AnimateProgress() { type = Type::Filled; }
    ~AnimateProgress() override;

    /// Clamped to [0, 1]. Not above the fill: set at once (a rise under way carries on from its
    /// start toward the new target until its duration ends). Above: rises over (amount - fill) s.
    void SetAmount(float amount);
    /// The per-frame step while rising.
    void UpdateAmount();
    bool IsAnimating() const noexcept { return shouldUpdate; }

    void OnDestroy() override;

private:
    void Unregister();

    float targetAmount = 0;
    bool shouldUpdate = false;
    float duration = 0;
    float time = 0;
    float startValue = 0;
};

/// Spreads the children of the horizontal layout group on its object over the whole width, unless
/// the screen is at least `maxRatio` wide for its height (then the row goes back to its place).
class HorizontalLayout : public engine::Behaviour {
public:
    int cellSize = 0;
    float maxRatio = 0;

    void Awake() override;
};

/// A canvas scaler that matches the height on a screen wider than `_Ratio` (a pad) and the width
/// otherwise.
class UIScaler : public engine::CanvasScaler {
public:
    float SeparatorRatio() const noexcept { return _Ratio; }
    void SetSeparatorRatio(float ratio);
    /// The screen's width over its height.
    static float ActualRatio();
    bool IsPadDevice() const;
    void CheckDeviceMode();

    void Awake() override;

    float _Ratio = 0;
};

/// Sets the sorting order of the mesh renderer on its object, on its first frame.
class SetMeshLayer : public engine::Behaviour {
public:
    int order = 0;
    engine::Handle<engine::MeshRenderer> rend;

    void Start() override;
};

/// Moves every renderer on its object and below (inactive ones too) to the "UI" sorting layer and
/// adds `layer` to its order, when created.
class SetParticleLayer : public engine::Behaviour {
public:
    int layer = 0;

    void Awake() override;
};

/// Developer probe: two number lines when created, the pointer position on every press, and a
/// screen shake on demand. Its lines go to the debug-only game log.
class Test : public engine::Behaviour {
public:
    int shakeLevel = 0;

    void Awake() override;
    void Update() override;
    void StartShake();
};

namespace Utils {

/// Receives the settlement and box clips' events: star sounds 1-3 and the box opening.
class AnimationEventKey : public engine::Behaviour, public engine::IAnimationEventReceiver {
public:
    void AudioStar01();
    void AudioStar02();
    void AudioStar03();
    void AudioOpenBox();

    bool OnAnimationEvent(std::string_view functionName) override;
};

} // namespace Utils

} // namespace game::ui
