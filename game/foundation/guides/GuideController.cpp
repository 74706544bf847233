/*
 * Activates the picture set in the scene on waking, and does nothing when the handle yields no
 * object.
 */
#include "game/foundation/guides/GuideController.h"

#include "engine/scene/SceneObject.h"

namespace game {

void GuideController::Awake() {
    if (engine::SceneObject* picture = newima.Get()) {
        picture->SetActive(true);
    }
}

} // namespace game
