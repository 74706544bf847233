#pragma once

#include "engine/core/ProcessState.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "runtime/core/StartupRegistry.h"
#include "runtime/core/TypeNames.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Kelvra::Extensions {

/// The minute timer of a derived-event reporter: a component on a scene object "UserValueEventUtil"
/// that survives scene loads and raises EveryMinuteEvent every 60 s of the game clock (held while
/// the time scale is 0), the first time 60 s after it is made. Each reporter has its own (the tag
/// tells them apart), so two objects of that name exist. Main thread only.
template <typename Tag>
class BasicTimerHost final : public engine::Behaviour {
public:
    static constexpr std::string_view ObjectName = "UserValueEventUtil";
    using Handler = std::function<void()>;

    /// The live host, made on first use when the start-up has not made it yet.
    static BasicTimerHost& Instance() {
        if (BasicTimerHost* host = s_instance->Get()) {
            return *host;
        }
        Install();
        return *s_instance->Get();
    }
    static void Install() {
        if (s_instance->Get() != nullptr) {
            return;
        }
        auto* object = engine::SceneObject::Create(std::string(ObjectName));
        s_instance = object->AddComponent<BasicTimerHost>();
    }

    /// Makes the host at the load phase before the first scene, as the application loads.
    static void AddTo(runtime::StartupRegistry& registry, std::string name) {
        registry.AddMethod(std::move(name), {0}, {engine::LoadPhase::BeforeSceneLoad}, [] { Install(); });
    }

    /// The ids are for RemoveEveryMinuteEvent.
    int AddEveryMinuteEvent(Handler handler) {
        m_handlers.emplace_back(++m_nextId, std::move(handler));
        return m_nextId;
    }
    void RemoveEveryMinuteEvent(int id) {
        std::erase_if(m_handlers, [id](const auto& entry) { return entry.first == id; });
    }

    /// Raises EveryMinuteEvent when it has subscribers.
    void CheckTime() {
        const auto handlers = m_handlers; // a handler may unsubscribe
        for (const auto& [id, handler] : handlers) {
            handler();
        }
    }

    void Awake() override {
        gameObject()->DontDestroyOnLoad();
        s_instance = this;
        StartCoroutine(EveryMinute());
    }

private:
    engine::Routine EveryMinute() {
        while (true) {
            co_yield engine::WaitForSeconds{60.0f};
            CheckTime();
        }
    }

    static inline engine::ProcessState<engine::Handle<BasicTimerHost>> s_instance{
        "Kelvra::BasicTimerHost<" + runtime::FullTypeName(typeid(Tag*)) + ">"};
    std::vector<std::pair<int, Handler>> m_handlers;
    int m_nextId = 0;
};

} // namespace Kelvra::Extensions
