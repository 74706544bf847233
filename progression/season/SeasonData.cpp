/*
 * Turns a season record into bytes and back, and gives index-based access to its status array.
 * Encode builds an object tree and hands it to the writer; Decode runs the reader under tight
 * limits, then checks the root's class, the member layout and the value types before it fills a
 * record. A change to a member's name, order or type has to be made in Layout, Encode and Decode
 * alike.
 */
#include "progression/season/SeasonData.h"

#include "engine/formats/Nrbf.h"

#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace game::progression {

namespace {

using engine::NrbfPrimitiveType;
using engine::NrbfTypeInfo;
using engine::NrbfValue;

// Names, types and order of the members as Decode demands them. Encode takes entry 2 from here by
// position, so moving records within the table breaks that lookup.
const std::array<std::pair<std::string_view, NrbfTypeInfo>, 3>& Layout() {
    static const std::array<std::pair<std::string_view, NrbfTypeInfo>, 3> layout{{
        {"seasonIndex", NrbfTypeInfo::Primitive(NrbfPrimitiveType::Int32)},
        {"bubbles", NrbfTypeInfo::Primitive(NrbfPrimitiveType::Int32)},
        {"records", NrbfTypeInfo::PrimitiveArray(NrbfPrimitiveType::Int32)},
    }};
    return layout;
}

// Lets Decode report and leave in one statement; a caller that passed no string loses the reason
// but still gets the empty result.
std::optional<SeasonData> Reject(std::string* why, std::string reason) {
    if (why != nullptr) {
        *why = std::move(reason);
    }
    return std::nullopt;
}

} // namespace

std::int32_t SeasonData::Item(int index) const {
    if (!records || index < 0 || static_cast<std::size_t>(index) >= records->size()) {
        return 0;
    }
    return (*records)[static_cast<std::size_t>(index)];
}

void SeasonData::SetItem(int index, std::int32_t value) {
    if (index < 0) {
        throw std::out_of_range("index");
    }
    const auto at = static_cast<std::size_t>(index);
    if (!records) {
        // An absent array is made of zeros up to the index: SetItem(3, 2) on a record without one
        // gives 0, 0, 0, 2.
        records.emplace(at + 1, 0);
    } else if (records->size() < at + 1) {
        records->resize(at + 1, 0);
    }
    (*records)[at] = value;
}

std::vector<std::uint8_t> SeasonData::Encode() const {
    NrbfValue root = NrbfValue::Object(ClassName, LibraryName);
    // records is added with its declared type because its value may be a null, which carries no
    // element type of its own.
    root.AsObject()
        ->Add("seasonIndex", NrbfValue::Of<std::int32_t>(seasonIndex))
        .Add("bubbles", NrbfValue::Of<std::int32_t>(bubbles))
        .Add("records", Layout()[2].second, records ? NrbfValue::ArrayOf(*records) : NrbfValue::Null());
    auto written = engine::NrbfWriter().Write(root);
    if (!written) {
        throw std::logic_error("the season record did not encode: " + written.error().reason);
    }
    return std::move(written).value();
}

std::optional<SeasonData> SeasonData::Decode(std::span<const std::uint8_t> bytes, std::string* why) {
    engine::NrbfLimits limits;
    // Small caps: the record is three members and at most MaxRecords statuses.
    limits.maxArrayLength = MaxRecords;
    limits.maxMembers = 8;
    limits.maxRecords = 16;
    limits.maxDepth = 4;
    limits.maxNodes = 16;
    // 65536 bytes in total; a full array of 1024 four-byte statuses takes 4096 of them.
    limits.maxTotalBytes = 64u << 10;
    auto read = engine::NrbfReader(limits).Read(bytes);
    if (!read) {
        return Reject(why, read.error().reason + " at byte " + std::to_string(read.error().offset));
    }
    const engine::NrbfObject* object = read.value().AsObject();
    if (object == nullptr) {
        return Reject(why, "the root is not a class object");
    }
    if (object->className != ClassName) {
        return Reject(why, "the root is a " + object->className + ", not a " + ClassName);
    }
    if (!object->HasLayout(Layout())) {
        return Reject(why, "the members are not seasonIndex, bubbles and records");
    }
    const auto seasonIndex = object->Get<std::int32_t>("seasonIndex");
    const auto bubbles = object->Get<std::int32_t>("bubbles");
    if (!seasonIndex || !bubbles) {
        return Reject(why, "seasonIndex or bubbles is not an Int32");
    }
    SeasonData data;
    data.seasonIndex = *seasonIndex;
    data.bubbles = *bubbles;
    // HasLayout has confirmed the member by now, so the pointer is used without a null test.
    const NrbfValue* records = object->Member("records");
    // A null leaves data.records absent rather than empty, which keeps the two cases apart when
    // the record is compared or encoded again.
    if (!records->IsNull()) {
        const engine::NrbfPrimitiveArray* array = records->AsPrimitiveArray();
        auto values = array != nullptr ? array->Get<std::int32_t>() : std::nullopt;
        if (!values) {
            return Reject(why, "records is not an Int32 array");
        }
        if (values->size() > MaxRecords) {
            return Reject(why, "records holds more than " + std::to_string(MaxRecords) + " entries");
        }
        data.records = std::move(*values);
    }
    return data;
}

} // namespace game::progression
