/*
 * Looks up the rect transform lazily through a handle, and runs delayed callbacks as a coroutine
 * that waits once and then calls.
 */
#include "ui/widgets/ComponentBehaviour.h"

#include "engine/core/Routine.h"
#include "engine/scene/SceneObject.h"

namespace game::ui {

namespace {

// Both parameters are taken by value so the coroutine frame owns them; a reference could dangle
// once DelayCall has returned.
engine::Routine Delayed(std::function<void()> callback, float delay) {
    co_yield engine::WaitForSeconds{delay};
    callback();
}

} // namespace

engine::RectTransform* ComponentBehaviour::rectTransform() {
    if (!m_rectTransform.IsAlive() && gameObject() != nullptr) {
        m_rectTransform = engine::Handle<engine::RectTransform>(gameObject()->GetComponent<engine::RectTransform>());
    }
    return m_rectTransform.Get();
}

void ComponentBehaviour::DelayCall(std::function<void()> callback, float delay) {
    if (!callback) {
        return;
    }
    StartCoroutine(Delayed(std::move(callback), delay));
}

} // namespace game::ui
