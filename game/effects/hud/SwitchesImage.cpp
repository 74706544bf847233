/*
 * Records the new state first, so `picture()` is up to date even when there is no image to change.
 */
#include "game/effects/hud/SwitchesImage.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace game {

void SwitchesImage::SetState(State state) {
    m_state = state;
    if (engine::SceneObject* object = gameObject(); object != nullptr) {
        if (auto* image = object->GetComponent<engine::Image>(); image != nullptr) {
            image->sprite = picture();
        }
    }
}

} // namespace game
