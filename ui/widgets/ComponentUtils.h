#pragma once

#include "engine/core/Engine.h"
#include "engine/scene/Color.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <vector>

namespace game::ui {

/// Small functions over components.
struct ComponentUtils {
    /// start + (end - start) * mixValue, mixValue clamped to [0, 1], alpha included.
    static engine::Color MixColorsByValue(engine::Color startColor, engine::Color endColor, float mixValue);

    /// Depth first, each object's children (in child order) before the object itself: every
    /// component of type T found is appended.
    template <typename T>
    static void CollectInstancesInChildren(const engine::SceneObject* object, std::vector<T*>& toCollection) {
        if (object == nullptr) {
            return;
        }
        for (const auto& child : object->children()) {
            CollectInstancesInChildren<T>(child.get(), toCollection);
        }
        if (T* found = object->GetComponent<T>()) {
            toCollection.push_back(found);
        }
    }

    /// The components of type T of every live object (inactive ones too), one per object; with
    /// the flag, only those whose object is active in the hierarchy.
    template <typename T>
    static std::vector<T*> FindObjectsWithComponentsOfType(bool onlyActiveInHierarchy) {
        std::vector<T*> found;
        if (!engine::Engine::HasCurrent()) {
            return found;
        }
        auto& scenes = engine::Engine::Current().Scenes();
        std::vector<engine::Scene*> all = scenes.LoadedScenes();
        all.push_back(&scenes.DontDestroyOnLoadScene());
        for (engine::Scene* scene : all) {
            for (engine::SceneObject* root : scene->GetRootGameObjects()) {
                Collect<T>(root, onlyActiveInHierarchy, found);
            }
        }
        return found;
    }

    /// The next-to-last segment of the application's data folder path split at "/".
    static std::string GetProjectName();

private:
    template <typename T>
    static void Collect(engine::SceneObject* object, bool onlyActive, std::vector<T*>& found) {
        if (T* component = object->GetComponent<T>();
            component != nullptr && (!onlyActive || object->activeInHierarchy())) {
            found.push_back(component);
        }
        for (const auto& child : object->children()) {
            Collect<T>(child.get(), onlyActive, found);
        }
    }
};

} // namespace game::ui
