/*
 * Checks the logger pipeline from the calls on ILogger to the outputs. A logger formats the
 * message and hands it to a printer, which drops lines below its level and offers the rest to its
 * adapters in turn, directly or on the dispatcher thread. The Android adapter writes to the native
 * log, the console adapter feeds the in-memory store, and both raise the process-wide hook.
 * Exceptions from an output stay inside the logger, which prints the line raw instead. The fixture
 * records native and hooked lines; the last tests exercise the store alone.
 */
#include "engine/core/Console.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Engine.h"
#include "engine/platform/AndroidBridge.h"
#include "runtime/log/AsyncDispatcher.h"
#include "runtime/log/LogBuilder.h"
#include "runtime/log/LogCache.h"
#include "runtime/log/LogCat.h"
#include "runtime/log/LogCatAdapter2.h"
#include "runtime/log/LoggerObjects.h"
#include "runtime/log/LoggerPrinter.h"
#include "runtime/log/VirtualConsoleAdapter.h"
#include "runtime/services/DeviceStandIns.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using runtime::devtools::LogCache;
using runtime::devtools::LogLevel;
using namespace runtime::IO;

namespace {

// One written line as an output sees it, comparable as a whole so that expectations cover count,
// order and content together.
struct Line {
    int priority;
    std::string tag;
    std::string message;
    bool operator==(const Line&) const = default;
};

// Lets GoogleTest print readable lines when a comparison of vectors fails.
std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << line.priority << " [" << line.tag << "] " << line.message;
}

/// Records what reaches the native Android log and the process-wide log hook; capture off and empty.
struct LoggerTest : ::testing::Test {
    // Guards both vectors below, since lines may arrive from several threads at once.
    std::mutex mutex;
    std::vector<Line> native;
    std::vector<Line> hooked;
    // Id returned by Add, needed to remove the handler again.
    int hook = 0;

    LoggerTest() {
        // Replaces the native log function by a lambda under the library and entry name the
        // Android adapter looks up, so no device is needed.
        engine::NativeLibraries::Register<LogCat::AndroidPrintln>(
            LogCat::LibraryName, LogCat::EntryName,
            [this](std::int32_t priority, const char* tag, const char* message) {
                std::lock_guard lock(mutex);
                native.push_back({priority, tag, message});
            });
        hook = LogHandler::LogMessageReceived().Add(
            [this](std::int32_t priority, std::string_view tag, std::string_view message) {
                std::lock_guard lock(mutex);
                // The tag and message are views that need not outlive the call, so copies are
                // stored.
                hooked.push_back({priority, std::string(tag), std::string(message)});
            });
        LogCache::SetIsEnable(false);
        LogCache::Clear();
    }
    ~LoggerTest() override {
        // The handler captures this fixture and sits in a process-wide list, so it must be removed
        // before the fixture is gone.
        LogHandler::LogMessageReceived().Remove(hook);
        LogCache::SetIsEnable(false);
        LogCache::Clear();
    }

    // The builder takes a function that supplies the adapters. Capturing the parameter by
    // reference works because BuildLogger runs before this function returns.
    static std::unique_ptr<ILogger> Build(std::vector<std::shared_ptr<ILogAdapter>> adapters) {
        return Log::Builder([&] { return adapters; }).BuildLogger();
    }
    // A logger with only the Android adapter, base tag "Mediation" and separator "::"; the default
    // empty filter lets every tag pass.
    static std::unique_ptr<ILogger> Mediation(LogCatAdapter2::Filter filter = {}) {
        return Build({std::make_shared<LogCatAdapter2>("Mediation", "::", std::move(filter))});
    }
};

/// An output that records lines, or throws from the chosen operation.
struct RecordingAdapter : ILogAdapter {
    // InLog fails while writing, InIsLoggable already when the output is asked whether it wants
    // the line.
    enum class Fault { None, InLog, InIsLoggable };
    Fault fault = Fault::None;
    bool wantsStack = false;
    bool wantsThread = false;
    std::vector<Line> lines;
    // Filled together with lines: the same index in these vectors describes the same line.
    std::vector<std::optional<std::string>> stacks;
    std::vector<std::optional<int>> threads;
    std::vector<std::string> threadNames;

    bool IsLoggable(std::int32_t, std::string_view) override {
        if (fault == Fault::InIsLoggable) {
            throw std::runtime_error("filter broke");
        }
        return true;
    }
    void Log(std::int32_t priority, std::string_view tag, std::string_view message,
             const std::optional<std::string>& stackTrace, std::optional<int> thread) override {
        // Throws before anything is recorded, so a failing adapter keeps no trace of the line.
        if (fault == Fault::InLog) {
            throw std::runtime_error("adapter broke");
        }
        lines.push_back({priority, std::string(tag), std::string(message)});
        stacks.push_back(stackTrace);
        threads.push_back(thread);
        // Linux limits a thread name to 16 bytes with its terminator, so the buffer is large
        // enough.
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        threadNames.emplace_back(name);
    }
    bool StacktraceRequired() const override { return wantsStack; }
    bool ThreadInfoRequired() const override { return wantsThread; }
};

} // namespace

TEST_F(LoggerTest, PrintsEveryPriorityFromTwoToSevenAndTheShortcutsAtTheirOwn) {
    auto logger = Mediation();
    // Starts at 1 although the expected lines start at 2: priority 1 lies below the lowest level
    // and must be dropped.
    for (int priority = 1; priority <= 7; ++priority) {
        logger->Println(priority, "p", "line " + std::to_string(priority), {});
    }
    // The shortcuts carry fixed priorities: 3 for D, 4 for I, 5 for W and 6 for E.
    logger->D("d", "debug");
    logger->I("i", "info");
    logger->W("w", "warn");
    logger->E("e", "error");
    std::vector<Line> expected;
    for (int priority = 2; priority <= 7; ++priority) {
        expected.push_back({priority, "Mediation::p", "line " + std::to_string(priority)});
    }
    expected.push_back({3, "Mediation::d", "debug"});
    expected.push_back({4, "Mediation::i", "info"});
    expected.push_back({5, "Mediation::w", "warn"});
    expected.push_back({6, "Mediation::e", "error"});
    EXPECT_EQ(native, expected);
    EXPECT_EQ(hooked, expected);
}

TEST_F(LoggerTest, PrinterDropsLinesBelowItsLevel) {
    auto adapter = std::make_shared<RecordingAdapter>();
    LoggerPrinter printer({adapter}, false);
    // The initial level is the lowest valid priority, so nothing from 2 to 7 is dropped until it
    // is raised.
    EXPECT_EQ(printer.LoggableLevel(), 2);
    printer.SetLogPriority(5);
    for (int priority = 2; priority <= 7; ++priority) {
        LoggerObjects::Echo(&printer, priority, "t", "m", {});
    }
    ASSERT_EQ(adapter->lines.size(), 3u);
    EXPECT_EQ(adapter->lines.front().priority, 5);
    // A null printer is accepted and the line goes nowhere.
    LoggerObjects::Echo(nullptr, 6, "t", "without a printer", {});
    EXPECT_EQ(adapter->lines.size(), 3u);
}

TEST_F(LoggerTest, AndroidTagJoinsTheLineTagToTheBaseTag) {
    struct Case {
        const char* base;
        const char* separator;
        const char* tag;
        const char* written;
    };
    // An empty line tag, or one equal to the base, gives the base alone. Equality is
    // case-sensitive, so "mediation" is still appended. With an empty base the separator stays:
    // "d" becomes "::d", unlike in the console adapter, which leaves its dash out.
    const Case cases[] = {
        {"Mediation", "::", "", "Mediation"},
        {"Mediation", "::", "Mediation", "Mediation"},
        {"Mediation", "::", "d", "Mediation::d"},
        {"Mediation", "::", "mediation", "Mediation::mediation"},
        {"", "::", "d", "::d"},
        {"", "::", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.base) + "|" + c.tag);
        // The fixture's vectors collect over the whole test, so they are emptied before each case.
        native.clear();
        hooked.clear();
        Build({std::make_shared<LogCatAdapter2>(c.base, c.separator)})->I(c.tag, "hello");
        EXPECT_EQ(native, (std::vector<Line>{{4, c.written, "hello"}}));
        EXPECT_EQ(hooked, native);
    }
}

TEST_F(LoggerTest, ConsoleTagJoinsWithADashAndLandsInTheCapture) {
    struct Case {
        const char* base;
        const char* tag;
        const char* written;
    };
    // The dash is written only between two differing, non-empty parts: "OrvanLog" and "Ads" give
    // "OrvanLog-Ads", while an empty base gives plain "Ads".
    const Case cases[] = {
        {"OrvanLog", "", "OrvanLog"},
        {"OrvanLog", "OrvanLog", "OrvanLog"},
        {"OrvanLog", "Ads", "OrvanLog-Ads"},
        {"", "Ads", "Ads"},
        {"", "", ""},
    };
    LogCache::SetIsEnable(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.base) + "|" + c.tag);
        LogCache::Clear();
        hooked.clear();
        Build({std::make_shared<VirtualConsoleAdapter>(c.base)})->W(c.tag, "careful");
        auto entries = LogCache::LOGEntries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].tag, c.written);
        EXPECT_EQ(entries[0].message, "careful");
        EXPECT_EQ(entries[0].level, LogLevel::Warning);
        // Lines from a logger are marked as not coming from the engine console.
        EXPECT_FALSE(entries[0].debugLog);
        EXPECT_EQ(hooked, (std::vector<Line>{{5, c.written, "careful"}}));
    }
    // The console adapter raises the hook as well but does not write to the native Android log.
    EXPECT_TRUE(native.empty());
}

TEST_F(LoggerTest, ConsoleOutputRaisesThreadedListenersThenCapturesThenHooks) {
    std::vector<std::string> order;
    int threaded = VirtualLogCat::OnMessageReceivedThreaded().Add(
        [&](std::int32_t, std::string_view tag, std::string_view, const std::optional<std::string>&) {
            // The size of the store at this moment shows whether the line was captured before or
            // after the listener ran.
            auto captured = std::to_string(LogCache::LOGEntries().size());
            order.push_back("threaded " + std::string(tag) + " captured=" + captured);
        });
    int hooked2 = LogHandler::LogMessageReceived().Add([&](std::int32_t, std::string_view, std::string_view) {
        order.push_back("hook captured=" + std::to_string(LogCache::LOGEntries().size()));
    });
    LogCache::SetIsEnable(true);
    // The default printer writes through the console output with the base tag "OrvanLog", so tag
    // "x" arrives as "OrvanLog-x".
    LoggerObjects::Echo(LoggerObjects::DefaultPrinter().get(), 4, "x", "m", {});
    // Both handlers refer to the local vector, so they must be removed before the test returns.
    VirtualLogCat::OnMessageReceivedThreaded().Remove(threaded);
    LogHandler::LogMessageReceived().Remove(hooked2);
    // The threaded listener sees 0 stored lines and the hook sees 1, so capture happens between
    // the two.
    EXPECT_EQ(order, (std::vector<std::string>{"threaded OrvanLog-x captured=0", "hook captured=1"}));
}

TEST_F(LoggerTest, MessageIsFormattedOnlyWhenArgumentsAreGiven) {
    struct Case {
        const char* message;
        std::vector<LogArg> args;
        const char* written;
    };
    // Without arguments the text is not treated as a format, so "{0}" survives. With arguments the
    // indexes may come in any order or repeat, doubled braces become single ones, and a null C
    // string prints as nothing. In the third case {1} is "two" and {0} is 3, hence "two of 3".
    const std::vector<Case> cases = {
        {"loaded {0}", {"banner"}, "loaded banner"},
        {"loaded {0}", {}, "loaded {0}"},
        {"{1} of {0} in {2}s, ok={3}", {3, std::string("two"), 0.5, true}, "two of 3 in 0.5s, ok=true"},
        {"{0}{0} {{0}}", {7u}, "77 {0}"},
        {"null text '{0}'", {static_cast<const char*>(nullptr)}, "null text ''"},
        // Bad format texts come out as written.
        {"unclosed {0", {1}, "unclosed {0"},
        {"missing {1}", {1}, "missing {1}"},
        {"bad spec {0:q}", {1}, "bad spec {0:q}"},
    };
    auto logger = Mediation();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        native.clear();
        logger->Println(4, "f", c.message, c.args);
        ASSERT_EQ(native.size(), 1u);
        EXPECT_EQ(native[0].message, c.written);
    }
}

TEST_F(LoggerTest, FilterThatRejectsATagSuppressesTheAndroidLineAndTheHook) {
    std::vector<std::pair<int, std::string>> asked;
    // Records what it is asked and rejects a single tag, so both the question and its effect can
    // be checked.
    auto logger = Mediation([&](std::int32_t priority, std::string_view tag) {
        asked.emplace_back(priority, std::string(tag));
        return tag != "noisy";
    });
    logger->D("noisy", "dropped");
    logger->E("quiet", "kept");
    EXPECT_EQ(native, (std::vector<Line>{{6, "Mediation::quiet", "kept"}}));
    // The rejected line is missing from the hook too, since the hook follows the output and not
    // the call.
    EXPECT_EQ(hooked, native);
    // The filter sees the line's own tag, before the base tag is joined.
    EXPECT_EQ(asked, (std::vector<std::pair<int, std::string>>{{3, "noisy"}, {6, "quiet"}}));
}

TEST_F(LoggerTest, FailingOutputNeverReachesTheCallerAndTheLineIsPrintedRaw) {
    // Runs once for a failure while writing and once for a failure in the filter question; both
    // must be contained in the same way.
    for (auto fault : {RecordingAdapter::Fault::InLog, RecordingAdapter::Fault::InIsLoggable}) {
        SCOPED_TRACE(static_cast<int>(fault));
        engine::ConsoleCapture console;
        auto broken = std::make_shared<RecordingAdapter>();
        broken->fault = fault;
        auto next = std::make_shared<RecordingAdapter>();
        // The broken adapter comes first, so the second one gets the line only if the printer
        // carries on after the exception.
        auto logger = Build({broken, next});
        EXPECT_NO_THROW(logger->E("Ads", "fill {0}", 3));
        // The raw line already reads "fill 3", so the message is formatted before the outputs are
        // tried.
        EXPECT_TRUE(console.Contains(engine::LogType::Error, "Ads : fill 3"));
        // The text of the exception is printed as well, so the cause is not lost.
        EXPECT_TRUE(console.Contains(fault == RecordingAdapter::Fault::InLog ? "adapter broke" : "filter broke"));
        // The outputs after the broken one still get the line.
        EXPECT_EQ(next->lines, (std::vector<Line>{{6, "Ads", "fill 3"}}));
    }
}

TEST_F(LoggerTest, MissingNativeLibraryPrintsTheLineRawAndStillRaisesTheHook) {
    engine::NativeLibraries::ResetForTests(); // the fixture's native log goes
    engine::ConsoleCapture console;
    EXPECT_NO_THROW(Mediation()->W("d", "no native log"));
    // The tag is already joined and priority 5 picks the warning type, so the raw line keeps what
    // the native log would have shown.
    EXPECT_TRUE(console.Contains(engine::LogType::Warning, "Mediation::d : no native log"));
    EXPECT_EQ(hooked, (std::vector<Line>{{5, "Mediation::d", "no native log"}}));
}

TEST_F(LoggerTest, DeviceStandInWritesAndroidLinesToTheConsole) {
    engine::NativeLibraries::ResetForTests(); // the fixture's native log goes
    runtime::RegisterDeviceStandIns();
    engine::ConsoleCapture console;
    auto logger = Mediation();
    logger->W("d", "slow fill");
    logger->I("", "ready");
    auto lines = console.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].type, engine::LogType::Warning);
    // The priority decides both the letter in front and the console type: 5 gives "W" and a
    // warning, 4 gives "I" and a plain log line.
    EXPECT_EQ(lines[0].text, "W/Mediation::d: slow fill");
    EXPECT_EQ(lines[1].type, engine::LogType::Log);
    EXPECT_EQ(lines[1].text, "I/Mediation: ready");
}

TEST_F(LoggerTest, CaptureRejectionOfAnOddPriorityStaysInsideTheLogger) {
    LogCache::SetIsEnable(true);
    engine::ConsoleCapture console;
    auto logger = Build({std::make_shared<VirtualConsoleAdapter>("OrvanLog")});
    // The store accepts priorities 2 to 7 and throws on 9. The logger catches that exception and
    // prints the line raw, as an error, so the caller notices nothing.
    EXPECT_NO_THROW(logger->Println(9, "x", "odd priority", {}));
    EXPECT_TRUE(LogCache::LOGEntries().empty());
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "x : odd priority"));
    EXPECT_TRUE(console.Contains("priority"));
}

TEST_F(LoggerTest, BuildingWithoutAnAdapterIsAnArgumentError) {
    for (bool nullEntry : {false, true}) {
        SCOPED_TRACE(nullEntry);
        // The supplier runs when BuildLogger is called, so the error comes from there and not from
        // Builder. A list holding only a null entry counts as having no adapter.
        auto builder = Log::Builder([&] { return nullEntry ? LogBuilder::Adapters{nullptr} : LogBuilder::Adapters{}; });
        try {
            static_cast<void>(builder.BuildLogger());
            ADD_FAILURE() << "built a logger without adapters";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Please configure at least one LogAdapter instance");
        }
    }
    // A missing supplier is the same kind of error as an empty list.
    EXPECT_THROW(static_cast<void>(Log::Builder(nullptr).BuildLogger()), std::invalid_argument);
}

TEST_F(LoggerTest, ThreadAndStackAreTakenOnlyWhenAnOutputAsks) {
    auto plain = std::make_shared<RecordingAdapter>();
    auto curious = std::make_shared<RecordingAdapter>();
    curious->wantsStack = true;
    curious->wantsThread = true;
    // The plain adapter is shared by two loggers, so its index 0 is the line "one" and its index 1
    // the line "two".
    Build({plain})->I("t", "one");
    Build({plain, curious})->I("t", "two");
    ASSERT_EQ(plain->lines.size(), 2u);
    EXPECT_FALSE(plain->stacks[0].has_value());
    EXPECT_FALSE(plain->threads[0].has_value());
    ASSERT_EQ(curious->lines.size(), 1u);
    // The id is that of the thread that made the log call, here the test's own.
    EXPECT_EQ(curious->threads[0], engine::CurrentThreadId());
    ASSERT_TRUE(curious->stacks[0].has_value());
    EXPECT_FALSE(curious->stacks[0]->empty());
    EXPECT_EQ(curious->stacks[0]->find("runtime::IO"), std::string::npos) << "the logger's own frames stay out";
    // The printer asks once for every output: the plain one sees what the curious one asked for.
    EXPECT_TRUE(plain->stacks[1].has_value());
}

TEST_F(LoggerTest, LinesFromManyThreadsAllArrive) {
    // One logger is shared by all workers without any locking on the caller's side.
    auto logger = Mediation();
    constexpr int threads = 4;
    constexpr int lines = 250;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&logger, t] {
            for (int i = 0; i < lines; ++i) {
                logger->I("w" + std::to_string(t), "line {0}", i);
            }
        });
    }
    // Handlers come and go while the workers log.
    for (int i = 0; i < 50; ++i) {
        // Adds a handler and removes it at once by its id. Changing the list during delivery must
        // not make the fixture's own handler miss a line or get one twice.
        LogHandler::LogMessageReceived().Remove(LogHandler::LogMessageReceived().Add([](auto, auto, auto) {}));
    }
    // After the joins no thread writes any more, so the vectors can be read without the mutex; 4
    // workers times 250 lines is 1000.
    for (auto& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(native.size(), static_cast<std::size_t>(threads * lines));
    EXPECT_EQ(hooked.size(), native.size());
}

TEST_F(LoggerTest, AsynchronousPrinterDeliversOnTheLoggerThread) {
    auto adapter = std::make_shared<RecordingAdapter>();
    {
        // The printer dies at the end of this block, possibly before the dispatcher reaches its
        // line. The queued line must be delivered all the same.
        LoggerPrinter printer({adapter}, true);
        EXPECT_TRUE(AsyncDispatcher::Default().IsRunning());
        // Queued ahead of the log line: if this exception ended the thread, the line would never
        // arrive.
        AsyncDispatcher::Default().Post([] { throw std::runtime_error("swallowed"); });
        LoggerObjects::Echo(&printer, 4, "t", "later {0}", std::vector<LogArg>{1});
    }
    std::promise<void> done;
    // Jobs run in order on one thread, so once this one has run, the log line before it has been
    // delivered. Waiting here also makes it sound to read the adapter below.
    AsyncDispatcher::Default().Post([&] { done.set_value(); });
    done.get_future().wait();
    // Stops the dispatcher shared by the process, so its thread does not outlive the test.
    AsyncDispatcher::Default().Dispose();
    EXPECT_FALSE(AsyncDispatcher::Default().IsRunning());
    EXPECT_EQ(adapter->lines, (std::vector<Line>{{4, "t", "later 1"}}));
    // The adapter records the name of the thread it is called on, which proves that the line was
    // not written by the caller.
    EXPECT_EQ(adapter->threadNames, (std::vector<std::string>{"Logger-Thread"}));
    // Once disposed, posts are dropped.
    bool ran = false;
    AsyncDispatcher::Default().Post([&] { ran = true; });
    EXPECT_FALSE(ran);
}

TEST(LogCache, PushLogDoesNothingWhileCaptureIsOff) {
    // These tests use no fixture, so they put the shared store into a known state themselves.
    LogCache::SetIsEnable(false);
    LogCache::Clear();
    int changed = 0;
    int id = LogCache::DataChanged().Add([&] { ++changed; });
    // Priority 1 would throw with capture on; while it is off, PushLog returns before checking it.
    EXPECT_NO_THROW(LogCache::PushLog(1, "t", "ignored, priority unchecked", std::nullopt));
    LogCache::PushLog(4, "t", "ignored", std::nullopt);
    LogCache::DataChanged().Remove(id);
    EXPECT_TRUE(LogCache::LOGEntries().empty());
    // Ignored lines must not raise the change event either.
    EXPECT_EQ(changed, 0);
}

TEST(LogCache, PriorityOutsideTwoToSevenIsOutOfRangeNamingPriority) {
    LogCache::SetIsEnable(true);
    // 1 and 8 are the nearest values outside the valid range 2 to 7; -3 covers negative input.
    for (int priority : {1, 8, -3}) {
        SCOPED_TRACE(priority);
        try {
            LogCache::PushLog(priority, "t", "m", std::nullopt);
            ADD_FAILURE() << "accepted priority " << priority;
        } catch (const runtime::devtools::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "priority");
            EXPECT_EQ(e.ActualValue(), priority);
            EXPECT_NE(std::string(e.what()).find("'priority'"), std::string::npos);
        }
    }
    EXPECT_TRUE(LogCache::LOGEntries().empty());
    // The switch is static and would otherwise stay on for later tests.
    LogCache::SetIsEnable(false);
}

TEST(LogCache, EntriesCarryLevelLocalTimeAndCountsAndRaiseTheChangeEvent) {
    // 2026-01-01 01:05:03.007 UTC, eight hours east.
    engine::EngineOptions options;
    // The second number is the offset in minutes: 480 is eight hours, so 01:05:03.007 UTC is
    // stored as 09:05:03.007.
    options.wallClock = std::make_unique<engine::ManualWallClock>(1767229503007, 480);
    // The pushes below take their time from this engine's clock, so it has to exist before them
    // and stay alive.
    engine::Engine engine(std::move(options));
    LogCache::SetIsEnable(true);
    LogCache::Clear();
    int changed = 0;
    int id = LogCache::DataChanged().Add([&] { ++changed; });
    const LogLevel levels[] = {LogLevel::Verbose, LogLevel::Debug, LogLevel::Info,
                               LogLevel::Warning, LogLevel::Error, LogLevel::Assert};
    for (int priority = 2; priority <= 7; ++priority) {
        LogCache::PushLog(priority, "tag", "m" + std::to_string(priority), std::nullopt);
    }
    // A second Error line makes the Error count 2 while Verbose stays at 1; it is also the seventh
    // change event.
    LogCache::PushLog(6, "tag", "again", std::string("at somewhere"));
    auto entries = LogCache::LOGEntries();
    ASSERT_EQ(entries.size(), 7u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(entries[i].level, levels[i]);
        // Entry i came from priority i + 2, as the loop above started at 2.
        EXPECT_EQ(entries[i].message, "m" + std::to_string(i + 2));
        EXPECT_EQ(entries[i].datetime, "09:05:03.007");
        EXPECT_EQ(entries[i].tag, "tag");
    }
    EXPECT_EQ(entries[6].stacktrace, "at somewhere");
    EXPECT_EQ(changed, 7);
    auto counts = LogCache::LogsCount();
    EXPECT_EQ(counts[LogLevel::Error], 2);
    EXPECT_EQ(counts[LogLevel::Verbose], 1);

    LogCache::Clear();
    EXPECT_TRUE(LogCache::LogsCount().empty());
    EXPECT_TRUE(LogCache::LOGEntries().empty());
    // Clear empties entries and counts but raises no change event, so the number stays at 7.
    EXPECT_EQ(changed, 7);
    LogCache::DataChanged().Remove(id);
    LogCache::SetIsEnable(false);
}

TEST(LogCache, TimeTextWrapsAroundLocalMidnight) {
    struct Case {
        std::int64_t utcMs;
        int offsetMinutes;
        const char* text;
    };
    // The local time must stay within one day in both directions. 00:30 minus 60 minutes falls on
    // the day before and gives 23:30, not a negative time; 23:00 plus 90 minutes is 24:30 and
    // wraps to 00:30. In the last case 56789 milliseconds are 56 seconds and 789 milliseconds.
    const Case cases[] = {
        {1767225600000 + 30 * 60000, -60, "23:30:00.000"},  // 00:30 UTC, an hour west
        {1767225600000 - 1, 0, "23:59:59.999"},             // the last millisecond of a day
        {1767225600000 + 23 * 3600000, 90, "00:30:00.000"}, // 23:00 UTC, ninety minutes east
        {12 * 3600000 + 34 * 60000 + 56789, 0, "12:34:56.789"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LogCache::TimeText(c.utcMs, c.offsetMinutes), c.text);
    }
}
