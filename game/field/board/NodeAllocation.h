#pragma once

#include <cstddef>
#include <new>

namespace game::detail {

/// Class-level allocation from a per-thread free list, for the list nodes every shot creates and
/// drops: after the first shots a flood fill allocates nothing. Only blocks of exactly sizeof(T)
/// are kept; the list holds at most MaxIdle of them and is never freed (it has no destructor, so a
/// node released during exit cannot reach a destroyed list). Sanitizer builds use plain
/// allocation so that a use after free is still caught.
template <typename T, std::size_t MaxIdle = 4096>
class NodeAllocation {
public:
    static void* operator new(std::size_t size) {
#if !defined(__SANITIZE_ADDRESS__)
        if (size == sizeof(T) && s_free.head != nullptr) {
            Block* block = s_free.head;
            s_free.head = block->next;
            --s_free.count;
            return block;
        }
#endif
        return ::operator new(size < sizeof(Block) ? sizeof(Block) : size);
    }

    static void operator delete(void* pointer, std::size_t size) noexcept {
        if (pointer == nullptr) {
            return;
        }
#if !defined(__SANITIZE_ADDRESS__)
        if (size == sizeof(T) && s_free.count < MaxIdle) {
            auto* block = static_cast<Block*>(pointer);
            block->next = s_free.head;
            s_free.head = block;
            ++s_free.count;
            return;
        }
#endif
        ::operator delete(pointer, size < sizeof(Block) ? sizeof(Block) : size);
    }

private:
    struct Block {
        Block* next;
    };
    struct FreeList {
        Block* head;
        std::size_t count;
    };
    static thread_local constinit inline FreeList s_free{nullptr, 0};
};

} // namespace game::detail
