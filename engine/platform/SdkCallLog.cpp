#include "engine/platform/SdkCallLog.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/io/SaveFailures.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

namespace engine {

namespace {

class Writer;
Writer& TheWriter();

std::atomic<int (*)(int)> g_syncForTests{nullptr};
std::atomic<std::uint64_t> g_rotateBytes{SdkCallLog::RotateBytes};
const ResetOnce resetSync{"SdkCallLog sync", [] {
                              g_syncForTests = nullptr;
                              g_rotateBytes = SdkCallLog::RotateBytes;
                          }};

int SyncFile(int fd) {
    auto* sync = g_syncForTests.load();
    return sync != nullptr ? sync(fd) : ::fsync(fd);
}

std::int64_t NowMs() {
    if (Engine::HasCurrent()) {
        return Engine::Current().Wall().UtcNowMs();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

/// One queued line. The caller only takes the time and queues: the line's object and its text are
/// made by the writer thread.
struct Entry {
    std::filesystem::path dataDir; ///< the data folder when the line was recorded
    std::int64_t utcMs = 0;
    std::string sdk;
    std::string call;
    nlohmann::ordered_json fields;                      ///< the members after "call"
    std::function<nlohmann::ordered_json()> makeFields; ///< when set, makes those members there instead
};

void Merge(nlohmann::ordered_json& line, nlohmann::ordered_json fields) {
    if (fields.is_object()) {
        for (auto& [key, value] : fields.items()) {
            line[key] = std::move(value);
        }
    }
}

/// {"utc_ms":..,"sdk":..,"call":.., the fields}: the line after its "seq".
nlohmann::ordered_json Line(Entry& entry) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["utc_ms"] = entry.utcMs;
    line["sdk"] = std::move(entry.sdk);
    line["call"] = std::move(entry.call);
    Merge(line, entry.makeFields ? entry.makeFields() : std::move(entry.fields));
    return line;
}

/// The seq of a line, when it reads as one of the log's lines.
std::optional<std::uint64_t> SeqOf(std::string_view line) {
    auto json = nlohmann::json::parse(line.begin(), line.end(), nullptr, false);
    if (json.is_object() && json.contains("seq") && json["seq"].is_number_unsigned()) {
        return json["seq"].get<std::uint64_t>();
    }
    return std::nullopt;
}

/// What a file's end holds, read back from the end until a line that reads (or the start).
struct Tail {
    off_t whole = 0;                  ///< where its whole lines end: a torn last line starts here
    std::optional<std::uint64_t> seq; ///< the seq of its last line that reads
    std::size_t damagedLines = 0;     ///< whole lines after that one that do not read
};

/// Reads an open file of `size` bytes back from its end, a piece at a time; nothing when unreadable.
std::optional<Tail> ReadTail(int fd, off_t size) {
    constexpr off_t Piece = 65536;
    Tail tail;
    bool foundWhole = false;
    std::string text; // the bytes from `start` on that are not yet looked at
    for (off_t start = size; start > 0;) {
        const off_t from = start > Piece ? start - Piece : 0;
        std::string piece(static_cast<std::size_t>(start - from), '\0');
        if (::pread(fd, piece.data(), piece.size(), from) != static_cast<ssize_t>(piece.size())) {
            return std::nullopt;
        }
        text.insert(0, piece);
        start = from;
        if (!foundWhole) {
            const std::size_t lastNewline = text.rfind('\n');
            if (lastNewline == std::string::npos) {
                continue; // a last line longer than the piece: its start is further back
            }
            foundWhole = true;
            tail.whole = start + static_cast<off_t>(lastNewline) + 1;
            text.resize(lastNewline + 1);
        }
        // Each line that ends here, from the last; the first may begin in the piece before.
        while (!text.empty()) {
            const std::size_t previous = text.size() >= 2 ? text.rfind('\n', text.size() - 2) : std::string::npos;
            if (previous == std::string::npos && start > 0) {
                break;
            }
            const std::size_t begin = previous == std::string::npos ? 0 : previous + 1;
            if ((tail.seq = SeqOf(std::string_view(text).substr(begin, text.size() - 1 - begin)))) {
                return tail;
            }
            ++tail.damagedLines;
            text.resize(begin);
        }
    }
    return tail;
}

/// The writer: owns the open file, its next seq and the thread.
class Writer {
public:
    /// Writes what is queued, syncs, closes and joins the thread. Lines queued afterwards are dropped:
    /// the writer itself is never destroyed, so threads still running at exit may go on calling it.
    void Shutdown() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            if (!m_thread.joinable()) {
                return;
            }
        }
        m_wake.notify_all();
        m_thread.join();
        Close();
    }

    void Push(Entry entry) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) {
                ++m_dropped; // the process is ending: the writer was shut down
                return;
            }
            if (m_queue.size() >= SdkCallLog::MaxQueued) {
                if (m_dropped++ == 0 || m_dropped % 1000 == 0) {
                    Console::LogWarning("sdk_calls.jsonl: the writer is behind; " + std::to_string(m_dropped) +
                                        " lines dropped");
                }
                return;
            }
            m_queue.push_back(std::move(entry));
            ++m_pushed;
            if (!m_thread.joinable()) {
                m_thread = std::thread([this] { Run(); });
                // Registered with the first line, so everything destroyed at exit before this runs
                // (the worker pool among it) may still write.
                std::atexit([] { TheWriter().Shutdown(); });
            }
        }
        m_wake.notify_all();
    }

    void RequestSync() {
        {
            std::lock_guard lock(m_mutex);
            m_syncRequested = true;
        }
        m_wake.notify_all();
    }

    void WaitIdle() {
        std::unique_lock lock(m_mutex);
        if (!m_thread.joinable()) {
            return;
        }
        const std::uint64_t target = m_pushed;
        m_syncRequested = true;
        m_wake.notify_all();
        m_idle.wait(lock, [&] { return m_written >= target && !m_syncRequested && !m_busy; });
    }

    std::size_t Dropped() {
        std::lock_guard lock(m_mutex);
        return m_dropped;
    }

private:
    void Run() {
        using clock = std::chrono::steady_clock;
        auto lastSync = clock::now();
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait_for(lock, std::chrono::seconds(1),
                            [&] { return m_stopping || m_syncRequested || !m_queue.empty(); });
            std::deque<Entry> batch;
            batch.swap(m_queue);
            const bool syncNow = m_syncRequested || m_stopping || clock::now() - lastSync >= std::chrono::seconds(1);
            m_syncRequested = false;
            m_busy = true;
            lock.unlock();
            for (Entry& entry : batch) {
                Write(entry);
            }
            if (syncNow && m_dirty) {
                Sync();
            }
            if (syncNow) {
                lastSync = clock::now();
            }
            lock.lock();
            m_busy = false;
            m_written += batch.size();
            m_idle.notify_all();
            if (m_stopping && m_queue.empty()) {
                return;
            }
        }
    }

    /// Flushes the written lines to the device; a failure is a failed save, as a failed write is.
    void Sync() {
        m_dirty = false;
        if (m_fd < 0 || SyncFile(m_fd) == 0) {
            return;
        }
        const std::string why = std::strerror(errno);
        Console::LogError("sdk_calls.jsonl: a sync failed: " + why);
        SaveFailures::Failed(m_file, "a sync failed: " + why);
    }

    void Close() {
        if (m_fd >= 0) {
            if (m_dirty) {
                Sync();
            }
            ::close(m_fd);
            m_fd = -1;
        }
        m_file.clear();
        m_dataDir.clear();
    }

    /// Opens the data folder's file, cutting off a torn last line, and finds the next seq.
    bool Open(const std::filesystem::path& dataDir) {
        Close();
        const std::filesystem::path file = dataDir / SdkCallLog::FileName;
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        m_fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (m_fd < 0) {
            const std::string why = std::strerror(errno);
            Console::LogError("sdk_calls.jsonl: cannot open " + file.string() + ": " + why);
            SaveFailures::Failed(file, "cannot open it: " + why);
            return false;
        }
        m_file = file;
        m_dataDir = dataDir;
        m_nextSeq = 1;
        m_size = 0;
        m_rotateFailed = false;
        struct stat info {};
        if (::fstat(m_fd, &info) != 0) {
            return true;
        }
        const off_t size = info.st_size;
        std::optional<Tail> tail = size > 0 ? ReadTail(m_fd, size) : std::nullopt;
        m_size = static_cast<std::uint64_t>(size);
        if (!tail) {
            // Empty, or just rotated: the older file's last line holds the last seq.
            m_nextSeq = OlderLastSeq(tail.emplace()).value_or(0) + 1;
            SayDamaged(*tail);
            return true;
        }
        if (tail->whole < size && ::ftruncate(m_fd, tail->whole) == 0) {
            m_size = static_cast<std::uint64_t>(tail->whole);
            Console::LogWarning("sdk_calls.jsonl: a torn last line of " + std::to_string(size - tail->whole) +
                                " bytes was cut off");
        }
        // A file with no line that reads (just rotated, or damaged) goes on from the older file.
        const std::optional<std::uint64_t> last = tail->seq ? tail->seq : OlderLastSeq(*tail);
        m_nextSeq = last.value_or(0) + 1;
        SayDamaged(*tail);
        return true;
    }

    /// The older file's last seq; its damaged lines are added to `tail`'s.
    std::optional<std::uint64_t> OlderLastSeq(Tail& tail) const {
        const std::filesystem::path older = SdkCallLog::OlderFile(m_file);
        const int fd = ::open(older.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return std::nullopt;
        }
        struct stat info {};
        std::optional<Tail> olderTail;
        if (::fstat(fd, &info) == 0 && info.st_size > 0) {
            olderTail = ReadTail(fd, info.st_size);
        }
        ::close(fd);
        if (!olderTail) {
            return std::nullopt;
        }
        tail.damagedLines += olderTail->damagedLines;
        return olderTail->seq;
    }

    /// Lines that do not read stay where they are; the numbering goes on from the last that does.
    static void SayDamaged(const Tail& tail) {
        if (tail.damagedLines > 0) {
            Console::LogWarning("sdk_calls.jsonl: " + std::to_string(tail.damagedLines) + " damaged line" +
                                (tail.damagedLines == 1 ? " was" : "s were") +
                                " found after the last line that reads; the numbering goes on from that line");
        }
    }

    /// Past the size limit the file becomes the older one (replacing the one before) and a new file
    /// starts, its seq going on. A failure leaves the lines going into the current file.
    void Rotate() {
        const std::filesystem::path older = SdkCallLog::OlderFile(m_file);
        if (m_dirty) {
            Sync(); // whole on the device before it takes the older name
        }
        if (::rename(m_file.c_str(), older.c_str()) != 0) {
            const std::string why = std::strerror(errno);
            Console::LogWarning("sdk_calls.jsonl: cannot move it to " + older.string() + ": " + why +
                                "; it goes on growing");
            m_rotateFailed = true;
            return;
        }
        ::close(m_fd);
        m_fd = ::open(m_file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        m_size = 0;
        if (m_fd < 0) {
            const std::string why = std::strerror(errno);
            Console::LogError("sdk_calls.jsonl: cannot open " + m_file.string() + ": " + why);
            SaveFailures::Failed(m_file, "cannot open it: " + why);
            m_file.clear();
            m_dataDir.clear();
            return;
        }
        // The new name and the new file reach the device with the folder; a failure is a failed save.
        const int folder = ::open(m_dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = folder >= 0 && SyncFile(folder) == 0;
        const std::string why = synced ? std::string() : std::strerror(errno);
        if (folder >= 0) {
            ::close(folder);
        }
        if (!synced) {
            Console::LogError("sdk_calls.jsonl: a sync of its folder failed: " + why);
            SaveFailures::Failed(m_file, "a sync of its folder failed: " + why);
        }
    }

    void Write(Entry& entry) {
        if (entry.dataDir != m_dataDir && !Open(entry.dataDir)) {
            return;
        }
        // Invalid UTF-8 in a text is replaced rather than failing the line.
        const std::string body = Line(entry).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        std::string line = "{\"seq\":" + std::to_string(m_nextSeq) + ",";
        line.append(body, 1);
        line += '\n';
        if (m_size > 0 && m_size + line.size() > g_rotateBytes.load() && !m_rotateFailed) {
            Rotate();
            if (m_fd < 0) {
                return;
            }
        }
        // One write per line: with O_APPEND a line is never interleaved, and a crash can only tear the last.
        const ssize_t written = ::write(m_fd, line.data(), line.size());
        if (written != static_cast<ssize_t>(line.size())) {
            const std::string why = std::strerror(errno);
            Console::LogError("sdk_calls.jsonl: a write failed: " + why);
            SaveFailures::Failed(m_file, "a write failed: " + why);
            // A partial line is cut off by the next open; start over from there.
            Close();
            return;
        }
        ++m_nextSeq;
        m_size += line.size();
        m_dirty = true;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Entry> m_queue;
    std::thread m_thread;
    bool m_stopping = false;
    bool m_syncRequested = false;
    bool m_busy = false;
    std::uint64_t m_pushed = 0;
    std::uint64_t m_written = 0;
    std::size_t m_dropped = 0;
    // Writer thread only.
    int m_fd = -1;
    std::filesystem::path m_file;
    std::filesystem::path m_dataDir; ///< the folder m_file is in
    std::uint64_t m_nextSeq = 1;
    std::uint64_t m_size = 0; ///< bytes in m_file
    bool m_dirty = false;
    bool m_rotateFailed = false;
};

Writer& TheWriter() {
    // Never destroyed: worker threads may record while static objects are torn down at exit, and a
    // destroyed writer would take their lines under a freed mutex. Shutdown flushes it instead.
    static Writer* const writer = new Writer;
    return *writer;
}

} // namespace

std::filesystem::path SdkCallLog::CurrentFile() { return Application::persistentDataPath() / FileName; }

void SdkCallLog::Record(std::string_view sdk, std::string_view call, nlohmann::ordered_json fields) {
    TheWriter().Push(
        {Application::persistentDataPath(), NowMs(), std::string(sdk), std::string(call), std::move(fields), {}});
}

void SdkCallLog::Record(std::string_view sdk, std::string_view call, std::function<nlohmann::ordered_json()> fields) {
    TheWriter().Push(
        {Application::persistentDataPath(), NowMs(), std::string(sdk), std::string(call), {}, std::move(fields)});
}

void SdkCallLog::SetSyncForTests(int (*sync)(int fd)) { g_syncForTests = sync; }

void SdkCallLog::SetRotateBytesForTests(std::uint64_t bytes) { g_rotateBytes = bytes != 0 ? bytes : RotateBytes; }

std::filesystem::path SdkCallLog::OlderFile(const std::filesystem::path& file) {
    std::filesystem::path older = file;
    older += ".1";
    return older;
}

std::vector<nlohmann::ordered_json> SdkCallLog::ReadLinesWithOlder(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> lines = ReadLines(OlderFile(file));
    for (auto& line : ReadLines(file)) {
        lines.push_back(std::move(line));
    }
    return lines;
}

void SdkCallLog::RequestSync() { TheWriter().RequestSync(); }
void SdkCallLog::WaitIdle() { TheWriter().WaitIdle(); }
std::size_t SdkCallLog::DroppedCount() { return TheWriter().Dropped(); }

std::string SdkCallLog::TokenDigest(std::string_view token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text = "sha256:";
    for (unsigned int i = 0; i < 8 && i < length; ++i) {
        text += Hex[digest[i] >> 4];
        text += Hex[digest[i] & 0xF];
    }
    return text;
}

std::string SdkCallLog::TokenPreview(std::string_view token) {
    // Whole UTF-8 characters only.
    std::size_t end = 0;
    for (int count = 0; end < token.size() && count < 6; ++count) {
        ++end;
        while (end < token.size() && (static_cast<unsigned char>(token[end]) & 0xC0) == 0x80) {
            ++end;
        }
    }
    return std::string(token.substr(0, end)) + "…";
}

std::vector<nlohmann::ordered_json> SdkCallLog::ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
        auto line = nlohmann::ordered_json::parse(text.begin() + static_cast<std::ptrdiff_t>(begin),
                                                  text.begin() + static_cast<std::ptrdiff_t>(end), nullptr, false);
        if (!line.is_discarded()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

} // namespace engine
