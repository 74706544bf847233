/*
 * Turns the body of a service answer into Response records and gives those records their
 * comparison, copy and text operations. ParseResponse parses the text and walks down it: the
 * readers for controllers, units, extras and global settings fill default-constructed records
 * through the Read overloads, ReadArray and Object, which all look keys up with Member. A value of
 * the wrong type throws ShapeError from whatever depth it sits at, and ParseResponse catches it,
 * so a caller gets a complete set of records or nothing.
 */
#include "mediation/engine/config/MediationConfig.h"

#include "mediation/engine/FormatServices.h"
#include "mediation/engine/core/NumberText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace OrvanMediation {

namespace {

using Json = nlohmann::json;

/// A wrong type anywhere rejects the whole answer.
struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A null value counts as missing, so {"timeout": null} leaves timeout at 0. The result points into
// the parsed tree and is valid only while the root held by ParseResponse lives.
const Json* Member(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

// Leaves `out` untouched when the key is missing; the defaults therefore come from the
// initialisers in the record types. Nothing is converted: a number under a text key throws.
void Read(const Json& object, const char* key, std::string& out) {
    if (const Json* v = Member(object, key)) {
        if (!v->is_string()) {
            throw ShapeError(std::string(key) + " is not a text");
        }
        out = v->get<std::string>();
    }
}

void Read(const Json& object, const char* key, std::int32_t& out) {
    if (const Json* v = Member(object, key)) {
        // A number written with a fraction or an exponent is stored as floating point, so 5.0
        // throws here although its value is whole.
        if (!v->is_number_integer()) {
            throw ShapeError(std::string(key) + " is not an integer");
        }
        // Read as 64 bits first, because a direct 32-bit read would wrap silently: 3000000000
        // throws below instead of becoming -1294967296.
        auto value = v->get<std::int64_t>();
        if (value < INT32_MIN || value > INT32_MAX) {
            throw ShapeError(std::string(key) + " is out of range");
        }
        out = static_cast<std::int32_t>(value);
    }
}

void Read(const Json& object, const char* key, float& out) {
    if (const Json* v = Member(object, key)) {
        // Whole numbers pass too, so an ecpm of 3 reads as 3.0, while the text "3" throws.
        if (!v->is_number()) {
            throw ShapeError(std::string(key) + " is not a number");
        }
        out = v->get<float>();
    }
}

void Read(const Json& object, const char* key, bool& out) {
    if (const Json* v = Member(object, key)) {
        if (!v->is_boolean()) {
            throw ShapeError(std::string(key) + " is not a boolean");
        }
        out = v->get<bool>();
    }
}

// Null means the block is missing and the caller keeps its defaults; a block of another type
// throws.
const Json* Object(const Json& object, const char* key) {
    const Json* v = Member(object, key);
    if (v != nullptr && !v->is_object()) {
        throw ShapeError(std::string(key) + " is not an object");
    }
    return v;
}

// Appends one record per element in the order of the answer. A ShapeError thrown by readOne passes
// straight through, so one bad element rejects the whole answer.
template <typename T, typename ReadOne>
void ReadArray(const Json& object, const char* key, std::vector<T>& out, ReadOne readOne) {
    const Json* v = Member(object, key);
    if (v == nullptr) {
        return;
    }
    if (!v->is_array()) {
        throw ShapeError(std::string(key) + " is not an array");
    }
    for (const Json& item : *v) {
        // A null element is an error, unlike a null member: [null] throws, since the readers look
        // up keys and need an object.
        if (!item.is_object()) {
            throw ShapeError(std::string(key) + " holds a non-object");
        }
        out.push_back(readOne(item));
    }
}

MediumExtras ReadExtras(const Json& j) {
    MediumExtras e;
    Read(j, "ecpm", e.ecpm);
    Read(j, "biddingLoadTime", e.biddingLoadTime);
    Read(j, "biddingMonitorSuccess", e.biddingMonitorSuccess);
    Read(j, "loadTime", e.loadTime);
    Read(j, "monitorSuccess", e.monitorSuccess);
    Read(j, "returnECpm", e.returnECpm);
    Read(j, "showSuccess", e.showSuccess);
    return e;
}

PlatformMedium ReadMedium(const Json& j) {
    PlatformMedium m;
    Read(j, "platform_id", m.platform_id);
    Read(j, "placement_app_id", m.placement_app_id);
    Read(j, "placement_id", m.placement_id);
    // Without this block the unit keeps default extras, so its ecpm is 0 and CompareTo ranks it
    // behind units with a positive one.
    if (const Json* extras = Object(j, "extra_data")) {
        m.extra_data = ReadExtras(*extras);
    }
    return m;
}

MediationController ReadController(const Json& j) {
    MediationController c;
    Read(j, "app_placement_id", c.app_placement_id);
    Read(j, "concurrent", c.concurrent);
    Read(j, "timeout", c.timeout);
    ReadArray(j, "ad", c.ad, ReadMedium);
    Read(j, "conf_id", c.conf_id);
    return c;
}

AdsGlobalConfig ReadGlobal(const Json& j) {
    AdsGlobalConfig g;
    ReadArray(j, "cs_id_value", g.cs_id_value, [](const Json& item) {
        CsIdValue v;
        Read(item, "id", v.id);
        Read(item, "value", v.value);
        return v;
    });
    ReadArray(j, "applovin_2_aps_mapping", g.applovin_2_aps_mapping, [](const Json& item) {
        ApsUnitIdForApplovin v;
        Read(item, "unit_id", v.unit_id);
        Read(item, "aps_unit_id", v.aps_unit_id);
        return v;
    });
    // Kept as raw text and interpreted on demand by AdsGlobalConfig::AdxSwitch, so an unknown word
    // does not reject the answer.
    Read(j, "adx_switch", g.adx_switch);
    return g;
}

} // namespace

std::optional<Response> ParseResponse(std::string_view body, std::string* error) {
    // The last argument turns parse exceptions off: malformed text gives a discarded value, tested
    // next, and the catch below only has to deal with ShapeError.
    Json root = Json::parse(body.begin(), body.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error != nullptr) {
            *error = root.is_discarded() ? "not JSON" : "not a JSON object";
        }
        return std::nullopt;
    }
    try {
        Response response;
        Read(root, "status", response.status);
        Read(root, "errno", response.errno_);
        // An answer without data still succeeds and leaves response.data empty, so callers must
        // test it before use.
        if (const Json* data = Object(root, "data")) {
            ResponseData d;
            Read(*data, "app_id", d.app_id);
            ReadArray(*data, "controller", d.controller, ReadController);
            if (const Json* global = Object(*data, "config_global")) {
                d.config_global = ReadGlobal(*global);
            }
            Read(*data, "ip_country", d.ip_country);
            response.data = std::move(d);
        }
        // The status is not judged here; an answer reporting an error parses as well as a good
        // one, and the caller compares the status with "ok".
        return response;
    } catch (const ShapeError& shape) {
        if (error != nullptr) {
            *error = shape.what();
        }
        return std::nullopt;
    }
}

std::string MediumExtras::ToString() const { return "ecpm: " + FormatNumber(ecpm); }

// The operands are swapped to get descending order: with 2.5 here and 1.0 in `other`, a is 1.0 and
// b is 2.5, the result is -1 and this unit sorts first.
int PlatformMedium::CompareTo(const PlatformMedium& other) const noexcept {
    // other.ecpm.CompareTo(ecpm), where NaN is smaller than every number and equal to itself.
    float a = other.extra_data.ecpm;
    float b = extra_data.ecpm;
    // Both < and > are false for NaN, so without this branch NaN would tie with every number and a
    // sort would have no consistent order. As it stands, NaN units go last.
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
    }
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The app id, unit id and extras carry over; only the copy is changed, so the source unit keeps
// its own platform and monitorSuccess.
PlatformMedium PlatformMedium::Clone2Adx() const {
    PlatformMedium copy;
    copy.platform_id = static_cast<std::int32_t>(Core::Platform::Adx);
    copy.placement_app_id = placement_app_id;
    copy.placement_id = placement_id;
    copy.extra_data = extra_data;
    if (hooks::Ask(FormatServices::Get().IsMonitorAdOn)) {
        copy.extra_data.monitorSuccess = false;
    }
    copy.Index = 0;
    return copy;
}

std::string PlatformMedium::ToString() const {
    return "platform_id: " + std::to_string(platform_id) + ", placement_app_id: " + placement_app_id +
           ", placement_id: " + placement_id + ", extra_data: " + extra_data.ToString();
}

// Stricter than a CompareTo result of 0, which says only that the two ecpm values tie.
bool PlatformMedium::operator==(const PlatformMedium& other) const noexcept {
    return platform_id == other.platform_id && placement_app_id == other.placement_app_id &&
           placement_id == other.placement_id && extra_data == other.extra_data;
}

// The other fields, conf_id included, stay as they are, and this controller keeps its own list.
MediationController MediationController::OverrideMediums(std::vector<PlatformMedium> mediums) const {
    MediationController copy = *this;
    copy.ad = std::move(mediums);
    return copy;
}

std::string MediationController::ToString() const {
    std::string units = "[";
    for (std::size_t i = 0; i < ad.size(); ++i) {
        units += (i == 0 ? "" : ", ") + ad[i].ToString();
    }
    units += "]";
    // ToString needs its namespace here, because the member function of the same name hides the
    // free one.
    return "timeout: " + std::to_string(timeout) + ", PlacementId: " + app_placement_id + ", Mediums: " + units +
           ", Concurrent: " + OrvanMediation::ToString(static_cast<ConcurrentMode>(concurrent)) +
           ", ConfId: " + conf_id;
}

double CsIdValue::Value() const noexcept {
    double parsed = 0;
    const char* begin = value.data();
    const char* end = begin + value.size();
    auto [ptr, error] = std::from_chars(begin, end, parsed);
    // The whole text has to be consumed: "1.5" gives 1.5, while "1.5x", " 1.5" and an empty text
    // give -1.
    if (error != std::errc() || ptr != end || begin == end) {
        return -1;
    }
    return parsed;
}

// The enum is written with its namespace because this member function hides its name inside the
// class.
OrvanMediation::AdxSwitch AdsGlobalConfig::AdxSwitch() const noexcept {
    if (adx_switch == "on") {
        return OrvanMediation::AdxSwitch::ON;
    }
    if (adx_switch == "off") {
        return OrvanMediation::AdxSwitch::OFF;
    }
    return OrvanMediation::AdxSwitch::NONE;
}

std::string AdsGlobalConfig::ToString() const {
    return "cs_id_value: " + std::to_string(cs_id_value.size()) +
           ", applovin_2_aps_mapping: " + std::to_string(applovin_2_aps_mapping.size()) + ", adx_switch: " + adx_switch;
}

namespace Extensions {
// The positions are stored, not computed, so they go stale when the list is sorted or filtered
// until this runs again.
void InjectIndex(std::vector<PlatformMedium>& items) noexcept {
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].Index = static_cast<std::int32_t>(i);
    }
}
} // namespace Extensions

} // namespace OrvanMediation
