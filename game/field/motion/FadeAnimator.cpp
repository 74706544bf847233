/*
 * Draws a full-screen black quad whose opacity falls over time. FadeIn hands the game manager's
 * relay a closure that carries its own elapsed time; each GUI pass advances that time and calls
 * DrawRect with the interpolated alpha. DrawRect and the accessors share one overlay instance, so
 * a change made through Material() shows in the next quad drawn.
 */
#include "game/field/motion/FadeAnimator.h"

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/GL.h"
#include "game/field/motion/Animators.h"
#include "game/foundation/hub/GUIHandler.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/timers/FrameUpdate.h"

namespace game {
namespace {

struct Overlay {
    engine::Material material{"UI/Default"};
    engine::Vector3 start{0, 0, 0};
    engine::Vector3 end{static_cast<float>(engine::Application::screenWidth()),
                        static_cast<float>(engine::Application::screenHeight()), 0};
};

Overlay& TheOverlay() {
    static engine::ProcessState<Overlay> overlay{"game::FadeAnimator::Overlay"};
    return *overlay;
}

} // namespace

engine::Material& FadeAnimator::Material() { return TheOverlay().material; }
engine::Vector3 FadeAnimator::Start() { return TheOverlay().start; }
engine::Vector3 FadeAnimator::End() { return TheOverlay().end; }

void FadeAnimator::FadeIn(float startAlpha, float duration) {
    GUIHandler* relay = GameManager::GUIHandler();
    if (relay == nullptr) {
        return;
    }
    // `elapsed` lives in the mutable closure, so each FadeIn call keeps its own clock. The quad is
    // drawn before the end test, so the pass that reaches `duration` still draws once.
    FrameUpdate::RunOnGUI(relay, [startAlpha, duration, elapsed = 0.0f]() mutable {
        elapsed += detail::ScaledDelta();
        DrawRect(Animators::LinearInterpolator(startAlpha, 0, detail::Ratio(elapsed, duration)));
        return elapsed >= duration;
    });
    if (!relay->enabled()) {
        relay->SetEnabled(true);
    }
}

void FadeAnimator::DrawRect(float alpha) {
    const Overlay& overlay = TheOverlay();
    TheOverlay().material.SetPass(0);
    engine::GL::PushMatrix();
    // The pixel matrix makes one unit one pixel, so the stored screen size covers the view. The
    // push and pop around it give the caller its own matrix back.
    engine::GL::LoadPixelMatrix();
    engine::GL::Begin(engine::GL::QUADS);
    engine::GL::Color(engine::Color(0, 0, 0, alpha));
    engine::GL::Vertex3(overlay.start.x, overlay.start.y, 0);
    engine::GL::Vertex3(overlay.end.x, overlay.start.y, 0);
    engine::GL::Vertex3(overlay.end.x, overlay.end.y, 0);
    engine::GL::Vertex3(overlay.start.x, overlay.end.y, 0);
    engine::GL::End();
    engine::GL::PopMatrix();
}

} // namespace game
