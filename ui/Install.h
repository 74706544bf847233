#pragma once

#include "game/foundation/settings/AssetRef.h"

namespace engine {
class SceneObject;
}

namespace game::ui {

/// Wires the user-interface layer into the game once at start-up: the layout kinds it defines,
/// the asset loader behind the lower layers' object release and template instantiation, and the
/// main camera made at start-up. Installing again changes nothing.
void Install();
/// Empties the seams Install filled; the layout kinds stay (a kind registered again is replaced).
void Uninstall();
/// The window and sound functions of the lower layers, answered by the window manager and the
/// sound component (Install calls it).
void InstallWindowAndSoundSeams();
/// A new object from a settings template (named by key, "prefab_..."): made from the key's layout
/// file when there is one, else the plain stand-in object. What Install puts behind the lower
/// layers' template instantiation.
engine::SceneObject* InstantiateTemplate(const PrefabRef& prefab);

} // namespace game::ui
