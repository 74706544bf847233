/*
 * Plays a window's show and close clips and reports the end of each through a delayed callback,
 * not through the animation player. Awake finds or adds the player and hands it the clips, Play
 * starts one by name, and Update advances it while the time scale is 0. The state pointer,
 * progress and last clock reading carry that manual playback from frame to frame.
 */
#include "ui/windows/LogicAnimation.h"

#include "engine/core/Time.h"
#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/timers/Handler.h"

namespace game::ui {

void LogicAnimation::Awake() {
    engine::Animation* player = gameObject()->GetComponent<engine::Animation>();
    if (player == nullptr) {
        player = gameObject()->AddComponent<engine::Animation>();
    }
    animation = player;
    // These names must match the ones PlayShow and PlayClose pass, because clips are started and
    // looked up by name.
    if (OnShow) {
        player->AddClip(*OnShow, "OnShow");
    }
    if (OnClose) {
        player->AddClip(*OnClose, "OnClose");
    }
}

void LogicAnimation::PlayShow(std::function<void()> callback) { Play(OnShow, "OnShow", std::move(callback)); }
void LogicAnimation::PlayClose(std::function<void()> callback) { Play(OnClose, "OnClose", std::move(callback)); }

void LogicAnimation::Play(const std::optional<engine::AnimationClip>& clip, const char* name,
                          std::function<void()> callback) {
    // With no clip the callback runs at once, inside the caller's own call, so a window without an
    // animation still moves on.
    if (!clip) {
        if (callback) {
            callback();
        }
        return;
    }
    // Makes Update fetch the state of the clip now starting instead of advancing the previous one.
    animState = nullptr;
    if (engine::Animation* player = animation.Get()) {
        player->Play(name);
    }
    clipName = name;
    // The callback is moved into the closure, so it does not depend on this component still
    // existing when the delay ends.
    Components::Handler::Delay(clip->length, [callback = std::move(callback)] {
        if (callback) {
            callback();
        }
    });
}

void LogicAnimation::Update() {
    engine::Animation* player = animation.Get();
    if (engine::Time::timeScale() != 0 || player == nullptr || !player->isPlaying()) {
        return;
    }
    if (animState == nullptr) {
        animState = (*player)[clipName];
        if (animState == nullptr) {
            return;
        }
        // The first paused frame only records the clip's current time and the clock, so playback
        // goes on from where it stood without a jump.
        progressTime = animState->time;
        lastFrameTime = engine::Time::realtimeSinceStartup();
        return;
    }
    const float now = engine::Time::realtimeSinceStartup();
    progressTime += now - lastFrameTime;
    lastFrameTime = now;
    // Seconds become a fraction of the clip: 0.1 s into a 0.4 s clip gives 0.25. A zero-length
    // clip goes straight to its end, which avoids a division by zero.
    animState->SetNormalizedTime(animState->length() > 0 ? progressTime / animState->length() : 1);
    player->Sample();
}

void LogicAnimation::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<LogicAnimation>(
        "LogicAnimation", [](LogicAnimation& a, engine::LayoutFields& f) {
            auto read = [&f](const char* field) -> std::optional<engine::AnimationClip> {
                const nlohmann::json& spec = f.Raw(field);
                if (spec.is_null()) {
                    return std::nullopt;
                }
                static const char* const known[] = {"length", "scaleFrom", "scaleTo", "alphaFrom", "alphaTo"};
                if (!spec.is_object()) {
                    f.Fail(field, "wants a clip {\"length\": seconds, ...}");
                }
                for (const auto& [key, value] : spec.items()) {
                    bool ok = false;
                    for (const char* name : known) {
                        ok = ok || key == name;
                    }
                    // Unknown keys fail like non-numbers do, so a misspelt field is reported
                    // instead of quietly falling back to its default.
                    if (!ok || !value.is_number()) {
                        f.Fail(std::string(field) + "." + key, "is not a number field of a clip");
                    }
                }
                engine::AnimationClip clip;
                clip.length = spec.value("length", 0.0f);
                // Scale and alpha default to 1 at both ends, so a clip giving only a length and
                // alphaFrom 0 fades in without scaling.
                clip.scaleFrom = spec.value("scaleFrom", 1.0f);
                clip.scaleTo = spec.value("scaleTo", 1.0f);
                clip.alphaFrom = spec.value("alphaFrom", 1.0f);
                clip.alphaTo = spec.value("alphaTo", 1.0f);
                if (clip.length < 0) {
                    f.Fail(std::string(field) + ".length", "is negative");
                }
                return clip;
            };
            a.OnShow = read("OnShow");
            a.OnClose = read("OnClose");
        });
}

} // namespace game::ui
