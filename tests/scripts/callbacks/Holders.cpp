// Fixture of tests/scripts/check_callbacks_test.py: each static marked "found" holds a callback.
// The forms keep the layout the check must read (a declaration over two lines among them).
// clang-format off
#include "Holders.h"

namespace fixture {

namespace {
Sink g_sink;                                        // found
Hook g_hook = nullptr;                              // found
std::function<void()>
    g_twoLines;                                     // found
auto g_made = Feed{};                               // found
std::vector<std::function<void()>> g_list;          // found
Holder<OldSink> g_held;                             // found
const std::vector<Feed> g_fixed{[](int) {}};
int g_count = 0;
} // namespace

Sink& Installed() {
    static auto made = Sink{};                      // found
    static Hook hook = nullptr;                     // found
    thread_local Feed perThread;                    // found
    (void)perThread;
    Feed local;
    (void)local;
    (void)hook;
    return made;
}

void Door::Run(Feed feed) {
    static std::vector<Feed>
        waiting;                                    // found
    waiting.push_back(std::move(feed));
    auto later = [] {
        static Hook inner = nullptr;                // found
        return inner;
    };
    (void)later;
}

Feed Door::Make() { return {}; }

} // namespace fixture
