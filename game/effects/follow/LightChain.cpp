/*
 * Animates a line renderer as a strip: starting it sets the points, width and texture scale, and
 * Update then moves the texture offset in whole steps, at a rate that does not depend on the frame
 * time. Scrolling needs both `_scrolling` and `isStart`, so clearing `isStart` alone halts it at
 * the next Update. A timed stop is only stored when asked for; Update counts it down too.
 */
#include "game/effects/follow/LightChain.h"

#include "engine/core/Time.h"
#include "engine/scene/Material.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/hub/SceneObjectRelease.h"

#include <memory>
#include <utility>

namespace game {

void LightChain::Awake() {
    if (engine::SceneObject* object = gameObject(); object != nullptr) {
        _line = object->GetComponent<engine::LineRenderer>();
    }
    if (engine::LineRenderer* line = _line.Get(); line != nullptr && line->material == nullptr) {
        line->material = std::make_shared<engine::Material>("LightChain");
    }
}

void LightChain::OnEnable() {
    if (isStartPlay) {
        isStart = true;
        StartScroll();
    }
}

void LightChain::OnDisable() {
    // A strip started by code loses its points here. A self-starting one keeps them, because
    // OnEnable restarts the scroll without setting any points.
    if (!isStartPlay) {
        if (engine::LineRenderer* line = _line.Get(); line != nullptr) {
            line->SetPositionCount(0);
        }
    }
    _scrolling = false;
    isStart = false;
}

void LightChain::Configure(int steps, float textureDensity, float lineWidth) {
    isStart = true;
    frequency = steps;
    density = textureDensity;
    width = lineWidth;
    if (engine::LineRenderer* line = _line.Get(); line != nullptr) {
        if (line->material != nullptr) {
            line->material->SetTextureScale(MainTex, {density, 0.2f});
        }
        line->startWidth = width;
    }
}

void LightChain::StartLightingChain(engine::Vector3 startPos, engine::Vector3 endPos, int steps, float textureDensity,
                                    float lineWidth) {
    Configure(steps, textureDensity, lineWidth);
    if (engine::LineRenderer* line = _line.Get(); line != nullptr) {
        line->SetPositionCount(2);
        line->SetPosition(0, startPos);
        line->SetPosition(1, endPos);
    }
    StartScroll();
}

void LightChain::StartLightingChain(const std::vector<engine::Vector3>& positions, int steps, float textureDensity,
                                    float lineWidth) {
    Configure(steps, textureDensity, lineWidth);
    if (engine::LineRenderer* line = _line.Get(); line != nullptr) {
        line->SetPositionCount(static_cast<int>(positions.size()));
        for (std::size_t i = 0; i < positions.size(); ++i) {
            line->SetPosition(static_cast<int>(i), positions[i]);
        }
    }
    StartScroll();
}

void LightChain::StartScroll() {
    _scrolling = true;
    _offset = 0;
    _sinceStep = 0;
    if (engine::LineRenderer* line = _line.Get(); line != nullptr && line->material != nullptr) {
        line->material->SetTextureOffset(MainTex, {0, 0});
    }
}

void LightChain::StopLightingChain(float time, std::function<void()> action, bool isDestroy) {
    // Zero or a negative time becomes 0, which fires on the next Update; a value below 0 in
    // `_stopIn` means no stop is pending. A second call replaces the time and action of the first.
    _stopIn = time > 0 ? time : 0;
    _stopDestroys = isDestroy;
    _stopAction = std::move(action);
}

void LightChain::StopLightingChain(bool isDestroy) {
    isStart = false;
    if (isDestroy) {
        _scrolling = false;
        SceneObjectRelease::RemoveSceneObject(gameObject());
    }
}

void LightChain::Update() {
    const float delta = engine::Time::deltaTime();
    if (_stopIn >= 0) {
        _stopIn -= delta;
        if (_stopIn <= 0) {
            _stopIn = -1;
            // The countdown and the stored action are cleared before the action runs, so it can
            // schedule another stop without that being wiped.
            auto action = std::move(_stopAction);
            _stopAction = nullptr;
            StopLightingChain(_stopDestroys);
            if (action) {
                action();
            }
        }
    }
    // The frequency test also keeps the division below from dividing by zero.
    if (!_scrolling || !isStart || frequency <= 0) {
        _scrolling = _scrolling && isStart;
        return;
    }
    // At a frequency of 20 a step is 0.05 s: a frame of 0.12 s makes two steps and carries 0.02 s
    // over.
    _sinceStep += delta;
    const float step = 1.0f / static_cast<float>(frequency);
    while (_sinceStep >= step) {
        _sinceStep -= step;
        // After an offset of 1 the strip starts again from 0.
        if (_offset >= 1.0f - 1e-4f) {
            _offset = 0;
        }
        // The offsets run 0.2, 0.4, 0.6, 0.8, 1 and then 0.2 again; the tolerance above absorbs
        // the rounding of repeated float sums.
        _offset += OffsetStep;
        if (engine::LineRenderer* line = _line.Get(); line != nullptr && line->material != nullptr) {
            line->material->SetTextureOffset(MainTex, {0, _offset});
        }
    }
}

} // namespace game
