/*
 * Gathers what a level-start guide needs from the running game and the event arguments. Members
 * that cannot be resolved stay null, and the struct's bool conversion tells callers whether the
 * set is complete.
 */
#include "tutorials/inlevel/InLevelGuide.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/play/session/Session.h"

#include <any>

namespace game::tutorials {

engine::SceneObject* InLevelGuide::ParentOf(const std::any& value) {
    // The pointer form of any_cast gives null on another type instead of throwing, so the two
    // accepted types can be tried in turn.
    if (const auto* handle = std::any_cast<engine::Handle<engine::SceneObject>>(&value)) {
        return handle->Get();
    }
    if (const auto* object = std::any_cast<engine::SceneObject*>(&value)) {
        return *object;
    }
    return nullptr;
}

InLevelGuide InLevelGuide::From(const GuideArgs& args) {
    InLevelGuide found;
    // The cast gives null when the session is of another kind, and the shooter then stays null
    // too.
    found.session = dynamic_cast<play::Session*>(GameManager::Session());
    found.shooter = found.session != nullptr ? found.session->Shooter() : nullptr;
    found.uiParent = args.empty() ? nullptr : ParentOf(args.front());
    return found;
}

int InLevelGuide::CurrentLevel() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->CurrentLevel : 0;
}

} // namespace game::tutorials
