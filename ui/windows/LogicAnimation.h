#pragma once

#include "engine/media/Animation.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <functional>
#include <optional>
#include <string>

namespace game::ui {

/// A window's show and close clips, on the window's direct child "root". The callbacks come after
/// the clip's length in real time, and while the game is paused (time scale 0) the clip is
/// advanced by hand, so windows animate in a paused game too.
class LogicAnimation : public engine::Behaviour {
public:
    std::optional<engine::AnimationClip> OnShow;  ///< set in the template
    std::optional<engine::AnimationClip> OnClose; ///< set in the template
    engine::Handle<engine::Animation> animation;
    float lastFrameTime = 0; ///< real time the paused playback was last advanced
    float progressTime = 0;  ///< how far the paused playback has advanced
    engine::AnimationState* animState = nullptr;
    std::string clipName;

    void PlayShow(std::function<void()> callback);
    void PlayClose(std::function<void()> callback);

    void Awake() override;
    void Update() override;

    /// Registers the layout kind "LogicAnimation":
    ///   {"type": "LogicAnimation", "OnShow": CLIP, "OnClose": CLIP}
    /// with CLIP {"length": s, "scaleFrom": f, "scaleTo": f, "alphaFrom": f, "alphaTo": f}.
    static void RegisterLayoutKind();

private:
    void Play(const std::optional<engine::AnimationClip>& clip, const char* name, std::function<void()> callback);
};

} // namespace game::ui
