#include "tutorials/Install.h"

#include "engine/io/Layout.h"
#include "engine/ui/Text.h"
#include "tutorials/inlevel/GestureGuideComponent.h"
#include "tutorials/scheduler/LevelGuideData.h"
#include "tutorials/scheduler/LevelGuideRegistry.h"
#include "ui/windows/LayoutNodes.h"

namespace game::tutorials {

namespace {

void RegisterLayoutKinds() {
    using namespace ui::LayoutNodes;
    engine::ComponentRegistry::Register<GestureGuideComponent>(
        "GestureGuideComponent", [](GestureGuideComponent& g, engine::LayoutFields& f) {
            g._Hand = Node(f, "_Hand");
            g._MessageText = Component<engine::Text>(f, "_MessageText");
            g._MessageObject = Node(f, "_MessageObject");
        });
}

} // namespace

void Install() {
    RegisterLayoutKinds();
    LevelGuideData::InstallSeams();
    LevelGuideRegistry::RegisterLevelGuide();
}

} // namespace game::tutorials
