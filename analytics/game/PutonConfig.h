#pragma once

#include "analytics/game/PutonEvent.h"
#include "engine/io/Files.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelvra::RemoteConfig {
class IRemoteConfig;
}

namespace game {

/// The install-day conversion rules (the remote "puton_events", else the shipped "puton_config")
/// and the count file "_puton.save". Main thread, except where said.
class PutonConfig {
public:
    /// One stored count: an origin event and its sends since installation.
    struct MyTuple {
        std::string m_Item1;
        std::int32_t m_Item2 = 0;

        MyTuple() = default;
        MyTuple(std::string item1, std::int32_t item2) : m_Item1(std::move(item1)), m_Item2(item2) {}
        const std::string& Item1() const noexcept { return m_Item1; }
        std::int32_t Item2() const noexcept { return m_Item2; }
        bool operator==(const MyTuple&) const = default;
    };
    using Counts = std::vector<std::pair<std::string, std::int32_t>>;

    static constexpr std::string_view ConfigFileName = "puton_config";
    static constexpr std::string_view SaveFileName = "_puton.save";
    static constexpr std::string_view RemoteKey = "puton_events";
    /// Rules texts and count files beyond these are refused as they are.
    static constexpr std::size_t MaxRulesBytes = 64 * 1024;
    static constexpr std::size_t MaxRules = 256;
    static constexpr std::size_t MaxSaveBytes = 256 * 1024;

    /// Reads the rules from `config` (nullptr: the shipped ones), then the stored counts.
    static void InitPutonConfig(Kelvra::RemoteConfig::IRemoteConfig* config);
    /// Reads the count file into the last-read counts (kept as they were when it holds none).
    static void ReadUserConfig();
    /// The current rules, in order.
    static std::vector<PutonEvent> GetDefaultConfig();
    /// The stored counts in file order (the file is read again), or nothing.
    static std::optional<Counts> GetUserConfig();
    /// Writes the counts in the background: a scratch file, synced and renamed over the old one.
    /// `done(ok)` runs on the calling context afterwards; a later write always wins over an earlier one.
    static void SerializeAsync(std::optional<std::vector<MyTuple>> data, std::function<void(bool ok)> done = {});
    /// Reads the count file on the calling thread; nothing when it is missing or unreadable.
    static std::optional<std::vector<MyTuple>> DeSerializeAsync();

    /// The rules of a JSON object whose "Items" is an array of rules; nothing when the text is not
    /// that (or is too large).
    static std::optional<std::vector<PutonEvent>> ParseRules(std::string_view wrapped);
    /// {"Items":[{"m_Item1":name,"m_Item2":count},...]} without whitespace.
    static std::string CountsToJson(const std::vector<MyTuple>& data);
    static std::optional<std::vector<MyTuple>> CountsFromJson(std::string_view json);
    /// The count file's bytes: a binary object-graph stream whose root is the one string.
    static engine::Bytes EncodeSave(std::string_view text);
    /// The root string of a count file; nothing when the root is not a string or the stream is bad.
    static std::optional<std::string> DecodeSave(std::span<const std::uint8_t> bytes);
    static std::filesystem::path SavePath();

    static bool remoted() noexcept;
    static void ResetForTests();

private:
    static void ReadRemoteConfig(Kelvra::RemoteConfig::IRemoteConfig* config);
    static void ReadDefaultConfig();
};

} // namespace game
