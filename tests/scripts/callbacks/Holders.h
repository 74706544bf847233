// Fixture of tests/scripts/check_callbacks_test.py: each static marked "found" holds a callback.
// The forms keep the layout the check must read (a declaration over two lines among them).
// clang-format off
#pragma once

#include <functional>
#include <vector>

namespace fixture {

template <class T>
struct Holder {
    T value;
};

using Feed = std::function<void(int)>;
using Sink = Feed;           // an alias of an alias
using Hook = void (*)(int);  // a function-pointer alias
typedef Sink OldSink;

class Door {
public:
    static inline Sink s_sink;                           // found
    static inline Hook s_hook = nullptr;                 // found
    static inline std::function<void()>
        s_twoLines;                                      // found
    static inline auto s_made = Feed{};                  // found
    static inline std::vector<std::function<void()>> s_list; // found
    static inline Holder<OldSink> s_held;                // found
    static inline void (Door::*s_method)() = nullptr;    // found

    static void Run(Feed feed);
    static Feed Make();
    Feed member;
    static inline int FeedCount = 0;
    static inline const Feed s_fixed = [](int) {};
    static constexpr Hook NoHook = nullptr;
};

} // namespace fixture
