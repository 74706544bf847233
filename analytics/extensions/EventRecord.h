#pragma once

#include "analytics/extensions/ExtensionUtil.h"
#include "runtime/services/IAnalysis.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Kelvra::Extensions {

/// What the progress of every declared event keeps: its key and name, whether it fired, and the
/// declaration attached at every start (none when the remote list lost the key).
template <typename Declaration>
struct EventInfo {
    std::string eventKey;
    std::string EventName;
    bool IsAced = false;
    const Declaration* Condition = nullptr;

    /// `eventKey`, set to `EventName` first when it is empty.
    const std::string& EventKey() {
        if (eventKey.empty()) {
            eventKey = EventName;
        }
        return eventKey;
    }
};

/// The declarations last received, stored as one list.
template <typename Declaration>
struct DeclarationList {
    std::vector<Declaration> DataList;

    /// `write` gives one declaration's stored form.
    template <typename Write>
    nlohmann::ordered_json ToJson(Write write) const {
        auto list = nlohmann::ordered_json::array();
        for (const auto& declaration : DataList) {
            list.push_back(write(declaration));
        }
        return {{"DataList", std::move(list)}};
    }

    /// `read` maps one stored entry; a missing or malformed list reads as none.
    template <typename Read>
    void FromJson(const nlohmann::ordered_json& json, Read read) {
        DataList.clear();
        if (auto it = json.find("DataList"); it != json.end() && it->is_array()) {
            for (const auto& entry : *it) {
                DataList.push_back(read(entry));
            }
        }
    }
};

/// The stored progress of a list of declared events; windows are measured from StartDateTime.
/// `Info` derives from EventInfo<Declaration>; the record names its own list of them.
template <typename Info, typename Declaration>
class EventRecord {
public:
    std::int64_t StartDateTime = NowUtcMs(); ///< UTC milliseconds
    std::string StartDateTimeString;

    /// Not stored: the senders the reporter hands in.
    IAnalysis* Analysis = nullptr;
    IAttribution* Attribution = nullptr;

protected:
    /// Attaches each declaration to the info of its key and makes an info for a new key. The
    /// lookup is built once, before the walk: two declarations of one new key make two infos.
    static void Attach(std::vector<Info>& infos, const std::vector<Declaration>& declarations) {
        std::unordered_map<std::string, std::size_t> lookup;
        for (std::size_t i = 0; i < infos.size(); ++i) {
            lookup.emplace(infos[i].EventKey(), i);
        }
        for (const auto& declaration : declarations) {
            const std::string& key = declaration.EventKey();
            if (auto it = lookup.find(key); it != lookup.end()) {
                infos[it->second].Condition = &declaration;
            } else {
                Info info;
                info.eventKey = key;
                info.EventName = declaration.event_name;
                info.Condition = &declaration;
                infos.push_back(std::move(info));
            }
        }
    }

    /// The stored form: the start time as its text only (written just before each save) and the
    /// infos under `infosKey`, each its key and name and then what `writeOwn` adds.
    template <typename WriteOwn>
    nlohmann::ordered_json ToJson(const char* infosKey, const std::vector<Info>& infos, WriteOwn writeOwn) const {
        auto list = nlohmann::ordered_json::array();
        for (const auto& info : infos) {
            nlohmann::ordered_json entry = {{"eventKey", info.eventKey}, {"EventName", info.EventName}};
            writeOwn(entry, info);
            list.push_back(std::move(entry));
        }
        return {{"StartDateTimeString", FormatStartTime(StartDateTime)}, {infosKey, std::move(list)}};
    }

    /// Reads the stored form back: a start time that does not parse is warned about and the windows
    /// start now; an info entry that is no object throws `badEntry`.
    template <typename Warn, typename ReadOwn>
    void FromJson(const nlohmann::ordered_json& json, const char* infosKey, std::vector<Info>& infos,
                  const char* badEntry, Warn warn, ReadOwn readOwn) {
        const nlohmann::json plain(json);
        std::string start;
        ReadMember(plain, "StartDateTimeString", start);
        if (auto parsed = ParseStartTime(start)) {
            StartDateTime = *parsed;
        } else if (!start.empty()) {
            warn("StartDateTimeString [" + start + "] does not parse; the windows start now");
        }
        StartDateTimeString = FormatStartTime(StartDateTime);
        infos.clear();
        if (auto it = plain.find(infosKey); it != plain.end() && it->is_array()) {
            for (const auto& entry : *it) {
                if (!entry.is_object()) {
                    throw std::runtime_error(badEntry);
                }
                Info info;
                ReadMember(entry, "eventKey", info.eventKey);
                ReadMember(entry, "EventName", info.EventName);
                ReadMember(entry, "IsAced", info.IsAced);
                readOwn(entry, info);
                infos.push_back(std::move(info));
            }
        }
    }
};

} // namespace Kelvra::Extensions
