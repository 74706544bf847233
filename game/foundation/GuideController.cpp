/*
 * Activates the object that newima yields on Awake, if there is one.
 */
#include "game/foundation/GuideController.h"

#include "engine/SceneObject.h"

namespace game {

void GuideController::Awake() {
    if (engine::SceneObject* picture = newima.Get()) {
        picture->SetActive(true);
    }
}

} // namespace game
