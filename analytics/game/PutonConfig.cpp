/*
 * Loads conversion rules and saved event counts into one shared state, and writes counts back on a
 * pool thread. Rules come from the remote value when it parses, otherwise from the shipped
 * resource, and both go through ParseRules. Counts pass two layers each way: JSON text, then a
 * binary stream with that text as its root string. Loading runs on the calling thread, and a file
 * that is present but fails to read sets a flag that makes later saves report failure. Saves carry
 * rising numbers, compared under a mutex, so an older one cannot replace a newer one.
 */
#include "analytics/game/PutonConfig.h"

#include "engine/core/Console.h"
#include "engine/core/Dispatch.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/ThreadPool.h"
#include "engine/formats/Nrbf.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/io/SaveFailures.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/levels/DataPaths.h"
#include "runtime/services/IRemoteConfig.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <limits>
#include <mutex>

namespace game {

namespace {

// putonEvents without a value means no rules were read yet, while an empty vector means the read
// ended with none. localEvents gets a value only from a file that held at least one count.
struct State {
    bool remoted = false;
    std::optional<std::vector<PutonEvent>> putonEvents;
    std::optional<std::vector<PutonConfig::MyTuple>> localEvents;
};

State& Config() {
    static State state;
    static const engine::ResetOnce reset{"PutonConfig", [] { Config() = State{}; }};
    return state;
}

/// Orders the background writes: an older write that comes late is dropped.
struct Writes {
    // Held across both the number check and the file write, so two workers cannot pass the check
    // together and then replace the file in the wrong order.
    std::mutex mutex;
    std::uint64_t written = 0;
    std::atomic<std::uint64_t> issued{0};
    /// The count file could not be read this run: it still holds the counts, so nothing replaces it.
    std::atomic<bool> unreadable{false};
};

// The reset clears the flag but leaves both numbers alone, so a write still queued from before it
// keeps a lower number than those issued later.
Writes& SaveWrites() {
    static Writes writes;
    static const engine::ResetOnce reset{"PutonConfig writes", [] { writes.unreadable = false; }};
    return writes;
}

std::string TextField(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Saturates instead of wrapping: 3000000000 gives 2147483647 and -3000000000 gives -2147483648. A
// missing key, a text or a number such as 2.5 gives 0.
std::int32_t IntField(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) {
        return 0;
    }
    // The parser stores non-negative integers as unsigned, and one above the signed 64-bit range
    // would come out wrong through int64_t, so this branch has to come first.
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        return value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                   ? std::numeric_limits<std::int32_t>::max()
                   : static_cast<std::int32_t>(value);
    }
    const auto value = found->get<std::int64_t>();
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

/// The "Items" array of a wrapped text, or nothing.
std::optional<nlohmann::json> Items(std::string_view text, std::size_t maxBytes) {
    if (text.size() > maxBytes) {
        return std::nullopt;
    }
    nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return std::nullopt;
    }
    auto items = root.find("Items");
    if (items == root.end() || !items->is_array()) {
        return std::nullopt;
    }
    return *items;
}

} // namespace

std::string PutonEvent::ToString() const {
    return "puton_event_name : " + puton_event_name + ", origin_event_name : " + origin_event_name +
           ", pv_limit : " + std::to_string(pv_limit);
}

bool PutonConfig::remoted() noexcept { return Config().remoted; }

void PutonConfig::ResetForTests() {
    Config() = State{};
    SaveWrites().unreadable = false;
}

std::filesystem::path PutonConfig::SavePath() { return DataPaths::DataFolderPath() / SaveFileName; }

std::optional<std::vector<PutonEvent>> PutonConfig::ParseRules(std::string_view wrapped) {
    // The 32 spare bytes leave room for the wrapper ReadRemoteConfig adds: its 13 characters
    // around a full 65536-byte array give 65549, within the limit of 65568.
    auto items = Items(wrapped, MaxRulesBytes + 32);
    if (!items || items->size() > MaxRules) {
        return std::nullopt;
    }
    std::vector<PutonEvent> rules;
    for (const auto& item : *items) {
        // One entry that is not an object refuses the whole set, so a partial rule list never
        // takes effect; CountsFromJson only skips such an entry. An object with missing fields is
        // accepted, with empty names and a limit of 0.
        if (!item.is_object()) {
            return std::nullopt;
        }
        rules.push_back(
            {TextField(item, "puton_event_name"), TextField(item, "origin_event_name"), IntField(item, "pv_limit")});
    }
    return rules;
}

std::string PutonConfig::CountsToJson(const std::vector<MyTuple>& data) {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const MyTuple& tuple : data) {
        items.push_back({{"m_Item1", tuple.m_Item1}, {"m_Item2", tuple.m_Item2}});
    }
    nlohmann::ordered_json root;
    root["Items"] = std::move(items);
    // The indent of -1 puts everything on one line. With replace, invalid UTF-8 in a name becomes
    // the replacement character, where the default handler would throw.
    return root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<std::vector<PutonConfig::MyTuple>> PutonConfig::CountsFromJson(std::string_view json) {
    auto items = Items(json, MaxSaveBytes);
    if (!items) {
        return std::nullopt;
    }
    std::vector<MyTuple> counts;
    for (const auto& item : *items) {
        if (item.is_object()) {
            counts.emplace_back(TextField(item, "m_Item1"), IntField(item, "m_Item2"));
        }
    }
    return counts;
}

engine::Bytes PutonConfig::EncodeSave(std::string_view text) {
    auto bytes = engine::NrbfWriter().Write(engine::NrbfValue::String(std::string(text)));
    return bytes ? std::move(bytes).value() : engine::Bytes{};
}

std::optional<std::string> PutonConfig::DecodeSave(std::span<const std::uint8_t> bytes) {
    engine::NrbfLimits limits;
    limits.maxTotalBytes = MaxSaveBytes;
    limits.maxStringBytes = MaxSaveBytes;
    auto root = engine::NrbfReader(limits).Read(bytes);
    if (!root) {
        return std::nullopt;
    }
    const std::string* text = root.value().AsString();
    return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}

void PutonConfig::InitPutonConfig(Kelvra::RemoteConfig::IRemoteConfig* config) {
    ReadRemoteConfig(config);
    ReadUserConfig();
}

void PutonConfig::ReadRemoteConfig(Kelvra::RemoteConfig::IRemoteConfig* config) {
    std::string text;
    if (config != nullptr) {
        try {
            if (auto value = config->GetValue(RemoteKey, Kelvra::RemoteConfig::RemoteSource::Remote)) {
                text = value->StringValue();
            }
        } catch (const std::exception& error) {
            engine::Console::LogWarning(std::string("puton remote config unreadable: ") + error.what());
        }
    }
    if (text.empty()) {
        ReadDefaultConfig();
        return;
    }
    // The remote value is the bare array; it is read in the wrapper the shipped resource has.
    auto rules = text.size() <= MaxRulesBytes ? ParseRules("{ \"Items\" : " + text + "}") : std::nullopt;
    if (!rules) {
        engine::Console::LogWarning("puton remote config rejected, the shipped rules serve");
        ReadDefaultConfig();
        return;
    }
    // Set only once the rules have parsed; from then on GetDefaultConfig returns the held rules
    // instead of loading the resource again on each call.
    Config().remoted = true;
    Config().putonEvents = std::move(rules);
}

void PutonConfig::ReadDefaultConfig() {
    auto text = engine::Resources::LoadText(ConfigFileName);
    auto rules = text ? ParseRules(*text) : std::nullopt;
    if (!rules) {
        engine::Console::LogError("puton_config is missing or malformed");
        Config().putonEvents = std::vector<PutonEvent>{};
        return;
    }
    for (const PutonEvent& rule : *rules) {
        Quenmark::Log::I(rule.origin_event_name);
    }
    Config().putonEvents = std::move(rules);
}

std::vector<PutonEvent> PutonConfig::GetDefaultConfig() {
    if (!Config().remoted || !Config().putonEvents) {
        ReadDefaultConfig();
    }
    return Config().putonEvents.value_or(std::vector<PutonEvent>{});
}

void PutonConfig::ReadUserConfig() {
    engine::Console::Log("puton user config will be loaded");
    // Read on this thread: the caller would block on a worker for the same time.
    auto counts = DeSerializeAsync();
    if (!counts || counts->empty()) {
        engine::Console::Log("puton user config load failed");
        return;
    }
    Config().localEvents = std::move(counts);
}

std::optional<PutonConfig::Counts> PutonConfig::GetUserConfig() {
    // A failed or empty read leaves localEvents alone, so this can return counts from an earlier
    // read. Nothing comes back only when no read since the last reset has found counts.
    ReadUserConfig();
    if (!Config().localEvents) {
        return std::nullopt;
    }
    Counts counts;
    for (const MyTuple& tuple : *Config().localEvents) {
        counts.emplace_back(tuple.m_Item1, tuple.m_Item2);
    }
    return counts;
}

// Runs synchronously. The outcomes differ in what becomes of the file: an unreadable one stays in
// place and blocks saves, while an oversized or undecodable one is moved aside so that counting
// can start again. A missing file is no error.
std::optional<std::vector<PutonConfig::MyTuple>> PutonConfig::DeSerializeAsync() {
    const std::filesystem::path path = SavePath();
    engine::FileSystem& files = engine::FileSystem::Default();
    if (!files.Exists(path)) {
        return std::nullopt;
    }
    std::optional<std::string> text;
    std::optional<engine::Bytes> bytes;
    auto size = files.FileSize(path);
    // The size is checked before reading, so a file of 262145 bytes, one over the limit, is not
    // loaded; bytes stays unset and the file is handled below as too large.
    if (size && *size <= MaxSaveBytes) {
        bytes = files.ReadAll(path);
    }
    if (size && !bytes && *size <= MaxSaveBytes) {
        // Left in place, and the run says it kept no counts: a later save must not pass for one.
        engine::Console::Log("Load puton data " + path.string() + " failed!");
        engine::SaveFailures::Failed(path, "it cannot be read");
        SaveWrites().unreadable = true;
        return std::nullopt;
    }
    if (!size) {
        engine::Console::Log("Load puton data " + path.string() + " failed!");
        engine::SaveFailures::Failed(path, "it is not a file");
        return std::nullopt;
    }
    if (bytes) {
        text = DecodeSave(*bytes);
    }
    std::optional<std::vector<MyTuple>> counts;
    if (text) {
        engine::Console::Log("puton content will deserialized as " + *text);
        counts = CountsFromJson(*text);
    }
    if (!counts) {
        engine::Console::Log("Load puton data " + path.string() + " failed!");
        // The counts start again; the damaged file is kept rather than overwritten by the next save.
        const auto moved = engine::MoveAside(path, files);
        // The reason follows from how far loading came: text means the JSON failed, bytes alone
        // means the stream failed, and neither means the size ruled it out, since a failed read
        // has already returned.
        engine::Console::LogError(path.string() + " is damaged (" +
                                  (text    ? "its counts do not read"
                                   : bytes ? "it does not decode"
                                           : "it is too large") +
                                  "); the install-day counts start again; " +
                                  (moved.result ? "the damaged file is kept as " + moved.aside.string()
                                                : "it could not be set aside: " + moved.result.error));
        return std::nullopt;
    }
    for (const MyTuple& tuple : *counts) {
        engine::Console::Log("puton event " + tuple.m_Item1 + " will be loaded");
    }
    return counts;
}

// Without data nothing is queued and done is not called.
void PutonConfig::SerializeAsync(std::optional<std::vector<MyTuple>> data, std::function<void(bool ok)> done) {
    if (!data) {
        return;
    }
    std::string json = CountsToJson(*data);
    engine::Console::Log("puton content will serialized as " + json);
    // Numbered on the calling thread, so the numbers follow the order of the calls whatever order
    // the pool runs them in. If save 2 finishes before save 1, written is 2 and save 1 is dropped.
    const std::uint64_t generation = ++SaveWrites().issued;
    // Taken before queueing, because inside the job Current() would be asked on the worker's
    // thread.
    engine::DispatchContext* context = engine::DispatchContext::Current();
    engine::ThreadPool::Shared().Enqueue(
        [json = std::move(json), path = SavePath(), generation, context, done = std::move(done)]() mutable {
            // Stays true for a write dropped as outdated: newer counts are already on disk, so the
            // caller has nothing to repeat.
            bool ok = true;
            {
                Writes& writes = SaveWrites();
                std::lock_guard lock(writes.mutex);
                if (writes.unreadable) {
                    ok = false; // the failure of the read stands for this save
                } else if (generation > writes.written) {
                    engine::FileSystem& files = engine::FileSystem::Default();
                    engine::FileResult result = files.CreateDirectories(path.parent_path());
                    if (result) {
                        const engine::Bytes bytes = EncodeSave(json);
                        result = engine::WriteFileAtomic(path, std::span<const std::uint8_t>(bytes), files);
                    }
                    ok = result.ok;
                    if (ok) {
                        // Raised only on success, so when a newer write fails, an older one still
                        // queued can go through.
                        writes.written = generation;
                        engine::SaveFailures::Saved(path);
                    } else {
                        engine::SaveFailures::Failed(path, result.error);
                    }
                }
            }
            auto report = [ok, path, done = std::move(done)] {
                if (ok) {
                    engine::Console::Log("Save puton data succeed!");
                } else {
                    engine::Console::Log("Save puton data " + path.string() + " failed!");
                }
                if (done) {
                    done(ok);
                }
            };
            // When the calling thread had no context, the report and done run on the worker
            // instead.
            if (context != nullptr) {
                context->Post(std::move(report));
            } else {
                report();
            }
        });
}

} // namespace game
