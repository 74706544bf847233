#include "engine/scene/Object.h"

#include "engine/core/Engine.h"

#include <unordered_map>

namespace engine {

namespace {
std::uint64_t g_nextId = 1;
std::unordered_map<std::uint64_t, Object*>& Registry() {
    static std::unordered_map<std::uint64_t, Object*> registry;
    return registry;
}
} // namespace

Object::Object() : m_id(g_nextId++) { Registry().emplace(m_id, this); }

Object::~Object() { Registry().erase(m_id); }

Object* Object::FromId(std::uint64_t id) noexcept {
    auto& registry = Registry();
    auto it = registry.find(id);
    return it == registry.end() ? nullptr : it->second;
}

std::size_t Object::LiveCount() noexcept { return Registry().size(); }

void Object::Destroy(Object* object) {
    if (object == nullptr || object->m_destroying) {
        return;
    }
    object->m_destroying = true;
    if (Engine::HasCurrent()) {
        Engine::Current().DeferDestroy(object);
    } else {
        object->DestroyNow();
    }
}

void Object::DestroyImmediate(Object* object) {
    if (object == nullptr) {
        return;
    }
    object->m_destroying = true;
    object->DestroyNow();
}

} // namespace engine
