/*
 * Checks the in-memory log store behind the developer tools, together with the stack text that
 * goes with its lines. Lines enter either as engine console messages through LogCallback or as
 * logger lines through PushLog, and are kept only while capture is enabled. The store keeps a
 * count per level beside the entries, and GetLogEntries picks entries by level mask and text
 * filter. Store and switch are static, so the fixture clears the store before a test and resets
 * the shared state after it.
 */
#include "runtime/log/LogCache.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "runtime/log/LoggerObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

// Outside the anonymous namespace, so the function has an exported name a captured stack can show.
namespace logcache_stack {
// Recurses depth times before capturing, so depth 1 puts two frames of this function on the stack.
// It must not be inlined, or those frames would vanish from the captured text.
[[gnu::noinline]] std::optional<std::string> CaptureFromHere(int depth) {
    auto stack = depth > 0 ? CaptureFromHere(depth - 1) : runtime::IO::LoggerObjects::CaptureStackTrace();
    asm volatile("" ::: "memory"); // keeps the call from becoming a tail call
    return stack;
}
} // namespace logcache_stack

namespace {

using runtime::devtools::ArgumentOutOfRangeException;
using runtime::devtools::DebugBox;
using runtime::devtools::LogCache;
using runtime::devtools::LogEntry;
using runtime::devtools::LogLevel;
using runtime::devtools::LogLevelExtension;

// Tests rely on capture being off when they start and turn it on themselves; the reset in TearDown
// keeps one test's switch and subscriptions from leaking into the next.
class LogCacheTest : public ::testing::Test {
protected:
    void SetUp() override { LogCache::Clear(); }
    void TearDown() override { engine::ResetRegistry::ResetAll(); }

    // Stores a ready-made entry, which bypasses the mapping from a numeric priority to a level.
    static void Push(LogLevel level, std::string tag, std::string message) {
        LogEntry entry;
        entry.level = level;
        entry.tag = std::move(tag);
        entry.message = std::move(message);
        LogCache::PushLog(std::move(entry));
    }
    static std::vector<std::string> Messages(std::int32_t mask, bool isRegex, std::optional<std::string> filter) {
        // The list starts with a dummy entry, so a GetLogEntries that appended instead of
        // replacing the contents would show an extra empty message.
        std::vector<LogEntry> list{LogEntry{}};
        LogCache::GetLogEntries(list, mask, isRegex, filter);
        std::vector<std::string> out;
        for (auto& e : list) {
            out.push_back(e.message);
        }
        return out;
    }
};

TEST_F(LogCacheTest, FilterTable) {
    LogCache::SetIsEnable(true);
    for (const char* m : {"xaby", "XABY", "acb", "a.b", "a(b"}) {
        Push(LogLevel::Info, "", m);
    }
    Push(LogLevel::Debug, "ab-tag", "plain");
    struct Case {
        bool isRegex;
        std::optional<std::string> filter;
        std::int32_t mask;
        std::vector<std::string> expected;
    };
    // Levels are single bits and 63 is 1 + 2 + 4 + 8 + 16 + 32, so it lets all six through; 4 is
    // Info and 2 is Debug. Matching is case-sensitive and looks at message and tag: "ab" finds
    // "xaby" by message and "plain" by its tag "ab-tag", but not "XABY". As a regex, "a.b" also
    // finds "acb" and "a(b". A filter of blanks filters nothing, and a mask of 0 selects nothing.
    const std::vector<Case> cases{
        {false, "ab", 63, {"xaby", "plain"}},
        {false, "a.b", 63, {"a.b"}},
        {true, "a.b", 63, {"acb", "a.b", "a(b"}},
        {true, "a(b", 63, {"a(b"}},   // does not compile: substring test
        {true, "^ab", 63, {"plain"}}, // the tag matches
        {false, std::nullopt, 4, {"xaby", "XABY", "acb", "a.b", "a(b"}},
        {false, "  ", 2, {"plain"}},
        {false, "", 0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Messages(c.mask, c.isRegex, c.filter), c.expected) << c.filter.value_or("<none>");
    }
}

TEST_F(LogCacheTest, PriorityOutOfRangeThrowsOnlyWhileCapturing) {
    // Capture is still off here, so the priority is not even checked.
    EXPECT_NO_THROW(LogCache::PushLog(1, "t", "m", std::nullopt));
    LogCache::SetIsEnable(true);
    try {
        LogCache::PushLog(1, "t", "m", std::nullopt);
        FAIL() << "no throw";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "priority");
        EXPECT_EQ(e.ActualValue(), 1);
    }
    // Engine kinds run from 0 to 4, so 5 is the first one past the end.
    EXPECT_THROW(LogCache::LogCallback("x", "", 5), ArgumentOutOfRangeException);
    // A rejected line leaves no partial entry behind.
    EXPECT_TRUE(LogCache::LOGEntries().empty());
}

TEST_F(LogCacheTest, InitializedTwiceThenSetLogCacheCapturesEachMessageOnce) {
    LogCache::Initialized();
    // The second call, like the SetLogCache after it, must not subscribe again, or the warning
    // below would be stored twice.
    LogCache::Initialized();
    DebugBox::SetLogCache(true);
    engine::ConsoleCapture quiet;
    engine::Console::LogWarning("careful");
    auto entries = LogCache::LOGEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, LogLevel::Warning);
    EXPECT_EQ(entries[0].message, "careful");
    EXPECT_TRUE(entries[0].tag.empty());
    // Marks a line that came from the engine console; lines pushed by a logger have this flag off.
    EXPECT_TRUE(entries[0].debugLog);
    EXPECT_EQ(LogCache::LogsCount().at(LogLevel::Warning), 1);

    DebugBox::SetLogCache(false);
    engine::Console::Log("ignored");
    // Switching capture off ends the subscription but keeps what was already stored.
    EXPECT_EQ(LogCache::LOGEntries().size(), 1u);
    EXPECT_FALSE(LogCache::Subscribed());
}

TEST_F(LogCacheTest, EngineKindsMapToLevels) {
    LogCache::SetIsEnable(true);
    for (int kind = 0; kind <= 4; ++kind) {
        LogCache::LogCallback("k" + std::to_string(kind), "stack", kind);
    }
    auto entries = LogCache::LOGEntries();
    ASSERT_EQ(entries.size(), 5u);
    // Indexed by engine kind. Kinds 0 and 4 both become Error, which is why the Error count below
    // is 2, and kind 3 becomes Debug.
    const LogLevel expected[] = {LogLevel::Error, LogLevel::Assert, LogLevel::Warning, LogLevel::Debug,
                                 LogLevel::Error};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(entries[i].level, expected[i]) << i;
        EXPECT_EQ(entries[i].stacktrace, "stack");
    }
    EXPECT_EQ(LogCache::LogsCount().at(LogLevel::Error), 2);
    LogCache::Clear();
    EXPECT_TRUE(LogCache::LogsCount().empty());
}

TEST_F(LogCacheTest, LoggerLineWithoutStackTakesTheCallersStack) {
    LogCache::SetIsEnable(true);
    LogCache::PushLog(4, "Tag", "given", std::string("given stack"));
    // No stack is given, so PushLog takes one at the call; the line before it keeps the text it
    // was handed.
    LogCache::PushLog(5, "Tag", "captured", std::nullopt);
    auto entries = LogCache::LOGEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].stacktrace, "given stack");
    EXPECT_EQ(entries[0].level, LogLevel::Info);
    EXPECT_FALSE(entries[0].debugLog);
    ASSERT_TRUE(entries[1].stacktrace.has_value());
    EXPECT_FALSE(entries[1].stacktrace->empty());
}

TEST(LogCacheStackTest, CapturedStackNamesTheCallersWithoutTheLoggersOwnFrames) {
    volatile int depth = 1; // not a constant, so the function is not cloned for it
    auto stack = logcache_stack::CaptureFromHere(depth);
    ASSERT_TRUE(stack.has_value());
    auto first = stack->find("logcache_stack:CaptureFromHere (int) \n");
    ASSERT_NE(first, std::string::npos) << *stack;
    // Searching from one past the first hit finds the outer call of the recursion, so both frames
    // must be present.
    EXPECT_NE(stack->find("logcache_stack:CaptureFromHere (int) \n", first + 1), std::string::npos) << *stack;
    EXPECT_EQ(stack->find("runtime::IO"), std::string::npos) << *stack;
}

TEST(LogCacheStackTest, FrameTextIsTypeMethodAndShortParameterTypes) {
    // The last "::" outside the parameter list becomes ":" and splits type from method; a name
    // without a type gets "Unknown". Return types, trailing const and ABI tags are dropped. A
    // parameter loses only its own leading namespace, so std::vector becomes vector while the
    // std:: inside its template arguments stays.
    const std::pair<const char*, const char*> cases[] = {
        {"game::ui::Window::Open(int, std::string const&)", "game::ui::Window:Open (int,string const&) "},
        {"game::Run()", "game:Run () "},
        {"main", "Unknown:main () "},
        {"game::Pool::Take(std::vector<std::pair<int, int>, std::allocator<std::pair<int, int> > >&) const",
         "game::Pool:Take (vector<std::pair<int, int>, std::allocator<std::pair<int, int> > >&) "},
        {"void game::Queue::Post<int>(int&&)", "game::Queue:Post<int> (int&&) "},
        {"game::Task::Run()::{lambda()#1}::operator()() const", "game::Task::Run()::{lambda()#1}:operator() () "},
        {"game::Flag::operator bool() const", "game::Flag:operator bool () "},
        {"game::Names[abi:cxx11](int)", "game:Names (int) "},
    };
    for (const auto& [function, text] : cases) {
        EXPECT_EQ(runtime::IO::LoggerObjects::FormatFrame(function), text) << function;
    }
}

TEST_F(LogCacheTest, StoreDropsOldestLinesWithTheirCounts) {
    LogCache::SetIsEnable(true);
    Push(LogLevel::Error, "", "first");
    // With the Error line this makes kMaxEntries + 1 pushes, one more than the store holds, so the
    // oldest line must go.
    for (std::size_t i = 0; i < LogCache::kMaxEntries; ++i) {
        Push(LogLevel::Info, "", "later");
    }
    auto counts = LogCache::LogsCount();
    // The level's key disappears when its last line is dropped; it does not stay at zero.
    EXPECT_FALSE(counts.contains(LogLevel::Error));
    EXPECT_EQ(counts.at(LogLevel::Info), static_cast<int>(LogCache::kMaxEntries));
    EXPECT_EQ(LogCache::LOGEntries().front().message, "later");
}

TEST_F(LogCacheTest, MarksColoursAndInvalidLevels) {
    EXPECT_EQ(LogLevelExtension::Mark(LogLevel::Verbose), "【叮嘱】");
    EXPECT_EQ(LogLevelExtension::Mark(LogLevel::Assert), "【断言】");
    EXPECT_FLOAT_EQ(LogLevelExtension::Color(LogLevel::Warning).g, 0.92156863f);
    // A valid level is exactly one flag: 0 has none, 3 combines 1 and 2, and 64 lies just above
    // the highest flag, 32.
    for (int bad : {0, 3, 64}) {
        EXPECT_THROW(LogLevelExtension::Mark(static_cast<LogLevel>(bad)), ArgumentOutOfRangeException);
        EXPECT_THROW(LogLevelExtension::Color(static_cast<LogLevel>(bad)), ArgumentOutOfRangeException);
    }
}

TEST_F(LogCacheTest, ConcurrentCaptureWhileFiltering) {
    LogCache::SetIsEnable(true);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([] {
            for (int i = 0; i < 500; ++i) {
                LogCache::PushLog(3, "w", "line", std::string());
            }
        });
    }
    // Reads the store while the writers still push. Only the absence of races matters here, as the
    // number of entries found depends on timing.
    std::vector<LogEntry> list;
    for (int i = 0; i < 50; ++i) {
        LogCache::GetLogEntries(list, 63, false, std::string("li"));
    }
    // Joining first makes the final numbers exact: 4 writers times 500 lines is 2000.
    for (auto& w : writers) {
        w.join();
    }
    LogCache::GetLogEntries(list, 63, false, std::string("li"));
    EXPECT_EQ(list.size(), 2000u);
    EXPECT_EQ(LogCache::LogsCount().at(LogLevel::Debug), 2000);
}

} // namespace
