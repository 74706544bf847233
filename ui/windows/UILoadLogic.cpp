/*
 * Runs both loading-screen fades through one coroutine; a generation number taken at the start
 * tells a resumed fade whether a newer one has replaced it.
 */
#include "ui/windows/UILoadLogic.h"

#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace game::ui {

void UILoadLogic::PlayLoop() { StartCoroutine(Fade(1, false, ++m_generation)); }

void UILoadLogic::CloseUI() { StartCoroutine(Fade(0, true, ++m_generation)); }

engine::Routine UILoadLogic::Fade(float alpha, bool hideAfter, std::uint64_t generation) {
    if (auto* group = gameObject()->GetComponent<engine::CanvasGroup>()) {
        engine::Tweens::Kill(group);
        engine::Tweens::FadeTo(group, alpha, FadeSeconds).SetEase(engine::Ease::Linear);
    }
    co_yield engine::WaitForSeconds{FadeSeconds};
    // PlayLoop takes 1 and a CloseUI during its wait takes 2; the first then wakes, sees 2 and
    // ends here.
    if (generation != m_generation) {
        co_return;
    }
    if (action) {
        // The slot may be refilled by what it calls; run the one read now.
        auto callback = action;
        callback();
    }
    // The callback may have started another fade, which hiding the object now would cut off.
    if (hideAfter && generation == m_generation) {
        gameObject()->SetActive(false);
    }
}

void UILoadLogic::RegisterLayoutKind() { engine::ComponentRegistry::Register<UILoadLogic>("UILoadLogic"); }

} // namespace game::ui
