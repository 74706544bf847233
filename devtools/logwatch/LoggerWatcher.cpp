/*
 * Turns console messages and logger lines into prefixed text, tests it against regex lists, and
 * has one background thread append the matches to text files in the data folder. Initialize loads
 * the patterns, arms the watcher and may call StartWatch, which subscribes both handlers and
 * starts the writer. The handlers end in Dispatch, which queues one message per target file.
 * StopWatch unsubscribes and queues an empty entry that ends the writer. Two mutexes split the
 * shared state: one for patterns, subscriptions and the thread handle, one for the queue alone, so
 * the writer can drain while the first is held.
 */
#include "devtools/logwatch/LoggerWatcher.h"

#include "devtools/overlay/DebugBox.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/platform/LogCaptureState.h"
#include "runtime/log/LogCat.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace devtools {

namespace {

// Loaded ahead of any filter text, so they apply even without one. The first matches, for example,
// "E/AndroidRuntime: FATAL EXCEPTION: main". LoadRegex dereferences the compiled result unchecked,
// so each entry here must be a valid pattern.
const char* const kDefaultRegexes[] = {"E\\/.*: FATAL EXCEPTION", "E\\/Orvan: .*Exception:"};

struct WatcherState {
    std::mutex mutex; // patterns, subscriptions, writer
    std::vector<engine::Regex> regexes;
    // Keyed by the full output file name as LibraryFileName builds it; a line matching one of the
    // patterns goes to that file.
    std::map<std::string, std::vector<engine::Regex>> libraryWatcher;
    std::filesystem::path dataPath;
    std::atomic<bool> started{false};
    bool armed = false;
    // Zero means not subscribed, for this id and the next.
    int engineSubscription = 0;
    int loggerSubscription = 0;
    std::thread writer;
    std::unique_ptr<engine::LogCaptureState> captureState;

    std::mutex queueMutex;
    std::condition_variable queueReady;
    // First in, first out, so lines queued before the stop mark are written before the writer
    // ends.
    std::deque<std::optional<LogMessage>> queue; // none: the writer's stop mark
};

void ResetWatcher();

// Joins the writer at exit so the main file is closed whole; made after the state, so it goes first.
struct ExitGuard {
    ~ExitGuard() { ResetWatcher(); }
};

WatcherState& S() {
    static WatcherState state;
    static ExitGuard exitGuard;
    static const engine::ResetOnce reset{"devtools::LoggerWatcher", [] { ResetWatcher(); }};
    return state;
}

// StopWatch takes the same non-recursive mutex, so it has to return before the lock below is
// taken. Stopping first also queues the mark that lets the join end. Joining under the lock cannot
// deadlock, because the writer takes only the queue mutex.
void ResetWatcher() {
    LoggerWatcher::StopWatch();
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (s.writer.joinable()) {
        s.writer.join();
    }
    s.regexes.clear();
    s.libraryWatcher.clear();
    s.armed = false;
    s.captureState.reset();
}

void Enqueue(std::optional<LogMessage> message) {
    auto& s = S();
    {
        std::lock_guard lock(s.queueMutex);
        s.queue.push_back(std::move(message));
    }
    // Notified after the queue lock is released, so the woken writer does not block on it at once.
    s.queueReady.notify_one();
}

// Writes the UTF-8 byte order mark only when the file is missing or empty, so later appends don't
// put one in the middle. The error_code overloads keep a file system error from throwing. Returns
// null when the file can't be opened, which callers must check.
std::FILE* OpenForAppend(const std::filesystem::path& path) {
    std::error_code ec;
    const bool fresh = !std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0;
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file != nullptr && fresh) {
        std::fwrite("\xEF\xBB\xBF", 1, 3, file);
    }
    return file;
}

void WriteLine(std::FILE* file, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
    // Flushed per line, so lines already handed over don't sit in the stdio buffer if the process
    // dies.
    std::fflush(file);
}

// Path and name are taken by value, so the thread never reads the shared copies that the other
// mutex guards. If the main file can't be opened, the loop still runs: library lines are written,
// main lines are dropped, and the stop mark is still reached.
void WriterLoop(std::filesystem::path dataPath, std::string mainName) {
    std::FILE* main = OpenForAppend(dataPath / mainName);
    auto& s = S();
    while (true) {
        std::optional<LogMessage> message;
        {
            std::unique_lock lock(s.queueMutex);
            // The predicate covers spurious wake-ups and entries queued before the wait began.
            s.queueReady.wait(lock, [&] { return !s.queue.empty(); });
            message = std::move(s.queue.front());
            s.queue.pop_front();
        }
        // An empty optional is the stop mark; a message with an empty Key is an ordinary line for
        // the main file.
        if (!message) {
            break;
        }
        if (message->Key) {
            // Library files are opened and closed per line; a failed line is lost.
            if (std::FILE* file = OpenForAppend(dataPath / *message->Key)) {
                WriteLine(file, message->Message);
                std::fclose(file);
            }
        } else if (main != nullptr) {
            WriteLine(main, message->Message);
        }
    }
    if (main != nullptr) {
        std::fclose(main);
    }
}

// Prefers the running engine's wall clock and falls back to the system clock, since lines can
// arrive when no engine exists.
std::string NowLineTime() {
    if (engine::Engine::HasCurrent()) {
        auto& wall = engine::Engine::Current().Wall();
        return LoggerWatcher::LineTime(wall.UtcNowMs(), wall.LocalOffsetMinutes());
    }
    engine::SystemWallClock wall;
    return LoggerWatcher::LineTime(wall.UtcNowMs(), wall.LocalOffsetMinutes());
}

bool AnyMatch(const std::vector<engine::Regex>& patterns, std::string_view text) {
    for (const auto& pattern : patterns) {
        if (pattern.IsMatch(text)) {
            return true;
        }
    }
    return false;
}

// Patterns see `tested`, which has no time stamp and may hold more than is written. The targets
// are independent: a line that matches the main list and two library lists is queued three times,
// with the same stamp.
void Dispatch(std::string_view tested, const std::string& written) {
    auto& s = S();
    const std::string line = NowLineTime() + " " + written;
    if (AnyMatch(s.regexes, tested)) {
        Enqueue(LogMessage{std::nullopt, line});
    }
    for (const auto& [name, patterns] : s.libraryWatcher) {
        if (AnyMatch(patterns, tested)) {
            Enqueue(LogMessage{name, line});
        }
    }
}

void Tagged(std::string_view message) { engine::Console::Log(std::string("LoggerWatcher: ") + std::string(message)); }

} // namespace

// The offset is added first, so gmtime_r yields local fields without consulting the process time
// zone.
std::string LoggerWatcher::LineTime(std::int64_t utcMs, int offsetMinutes) {
    const std::int64_t local = utcMs + static_cast<std::int64_t>(offsetMinutes) * 60'000;
    std::int64_t seconds = local / 1000;
    int ms = static_cast<int>(local % 1000);
    // C++ division truncates toward zero, so times before 1970 need a borrow. With utcMs -1 and
    // offset 0, seconds is 0 and ms is -1; they become -1 and 999, which prints 1969-12-31
    // 23:59:59.999.
    if (ms < 0) {
        ms += 1000;
        --seconds;
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    return text;
}

std::string LoggerWatcher::MainFileName() {
    return engine::Application::identifier() + "_" + engine::Application::version() + ".txt";
}

std::string LoggerWatcher::LibraryFileName(std::string_view fileName) {
    return engine::Application::identifier() + "_" + engine::Application::version() + "_" + std::string(fileName) +
           ".txt";
}

// Names come from the filter text and become part of a path. ".." is refused anywhere, so "a..b"
// fails too, while bytes above 0x7f pass and allow UTF-8 names.
bool LoggerWatcher::IsSafeFileName(std::string_view fileName) {
    if (fileName.empty() || fileName.find("..") != std::string_view::npos) {
        return false;
    }
    for (unsigned char c : fileName) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

// Case-sensitive. An empty id counts as a debug package, and "sample" may stand anywhere in the
// id.
bool LoggerWatcher::IsDebugPackage(std::string_view packageId) {
    auto endsWith = [&](std::string_view end) {
        return packageId.size() >= end.size() && packageId.substr(packageId.size() - end.size()) == end;
    };
    return packageId.empty() || endsWith(".inner") || endsWith(".test") ||
           packageId.find("sample") != std::string_view::npos ||
           packageId.find("DefaultCompany") != std::string_view::npos;
}

// Takes the mutex itself, so callers must not hold it. Filter patterns are added to the defaults,
// not put in their place. A failure can leave the lists partly filled; Initialize clears them in
// that case.
bool LoggerWatcher::LoadRegex(const std::optional<std::string>& filterText) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.regexes.clear();
    s.libraryWatcher.clear();
    for (const char* pattern : kDefaultRegexes) {
        s.regexes.push_back(*engine::Regex::Compile(pattern));
    }
    if (!filterText || filterText->empty()) {
        return true;
    }
    // Exactly 65,536 bytes is still accepted.
    if (filterText->size() > kMaxFilterBytes) {
        engine::Console::LogError("LoggerWatcher: \"LoggerFilter\" is larger than 64 KiB; the log watcher stays off");
        return false;
    }
    auto fail = [&](const std::string& why) {
        engine::Console::LogError("LoggerWatcher: " + why);
        return false;
    };
    // With exceptions turned off, a syntax error gives a discarded value instead of throwing.
    nlohmann::json json = nlohmann::json::parse(*filterText, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return fail("\"LoggerFilter\" is not valid JSON");
    }
    auto compileAll = [&](const nlohmann::json& list, std::vector<engine::Regex>& into) {
        if (!list.is_array()) {
            return false;
        }
        for (const auto& text : list) {
            if (!text.is_string()) {
                return false;
            }
            auto compiled = engine::Regex::Compile(text.get<std::string>());
            if (!compiled) {
                return false;
            }
            // Appended one by one, so entries before a bad one stay in `into` when this returns
            // false.
            into.push_back(std::move(*compiled));
        }
        return true;
    };
    // A missing or null "patterns" is fine, but any other value that is not an array of valid
    // pattern strings fails the whole load.
    if (json.contains("patterns") && !json["patterns"].is_null() && !compileAll(json["patterns"], s.regexes)) {
        return fail("a pattern of \"LoggerFilter\" is not valid");
    }
    if (json.contains("libraryWatchers") && json["libraryWatchers"].is_array()) {
        for (const auto& watcher : json["libraryWatchers"]) {
            if (!watcher.is_object() || !watcher.contains("patterns") || !watcher["patterns"].is_array() ||
                watcher["patterns"].empty()) {
                continue;
            }
            // A name that is not a text is no name: `value` would throw on it.
            const auto name = watcher.find("fileName");
            const std::string fileName =
                name != watcher.end() && name->is_string() ? name->get<std::string>() : std::string();
            std::vector<engine::Regex> patterns;
            // Compiled before the name is checked, so a bad pattern fails the load even for a
            // watcher whose name would only have it skipped.
            if (!compileAll(watcher["patterns"], patterns)) {
                return fail("a pattern of \"LoggerFilter\" is not valid");
            }
            if (!IsSafeFileName(fileName)) {
                engine::Console::LogWarning("LoggerWatcher: skipped a watcher whose file name is not a plain name");
                continue;
            }
            // Two watchers with the same file name don't merge: the later list replaces the
            // earlier one.
            s.libraryWatcher[LibraryFileName(fileName)] = std::move(patterns);
        }
    }
    return true;
}

bool LoggerWatcher::Initialize(std::optional<std::string> filterText, bool captureOn) {
    if (Armed()) {
        return true;
    }
    {
        // Held only for this assignment, because LoadRegex and StartWatch lock the same mutex.
        std::lock_guard lock(S().mutex);
        S().dataPath = engine::Application::persistentDataPath();
    }
    if (!LoadRegex(filterText)) {
        std::lock_guard lock(S().mutex);
        S().regexes.clear();
        S().libraryWatcher.clear();
        return false;
    }
    {
        std::lock_guard lock(S().mutex);
        S().armed = true;
    }
    engine::Console::Log(std::string("Is Start watch = ") + (captureOn ? "True" : "False"));
    ShowLogStatus();
    if (captureOn) {
        StartWatch();
    }
    return true;
}

void LoggerWatcher::Initialize() {
    if (Armed()) {
        return;
    }
    auto state = std::make_unique<engine::LogCaptureState>([](bool collected) { OnStateChanged(collected); });
    const bool on = state->IsTurnOn();
    if (Initialize(engine::Resources::LoadText("LoggerFilter"), on)) {
        // The capture state is kept only once arming succeeds; otherwise it is destroyed on
        // return. Ownership here lasts until ResetWatcher releases it.
        std::lock_guard lock(S().mutex);
        S().captureState = std::move(state);
    }
}

void LoggerWatcher::ShowLogStatus() {
    if (IsDebugPackage(engine::Application::identifier()) && !Started()) {
        DebugBox::Alert("你必须先开启运行时助手，再运行程序才能正常监听日志！", MessageType::Warning);
    }
}

void LoggerWatcher::OnStateChanged(bool collected) {
    Tagged(std::string("LogWatcherState changed! current: ") + (collected ? "启用" : "禁用"));
    if (collected) {
        StartWatch();
    } else {
        StopWatch();
    }
}

void LoggerWatcher::StartWatch() {
    Tagged("开始监听日志");
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Tested under the lock, so a repeated start neither subscribes twice nor replaces a running
    // writer.
    if (s.started.load()) {
        return;
    }
    s.started.store(true);
    // The last writer has its stop mark queued: let it finish so one writer owns the main file.
    if (s.writer.joinable()) {
        s.writer.join();
    }
    if (s.engineSubscription != 0) {
        engine::Console::RemoveMessageHandler(s.engineSubscription);
    }
    s.engineSubscription =
        engine::Console::AddMessageHandler([](std::string_view text, std::string_view stack, engine::MessageKind kind) {
            LogConsoleMessage(text, stack, static_cast<int>(kind));
        });
    if (s.loggerSubscription != 0) {
        runtime::IO::LogHandler::LogMessageReceived().Remove(s.loggerSubscription);
    }
    s.loggerSubscription = runtime::IO::LogHandler::LogMessageReceived().Add(&LoggerConsoleMessage);
    // The earlier join matters here too: assigning to a std::thread that is still joinable
    // terminates the process.
    s.writer = std::thread(WriterLoop, s.dataPath, MainFileName());
}

void LoggerWatcher::StopWatch() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (s.armed) {
        Tagged("停止捕捉日志");
    }
    if (s.engineSubscription != 0) {
        engine::Console::RemoveMessageHandler(s.engineSubscription);
        s.engineSubscription = 0;
    }
    if (s.loggerSubscription != 0) {
        runtime::IO::LogHandler::LogMessageReceived().Remove(s.loggerSubscription);
        s.loggerSubscription = 0;
    }
    // The exchange queues one mark per start, however often this is called. A surplus mark would
    // stay in the queue and end the next writer early.
    if (s.started.exchange(false)) {
        Enqueue(std::nullopt); // wakes the writer, which closes the main file and ends
    }
}

// Priorities 2 to 7 index the prefixes from 0; others are dropped. Priority 6 with tag "Net" and
// message "down" gives "E/Net: down", while priority 7 gives "Wtf/Net :down", with the space
// before the colon.
void LoggerWatcher::LoggerConsoleMessage(std::int32_t priority, std::string_view tag, std::string_view message) {
    static const char* const prefixes[] = {"V/", "D/", "I/", "W/", "E/", "Wtf/"};
    if (priority < 2 || priority > 7) {
        return;
    }
    const std::string text =
        std::string(prefixes[priority - 2]) + std::string(tag) + (priority == 7 ? " :" : ": ") + std::string(message);
    Dispatch(text, text);
}

void LoggerWatcher::LogConsoleMessage(std::string_view condition, std::string_view stackTrace, int type) {
    static const char* const prefixes[] = {"E/Orvan: ", "Wtf/Orvan: ", "W/Orvan: ", "I/Orvan: ", "E/Orvan: "};
    if (type < 0 || type > 4) {
        return;
    }
    const std::string head = prefixes[type] + std::string(condition);
    // The stack is always part of the tested text, so a pattern can match a frame even for a "W/"
    // or "I/" line, whose written form is the head alone. Types 0, 1 and 4 also write the stack
    // unless it is blank.
    const std::string tested = head + "\n" + std::string(stackTrace);
    const bool blank = stackTrace.find_first_not_of(" \t\r\n") == std::string_view::npos;
    const bool withStack = (type == 0 || type == 1 || type == 4) && !blank;
    Dispatch(tested, withStack ? tested : head);
}

bool LoggerWatcher::Started() noexcept { return S().started.load(); }

bool LoggerWatcher::Armed() noexcept {
    std::lock_guard lock(S().mutex);
    return S().armed;
}

void LoggerWatcher::Reset() { ResetWatcher(); }

} // namespace devtools
