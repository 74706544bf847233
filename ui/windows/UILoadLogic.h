#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <functional>

namespace game::ui {

/// The loading screen's fades, on the top object of "UI-Load" beside the canvas group they drive.
/// Both fades run on game time and call whatever the one callback slot holds when their wait ends.
/// A fade started while another runs supersedes it: the earlier one stops its tween and does not
/// call the slot, so a close during the fade-in runs the callback once.
class UILoadLogic : public engine::Behaviour {
public:
    static constexpr float FadeSeconds = 0.5f;

    engine::Handle<engine::Behaviour> simpleAnimation; ///< set in the template; the fades do not use it
    std::function<void()> action;                      ///< the callback slot

    /// Fades in, then calls the slot.
    void PlayLoop();
    /// Fades out, calls the slot, then hides the object.
    void CloseUI();

    /// Registers the layout kind "UILoadLogic".
    static void RegisterLayoutKind();

private:
    engine::Routine Fade(float alpha, bool hideAfter, std::uint64_t generation);

    std::uint64_t m_generation = 0;
};

} // namespace game::ui
