#pragma once

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "runtime/core/TypeNames.h"

#include <string>
#include <typeinfo>

namespace runtime {

/// Base of behaviours of which one instance lives on its own hidden, persistent scene object.
template <typename T>
class SingletonComponent : public engine::Behaviour {
public:
    static bool Exists() { return s_instance->IsAlive(); }

    /// The live instance, found among the loaded objects or created on demand.
    static T* Instance() {
        if (T* live = Live()) {
            return live;
        }
        T* found = engine::Engine::Current().FindObjectOfType<T>();
        if (found == nullptr) {
            auto* object = engine::SceneObject::Create();
            object->DontDestroyOnLoad();
            found = object->AddComponent<T>();
            object->SetName(found->GetSceneObjectName());
        }
        s_instance = found;
        return found;
    }

    /// Destroys the instance's scene object at once and forgets it.
    static void DestroySingleton() {
        if (T* live = Live()) {
            engine::Object::DestroyImmediate(live->gameObject());
        }
        s_instance->Reset();
    }

    virtual std::string GetSceneObjectName() const { return SimpleTypeName(typeid(T)); }

    void Awake() override {
        T* live = Live();
        if (live != nullptr && live != static_cast<T*>(this)) {
            // A second instance: its object goes, the first instance stays.
            engine::Object::Destroy(gameObject());
            return;
        }
        s_instance = static_cast<T*>(this);
        OnSingletonAwake();
    }

protected:
    virtual void OnSingletonAwake() {}

private:
    static T* Live() {
        T* live = s_instance->Get();
        return live != nullptr && !live->IsDestroying() && !live->gameObject()->IsDestroying() ? live : nullptr;
    }
    static inline engine::ProcessState<engine::Handle<T>> s_instance{"runtime::SingletonComponent<" +
                                                                     FullTypeName(typeid(T)) + ">"};
};

} // namespace runtime
