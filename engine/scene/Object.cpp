#include "engine/scene/Object.h"

#include "engine/core/Engine.h"

#include <bit>
#include <cstddef>
#include <vector>

namespace engine {

namespace {
std::uint64_t g_nextId = 1;

/// The live objects by id: open addressing with linear probing, at most half full, so a handle's
/// lookup (many a frame) is a multiply and one or two slots. Ids start at 1: 0 marks a free slot.
class IdTable {
public:
    void Insert(std::uint64_t id, Object* object) {
        if ((m_size + 1) * 2 > m_slots.size()) {
            Grow();
        }
        Place(id, object);
        ++m_size;
    }

    Object* Find(std::uint64_t id) const noexcept {
        if (m_slots.empty()) {
            return nullptr;
        }
        for (std::size_t at = Home(id);; at = (at + 1) & m_mask) {
            const Slot& slot = m_slots[at];
            if (slot.id == id) {
                return slot.object;
            }
            if (slot.id == 0) {
                return nullptr;
            }
        }
    }

    void Erase(std::uint64_t id) noexcept {
        if (m_slots.empty()) {
            return;
        }
        std::size_t at = Home(id);
        while (m_slots[at].id != id) {
            if (m_slots[at].id == 0) {
                return;
            }
            at = (at + 1) & m_mask;
        }
        // Backward shift: each later slot of the run moves into the hole when its home allows it,
        // so no lookup ever stops early at a freed slot.
        for (std::size_t next = (at + 1) & m_mask; m_slots[next].id != 0; next = (next + 1) & m_mask) {
            const std::size_t home = Home(m_slots[next].id);
            if (((next - home) & m_mask) >= ((next - at) & m_mask)) {
                m_slots[at] = m_slots[next];
                at = next;
            }
        }
        m_slots[at] = Slot{};
        --m_size;
    }

    std::size_t Size() const noexcept { return m_size; }

private:
    struct Slot {
        std::uint64_t id = 0;
        Object* object = nullptr;
    };

    std::size_t Home(std::uint64_t id) const noexcept {
        return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ull) >> m_shift);
    }

    void Place(std::uint64_t id, Object* object) noexcept {
        std::size_t at = Home(id);
        while (m_slots[at].id != 0) {
            at = (at + 1) & m_mask;
        }
        m_slots[at] = Slot{id, object};
    }

    void Grow() {
        std::vector<Slot> old = std::move(m_slots);
        const std::size_t capacity = old.empty() ? 1024 : old.size() * 2;
        m_slots.assign(capacity, Slot{});
        m_mask = capacity - 1;
        m_shift = 64 - static_cast<unsigned>(std::countr_zero(capacity)); // the top bits pick the slot
        for (const Slot& slot : old) {
            if (slot.id != 0) {
                Place(slot.id, slot.object);
            }
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    unsigned m_shift = 64;
    std::size_t m_size = 0;
};

IdTable& Registry() {
    static IdTable registry;
    return registry;
}
} // namespace

Object::Object() : m_id(g_nextId++) { Registry().Insert(m_id, this); }

Object::~Object() { Registry().Erase(m_id); }

Object* Object::FromId(std::uint64_t id) noexcept { return Registry().Find(id); }

std::size_t Object::LiveCount() noexcept { return Registry().Size(); }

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
