#pragma once

#include "devtools/overlay/IDebugPanel.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace devtools {

/// The panels the overlay finds by itself: every panel marked with BUBBLE_DEBUG_INJECTOR registers
/// here from a static initialiser, which is why the game links bubble_devtools whole. Safe from any
/// thread (the overlay reads it on a worker).
class DebugInjector {
public:
    struct Entry {
        std::string typeName;
        std::function<std::unique_ptr<IDebugPanel>()> create;
    };
    /// Returns an id for Unregister.
    static int Register(std::string typeName, std::function<std::unique_ptr<IDebugPanel>()> create);
    static void Unregister(int id);
    /// The marked panels, by type name (the order ties of priority keep).
    static std::vector<Entry> Entries();
};

template <typename T>
struct DebugInjectorRegistrar {
    static_assert(std::is_base_of_v<IDebugPanel, T> && !std::is_abstract_v<T>,
                  "a marked panel is a concrete IDebugPanel");
    static_assert(std::is_default_constructible_v<T>, "the overlay creates a marked panel without arguments");
    explicit DebugInjectorRegistrar(const char* typeName) {
        DebugInjector::Register(typeName, [] { return std::unique_ptr<IDebugPanel>(std::make_unique<T>()); });
    }
};

} // namespace devtools

/// Marks a panel class for the overlay's scan; write it once, in the panel's source file.
#define BUBBLE_DEBUG_INJECTOR(Type)                                                                                    \
    static const ::devtools::DebugInjectorRegistrar<Type> bubbleDebugInjector_##Type { #Type }
