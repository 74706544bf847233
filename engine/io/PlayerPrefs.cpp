/*
 * Keeps typed key/value preferences in memory and writes them to one JSON file in the
 * application's persistent data folder. Apart from Reload, the public calls go through WithStore,
 * which takes the lock, loads the file if this folder's values are not yet in memory, and runs a
 * small lambda on the shared Store. Setters and deleters change only the map and mark it dirty;
 * nothing reaches the disk until Save. Loading tolerates damage: one bad entry is dropped, while a
 * file that is bad as a whole is moved aside and the store starts empty.
 */
#include "engine/io/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/io/Files.h"
#include "engine/io/SaveFailures.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// File layout (format 1): {"format":1,"entries":{"<key>":{"int":5},"<key>":{"float":0.5},"<key>":{"string":"x"}}}
// A float that is not finite is stored as the text "nan", "inf" or "-inf".
constexpr int Format = 1;

using Value = std::variant<std::int32_t, float, std::string>;

// One store serves the whole process, and the mutex guards the other members, so they are touched
// only with it held.
struct Store {
    std::mutex mutex;
    // True after a failed load too, so a missing or bad file is not read again on every call.
    bool loaded = false;
    // Set when a call changes the values, cleared by a load, a Reload or a successful Save. It
    // lets Save skip the disk when nothing changed.
    bool dirty = false;
    fs::path file; ///< the file the values were read from
    /// The file is there but could not be read: its values may all still be in it, so no save replaces it.
    bool unreadable = false;
    // A key holds one value of one type; storing it as another type replaces the old value. The
    // transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, Value, std::less<>> values;
};

Store& TheStore() {
    static ProcessState<Store> store{"engine::PlayerPrefs::Store"};
    return *store;
}

/// Console lines gathered under the lock and written after it, so a console sink can never deadlock us.
using Notes = std::vector<std::pair<LogType, std::string>>;

void Flush(Notes& notes) {
    for (auto& [type, text] : notes) {
        Console::Write(type, text);
    }
}

// JSON has no number for NaN or infinity, so these become texts. Finite values widen to double
// without loss and narrow back to the same float on load.
Json FloatToJson(float value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    return static_cast<double>(value);
}

// Reverses FloatToJson. Whole numbers are accepted too, so {"float":1} reads as 1.0.
std::optional<float> FloatFromJson(const Json& json) {
    if (json.is_number()) {
        double d = json.get<double>();
        // A finite number such as 1e39 is beyond the largest float (about 3.4e38); it is refused,
        // since narrowing it would be undefined.
        if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
            return std::nullopt;
        }
        return static_cast<float>(d);
    }
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if (text == "nan") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (text == "inf") {
            return std::numeric_limits<float>::infinity();
        }
        if (text == "-inf") {
            return -std::numeric_limits<float>::infinity();
        }
    }
    return std::nullopt;
}

// An entry must be an object with exactly one member, whose key names the type. An empty result
// makes LoadLocked drop just this key.
std::optional<Value> EntryFromJson(const Json& entry) {
    if (!entry.is_object() || entry.size() != 1) {
        return std::nullopt;
    }
    auto it = entry.begin(); // not items(): its proxy would die before the bindings are used
    const std::string& type = it.key();
    const Json& value = it.value();
    if (type == "int") {
        if (value.is_number_integer()) {
            auto v = value.get<std::int64_t>();
            // The value is read as 64 bits so the range can be checked before narrowing:
            // 3000000000 exceeds 2147483647 and gives no value.
            if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
                return static_cast<std::int32_t>(v);
            }
        } else if (value.is_number_unsigned()) {
            auto v = value.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                return static_cast<std::int32_t>(v);
            }
        }
        return std::nullopt;
    }
    if (type == "float") {
        if (auto f = FloatFromJson(value)) {
            return *f;
        }
        return std::nullopt;
    }
    if (type == "string" && value.is_string()) {
        return value.get<std::string>();
    }
    return std::nullopt;
}

/// Keeps an unreadable file for inspection instead of letting the next save overwrite it.
void MoveAside(const fs::path& file, Notes& notes, const std::string& why) {
    // The qualifier is needed: a plain MoveAside would find only this function, which hides the
    // one in engine.
    auto moved = engine::MoveAside(file, FileSystem::Default());
    notes.emplace_back(LogType::Error, "PlayerPrefs: " + file.string() + " is unreadable (" + why + "); " +
                                           (moved.result ? "moved aside to " + moved.aside.string()
                                                         : "could not move it aside: " + moved.result.error) +
                                           "; starting with no stored preferences");
}

// The caller holds the mutex. The state is reset before reading, so every early return leaves a
// loaded, empty store; changes not yet saved are discarded, also when the data folder has changed.
void LoadLocked(Store& store, const fs::path& file, Notes& notes) {
    store.values.clear();
    store.dirty = false;
    store.loaded = true;
    store.file = file;
    store.unreadable = false;

    auto& files = FileSystem::Default();
    auto bytes = files.ReadAll(file);
    if (!bytes) {
        if (files.Exists(file) && files.FileSize(file)) {
            // A file the game may not read (its mode, its owner) is not a damaged one: it stays, and the
            // run fails on it rather than start the preferences anew over it.
            store.unreadable = true;
            SaveFailures::Failed(file, "it cannot be read");
            notes.emplace_back(LogType::Error, "PlayerPrefs: " + file.string() +
                                                   " cannot be read; it is kept as it is, and nothing is saved "
                                                   "over it; the game goes on without its values");
        } else if (files.Exists(file)) {
            MoveAside(file, notes, "it is not a file");
        }
        // A file that does not exist also ends here, without a message: that is simply an empty
        // store.
        return;
    }
    // With exceptions turned off, a parse error comes back as a discarded value.
    Json root = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (root.is_discarded()) {
        MoveAside(file, notes, "not JSON");
        return;
    }
    auto format = root.is_object() ? root.find("format") : root.end();
    auto entries = root.is_object() ? root.find("entries") : root.end();
    // The end checks come before the dereferences, and a root that is not an object yields end()
    // for both.
    if (format == root.end() || *format != Format || entries == root.end() || !entries->is_object()) {
        MoveAside(file, notes, "not a preference file of format 1");
        return;
    }
    for (auto& [key, entry] : entries->items()) {
        if (auto value = EntryFromJson(entry)) {
            store.values.emplace(key, std::move(*value));
        } else {
            // The dropped key is not in the map, so the next save that writes the file leaves it
            // out.
            notes.emplace_back(LogType::Warning, "PlayerPrefs: dropped the unreadable value of key \"" + key + "\"");
        }
    }
}

/// Runs f on the store loaded for the current data folder, under the lock; logs after unlocking.
template <class F>
auto WithStore(F&& f) {
    // The callback runs with a non-recursive mutex held, so it must not call PlayerPrefs again.
    Store& store = TheStore();
    Notes notes;
    struct FlushAtEnd {
        Notes& notes;
        ~FlushAtEnd() { Flush(notes); }
    } flushAtEnd{notes};
    // Declared after flushAtEnd so that it is destroyed first: the mutex is already free when the
    // notes are written, even if the callback throws.
    std::lock_guard lock(store.mutex);
    fs::path file = Application::persistentDataPath() / PlayerPrefs::FileName;
    // The path is worked out on each call, so a changed data folder causes a fresh load.
    if (!store.loaded || store.file != file) {
        LoadLocked(store, file, notes);
    }
    return f(store, notes);
}

// Marks the store dirty only on a real change: setting int 5 over int 5 does nothing, while
// setting the text "5" over it replaces both type and value.
template <class T>
void Set(std::string_view key, T value) {
    WithStore([&](Store& store, Notes&) {
        auto it = store.values.find(key);
        if (it == store.values.end()) {
            store.values.emplace(std::string(key), Value(std::move(value)));
            store.dirty = true;
        } else if (!(std::holds_alternative<T>(it->second) && std::get<T>(it->second) == value)) {
            it->second = std::move(value);
            store.dirty = true;
        }
    });
}

// No conversion between types: after SetInt("a", 5), GetFloat("a", 1.5f) returns 1.5. The result
// is a copy, so it stays valid after unlocking.
template <class T>
T Get(std::string_view key, T defaultValue) {
    return WithStore([&](Store& store, Notes&) {
        auto it = store.values.find(key);
        if (it == store.values.end() || !std::holds_alternative<T>(it->second)) {
            return defaultValue;
        }
        return std::get<T>(it->second);
    });
}

Json ToJson(const Store& store) {
    Json entries = Json::object();
    for (const auto& [key, value] : store.values) {
        if (auto i = std::get_if<std::int32_t>(&value)) {
            // The nested braces form an object with one member, {"int":5}, the shape EntryFromJson
            // expects.
            entries[key] = {{"int", *i}};
        } else if (auto f = std::get_if<float>(&value)) {
            entries[key] = {{"float", FloatToJson(*f)}};
        } else {
            entries[key] = {{"string", std::get<std::string>(value)}};
        }
    }
    return {{"format", Format}, {"entries", std::move(entries)}};
}

} // namespace

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { Set<std::int32_t>(key, value); }

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Get<std::int32_t>(key, defaultValue);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // NaN never equals itself, so compare bits to keep "unchanged" exact.
    WithStore([&](Store& store, Notes&) {
        auto it = store.values.find(key);
        if (it != store.values.end()) {
            // Comparing bits also tells 0.0 from -0.0, which == would treat as equal, so that
            // change is stored.
            if (auto old = std::get_if<float>(&it->second); old && std::memcmp(old, &value, sizeof value) == 0) {
                return;
            }
            it->second = value;
        } else {
            store.values.emplace(std::string(key), value);
        }
        store.dirty = true;
    });
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set<std::string>(key, std::string(value)); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}

// True whatever the stored type, so a getter of another type can still return its default.
bool PlayerPrefs::HasKey(std::string_view key) {
    return WithStore([&](Store& store, Notes&) { return store.values.find(key) != store.values.end(); });
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    WithStore([&](Store& store, Notes&) {
        auto it = store.values.find(key);
        if (it != store.values.end()) {
            // Only an actual removal marks the store dirty; deleting an absent key causes no
            // write.
            store.values.erase(it);
            store.dirty = true;
        }
    });
}

void PlayerPrefs::DeleteAll() {
    WithStore([&](Store& store, Notes&) {
        if (!store.values.empty()) {
            store.values.clear();
            store.dirty = true;
        }
    });
}

// True means there was nothing to write or the write succeeded. After a failure the store stays
// dirty, so a later call tries again.
bool PlayerPrefs::Save() {
    return WithStore([&](Store& store, Notes& notes) {
        if (!store.dirty) {
            return true;
        }
        // Checked after dirty, so saving an unchanged store still succeeds when the file could not
        // be read.
        if (store.unreadable) {
            SaveFailures::Failed(store.file, "it cannot be read");
            return false;
        }
        // Texts that are not valid UTF-8 are written with replacement characters rather than failing the save.
        std::string text = ToJson(store).dump(1, ' ', false, Json::error_handler_t::replace);
        text += '\n';
        auto& files = FileSystem::Default();
        // The folder may not exist yet, so it is created before the file is written; if that
        // fails, the write is skipped and its error is reported below.
        auto result = files.CreateDirectories(store.file.parent_path());
        if (result) {
            result = WriteFileAtomic(store.file, text, files);
        }
        if (!result) {
            notes.emplace_back(LogType::Error, "PlayerPrefs: cannot save " + store.file.string() + ": " + result.error);
            SaveFailures::Failed(store.file, result.error);
            return false;
        }
        SaveFailures::Saved(store.file);
        store.dirty = false;
        return true;
    });
}

// Discards unsaved changes and reads nothing itself; the next call through WithStore loads the
// file. Going through WithStore here could trigger a needless load first.
void PlayerPrefs::Reload() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.loaded = false;
    store.dirty = false;
    store.unreadable = false;
    store.values.clear();
}

} // namespace engine
