/*
 * Converts between the legacy NRBF stream and GamePart. Read parses the bytes under tight limits
 * into a generic tree, then checks class names, member names and types before copying any value
 * out. GetBytes builds the same tree shape from a GamePart and hands it to the writer. Failures
 * come back as results that the caller must test.
 */
#include "game/foundation/levels/GamePart.h"

#include <string>

namespace game {

namespace {

using engine::NrbfBinaryType;
using engine::NrbfError;
using engine::NrbfObject;
using engine::NrbfPrimitiveType;
using engine::NrbfTypeInfo;
using engine::NrbfValue;

// Sized for this one format, with room to spare: arrays may hold 4096 elements where a part has a
// hundred levels, and objects 8 members where the largest class here has five.
engine::NrbfLimits LegacyLimits() {
    engine::NrbfLimits limits;
    limits.maxTotalBytes = GamePart::MaxFileBytes;
    limits.maxRecords = 1u << 14;
    limits.maxArrayLength = 1u << 12;
    limits.maxStringBytes = 1u << 10;
    limits.maxMembers = 8;
    limits.maxDepth = 4;
    limits.maxNodes = 1u << 15;
    return limits;
}

// One row of the allow-list: a member's name and the primitive type it must have.
struct Expected {
    std::string_view name;
    NrbfPrimitiveType type;
};

bool IsPrimitive(const NrbfTypeInfo& type, NrbfPrimitiveType primitive) {
    return type.binaryType == NrbfBinaryType::Primitive && type.primitive == primitive;
}

bool IsClass(const NrbfTypeInfo& type, std::string_view name) {
    return type.binaryType == NrbfBinaryType::Class && type.className == name;
}

/// The object has exactly these members (any order), each of its primitive type, or the reason it does not.
std::optional<std::string> CheckMembers(const NrbfObject& object, std::span<const Expected> expected,
                                        std::string_view extraName = {}) {
    // Equal counts, together with finding every distinct expected name, rule out extra members.
    // The root expects 2 (one row plus "metas"), a level entry 5.
    const std::size_t wanted = expected.size() + (extraName.empty() ? 0 : 1);
    if (object.members.size() != wanted) {
        return std::string(object.className) + " has " + std::to_string(object.members.size()) + " members, not " +
               std::to_string(wanted);
    }
    for (const Expected& member : expected) {
        const auto* found = object.Find(member.name);
        if (found == nullptr) {
            return std::string(object.className) + " lacks " + std::string(member.name);
        }
        const auto* primitive = found->value.AsPrimitive();
        // Both the declared type and the type of the stored value must match, because Read
        // dereferences the typed getters without testing them again.
        if (!IsPrimitive(found->type, member.type) || primitive == nullptr || primitive->Type() != member.type) {
            return std::string(object.className) + "." + std::string(member.name) + " is not of the expected type";
        }
    }
    // Only the presence of this member is checked; its type is left to the caller.
    if (!extraName.empty() && object.Find(extraName) == nullptr) {
        return std::string(object.className) + " lacks " + std::string(extraName);
    }
    return std::nullopt;
}

constexpr Expected MetaMembers[] = {
    {"level", NrbfPrimitiveType::Int32},     {"star", NrbfPrimitiveType::Int32},
    {"startTime", NrbfPrimitiveType::Int64}, {"costTime", NrbfPrimitiveType::Single},
    {"scores", NrbfPrimitiveType::Int32},
};
constexpr Expected PartMembers[] = {{"part", NrbfPrimitiveType::Int32}};

// An array's class name is its element's name followed by "[]", here "__IO__.__LevelMeta[]".
std::string MetaArrayName() { return std::string(GamePart::MetaClassName) + "[]"; }

} // namespace

LevelMeta LegacyLevelMeta::ToLevelMeta() const noexcept {
    // The mask keeps the two lowest bits: 3 stays 3, while 4 becomes 0 and 7 becomes 3.
    return LevelMeta(static_cast<std::uint8_t>(star & 3), scores, startTime, costTime);
}

engine::NrbfResult<GamePart> GamePart::Read(std::span<const std::uint8_t> bytes) {
    auto tree = engine::NrbfReader(LegacyLimits()).Read(bytes);
    if (!tree) {
        return tree.error();
    }
    const NrbfObject* root = tree.value().AsObject();
    if (root == nullptr || root->className != ClassName) {
        // Errors found in the tree carry offset 0 instead of a position in the file.
        return NrbfError{"the root is not a " + std::string(ClassName), 0};
    }
    if (auto wrong = CheckMembers(*root, PartMembers, "metas")) {
        return NrbfError{*wrong, 0};
    }
    GamePart part;
    // CheckMembers has passed, so neither this value nor the "metas" lookup below can be null.
    part.part = *root->Get<std::int32_t>("part");
    const engine::NrbfMember* metas = root->Find("metas");
    // The declared type is tested before the value, so even a null array must be declared as the
    // right class.
    if (!IsClass(metas->type, MetaArrayName())) {
        return NrbfError{"GamePart.metas is not declared as " + MetaArrayName(), 0};
    }
    // A null array leaves metas unset, which stays distinct from an array with no elements.
    if (metas->value.IsNull()) {
        return part;
    }
    const engine::NrbfArray* array = metas->value.AsArray();
    if (array == nullptr || array->jagged || !IsClass(array->elementType, MetaClassName)) {
        return NrbfError{"GamePart.metas is not an array of " + std::string(MetaClassName), 0};
    }
    std::vector<std::optional<LegacyLevelMeta>> entries;
    entries.reserve(array->elements.size());
    for (std::size_t i = 0; i < array->elements.size(); ++i) {
        const NrbfValue& element = array->elements[i];
        if (element.IsNull()) {
            // A null element keeps its slot. Skipping it would shift the later entries, whose
            // position gives their level.
            entries.emplace_back();
            continue;
        }
        const NrbfObject* meta = element.AsObject();
        if (meta == nullptr || meta->className != MetaClassName) {
            return NrbfError{"metas[" + std::to_string(i) + "] is not a " + std::string(MetaClassName), 0};
        }
        if (auto wrong = CheckMembers(*meta, MetaMembers)) {
            return NrbfError{"metas[" + std::to_string(i) + "]: " + *wrong, 0};
        }
        entries.push_back(LegacyLevelMeta{*meta->Get<std::int32_t>("level"), *meta->Get<std::int32_t>("star"),
                                          *meta->Get<std::int64_t>("startTime"), *meta->Get<float>("costTime"),
                                          *meta->Get<std::int32_t>("scores")});
    }
    // Assigned only once every element has passed; one bad entry rejects the whole file rather
    // than giving a shortened list.
    part.metas = std::move(entries);
    return part;
}

// Member names and types here must stay in step with PartMembers and MetaMembers, or Read would
// reject what this writes.
engine::NrbfResult<std::vector<std::uint8_t>> GamePart::GetBytes() const {
    const NrbfTypeInfo metaClass = NrbfTypeInfo::Class(std::string(MetaClassName), std::string(LibraryName));
    // Stays null when metas is unset, so that state is written as a null array and not as an empty
    // one.
    NrbfValue metasValue = NrbfValue::Null();
    if (metas) {
        std::vector<NrbfValue> elements;
        elements.reserve(metas->size());
        for (const auto& entry : *metas) {
            if (!entry) {
                // Written as null so that the following entries keep their index.
                elements.push_back(NrbfValue::Null());
                continue;
            }
            NrbfValue meta = NrbfValue::Object(std::string(MetaClassName), std::string(LibraryName));
            meta.AsObject()
                ->Add("level", NrbfValue::Of(entry->level))
                .Add("star", NrbfValue::Of(entry->star))
                .Add("startTime", NrbfValue::Of(entry->startTime))
                .Add("costTime", NrbfValue::Of(entry->costTime))
                .Add("scores", NrbfValue::Of(entry->scores));
            elements.push_back(std::move(meta));
        }
        metasValue = NrbfValue::ArrayOf(metaClass, std::move(elements));
    }
    NrbfValue root = NrbfValue::Object(std::string(ClassName), std::string(LibraryName));
    // "metas" gets an explicit declared type because a null value carries no class of its own, and
    // Read insists on the array's class name in either case.
    root.AsObject()
        ->Add("part", NrbfValue::Of(part))
        .Add("metas", NrbfTypeInfo::Class(MetaArrayName(), std::string(LibraryName)), std::move(metasValue));
    return engine::NrbfWriter().Write(root);
}

} // namespace game
