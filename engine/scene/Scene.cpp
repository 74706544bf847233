/*
 * Owns the scenes and replaces them by name: a registered builder fills a new scene while it is
 * the active one, then the loaded callbacks run. LoadScene does this at once, while LoadSceneAsync
 * queues an entry that Update counts down; both end in DoLoad. The persistent scene is held
 * outside m_scenes, so a Single load or UnloadScene passes it by, while Clear empties it.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name) : m_name(std::move(name)) {}

Scene::~Scene() { DestroyAll(); }

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
    std::vector<SceneObject*> roots;
    for (auto& root : m_roots) {
        roots.push_back(root.get());
    }
    return roots;
}

void Scene::DestroyAll() {
    // Ends only because destroying a root takes it out of m_roots; back() is read afresh each time
    // as the list shrinks.
    while (!m_roots.empty()) {
        Object::DestroyImmediate(m_roots.back().get());
    }
}

SceneManager::SceneManager() : m_persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {
    m_persistent->m_loaded = true;
    auto initial = std::make_unique<Scene>("Untitled");
    initial->m_loaded = true;
    m_active = initial.get();
    m_scenes.push_back(std::move(initial));
}

SceneManager::~SceneManager() { Clear(); }

void SceneManager::Clear() {
    m_pending.clear();
    while (!m_scenes.empty()) {
        m_scenes.back()->DestroyAll();
        m_scenes.pop_back();
    }
    if (m_persistent) {
        m_persistent->DestroyAll();
    }
    m_active = nullptr;
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) { m_builders[name] = std::move(builder); }

bool SceneManager::HasScene(const std::string& name) const { return m_builders.count(name) != 0; }

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        return nullptr;
    }
    return DoLoad(name, mode);
}

Scene* SceneManager::DoLoad(const std::string& name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Moved out first, so code that runs during the teardown finds no old scene listed or
        // active. The Scene objects are freed when this block ends.
        auto old = std::move(m_scenes);
        m_scenes.clear();
        m_active = nullptr;
        for (auto& scene : old) {
            scene->DestroyAll();
        }
    }
    auto scene = std::make_unique<Scene>(name);
    Scene* raw = scene.get();
    m_scenes.push_back(std::move(scene));
    Scene* previousActive = m_active;
    // Objects the builder creates belong to the new scene.
    m_active = raw;
    m_builders[name](*raw);
    raw->m_loaded = true;
    // An additive load hands the active role back; with no previous active scene, the new one
    // keeps it.
    if (mode == LoadSceneMode::Additive && previousActive != nullptr) {
        m_active = previousActive;
    }
    // Iterates a copy, so a callback may add or remove callbacks; one removed midway is still
    // called this time.
    auto callbacks = m_loaded;
    for (auto& [id, callback] : callbacks) {
        callback(*raw, mode);
    }
    return raw;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    // With 2, the first Update reports 0.45, the second 0.9, and the third loads if activation is
    // allowed.
    m_pending.push_back({name, mode, operation, 2});
    return operation;
}

void SceneManager::Update() {
    // Taken out before the loop, because DoLoad may run code that queues more loads; those land in
    // m_pending and are appended after the kept ones.
    auto pending = std::move(m_pending);
    m_pending.clear();
    std::vector<PendingLoad> keep;
    for (auto& load : pending) {
        if (load.framesLeft > 0) {
            --load.framesLeft;
            load.operation->SetProgress(load.framesLeft == 0 ? 0.9f : 0.45f);
            keep.push_back(std::move(load));
            continue;
        }
        if (!load.operation->allowSceneActivation) {
            load.operation->SetProgress(0.9f);
            keep.push_back(std::move(load));
            continue;
        }
        DoLoad(load.name, load.mode);
        load.operation->SetDone();
    }
    for (auto& load : m_pending) {
        keep.push_back(std::move(load));
    }
    m_pending = std::move(keep);
}

void SceneManager::UnloadScene(const std::string& name) {
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](auto& s) { return s->name() == name; });
    if (it == m_scenes.end()) {
        return;
    }
    auto scene = std::move(*it);
    m_scenes.erase(it);
    // The active role passes to the first remaining scene before the old objects are destroyed.
    if (m_active == scene.get()) {
        m_active = m_scenes.empty() ? nullptr : m_scenes.front().get();
    }
    scene->DestroyAll();
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& scene : m_scenes) {
        if (scene->name() == name) {
            return scene.get();
        }
    }
    return name == m_persistent->name() ? m_persistent.get() : nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> scenes;
    for (auto& scene : m_scenes) {
        scenes.push_back(scene.get());
    }
    return scenes;
}

int SceneManager::AddSceneLoaded(LoadedCallback callback) {
    int id = m_nextCallback++;
    m_loaded.emplace(id, std::move(callback));
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) { m_loaded.erase(id); }

} // namespace engine
