/*
 * Looks up the current Android activity through the player class's static field and uses its class
 * name as the id, testing for null before asking for the name.
 */
#include "mediation/formats/ActivityLifeObserver.h"

#include "engine/core/Console.h"
#include "engine/platform/AndroidPlayerStandIn.h"

namespace OrvanMediation {

std::string ActivityLifeObserver::GetId() const {
    const engine::AndroidJavaClass player(engine::AndroidPlayerStandIn::kClass);
    const auto activity = player.GetStatic<engine::AndroidJavaObject>("currentActivity");
    const std::string id = activity.IsNull() ? "null" : activity.GetClassName();
    engine::Console::LogError("GetId " + id);
    return id;
}

} // namespace OrvanMediation
