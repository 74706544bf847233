/*
 * Drives several small, mostly independent screen components: a progress bar that fills over time,
 * a row layout and a canvas scaler that react to the screen ratio, sorting for renderers, a
 * logging probe and sounds for animation events. Most of them do their work once, in Awake or
 * Start. The progress bar instead puts itself on the game manager's UpdateEvent while it rises and
 * takes itself off at the end or on destruction. The layout and the scaler both read the ratio
 * from BubbleScreen, and the sound events go through the default AudioManager.
 */
#include "ui/widgets/SmallWidgets.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/motion/Animators.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/ShakeManager.h"
#include "ui/sound/AudioManager.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace game::ui {

AnimateProgress::~AnimateProgress() { Unregister(); }

void AnimateProgress::OnDestroy() { Unregister(); }

// Reached from the destructor, OnDestroy and the end of a rise, so it must tolerate repeated
// calls: shouldUpdate is true only while the callback is listed, and clearing it makes later calls
// do nothing. The removal binds the same method and object as the Add in SetAmount. Without it the
// manager would keep calling into a destroyed bar.
void AnimateProgress::Unregister() {
    if (shouldUpdate) {
        shouldUpdate = false;
        if (GameManager* manager = GameManager::Instance()) {
            manager->UpdateEvent.Remove(EventCallback<>::Bind<&AnimateProgress::UpdateAmount>(*this));
        }
    }
}

void AnimateProgress::SetAmount(float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    targetAmount = amount;
    if (amount <= fillAmount) {
        fillAmount = amount;
        return;
    }
    // The distance doubles as the time in seconds, which gives the constant speed. From 0.25 to
    // 0.75 the rise takes 0.5 s. The early return above ensures that this is greater than zero,
    // and UpdateAmount divides by it.
    duration = amount - fillAmount;
    time = 0;
    startValue = fillAmount;
    // A rise that is already listed just restarts from the current fill; adding the callback again
    // would step the bar twice per frame.
    if (!shouldUpdate) {
        if (GameManager* manager = GameManager::Instance()) {
            shouldUpdate = true;
            manager->UpdateEvent.Add(EventCallback<>::Bind<&AnimateProgress::UpdateAmount>(*this));
        } else {
            fillAmount = amount; // no frame list to rise on
        }
    }
}

void AnimateProgress::UpdateAmount() {
    time += engine::Time::unscaledDeltaTime();
    // Interpolates from the stored start rather than from the last fill, so steps don't accumulate
    // error. With start 0.25, target 0.75 and duration 0.5, a time of 0.2 gives 0.25 + 0.5 * 0.2 /
    // 0.5 = 0.45.
    fillAmount = std::clamp(startValue + (targetAmount - startValue) * time / duration, 0.0f, 1.0f);
    if (time >= duration) {
        Unregister();
    }
}

void HorizontalLayout::Awake() {
    if (maxRatio <= BubbleScreen::ActualRatio()) {
        gameObject()->localPosition = {0, 0, 0};
        return;
    }
    auto* group = gameObject()->GetComponent<engine::HorizontalLayoutGroup>();
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    const int children = static_cast<int>(gameObject()->children().size());
    if (group == nullptr || rect == nullptr || children < 2) {
        return; // the spread needs a row of at least two
    }
    // Shares the width left over by the cells among the gaps, one fewer than the children. A width
    // of 500 with four cells of 80 leaves 180 over three gaps, so 60 each. Cells wider than the
    // row in total give a negative spacing, which overlaps them.
    group->spacing = (rect->sizeDelta.x - static_cast<float>(children * cellSize)) / static_cast<float>(children - 1);
}

float UIScaler::ActualRatio() { return BubbleScreen::ActualRatio(); }

bool UIScaler::IsPadDevice() const {
    float actual = ActualRatio();
    // A negative ratio is replaced by the separator itself, so the test below fails and the canvas
    // matches the width.
    if (actual < 0) {
        actual = _Ratio;
    }
    // A ratio approximately equal to the separator counts as not wider, so rounding noise can't
    // tip the choice.
    return !detail::Approximately(actual, _Ratio) && actual > _Ratio;
}

void UIScaler::CheckDeviceMode() {
    const float target = IsPadDevice() ? 1.0f : 0.0f;
    if (!detail::Approximately(matchWidthOrHeight, target)) {
        matchWidthOrHeight = target;
    }
}

void UIScaler::SetSeparatorRatio(float ratio) {
    if (detail::Approximately(ratio, _Ratio)) {
        return;
    }
    _Ratio = ratio;
    // The new separator is stored in every scale mode, but the match value is recalculated only in
    // the mode that Awake also checks for.
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
        CheckDeviceMode();
    }
}

void UIScaler::Awake() {
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
        CheckDeviceMode();
    }
}

void SetMeshLayer::Start() {
    rend = engine::Handle<engine::MeshRenderer>(gameObject()->GetComponent<engine::MeshRenderer>());
    // An object without a mesh renderer is left alone, and its order is not applied.
    if (engine::MeshRenderer* renderer = rend.Get()) {
        renderer->sortingOrder = order;
    }
}

namespace {

// Appends the object's own renderers first, then descends into each child in turn. It never checks
// whether an object is active and never clears the list it is given.
void RenderersBelow(engine::SceneObject& object, std::vector<engine::Renderer*>& found) {
    for (auto* renderer : object.GetComponents<engine::Renderer>()) {
        found.push_back(renderer);
    }
    for (const auto& child : object.children()) {
        RenderersBelow(*child, found);
    }
}

} // namespace

void SetParticleLayer::Awake() {
    std::vector<engine::Renderer*> renderers;
    RenderersBelow(*gameObject(), renderers);
    for (engine::Renderer* renderer : renderers) {
        renderer->sortingLayerName = "UI";
        // Adding instead of assigning keeps the renderers' order relative to each other: 0 and 2
        // with a layer of 10 become 10 and 12. A second run would add the layer again.
        renderer->sortingOrder += layer;
    }
}

namespace {

/// The shortest text that reads back as the same float.
std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end of the text has to come from result.ptr.
    return std::string(buffer, result.ptr);
}

/// One decimal, as positions are printed.
std::string OneDecimal(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return std::string(buffer, result.ptr);
}

} // namespace

void Test::Awake() {
    const float angle = 0.34906587f;
    const float length = 20.000002f;
    Quenmark::Log::I(FloatText(angle) + "[---]" + FloatText(length));
    Quenmark::Log::I(FloatText(-angle) + "[---]" + FloatText(-length));
}

void Test::Update() {
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        // Only the frame in which a touch starts is logged; a held or moving finger would
        // otherwise write a line every frame.
        if (touch.phase == engine::TouchPhase::Began) {
            Quenmark::Log::I("Position: (" + OneDecimal(touch.position.x) + ", " + OneDecimal(touch.position.y) +
                             ", 0.0)");
        }
    }
}

void Test::StartShake() { ShakeManager::ShakeScreen(shakeLevel, 0); }

namespace Utils {

namespace {
// May return null, which is why each event method checks it and stays silent without an audio
// manager.
AudioManager* Audio() { return AudioManager::Default(); }
} // namespace

void AnimationEventKey::AudioStar01() {
    if (AudioManager* audio = Audio()) {
        audio->VictoryStar(1);
    }
}
void AnimationEventKey::AudioStar02() {
    if (AudioManager* audio = Audio()) {
        audio->VictoryStar(2);
    }
}
void AnimationEventKey::AudioStar03() {
    if (AudioManager* audio = Audio()) {
        audio->VictoryStar(3);
    }
}
void AnimationEventKey::AudioOpenBox() {
    if (AudioManager* audio = Audio()) {
        audio->OnBoxOpen();
    }
}

// Dispatches on the exact, case-sensitive name, so these strings must match the event names stored
// in the clips. True means that the name was recognised, even if no audio manager was there to
// play the sound; an unknown name returns false.
bool AnimationEventKey::OnAnimationEvent(std::string_view functionName) {
    if (functionName == "AudioStar01") {
        AudioStar01();
    } else if (functionName == "AudioStar02") {
        AudioStar02();
    } else if (functionName == "AudioStar03") {
        AudioStar03();
    } else if (functionName == "AudioOpenBox") {
        AudioOpenBox();
    } else {
        return false;
    }
    return true;
}

} // namespace Utils

} // namespace game::ui
