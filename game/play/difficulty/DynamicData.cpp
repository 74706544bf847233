/*
 * Turns the per-level failure record, and separately a plain text, into NRBF object streams and
 * back. Encode builds a tree of root, generic list and item array; Decode walks the same three
 * layers and gives up at the first difference, so both lean on the type helpers at the top and
 * have to agree on every name and layout. Generate and Supply move capacity and version the way
 * the runtime's list would, because Encode writes both into the stream.
 */
#include "game/play/difficulty/DynamicData.h"

#include "engine/formats/Nrbf.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace game::play {

namespace {

constexpr std::size_t MaxTextBytes = 64 * 1024;

// Decode compares this as one exact string, so a change to its spacing, version or key token part
// makes streams written earlier fail to load.
std::string ListClassName() {
    return "System.Collections.Generic.List`1[[" + std::string(DynamicData::LevelClassName) + ", " +
           std::string(DynamicData::LibraryName) + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]";
}

engine::NrbfTypeInfo LevelType() {
    return engine::NrbfTypeInfo::Class(std::string(DynamicData::LevelClassName), std::string(DynamicData::LibraryName));
}

engine::NrbfTypeInfo ItemsType() {
    return engine::NrbfTypeInfo::Class(std::string(DynamicData::LevelClassName) + "[]",
                                       std::string(DynamicData::LibraryName));
}

engine::NrbfTypeInfo Int32Type() { return engine::NrbfTypeInfo::Primitive(engine::NrbfPrimitiveType::Int32); }

// Decode's rejections all return through here. With a null `why` the reason is dropped.
std::optional<DynamicData> Fail(std::string* why, std::string reason) {
    if (why != nullptr) {
        *why = std::move(reason);
    }
    return std::nullopt;
}

} // namespace

// A negative size counts as zero. The version equals the size, as if the entries had been added
// one by one: Generate(3) gives three entries, capacity 3 and version 3.
DynamicData DynamicData::Generate(int size) {
    DynamicData data;
    data.levels.assign(static_cast<std::size_t>(std::max(size, 0)), DynamicDifficultyLevel{});
    data.capacity = std::max(size, 0);
    data.version = std::max(size, 0);
    return data;
}

void DynamicData::Supply(int size) {
    for (int i = 0; i < size; ++i) {
        // Capacity starts at 4 and then doubles. With 3 entries and capacity 3, Supply(1) finds 4
        // > 3, takes max(6, 4) and ends with 4 entries, capacity 6 and a version one higher.
        if (Count() + 1 > capacity) {
            capacity = std::max(capacity == 0 ? 4 : capacity * 2, Count() + 1);
        }
        levels.push_back(DynamicDifficultyLevel{});
        ++version;
    }
}

std::vector<std::uint8_t> DynamicData::Encode() const {
    using engine::NrbfValue;
    std::vector<NrbfValue> items;
    // The array is as long as the capacity but not shorter than the entries, so a capacity that
    // lags behind cannot cut entries off. Four entries with capacity 6 give six slots, the last
    // two null.
    const std::size_t slots = std::max<std::size_t>(static_cast<std::size_t>(std::max(capacity, 0)), levels.size());
    items.reserve(slots);
    for (const DynamicDifficultyLevel& level : levels) {
        NrbfValue item = NrbfValue::Object(std::string(LevelClassName), std::string(LibraryName));
        item.AsObject()->Add("failed_conn", NrbfValue::Of<std::int32_t>(level.failed_conn));
        items.push_back(std::move(item));
    }
    // Spare slots must be null, since Decode rejects a value past the count.
    items.resize(slots, NrbfValue::Null());

    NrbfValue list = NrbfValue::Object(ListClassName(), "");
    list.AsObject()
        ->Add("_items", ItemsType(), NrbfValue::ArrayOf(LevelType(), std::move(items)))
        .Add("_size", NrbfValue::Of<std::int32_t>(Count()))
        .Add("_version", NrbfValue::Of<std::int32_t>(version));
    NrbfValue root = NrbfValue::Object(std::string(ClassName), std::string(LibraryName));
    root.AsObject()->Add("levels", engine::NrbfTypeInfo::SystemClass(ListClassName()), std::move(list));
    auto bytes = engine::NrbfWriter().Write(root);
    // An empty vector is the only sign of failure, so callers have to test for it before writing a
    // file.
    return bytes ? std::move(bytes).value() : std::vector<std::uint8_t>{};
}

std::optional<DynamicData> DynamicData::Decode(std::span<const std::uint8_t> bytes, std::string* why) {
    engine::NrbfLimits limits;
    limits.maxArrayLength = MaxEntries;
    limits.maxDepth = 8;
    limits.maxMembers = 8;
    auto read = engine::NrbfReader(limits).Read(bytes);
    if (!read) {
        return Fail(why, "not an object graph: " + read.error().reason);
    }
    const engine::NrbfObject* root = read.value().AsObject();
    if (root == nullptr || root->className != ClassName || root->libraryName != LibraryName) {
        return Fail(why, "the root is not a " + std::string(ClassName));
    }
    const std::array<std::pair<std::string_view, engine::NrbfTypeInfo>, 1> rootLayout{
        {{"levels", engine::NrbfTypeInfo::SystemClass(ListClassName())}}};
    // The layout check has to stay ahead of the Member calls below, whose results are dereferenced
    // without a null test.
    if (!root->HasLayout(rootLayout)) {
        return Fail(why, "the record's members differ");
    }
    const engine::NrbfObject* list = root->Member("levels")->AsObject();
    if (list == nullptr || list->className != ListClassName() || !list->libraryName.empty()) {
        return Fail(why, "levels is not the list of levels");
    }
    const std::array<std::pair<std::string_view, engine::NrbfTypeInfo>, 3> listLayout{
        {{"_items", ItemsType()}, {"_size", Int32Type()}, {"_version", Int32Type()}}};
    if (!list->HasLayout(listLayout)) {
        return Fail(why, "the list's members differ");
    }
    const engine::NrbfArray* items = list->Member("_items")->AsArray();
    const auto size = list->Get<std::int32_t>("_size");
    const auto version = list->Get<std::int32_t>("_version");
    if (items == nullptr || !(items->elementType == LevelType()) || !size || !version) {
        return Fail(why, "the list's items are not levels");
    }
    // The array length is the capacity and may exceed the count: a size of 4 in an array of 6
    // passes, a size of 7 does not.
    if (*size < 0 || static_cast<std::size_t>(*size) > items->elements.size() || items->elements.size() > MaxEntries) {
        return Fail(why, "the list's count does not fit its capacity");
    }
    const std::array<std::pair<std::string_view, engine::NrbfTypeInfo>, 1> levelLayout{{{"failed_conn", Int32Type()}}};
    DynamicData data;
    // Capacity and version are kept as read, so encoding an unchanged record writes the same slot
    // count and counter again.
    data.capacity = static_cast<std::int32_t>(items->elements.size());
    data.version = *version;
    data.levels.reserve(static_cast<std::size_t>(*size));
    for (std::size_t i = 0; i < items->elements.size(); ++i) {
        const engine::NrbfValue& element = items->elements[i];
        if (i >= static_cast<std::size_t>(*size)) {
            if (!element.IsNull()) {
                return Fail(why, "a slot past the count holds a value");
            }
            continue;
        }
        const engine::NrbfObject* level = element.AsObject();
        if (level == nullptr || level->className != LevelClassName || level->libraryName != LibraryName ||
            !level->HasLayout(levelLayout)) {
            return Fail(why, "entry " + std::to_string(i) + " is not a level");
        }
        data.levels.push_back({*level->Get<std::int32_t>("failed_conn")});
    }
    return data;
}

std::vector<std::uint8_t> DynamicData::EncodeText(std::string_view text) {
    auto bytes = engine::NrbfWriter().Write(engine::NrbfValue::String(std::string(text)));
    return bytes ? std::move(bytes).value() : std::vector<std::uint8_t>{};
}

std::optional<std::string> DynamicData::DecodeText(std::span<const std::uint8_t> bytes) {
    engine::NrbfLimits limits;
    // The total limit lies above the string limit, so a text of the greatest length still leaves
    // room for the bytes around it.
    limits.maxTotalBytes = MaxTextBytes + 64;
    limits.maxStringBytes = MaxTextBytes;
    auto read = engine::NrbfReader(limits).Read(bytes);
    if (!read) {
        return std::nullopt;
    }
    const std::string* text = read.value().AsString();
    // A readable stream whose root is something other than a string gives nothing, just like a
    // malformed one.
    return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}

} // namespace game::play
