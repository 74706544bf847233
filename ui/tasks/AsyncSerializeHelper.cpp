/*
 * Saves text to files and loads it back through pool work, framing it as one length-prefixed
 * string record. A save takes a ticket from the state shared by all saves to the same path,
 * encodes the text, then writes it under that path's mutex unless a higher ticket has already been
 * written. A load reads the bytes and hands them to the strict decoder, so a damaged file gives no
 * text instead of partial text. Callers turn a relative name into a full path first; saving and
 * loading take the path as given.
 */
#include "ui/tasks/AsyncSerializeHelper.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/Files.h"

#include <array>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

namespace game::ui {

namespace StringRecordFile {
namespace {
// Decode compares these bytes one for one, so changing any of them makes files saved earlier
// unreadable.
constexpr std::array<std::uint8_t, 17> kHeader{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr std::uint8_t kStringRecord = 6;
constexpr std::uint8_t kMessageEnd = 11;
// Five 7-bit groups carry 35 bits, enough for any length up to the 32-bit signed limit Decode
// accepts.
constexpr std::size_t kMaxLengthBytes = 5;

bool ValidUtf8(std::span<const std::uint8_t> bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = bytes[i];
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, so they fall through to
        // the refusal, and the later range check needs no two-byte case.
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07u;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, so a sequence cut off by the end of the
        // text is refused before it is read.
        if (i + extra >= bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const std::uint8_t next = bytes[i + k];
            if ((next & 0xC0u) != 0x80u) {
                return false;
            }
            // Each continuation byte adds six low bits: E2 82 AC starts as 0x2, becomes 0x82, then
            // 0x20AC.
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past the last code point.
        if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}
} // namespace

std::vector<std::uint8_t> Encode(std::string_view text) {
    std::vector<std::uint8_t> bytes(kHeader.begin(), kHeader.end());
    bytes.push_back(kStringRecord);
    bytes.insert(bytes.end(), {1, 0, 0, 0});
    auto length = static_cast<std::uint64_t>(text.size());
    // Low group first, with the high bit set while more follow: 300 becomes AC 02. The test comes
    // last so that empty text still writes its single 0 length byte.
    do {
        std::uint8_t group = length & 0x7Fu;
        length >>= 7;
        if (length != 0) {
            group |= 0x80u;
        }
        bytes.push_back(group);
    } while (length != 0);
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(kMessageEnd);
    return bytes;
}

std::optional<std::string> Decode(std::span<const std::uint8_t> bytes) {
    const std::size_t fixed = kHeader.size() + 1 + 4;
    // The smallest accepted file is 24 bytes: 22 fixed, one length byte and the end byte, which is
    // empty text.
    if (bytes.size() < fixed + 2) {
        return std::nullopt;
    }
    if (!std::equal(kHeader.begin(), kHeader.end(), bytes.begin()) || bytes[kHeader.size()] != kStringRecord) {
        return std::nullopt;
    }
    // The string is the root object: its id is the header's root id.
    const auto id = bytes.subspan(kHeader.size() + 1, 4);
    if (id[0] != 1 || id[1] != 0 || id[2] != 0 || id[3] != 0) {
        return std::nullopt;
    }
    std::uint64_t length = 0;
    std::size_t at = fixed;
    for (std::size_t group = 0;; ++group) {
        if (group == kMaxLengthBytes || at >= bytes.size()) {
            return std::nullopt;
        }
        const std::uint8_t value = bytes[at++];
        // Widened before the shift, since the fifth group moves up by 28 bits and would overflow
        // 32.
        length |= static_cast<std::uint64_t>(value & 0x7Fu) << (7 * group);
        if ((value & 0x80u) == 0) {
            break;
        }
    }
    // The length must account for every byte between here and the end byte. If the groups ran to
    // the very end of the file, the subtraction wraps to a huge value, which cannot match a length
    // that passed the first test.
    if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) ||
        length != bytes.size() - at - 1 || bytes.back() != kMessageEnd) {
        return std::nullopt;
    }
    const auto text = bytes.subspan(at, static_cast<std::size_t>(length));
    if (!ValidUtf8(text)) {
        return std::nullopt;
    }
    return std::string(text.begin(), text.end());
}
} // namespace StringRecordFile

namespace {
/// Per file: a mutex that keeps writes apart and the newest save written, so an older save that
/// reaches the disk after a newer one leaves the newer content in place.
struct FileSaves {
    std::mutex mutex;
    std::uint64_t issued = 0;  ///< main thread
    std::uint64_t written = 0; ///< under mutex
};

// Normalising the path lets "a/./b" and "a/b" share one entry. The guard covers only the map
// lookup; writes are serialised by the entry's own mutex.
std::shared_ptr<FileSaves> SavesOf(const std::filesystem::path& path) {
    static std::mutex guard;
    static engine::ProcessState<std::map<std::filesystem::path, std::shared_ptr<FileSaves>>> files{
        "game::ui::AsyncSerializeHelper::Files"};
    std::lock_guard lock(guard);
    auto& entry = (*files)[path.lexically_normal()];
    if (!entry) {
        entry = std::make_shared<FileSaves>();
    }
    return entry;
}
} // namespace

engine::Task<bool> AsyncSerializeHelper::SaveAsync(std::string content, std::filesystem::path filePath) {
    auto saves = SavesOf(filePath);
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(saves->mutex);
        ticket = ++saves->issued;
    }
    // The closure owns the encoded bytes and a share of the state, so it depends on nothing of the
    // caller's while it waits in the pool.
    auto write = [saves, ticket, bytes = StringRecordFile::Encode(content), filePath]() -> bool {
        std::lock_guard lock(saves->mutex);
        // If save 2 is written before save 1, written is 2 and save 1 stops here, reporting
        // success without touching the file.
        if (ticket < saves->written) {
            return true; // a later save is already on the disk
        }
        try {
            const auto result = engine::WriteFileAtomic(filePath, std::span<const std::uint8_t>(bytes));
            if (!result.ok) {
                engine::Console::LogError("Save data " + filePath.string() + " failed!");
                return false;
            }
        } catch (...) {
            engine::Console::LogError("Save data " + filePath.string() + " failed!");
            return false;
        }
        // Set only after a successful write, so when a newer save fails, an older one still
        // waiting can go ahead.
        saves->written = ticket;
        return true;
    };
    const bool ok = co_await engine::RunOnPool(std::move(write));
    if (ok) {
        engine::Console::Log("Save data succeed!");
    }
    co_return ok;
}

void AsyncSerializeHelper::Save(std::string content, std::filesystem::path filePath) {
    // The result is dropped, so a failed write shows only in the log.
    engine::Forget(SaveAsync(std::move(content), std::move(filePath)));
}

engine::Task<std::optional<std::string>> AsyncSerializeHelper::Load(std::filesystem::path filePath) {
    auto read = [filePath]() -> std::optional<std::string> {
        try {
            auto bytes = engine::FileSystem::Default().ReadAll(filePath);
            std::optional<std::string> text;
            if (bytes) {
                text = StringRecordFile::Decode(*bytes);
            }
            // An unreadable file and one the decoder refuses end the same way: one log line and no
            // text.
            if (!text) {
                engine::Console::LogError("Load data " + filePath.string() + " failed!");
            }
            return text;
        } catch (...) {
            engine::Console::LogError("Load data " + filePath.string() + " failed!");
            return std::nullopt;
        }
    };
    co_return co_await engine::RunOnPool(std::move(read));
}

std::optional<std::filesystem::path> AsyncSerializeHelper::DataFile(std::string_view name) {
    const std::filesystem::path relative(name);
    // A rooted right-hand side would replace the data folder when the paths are joined below.
    if (name.empty() || relative.has_root_path() || relative.has_root_name()) {
        return std::nullopt;
    }
    for (const auto& part : relative) {
        // Whole components are compared, so "a/../b" is refused while a file called "..b" is
        // allowed.
        if (part == "..") {
            return std::nullopt;
        }
    }
    return engine::Application::persistentDataPath() / relative;
}

bool AsyncSerializeHelper::FileExists(const std::filesystem::path& path) {
    return engine::FileSystem::Default().Exists(path);
}

void AsyncSerializeHelper::LogRefusedName(std::string_view name) {
    engine::Console::LogError("Refused data file name " + std::string(name));
}

} // namespace game::ui
