/*
 * Connects the tutorials to the running game and disconnects them again. Install registers the
 * layout kind of GestureGuideComponent, then fills the process-wide installation with the level
 * guide seams and registers the level guides. Uninstall clears that installation and unregisters
 * the guides, but leaves the layout kind in place.
 */
#include "tutorials/Install.h"

#include "engine/core/ProcessState.h"
#include "engine/io/Layout.h"
#include "engine/ui/Text.h"
#include "runtime/core/Installation.h"
#include "tutorials/inlevel/GestureGuideComponent.h"
#include "tutorials/scheduler/LevelGuideData.h"
#include "tutorials/scheduler/LevelGuideRegistry.h"
#include "ui/windows/LayoutNodes.h"

namespace game::tutorials {

namespace {

void RegisterLayoutKinds() {
    engine::ComponentRegistry::Register<GestureGuideComponent>(
        "GestureGuideComponent", [](GestureGuideComponent& g, engine::LayoutFields& f) {
            game::ui::LayoutNodes::Bind(g, f,
                                        {
                                            {"_Hand", &GestureGuideComponent::_Hand},
                                            {"_MessageText", &GestureGuideComponent::_MessageText},
                                            {"_MessageObject", &GestureGuideComponent::_MessageObject},
                                        });
        });
}

engine::ProcessState<hooks::Installation> installed{"game::tutorials::Install"};

} // namespace

void Install() {
    RegisterLayoutKinds();
    // The seams are installed through Fill so that Clear in Uninstall can take them out again.
    installed->Fill([] { LevelGuideData::InstallSeams(); });
    LevelGuideRegistry::RegisterLevelGuide();
}

void Uninstall() {
    installed->Clear();
    LevelGuideRegistry::UnregisterLevelGuide();
}

} // namespace game::tutorials
