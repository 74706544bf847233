/*
 * Converts between a binary stream of serialized objects and a tree of NrbfValue. Reading takes
 * two passes: Parser first stores each record in tables keyed by object id, then builds the tree
 * from the root by following those ids. Writing walks the tree with a queue: Emitter writes an
 * object's record, and the objects and arrays it refers to are queued and follow later. Both sides
 * use the same checks for UTF-8, decimal text and declared types. Failures come back as the first
 * NrbfError met.
 */
#include "engine/formats/Nrbf.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <limits>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace detail {
// The result passes through 32 bits, so the upper half of the stored word is zero for a float;
// NrbfFloat drops that half again.
std::uint64_t NrbfBits(float value) noexcept { return std::bit_cast<std::uint32_t>(value); }
std::uint64_t NrbfBits(double value) noexcept { return std::bit_cast<std::uint64_t>(value); }
float NrbfFloat(std::uint64_t bits) noexcept { return std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }
double NrbfDouble(std::uint64_t bits) noexcept { return std::bit_cast<double>(bits); }
} // namespace detail

namespace {

/// RecordTypeEnum values used here.
enum Record : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    // Neither this record nor ClassWithMembers is accepted by IsObjectRecord, so a stream that
    // holds one fails as an unexpected record.
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

/// BinaryArrayTypeEnum: only one-dimensional arrays without offsets are stored by the game.
enum ArrayShape : std::uint8_t { Single = 0, Jagged = 1 };

// Codes 1 to 16 are accepted except 4. The reader tests a byte here before casting it to
// NrbfPrimitiveType, and the writer tests its own types the same way.
bool IsPrimitiveType(std::uint8_t value) { return value >= 1 && value <= 16 && value != 4; }

/// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The lead byte and all its `extra` continuation bytes must still be in the text, so at
        // least extra + 1 bytes are needed from i.
        if (text.size() - i <= extra) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point that needs each length, indexed by the number of continuation
        // bytes. The bytes C0 80 decode to 0 with one extra byte; 0 is below 0x80, so this
        // overlong form is refused.
        static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

/// The invariant text of a Decimal: an optional minus, digits, and optionally a point and more digits.
bool IsDecimalText(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
    }
    // At least one digit must come before the point, so ".5" fails here, and "5." fails below
    // because its fraction is empty.
    if (digits == 0 || digits > 29) {
        return false;
    }
    if (i == text.size()) {
        return true;
    }
    if (text[i++] != '.') {
        return false;
    }
    std::size_t fraction = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++fraction;
    }
    return fraction > 0 && fraction <= 28 && i == text.size();
}

/// Whether a value may stand where this type is declared. Shared by the reader (so that what it returns can
/// always be written back) and the writer (so that what it writes can always be read).
bool Fits(const NrbfTypeInfo& declared, const NrbfValue& value) {
    using K = NrbfValue::Kind;
    K kind = value.GetKind();
    switch (declared.binaryType) {
    // A primitive slot has no room for null, since its value is stored bare with no record to say
    // so, and the type must match exactly: an Int32 does not fit a slot declared Int64.
    case NrbfBinaryType::Primitive: return kind == K::Primitive && value.AsPrimitive()->Type() == declared.primitive;
    case NrbfBinaryType::String: return kind == K::Null || kind == K::String;
    // An object slot takes any kind, including a primitive, which is then written with its own
    // type byte.
    case NrbfBinaryType::Object: return true;
    case NrbfBinaryType::SystemClass:
    case NrbfBinaryType::Class:
        // Class names are not compared, so an object of another class passes. Arrays are let
        // through because an array of a class is itself declared as a class, with a name that ends
        // in "[]", as InferType does. Strings and primitives do not pass.
        return kind == K::Null || kind == K::Object || kind == K::Array || kind == K::PrimitiveArray;
    case NrbfBinaryType::ObjectArray:
        // The array's own element type must be plain object, so a jagged array or an array of some
        // class does not fit an object[] slot. StringArray below follows the same rule with string
        // elements.
        return kind == K::Null || (kind == K::Array && !value.AsArray()->jagged &&
                                   value.AsArray()->elementType.binaryType == NrbfBinaryType::Object);
    case NrbfBinaryType::StringArray:
        return kind == K::Null || (kind == K::Array && !value.AsArray()->jagged &&
                                   value.AsArray()->elementType.binaryType == NrbfBinaryType::String);
    case NrbfBinaryType::PrimitiveArray:
        return kind == K::Null || (kind == K::PrimitiveArray && value.AsPrimitiveArray()->Type() == declared.primitive);
    }
    return false;
}

std::string Describe(const NrbfTypeInfo& type) {
    switch (type.binaryType) {
    case NrbfBinaryType::Primitive: return "primitive " + std::to_string(static_cast<int>(type.primitive));
    case NrbfBinaryType::String: return "string";
    case NrbfBinaryType::Object: return "object";
    case NrbfBinaryType::SystemClass: return "system class " + type.className;
    case NrbfBinaryType::Class: return "class " + type.className;
    case NrbfBinaryType::ObjectArray: return "object[]";
    case NrbfBinaryType::StringArray: return "string[]";
    case NrbfBinaryType::PrimitiveArray: return "primitive array " + std::to_string(static_cast<int>(type.primitive));
    }
    return "?";
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Values

bool operator==(const NrbfTypeInfo& a, const NrbfTypeInfo& b) noexcept {
    if (a.binaryType != b.binaryType) {
        return false;
    }
    // Only the fields that the binary type uses are compared. The others may hold leftover
    // defaults, such as the primitive type of a string slot, and must not make two equal types
    // differ.
    switch (a.binaryType) {
    case NrbfBinaryType::Primitive:
    case NrbfBinaryType::PrimitiveArray: return a.primitive == b.primitive;
    case NrbfBinaryType::SystemClass: return a.className == b.className;
    case NrbfBinaryType::Class: return a.className == b.className && a.libraryName == b.libraryName;
    default: return true;
    }
}

NrbfPrimitive NrbfPrimitive::TimeSpan(std::int64_t ticks) {
    // Negative ticks keep their two's complement bits and come back unchanged through Ticks.
    return NrbfPrimitive(NrbfPrimitiveType::TimeSpan, static_cast<std::uint64_t>(ticks));
}

NrbfPrimitive NrbfPrimitive::DateTime(std::uint64_t raw) { return NrbfPrimitive(NrbfPrimitiveType::DateTime, raw); }

// The text is stored as given; its form is checked when the value is written, where text that
// IsDecimalText refuses makes the write fail.
NrbfPrimitive NrbfPrimitive::Decimal(std::string text) {
    NrbfPrimitive value(NrbfPrimitiveType::Decimal, 0);
    value.m_text = std::move(text);
    return value;
}

std::optional<std::int64_t> NrbfPrimitive::Ticks() const {
    if (m_type != NrbfPrimitiveType::TimeSpan && m_type != NrbfPrimitiveType::DateTime) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(m_bits);
}

// The width in bytes of one element in the stream. 0 stands for a type without a fixed width: a
// char takes one to three bytes and a decimal is text. Callers must treat 0 as "cannot be in a
// primitive array" before they divide by it.
std::size_t NrbfPrimitiveArray::ElementSize(NrbfPrimitiveType type) noexcept {
    switch (type) {
    case NrbfPrimitiveType::Boolean:
    case NrbfPrimitiveType::Byte:
    case NrbfPrimitiveType::SByte: return 1;
    case NrbfPrimitiveType::Int16:
    case NrbfPrimitiveType::UInt16: return 2;
    case NrbfPrimitiveType::Int32:
    case NrbfPrimitiveType::UInt32:
    case NrbfPrimitiveType::Single: return 4;
    case NrbfPrimitiveType::Int64:
    case NrbfPrimitiveType::UInt64:
    case NrbfPrimitiveType::Double:
    case NrbfPrimitiveType::TimeSpan:
    case NrbfPrimitiveType::DateTime: return 8;
    case NrbfPrimitiveType::Char:
    case NrbfPrimitiveType::Decimal: return 0;
    }
    return 0;
}

NrbfPrimitiveArray::NrbfPrimitiveArray(NrbfPrimitiveType type, std::vector<std::uint8_t> raw)
    : m_type(type), m_raw(std::move(raw)) {
    std::size_t size = ElementSize(type);
    // Ten bytes of Int32 throw here, because 10 is not a multiple of 4. The size test comes first
    // so that the remainder is never taken by zero. Parser checks both conditions before it
    // constructs an array, so a bad stream gives an ordinary error and not this exception.
    if (size == 0 || m_raw.size() % size != 0) {
        throw std::invalid_argument("a primitive array needs a fixed-width type and whole elements");
    }
    // The runtime reads any non-zero byte as true; keeping 0 and 1 only makes equal arrays equal bytes.
    if (type == NrbfPrimitiveType::Boolean) {
        for (auto& b : m_raw) {
            b = b != 0 ? 1 : 0;
        }
    }
}

// Appends the low `size` bytes with the lowest first, whatever the host's byte order: 0x0102 with
// size 2 becomes 02 01. This is the order the stream uses, so the writer can copy the raw bytes as
// they are.
void NrbfPrimitiveArray::AppendBits(std::vector<std::uint8_t>& raw, std::uint64_t bits, std::size_t size) {
    for (std::size_t b = 0; b < size; ++b) {
        raw.push_back(static_cast<std::uint8_t>(bits >> (8 * b)));
    }
}

bool operator==(const NrbfArray& a, const NrbfArray& b) {
    return a.elementType == b.elementType && a.jagged == b.jagged && a.elements == b.elements;
}

// Members are compared in order, so two objects with the same members added in a different order
// are not equal.
bool operator==(const NrbfObject& a, const NrbfObject& b) {
    return a.className == b.className && a.libraryName == b.libraryName && a.members == b.members;
}

NrbfObject& NrbfObject::Add(std::string name, NrbfValue value) {
    // The type must be taken before the value is moved into the call below.
    NrbfTypeInfo type = value.InferType();
    return Add(std::move(name), std::move(type), std::move(value));
}

// Nothing is checked here: a name added twice or a value that does not fit its declared type is
// accepted and makes the write fail later. Returns the object itself so that calls can be chained.
NrbfObject& NrbfObject::Add(std::string name, NrbfTypeInfo type, NrbfValue value) {
    members.push_back(NrbfMember{std::move(name), std::move(type), std::move(value)});
    return *this;
}

// Returns the first member with this name, or null. The pointer goes into `members` and is no
// longer valid once members are added or removed.
const NrbfMember* NrbfObject::Find(std::string_view name) const {
    for (const auto& member : members) {
        if (member.name == name) {
            return &member;
        }
    }
    return nullptr;
}

// Null means that there is no such member; a member that holds a null value gives a pointer to
// that value instead.
const NrbfValue* NrbfObject::Member(std::string_view name) const {
    auto member = Find(name);
    return member ? &member->value : nullptr;
}

// The order counts as well as the names and declared types: the same members in another order are
// a different layout.
bool NrbfObject::HasLayout(std::span<const std::pair<std::string_view, NrbfTypeInfo>> layout) const {
    if (layout.size() != members.size()) {
        return false;
    }
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (members[i].name != layout[i].first || !(members[i].type == layout[i].second)) {
            return false;
        }
    }
    return true;
}

NrbfValue::NrbfValue() = default;
NrbfValue::NrbfValue(NrbfPrimitive primitive) : m_data(std::move(primitive)) {}
NrbfValue::NrbfValue(NrbfPrimitiveArray array) : m_data(std::move(array)) {}
NrbfValue::NrbfValue(NrbfArray array) : m_data(std::move(array)) {}
NrbfValue::NrbfValue(NrbfObject object) : m_data(std::move(object)) {}
NrbfValue::NrbfValue(Data data) : m_data(std::move(data)) {}
NrbfValue::NrbfValue(const NrbfValue&) = default;
NrbfValue::NrbfValue(NrbfValue&&) noexcept = default;
NrbfValue& NrbfValue::operator=(const NrbfValue&) = default;
NrbfValue& NrbfValue::operator=(NrbfValue&&) noexcept = default;
NrbfValue::~NrbfValue() = default;

NrbfValue NrbfValue::Null() { return NrbfValue(); }

// The alternative is picked by its index, which must stay the position of std::string in Data, the
// one that AsString reads and that GetKind reports as a string.
NrbfValue NrbfValue::String(std::string text) { return NrbfValue(Data(std::in_place_index<2>, std::move(text))); }

NrbfValue NrbfValue::Bytes(std::vector<std::uint8_t> bytes) {
    return NrbfValue(NrbfPrimitiveArray(NrbfPrimitiveType::Byte, std::move(bytes)));
}

// An empty optional becomes a null element, while an empty string stays a string.
NrbfValue NrbfValue::StringArray(const std::vector<std::optional<std::string>>& values) {
    std::vector<NrbfValue> elements;
    elements.reserve(values.size());
    for (const auto& value : values) {
        elements.push_back(value ? String(*value) : Null());
    }
    return ArrayOf(NrbfTypeInfo::String(), std::move(elements));
}

NrbfValue NrbfValue::ArrayOf(NrbfTypeInfo elementType, std::vector<NrbfValue> elements) {
    // An array counts as jagged when its elements are arrays themselves, either through an array
    // type or through a class name such as "Foo[]". The writer takes the shape byte from this
    // flag, and Fits uses it to tell object[] and string[] from arrays of arrays.
    bool jagged =
        elementType.binaryType == NrbfBinaryType::ObjectArray ||
        elementType.binaryType == NrbfBinaryType::StringArray ||
        elementType.binaryType == NrbfBinaryType::PrimitiveArray ||
        ((elementType.binaryType == NrbfBinaryType::Class || elementType.binaryType == NrbfBinaryType::SystemClass) &&
         elementType.className.ends_with("[]"));
    return NrbfValue(NrbfArray{std::move(elementType), jagged, std::move(elements)});
}

// An empty library name marks a system class; InferType and the writer both choose the system form
// by it.
NrbfValue NrbfValue::Object(std::string className, std::string libraryName) {
    return NrbfValue(NrbfObject{std::move(className), std::move(libraryName), {}});
}

// The kind is the variant's index, so the alternatives of Data and the enumerators of Kind must be
// kept in the same order.
NrbfValue::Kind NrbfValue::GetKind() const noexcept { return static_cast<Kind>(m_data.index()); }
const NrbfPrimitive* NrbfValue::AsPrimitive() const noexcept { return std::get_if<NrbfPrimitive>(&m_data); }
const std::string* NrbfValue::AsString() const noexcept { return std::get_if<std::string>(&m_data); }
const NrbfPrimitiveArray* NrbfValue::AsPrimitiveArray() const noexcept {
    return std::get_if<NrbfPrimitiveArray>(&m_data);
}
const NrbfArray* NrbfValue::AsArray() const noexcept { return std::get_if<NrbfArray>(&m_data); }
const NrbfObject* NrbfValue::AsObject() const noexcept { return std::get_if<NrbfObject>(&m_data); }
NrbfObject* NrbfValue::AsObject() noexcept { return std::get_if<NrbfObject>(&m_data); }

// Picks a declared type that Fits accepts for this very value. Where no narrower type applies, it
// falls back to object, which takes everything; this is the case for null and for jagged arrays.
NrbfTypeInfo NrbfValue::InferType() const {
    switch (GetKind()) {
    case Kind::Null: return NrbfTypeInfo::Object();
    case Kind::Primitive: return NrbfTypeInfo::Primitive(AsPrimitive()->Type());
    case Kind::String: return NrbfTypeInfo::String();
    case Kind::PrimitiveArray: return NrbfTypeInfo::PrimitiveArray(AsPrimitiveArray()->Type());
    case Kind::Array: {
        const auto& array = *AsArray();
        if (array.jagged) {
            return NrbfTypeInfo::Object();
        }
        switch (array.elementType.binaryType) {
        case NrbfBinaryType::String: return NrbfTypeInfo::StringArray();
        case NrbfBinaryType::Object: return NrbfTypeInfo::ObjectArray();
        case NrbfBinaryType::Class:
            // An array of class "Foo" is declared as class "Foo[]" from the same library, the form
            // that Fits lets an array stand in.
            return NrbfTypeInfo::Class(array.elementType.className + "[]", array.elementType.libraryName);
        case NrbfBinaryType::SystemClass: return NrbfTypeInfo::SystemClass(array.elementType.className + "[]");
        default: return NrbfTypeInfo::Object();
        }
    }
    case Kind::Object: {
        const auto& object = *AsObject();
        return object.libraryName.empty() ? NrbfTypeInfo::SystemClass(object.className)
                                          : NrbfTypeInfo::Class(object.className, object.libraryName);
    }
    }
    return NrbfTypeInfo::Object();
}

bool operator==(const NrbfValue& a, const NrbfValue& b) { return a.m_data == b.m_data; }

// ---------------------------------------------------------------------------------------------------------
// Reader

namespace {

// A declared type as the stream gives it, with the library still a number. TypeOf turns it into an
// NrbfTypeInfo by looking the number up; libraryId means something only for NrbfBinaryType::Class.
struct RawType {
    NrbfBinaryType binaryType = NrbfBinaryType::Object;
    NrbfPrimitiveType primitive = NrbfPrimitiveType::Int32;
    std::string className;
    std::int32_t libraryId = 0;
};

// The layout of a class, stored under the id of the first object that spelled it out. Later
// ClassWithId objects share it through RawObject::metaId. The names and types run in parallel, so
// index i describes the same member in both.
struct ClassMeta {
    std::string name;
    std::optional<std::int32_t> libraryId; ///< none for a system class
    std::vector<std::string> memberNames;
    std::vector<RawType> memberTypes;
};

// One member or element as read in the first pass. A reference stays a bare id here, because the
// object may come later in the stream.
struct RawValue {
    enum class Kind : std::uint8_t { Null, Primitive, Ref };
    Kind kind = Kind::Null;
    std::int32_t ref = 0;
    std::uint32_t repeat = 1; ///< nulls in a run (arrays only)
    std::optional<NrbfPrimitive> primitive;
};

// One object as read in the first pass. The kind says which fields count: text for String, metaId
// and values for Class, primitives for PrimitiveArray, and elementType, jagged and values for
// Array. The offset is where its record began and serves error messages in the second pass.
struct RawObject {
    enum class Kind : std::uint8_t { String, Class, PrimitiveArray, Array };
    Kind kind = Kind::String;
    std::size_t offset = 0;
    std::string text;
    std::int32_t metaId = 0;
    std::vector<RawValue> values;
    std::optional<NrbfPrimitiveArray> primitives;
    RawType elementType;
    bool jagged = false;
};

// Reads one stream and is then spent: its counters, tables and error are never reset, so each Read
// makes a new one. Methods return false on failure with the reason already in m_error, and every
// caller has to stop and pass that false on. The bytes and the limits are only referred to, so
// both must outlive the parser.
class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const NrbfLimits& limits) : m_bytes(bytes), m_limits(limits) {}

    NrbfResult<NrbfValue> Run() {
        if (m_bytes.size() > m_limits.maxTotalBytes) {
            return NrbfError{"stream of " + std::to_string(m_bytes.size()) + " bytes is over the limit", 0};
        }
        std::int32_t rootId = 0;
        // The tables must be complete before the tree is built, since any object may refer to one
        // that comes after it.
        if (!ParseStream(rootId)) {
            return *m_error;
        }
        NrbfValue root;
        std::unordered_set<std::int32_t> path;
        if (!Materialize(rootId, 0, path, root)) {
            return *m_error;
        }
        return root;
    }

private:
    // --- failure and low-level reads ----------------------------------------------------------------

    bool Fail(std::string reason) {
        // The first failure wins. The error takes the current m_pos, which is why callers set the
        // position back to the start of the faulty item before they fail. The result is false so
        // that callers can write `return Fail(...)`.
        if (!m_error) {
            m_error = NrbfError{std::move(reason), m_pos};
        }
        return false;
    }

    std::size_t Remaining() const { return m_bytes.size() - m_pos; }

    // Only checks; the caller moves m_pos itself after it has used the bytes.
    bool Need(std::size_t count, const char* what) {
        if (Remaining() < count) {
            return Fail(std::string("stream ends inside ") + what);
        }
        return true;
    }

    bool U8(std::uint8_t& out, const char* what) {
        if (!Need(1, what)) {
            return false;
        }
        out = m_bytes[m_pos++];
        return true;
    }

    // Puts the value together lowest byte first, so the host's byte order does not matter: the
    // bytes 02 01 give 0x0102. On failure the position stays where it was.
    bool Bits(std::size_t size, std::uint64_t& out, const char* what) {
        if (!Need(size, what)) {
            return false;
        }
        out = 0;
        for (std::size_t b = 0; b < size; ++b) {
            out |= std::uint64_t{m_bytes[m_pos + b]} << (8 * b);
        }
        m_pos += size;
        return true;
    }

    bool I32(std::int32_t& out, const char* what) {
        std::uint64_t bits = 0;
        if (!Bits(4, bits, what)) {
            return false;
        }
        // Goes through the unsigned 32-bit form, so the bytes FF FF FF FF become -1 and not
        // 4294967295.
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
        return true;
    }

    /// A count or length: not negative, within the cap, and (at `minBytesEach` bytes per item) within the
    /// bytes left.
    bool Count(std::int32_t& out, std::size_t cap, std::size_t minBytesEach, const char* what) {
        if (!I32(out, what)) {
            return false;
        }
        if (out < 0) {
            return Fail(std::string("negative ") + what);
        }
        auto count = static_cast<std::size_t>(out);
        if (count > cap) {
            return Fail(std::string(what) + " " + std::to_string(count) + " is over the limit");
        }
        // Divides the remaining bytes instead of multiplying the count, so the test cannot
        // overflow. With 10 bytes left and 2 bytes per item, a count of 6 is refused before
        // anything is allocated for it.
        if (minBytesEach > 0 && count > Remaining() / minBytesEach) {
            return Fail(std::string(what) + " " + std::to_string(count) + " is more than the stream holds");
        }
        return true;
    }

    /// LengthPrefixedString: a UTF-8 byte count in 7-bit groups (low first, at most 5 bytes), then the bytes.
    bool String(std::string& out, const char* what) {
        // Each byte adds seven bits and its top bit says that another follows. The bytes AC 02
        // give 0x2C + (2 << 7) = 44 + 256 = 300.
        std::uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) {
                return Fail(std::string("length of ") + what + " has more than 5 bytes");
            }
            std::uint8_t byte = 0;
            if (!U8(byte, what)) {
                return false;
            }
            length |= std::uint64_t{byte & 0x7Fu} << shift;
            if ((byte & 0x80) == 0) {
                break;
            }
        }
        // Five groups can carry 35 bits, so the length is collected in 64 bits and compared here
        // before it is narrowed.
        if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) ||
            length > m_limits.maxStringBytes) {
            return Fail(std::string(what) + " of " + std::to_string(length) + " bytes is over the limit");
        }
        // Checked before the copy, so a stated length larger than the stream never causes an
        // allocation.
        if (!Need(static_cast<std::size_t>(length), what)) {
            return false;
        }
        out.assign(reinterpret_cast<const char*>(m_bytes.data() + m_pos), static_cast<std::size_t>(length));
        if (!IsValidUtf8(out)) {
            return Fail(std::string(what) + " is not valid UTF-8");
        }
        // The position moves only after the text has passed, so an encoding error points at the
        // start of the text.
        m_pos += static_cast<std::size_t>(length);
        return true;
    }

    bool PrimitiveType(NrbfPrimitiveType& out) {
        std::uint8_t value = 0;
        if (!U8(value, "primitive type")) {
            return false;
        }
        if (!IsPrimitiveType(value)) {
            // Steps back over the byte just read, so the error points at it.
            m_pos -= 1;
            return Fail("invalid primitive type " + std::to_string(value));
        }
        out = static_cast<NrbfPrimitiveType>(value);
        return true;
    }

    // Reads a bare value whose type is already known, from the class layout or from the type byte
    // before it. Decimal and Char come first because they have no fixed width; ElementSize would
    // give 0 for them.
    bool Primitive(NrbfPrimitiveType type, std::optional<NrbfPrimitive>& out) {
        if (type == NrbfPrimitiveType::Decimal) {
            std::string text;
            if (!String(text, "decimal")) {
                return false;
            }
            if (!IsDecimalText(text)) {
                return Fail("invalid decimal text");
            }
            out = NrbfPrimitive::Decimal(std::move(text));
            return true;
        }
        if (type == NrbfPrimitiveType::Char) {
            // One UTF-16 unit written as UTF-8: one to three bytes.
            std::uint8_t lead = 0;
            if (!U8(lead, "char")) {
                return false;
            }
            // Anything that is not a one, two or three byte lead counts as 3 and is refused. That
            // covers four-byte characters, which need two UTF-16 units, and stray continuation
            // bytes.
            std::size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
            if (extra == 3 || !Need(extra, "char")) {
                return extra == 3 ? Fail("invalid char") : false;
            }
            std::string text(1, static_cast<char>(lead));
            text.append(reinterpret_cast<const char*>(m_bytes.data() + m_pos), extra);
            if (!IsValidUtf8(text)) {
                return Fail("invalid char");
            }
            m_pos += extra;
            // Joins the payload bits of the bytes already checked: E2 82 AC gives 0x2000 | 0x80 |
            // 0x2C = 0x20AC.
            char32_t cp = extra == 0   ? lead
                          : extra == 1 ? ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[1]) & 0x3Fu)
                                       : ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[1]) & 0x3Fu) << 6) |
                                             (static_cast<unsigned char>(text[2]) & 0x3Fu);
            out = NrbfPrimitive::Of<char32_t>(cp);
            return true;
        }
        std::uint64_t bits = 0;
        if (!Bits(NrbfPrimitiveArray::ElementSize(type), bits, "primitive value")) {
            return false;
        }
        switch (type) {
        // Any non-zero byte is true, the same rule that NrbfPrimitiveArray applies to its raw
        // booleans.
        case NrbfPrimitiveType::Boolean: out = NrbfPrimitive::Of(bits != 0); break;
        case NrbfPrimitiveType::Byte: out = NrbfPrimitive::Of(static_cast<std::uint8_t>(bits)); break;
        case NrbfPrimitiveType::SByte: out = NrbfPrimitive::Of(static_cast<std::int8_t>(bits)); break;
        case NrbfPrimitiveType::Int16: out = NrbfPrimitive::Of(static_cast<std::int16_t>(bits)); break;
        case NrbfPrimitiveType::UInt16: out = NrbfPrimitive::Of(static_cast<std::uint16_t>(bits)); break;
        case NrbfPrimitiveType::Int32: out = NrbfPrimitive::Of(static_cast<std::int32_t>(bits)); break;
        case NrbfPrimitiveType::UInt32: out = NrbfPrimitive::Of(static_cast<std::uint32_t>(bits)); break;
        case NrbfPrimitiveType::Int64: out = NrbfPrimitive::Of(static_cast<std::int64_t>(bits)); break;
        case NrbfPrimitiveType::UInt64: out = NrbfPrimitive::Of(bits); break;
        case NrbfPrimitiveType::Single: out = NrbfPrimitive::Of(detail::NrbfFloat(bits)); break;
        case NrbfPrimitiveType::Double: out = NrbfPrimitive::Of(detail::NrbfDouble(bits)); break;
        case NrbfPrimitiveType::TimeSpan: out = NrbfPrimitive::TimeSpan(static_cast<std::int64_t>(bits)); break;
        case NrbfPrimitiveType::DateTime: out = NrbfPrimitive::DateTime(bits); break;
        default: return Fail("invalid primitive type");
        }
        return true;
    }

    bool RecordType(std::uint8_t& out) {
        // Every record is counted, libraries and nulls included, which puts a bound on the work of
        // the first pass however the records are nested.
        if (++m_records > m_limits.maxRecords) {
            return Fail("more records than the limit");
        }
        return U8(out, "record type");
    }

    // Reads an id and makes sure that it is new; 0 is refused and negative ids are allowed. The id
    // is not registered here: the caller has to create its entry in m_objects right away, so that
    // nested records cannot take the same id.
    bool ObjectId(std::int32_t& id) {
        std::size_t at = m_pos;
        if (!I32(id, "object id")) {
            return false;
        }
        if (id == 0 || m_objects.count(id) != 0) {
            m_pos = at;
            return Fail(id == 0 ? "object id 0" : "object id " + std::to_string(id) + " used twice");
        }
        return true;
    }

    // --- records ------------------------------------------------------------------------------------

    bool ParseStream(std::int32_t& rootId) {
        std::uint8_t type = 0;
        if (!RecordType(type)) {
            return false;
        }
        // The header must be the very first record; without it nothing that follows can be
        // interpreted.
        if (type != SerializedStreamHeader) {
            m_pos -= 1;
            return Fail("not a serialization stream");
        }
        std::int32_t headerId = 0;
        std::int32_t major = 0;
        std::int32_t minor = 0;
        // The order is fixed: root id, header id, major version, minor version. The header id is
        // read to get past it and is not used.
        if (!I32(rootId, "header") || !I32(headerId, "header") || !I32(major, "header") || !I32(minor, "header")) {
            return false;
        }
        if (major != 1 || minor != 0) {
            return Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        }
        // Objects may stand here in any order, because references between them are settled later
        // by id. The loop ends only at MessageEnd or at a failure, so a stream that simply stops
        // is an error.
        for (;;) {
            std::size_t at = m_pos;
            if (!RecordType(type)) {
                return false;
            }
            if (type == MessageEnd) {
                break;
            }
            if (type == BinaryLibrary) {
                if (!Library()) {
                    return false;
                }
                continue;
            }
            std::int32_t id = 0;
            if (!IsObjectRecord(type)) {
                m_pos = at;
                return Fail("unexpected record " + std::to_string(type) + " at top level");
            }
            if (!ObjectRecord(type, 0, id)) {
                return false;
            }
        }
        if (Remaining() != 0 && !m_limits.allowTrailingBytes) {
            return Fail(std::to_string(Remaining()) + " bytes after the end of the message");
        }
        // The root can be tested only now, since its record may be the last one before the end
        // mark.
        if (m_objects.count(rootId) == 0) {
            return Fail("root object " + std::to_string(rootId) + " is missing");
        }
        return true;
    }

    // The records that define an object with an id of its own. ParseStream and ValueRecord both
    // ask here before they call ObjectRecord, so each can report the wrong record in its own
    // words.
    static bool IsObjectRecord(std::uint8_t type) {
        switch (type) {
        case ClassWithId:
        case SystemClassWithMembersAndTypes:
        case ClassWithMembersAndTypes:
        case BinaryObjectString:
        case BinaryArray:
        case ArraySinglePrimitive:
        case ArraySingleObject:
        case ArraySingleString: return true;
        default: return false;
        }
    }

    bool Library() {
        std::size_t at = m_pos;
        std::int32_t id = 0;
        std::string name;
        if (!I32(id, "library id") || !String(name, "library name")) {
            return false;
        }
        // An empty library name would be mistaken for a system class, because the finished tree
        // tells the two apart by whether the name is empty.
        if (name.empty()) {
            m_pos = at;
            return Fail("library without a name");
        }
        if (!m_libraries.emplace(id, std::move(name)).second) {
            m_pos = at;
            return Fail("library id " + std::to_string(id) + " used twice");
        }
        return true;
    }

    // A library must be defined before a type or class names it. This test is what lets the second
    // pass look libraries up with at() without missing.
    bool KnownLibrary(std::int32_t id) {
        if (m_libraries.count(id) == 0) {
            return Fail("unknown library " + std::to_string(id));
        }
        return true;
    }

    // All the type bytes come first and only then the details, in the same order. For a string
    // member followed by a class member the stream holds both type bytes, then the class name and
    // library id. Two loops are therefore needed, as in Emitter::TypeInfos.
    bool TypeInfos(std::size_t count, std::vector<RawType>& types) {
        types.resize(count);
        for (auto& type : types) {
            std::uint8_t value = 0;
            if (!U8(value, "member type")) {
                return false;
            }
            if (value > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray)) {
                m_pos -= 1;
                return Fail("invalid member type " + std::to_string(value));
            }
            type.binaryType = static_cast<NrbfBinaryType>(value);
        }
        for (auto& type : types) {
            if (!TypeDetail(type)) {
                return false;
            }
        }
        return true;
    }

    /// The additional information that follows a BinaryTypeEnum.
    bool TypeDetail(RawType& type) {
        switch (type.binaryType) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray: return PrimitiveType(type.primitive);
        case NrbfBinaryType::SystemClass: return String(type.className, "class name");
        case NrbfBinaryType::Class:
            return String(type.className, "class name") && I32(type.libraryId, "library id") &&
                   KnownLibrary(type.libraryId);
        // String, object, object[] and string[] carry nothing beyond their type byte.
        default: return true;
        }
    }

    bool ObjectRecord(std::uint8_t type, std::size_t depth, std::int32_t& id) {
        // Objects written inside one another make ObjectRecord, ClassRecord or ArrayRecord, and
        // ValueRecord call each other in turn, so this limit also bounds the call stack of the
        // first pass.
        if (depth > m_limits.maxDepth) {
            return Fail("objects nested too deeply");
        }
        // The type byte has already been consumed, so the record began one byte earlier.
        std::size_t at = m_pos - 1;
        switch (type) {
        case BinaryObjectString: {
            if (!ObjectId(id)) {
                return false;
            }
            RawObject& object = m_objects[id];
            object.offset = at;
            return String(object.text, "string");
        }
        case ClassWithId:
        case SystemClassWithMembersAndTypes:
        case ClassWithMembersAndTypes: return ClassRecord(type, depth, at, id);
        case BinaryArray:
        case ArraySinglePrimitive:
        case ArraySingleObject:
        case ArraySingleString: return ArrayRecord(type, depth, at, id);
        default: return Fail("unexpected record " + std::to_string(type));
        }
    }

    bool ClassRecord(std::uint8_t type, std::size_t depth, std::size_t at, std::int32_t& id) {
        if (!ObjectId(id)) {
            return false;
        }
        // The entry is made before the members are read, so a nested object that claims the same
        // id is caught by ObjectId.
        RawObject& object = m_objects[id];
        object.kind = RawObject::Kind::Class;
        object.offset = at;
        if (type == ClassWithId) {
            std::int32_t metaId = 0;
            if (!I32(metaId, "metadata id")) {
                return false;
            }
            // The layout must already be known, because without it neither the number nor the
            // types of the values that follow can be told.
            if (m_metas.count(metaId) == 0) {
                return Fail("metadata " + std::to_string(metaId) + " not defined before use");
            }
            object.metaId = metaId;
        } else {
            ClassMeta meta;
            std::int32_t count = 0;
            // A member takes at least two bytes, one for the length of its name and one for its
            // type, so the count is checked against the bytes left before the names are allocated.
            if (!String(meta.name, "class name") || !Count(count, m_limits.maxMembers, 2, "member count")) {
                return false;
            }
            meta.memberNames.resize(static_cast<std::size_t>(count));
            // The set holds views into memberNames. The vector already has its final size, and
            // each name is read before its view is taken, so the views stay valid.
            std::unordered_set<std::string_view> seen;
            for (auto& name : meta.memberNames) {
                if (!String(name, "member name")) {
                    return false;
                }
                if (!seen.insert(name).second) {
                    return Fail("member " + name + " named twice");
                }
            }
            if (!TypeInfos(meta.memberNames.size(), meta.memberTypes)) {
                return false;
            }
            // The library id of the class itself comes after all the member types; a system class
            // has none, and libraryId stays empty.
            if (type == ClassWithMembersAndTypes) {
                std::int32_t library = 0;
                if (!I32(library, "library id") || !KnownLibrary(library)) {
                    return false;
                }
                meta.libraryId = library;
            }
            // The layout is stored before the values are read, because a member may hold another
            // object of the same class that refers to this id through ClassWithId.
            m_metas.emplace(id, std::move(meta));
            object.metaId = id;
        }
        // Element references of unordered maps stay valid while nested records are added.
        const std::vector<RawType>& types = m_metas.at(object.metaId).memberTypes;
        std::vector<RawValue> values(types.size());
        for (std::size_t i = 0; i < types.size(); ++i) {
            // A member declared primitive has no record type in front of its value; the layout
            // alone says how many bytes to read. All other members are full records, and runs of
            // nulls are not allowed among them.
            if (types[i].binaryType == NrbfBinaryType::Primitive) {
                values[i].kind = RawValue::Kind::Primitive;
                if (!Primitive(types[i].primitive, values[i].primitive)) {
                    return false;
                }
            } else if (!ValueRecord(false, depth, values[i])) {
                return false;
            }
        }
        object.values = std::move(values);
        return true;
    }

    bool ArrayRecord(std::uint8_t type, std::size_t depth, std::size_t at, std::int32_t& id) {
        if (!ObjectId(id)) {
            return false;
        }
        RawObject& object = m_objects[id];
        object.offset = at;
        std::int32_t length = 0;
        RawType element;
        if (type == BinaryArray) {
            std::uint8_t shape = 0;
            std::int32_t rank = 0;
            if (!U8(shape, "array shape")) {
                return false;
            }
            if (shape != Single && shape != Jagged) {
                return Fail("unsupported array shape " + std::to_string(shape));
            }
            if (!I32(rank, "array rank")) {
                return false;
            }
            if (rank != 1) {
                return Fail("unsupported array rank " + std::to_string(rank));
            }
            // The length is not compared with the bytes left, because one short run record can
            // stand for many null elements. Only the length limit applies here; primitive arrays
            // get their own check further down.
            if (!Count(length, m_limits.maxArrayLength, 0, "array length")) {
                return false;
            }
            std::vector<RawType> types;
            if (!TypeInfos(1, types)) {
                return false;
            }
            element = std::move(types[0]);
            object.jagged = shape == Jagged;
            // The elements of a jagged array are arrays, so a primitive element type contradicts
            // the shape. With the single shape it is allowed and ends up in the same form as
            // ArraySinglePrimitive.
            if (element.binaryType == NrbfBinaryType::Primitive && object.jagged) {
                return Fail("jagged array of primitives");
            }
        } else {
            if (!Count(length, m_limits.maxArrayLength, 0, "array length")) {
                return false;
            }
            if (type == ArraySinglePrimitive) {
                element.binaryType = NrbfBinaryType::Primitive;
                if (!PrimitiveType(element.primitive)) {
                    return false;
                }
            } else {
                // The record type itself names the element type, so these two kinds have no type
                // bytes in the stream.
                element.binaryType = type == ArraySingleString ? NrbfBinaryType::String : NrbfBinaryType::Object;
            }
        }

        if (element.binaryType == NrbfBinaryType::Primitive) {
            std::size_t size = NrbfPrimitiveArray::ElementSize(element.primitive);
            if (size == 0) {
                // Also keeps the division below from dividing by zero.
                return Fail("arrays of char or decimal are not supported");
            }
            auto count = static_cast<std::size_t>(length);
            // Here every element does take bytes, so the length is held against what is left
            // before the copy is made.
            if (count > Remaining() / size) {
                return Fail("array of " + std::to_string(count) + " elements is longer than the stream");
            }
            std::vector<std::uint8_t> raw(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos),
                                          m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos + count * size));
            m_pos += count * size;
            object.kind = RawObject::Kind::PrimitiveArray;
            object.primitives.emplace(element.primitive, std::move(raw));
            return true;
        }

        object.kind = RawObject::Kind::Array;
        object.elementType = element;
        std::vector<RawValue> values;
        // Never size the allocation by the stated length: the vector grows with the records actually read,
        // and those are bounded by the record limit.
        values.reserve(std::min<std::size_t>(static_cast<std::size_t>(length), 1024));
        // Counts elements, while `values` counts records. An array of five that holds one run of
        // four nulls and one reference has two entries, and `filled` goes from 4 to 5.
        std::size_t filled = 0;
        while (filled < static_cast<std::size_t>(length)) {
            RawValue value;
            if (!ValueRecord(true, depth, value)) {
                return false;
            }
            // Subtracting from the length cannot wrap, since filled is below it inside the loop. A
            // repeat is at least 1, so each round also moves forward.
            if (value.repeat > static_cast<std::size_t>(length) - filled) {
                return Fail("run of nulls past the end of the array");
            }
            filled += value.repeat;
            values.push_back(std::move(value));
        }
        object.values = std::move(values);
        return true;
    }

    /// One value written as a record: a member of a non-primitive type or an array element.
    bool ValueRecord(bool inArray, std::size_t depth, RawValue& out) {
        // Library records may come before the value they are needed for. They are taken in and the
        // loop goes on until a real value is found.
        for (;;) {
            std::size_t at = m_pos;
            std::uint8_t type = 0;
            if (!RecordType(type)) {
                return false;
            }
            switch (type) {
            case BinaryLibrary:
                if (!Library()) {
                    return false;
                }
                // Continues the for loop around the switch, so the next record is read.
                continue;
            case ObjectNull: out.kind = RawValue::Kind::Null; return true;
            case ObjectNullMultiple256:
            case ObjectNullMultiple: {
                // A class member is a single slot and cannot take a run, even a run of one.
                if (!inArray) {
                    m_pos = at;
                    return Fail("run of nulls outside an array");
                }
                std::uint32_t count = 0;
                if (type == ObjectNullMultiple256) {
                    std::uint8_t small = 0;
                    if (!U8(small, "null count")) {
                        return false;
                    }
                    count = small;
                } else {
                    std::int32_t big = 0;
                    if (!I32(big, "null count")) {
                        return false;
                    }
                    // A negative count is turned into 0 and so meets the same refusal as an empty
                    // run. A run of 0 would leave the array loop without progress.
                    count = big < 0 ? 0 : static_cast<std::uint32_t>(big);
                }
                if (count == 0) {
                    return Fail("empty run of nulls");
                }
                out.kind = RawValue::Kind::Null;
                out.repeat = count;
                return true;
            }
            case MemberReference: {
                if (!I32(out.ref, "reference")) {
                    return false;
                }
                if (out.ref == 0) {
                    return Fail("reference to id 0");
                }
                out.kind = RawValue::Kind::Ref;
                return true;
            }
            // A primitive in a slot that is not declared primitive, such as an object member,
            // brings its own type byte.
            case MemberPrimitiveTyped: {
                NrbfPrimitiveType primitive{};
                out.kind = RawValue::Kind::Primitive;
                return PrimitiveType(primitive) && Primitive(primitive, out.primitive);
            }
            default:
                if (!IsObjectRecord(type)) {
                    m_pos = at;
                    return Fail("unexpected record " + std::to_string(type) + " as a value");
                }
                out.kind = RawValue::Kind::Ref;
                // An object written in place is stored in the tables like any other, and the slot
                // keeps only its id. From here on it cannot be told from a MemberReference, so
                // Materialize handles both alike.
                return ObjectRecord(type, depth + 1, out.ref);
            }
        }
    }

    // --- building the tree ----------------------------------------------------------------------------

    bool Charge(std::size_t bytes) {
        // Counts the bytes of text, names and raw arrays that the result copies. An object
        // referred to twice is copied twice, so a short stream could otherwise grow into a very
        // large tree; the stream's own size says little about it.
        m_outputBytes += bytes;
        if (m_outputBytes > m_limits.maxTotalBytes) {
            return Fail("the result would hold more than the byte limit");
        }
        return true;
    }

    bool Node() {
        // Counts every value placed in the tree, each null of an expanded run and each repeated
        // copy included. The record limit cannot stand in for this, since one record may produce
        // many values.
        if (++m_nodes > m_limits.maxNodes) {
            return Fail("the result would hold more values than the limit");
        }
        return true;
    }

    // The library number becomes its name here. The names are charged each time, because every
    // member of every object gets its own copy of them.
    bool TypeOf(const RawType& raw, NrbfTypeInfo& out) {
        out.binaryType = raw.binaryType;
        out.primitive = raw.primitive;
        out.className = raw.className;
        if (raw.binaryType == NrbfBinaryType::Class) {
            out.libraryName = m_libraries.at(raw.libraryId);
        }
        return Charge(out.className.size() + out.libraryName.size());
    }

    // Turns one stored slot into a value of the tree. Plain values are counted here, while a
    // reference is counted inside Materialize, so nothing is counted twice.
    bool Value(const RawValue& raw, const NrbfTypeInfo& declared, std::size_t depth,
               std::unordered_set<std::int32_t>& path, NrbfValue& out) {
        switch (raw.kind) {
        case RawValue::Kind::Null:
            if (!Node()) {
                return false;
            }
            out = NrbfValue();
            break;
        case RawValue::Kind::Primitive:
            if (!Node()) {
                return false;
            }
            if (raw.primitive->Type() == NrbfPrimitiveType::Decimal && !Charge(raw.primitive->DecimalText()->size())) {
                return false;
            }
            out = NrbfValue(*raw.primitive);
            break;
        case RawValue::Kind::Ref:
            if (!Materialize(raw.ref, depth + 1, path, out)) {
                return false;
            }
            break;
        }
        // The type can be checked only at this point: during the first pass a reference might have
        // named an object that had not been read yet.
        if (!Fits(declared, out)) {
            return Fail("a " + Describe(declared) + " holds a value of another kind");
        }
        return true;
    }

    // Builds a full copy of the object under this id. The result is a tree without sharing, so two
    // references to one object give two equal but separate values.
    bool Materialize(std::int32_t id, std::size_t depth, std::unordered_set<std::int32_t>& path, NrbfValue& out) {
        auto it = m_objects.find(id);
        if (it == m_objects.end()) {
            return Fail("reference to missing object " + std::to_string(id));
        }
        const RawObject& object = it->second;
        // Nothing is read from the stream any more; the position now serves only to make errors
        // point at the object's record.
        m_pos = object.offset;
        // Checked again although the first pass had a limit: a chain of references between records
        // that all stand at top level is flat there and becomes deep only here.
        if (depth > m_limits.maxDepth) {
            return Fail("objects nested too deeply");
        }
        if (!Node()) {
            return false;
        }
        // The path holds the ids between the root and this object. If A holds B and B holds A, the
        // second A is found in it and refused, as a tree cannot express a cycle.
        if (!path.insert(id).second) {
            return Fail("object " + std::to_string(id) + " refers to itself");
        }
        switch (object.kind) {
        case RawObject::Kind::String:
            if (!Charge(object.text.size())) {
                return false;
            }
            out = NrbfValue::String(object.text);
            break;
        case RawObject::Kind::PrimitiveArray:
            if (!Charge(object.primitives->Raw().size())) {
                return false;
            }
            out = NrbfValue(*object.primitives);
            break;
        case RawObject::Kind::Class: {
            // The lookup cannot miss, because ClassRecord either stored this layout or made sure
            // that it existed.
            const ClassMeta& meta = m_metas.at(object.metaId);
            NrbfObject result;
            result.className = meta.name;
            if (meta.libraryId) {
                result.libraryName = m_libraries.at(*meta.libraryId);
            }
            if (!Charge(result.className.size() + result.libraryName.size())) {
                return false;
            }
            result.members.resize(meta.memberNames.size());
            for (std::size_t i = 0; i < meta.memberNames.size(); ++i) {
                NrbfMember& member = result.members[i];
                member.name = meta.memberNames[i];
                // The type comes before the value, because Value checks the value against it.
                if (!Charge(member.name.size()) || !TypeOf(meta.memberTypes[i], member.type) ||
                    !Value(object.values[i], member.type, depth, path, member.value)) {
                    return false;
                }
            }
            out = NrbfValue(std::move(result));
            break;
        }
        case RawObject::Kind::Array: {
            NrbfArray result;
            result.jagged = object.jagged;
            if (!TypeOf(object.elementType, result.elementType)) {
                return false;
            }
            for (const RawValue& raw : object.values) {
                for (std::uint32_t n = 0; n < raw.repeat; ++n) {
                    // The element is added first and filled in place. Building it works on results
                    // of its own and never touches this vector, so the reference to its last
                    // element stays valid.
                    result.elements.emplace_back();
                    if (!Value(raw, result.elementType, depth, path, result.elements.back())) {
                        return false;
                    }
                }
            }
            out = NrbfValue(std::move(result));
            break;
        }
        }
        // Taken off again once the object is finished, so a sibling may refer to the same object;
        // only an ancestor counts as a cycle. After a failure the path is left as it is, since the
        // parse ends there.
        path.erase(id);
        return true;
    }

    std::span<const std::uint8_t> m_bytes;
    const NrbfLimits& m_limits;
    // The read position in the first pass and the place to report in an error during both.
    std::size_t m_pos = 0;
    std::size_t m_records = 0;
    std::size_t m_nodes = 0;
    std::size_t m_outputBytes = 0;
    std::optional<NrbfError> m_error;
    std::unordered_map<std::int32_t, RawObject> m_objects;
    // Keyed by the id of the object that defined the layout, not by an id of its own.
    std::unordered_map<std::int32_t, ClassMeta> m_metas;
    std::unordered_map<std::int32_t, std::string> m_libraries;
};

} // namespace

// Each call works with a new Parser, so nothing carries over between streams. Exceptions from
// allocation or from the standard library are turned into an NrbfError, so callers need to look in
// one place only.
NrbfResult<NrbfValue> NrbfReader::Read(std::span<const std::uint8_t> bytes) const {
    try {
        return Parser(bytes, m_limits).Run();
    } catch (const std::bad_alloc&) {
        return NrbfError{"out of memory", 0};
    } catch (const std::exception& e) {
        return NrbfError{std::string("unexpected failure: ") + e.what(), 0};
    }
}

// ---------------------------------------------------------------------------------------------------------
// Writer

namespace {

// Writes one tree and is then spent, as the output buffer is moved out at the end. The queue and
// the layout list hold pointers into the caller's tree, which must therefore stay unchanged until
// Run returns. Unlike the parser's methods, most of these return nothing: a failure is recorded,
// writing may go on for a while, and Run throws the output away.
class Emitter {
public:
    NrbfResult<std::vector<std::uint8_t>> Run(const NrbfValue& root) {
        using K = NrbfValue::Kind;
        // Null and primitives have no id, so the header could not name them as the root.
        if (root.GetKind() == K::Null || root.GetKind() == K::Primitive) {
            return NrbfError{"the root must be a string, an array or a class object", 0};
        }
        U8(SerializedStreamHeader);
        I32(1);  // root id
        I32(-1); // header id
        I32(1);  // major version
        I32(0);  // minor version
        // The root has to take the first id, because the header above has already promised 1.
        m_queue.emplace_back(m_nextId++, &root);
        // First in, first out: the objects and arrays an object refers to are written after it, in
        // the order in which they were met. The writer needs no recursion for nested objects, so
        // deep trees do not use up the call stack.
        while (!m_queue.empty() && !m_error) {
            auto [id, value] = m_queue.front();
            m_queue.pop_front();
            ObjectRecord(id, *value);
        }
        if (m_error) {
            return *m_error;
        }
        U8(MessageEnd);
        return std::move(m_out);
    }

private:
    void Fail(std::string reason) {
        // Only the first reason is kept. The offset is 0 because there is no input position to
        // report.
        if (!m_error) {
            m_error = NrbfError{std::move(reason), 0};
        }
    }

    void U8(std::uint8_t value) { m_out.push_back(value); }

    void Bits(std::uint64_t bits, std::size_t size) {
        for (std::size_t b = 0; b < size; ++b) {
            m_out.push_back(static_cast<std::uint8_t>(bits >> (8 * b)));
        }
    }

    // -1 is written as FF FF FF FF, the form that Parser::I32 turns back into -1.
    void I32(std::int32_t value) { Bits(static_cast<std::uint32_t>(value), 4); }

    // Lengths and counts in the stream are signed 32-bit numbers, so anything larger cannot be
    // written down.
    bool Length(std::size_t size, const char* what) {
        if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            Fail(std::string(what) + " too long");
            return false;
        }
        return true;
    }

    void String(std::string_view text, const char* what) {
        if (!Length(text.size(), what)) {
            return;
        }
        // The same test as in the reader, so text that could not be read back is refused here.
        if (!IsValidUtf8(text)) {
            Fail(std::string(what) + " is not valid UTF-8");
            return;
        }
        auto length = static_cast<std::uint32_t>(text.size());
        // Seven bits at a time, lowest first, with the top bit set while more follow: 300 gives AC
        // 02. The loop runs at least once, so an empty string still gets its length byte 0.
        do {
            auto byte = static_cast<std::uint8_t>(length & 0x7F);
            length >>= 7;
            U8(length != 0 ? static_cast<std::uint8_t>(byte | 0x80) : byte);
        } while (length != 0);
        m_out.insert(m_out.end(), text.begin(), text.end());
    }

    void Primitive(const NrbfPrimitive& value) {
        switch (value.Type()) {
        case NrbfPrimitiveType::Decimal:
            if (!IsDecimalText(*value.DecimalText())) {
                Fail("invalid decimal text");
                return;
            }
            String(*value.DecimalText(), "decimal");
            return;
        case NrbfPrimitiveType::Char: {
            auto cp = static_cast<char32_t>(value.Bits());
            // Half of a surrogate pair has no valid UTF-8 form of its own, and the reader would
            // refuse it.
            if (cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                Fail("a char must be one UTF-16 unit that is not a surrogate");
                return;
            }
            // The shortest form is chosen, since the reader refuses longer ones: 0x41 takes one
            // byte, and 0x20AC becomes E2 82 AC.
            if (cp < 0x80) {
                U8(static_cast<std::uint8_t>(cp));
            } else if (cp < 0x800) {
                U8(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
                U8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
            } else {
                U8(static_cast<std::uint8_t>(0xE0 | (cp >> 12)));
                U8(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
                U8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
            }
            return;
        }
        case NrbfPrimitiveType::Boolean: U8(value.Bits() != 0 ? 1 : 0); return;
        default: Bits(value.Bits(), NrbfPrimitiveArray::ElementSize(value.Type())); return;
        }
    }

    // Gives the id of a library and, at its first use, also writes the record that defines it.
    // That record lands at the current end of the output, so this must be called between records
    // and never in the middle of one.
    std::int32_t LibraryId(const std::string& name) {
        auto it = m_libraries.find(name);
        if (it != m_libraries.end()) {
            return it->second;
        }
        // Libraries draw from the same counter as objects, so a new library moves the next
        // object's id on by one.
        std::int32_t id = m_nextId++;
        m_libraries.emplace(name, id);
        U8(BinaryLibrary);
        I32(id);
        String(name, "library name");
        return id;
    }

    /// Writes the BinaryLibrary records a type needs before the record that names it.
    void NeedLibrary(const NrbfTypeInfo& type) {
        if (type.binaryType == NrbfBinaryType::Class) {
            if (type.libraryName.empty()) {
                Fail("class " + type.className + " without a library");
                return;
            }
            LibraryId(type.libraryName);
        }
    }

    // Type bytes first, details second, as Parser::TypeInfos reads them. Each class type must have
    // gone through NeedLibrary before, since the library's id is looked up here and no record can
    // be added at this point.
    void TypeInfos(const std::vector<const NrbfTypeInfo*>& types) {
        for (const auto* type : types) {
            U8(static_cast<std::uint8_t>(type->binaryType));
        }
        for (const auto* type : types) {
            switch (type->binaryType) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                if (!IsPrimitiveType(static_cast<std::uint8_t>(type->primitive))) {
                    Fail("invalid primitive type");
                }
                U8(static_cast<std::uint8_t>(type->primitive));
                break;
            case NrbfBinaryType::SystemClass: String(type->className, "class name"); break;
            case NrbfBinaryType::Class:
                String(type->className, "class name");
                I32(m_libraries.at(type->libraryName));
                break;
            default: break;
            }
        }
    }

    // Writes the record for an id that was handed out earlier, either to the root or by Value when
    // it wrote the reference. The same id must be used, or that reference would lead nowhere.
    void ObjectRecord(std::int32_t id, const NrbfValue& value) {
        switch (value.GetKind()) {
        case NrbfValue::Kind::String:
            U8(BinaryObjectString);
            I32(id);
            String(*value.AsString(), "string");
            break;
        case NrbfValue::Kind::Object: ClassRecord(id, *value.AsObject()); break;
        case NrbfValue::Kind::PrimitiveArray: {
            const auto& array = *value.AsPrimitiveArray();
            if (!Length(array.Count(), "array")) {
                return;
            }
            U8(ArraySinglePrimitive);
            I32(id);
            I32(static_cast<std::int32_t>(array.Count()));
            U8(static_cast<std::uint8_t>(array.Type()));
            // The raw bytes are already in stream order, lowest byte first, and can be copied in
            // one go.
            m_out.insert(m_out.end(), array.Raw().begin(), array.Raw().end());
            break;
        }
        case NrbfValue::Kind::Array: ArrayRecord(id, *value.AsArray()); break;
        default: Fail("only strings, arrays and class objects are records of their own"); break;
        }
    }

    // Works in three steps: check all members, write the libraries they need, then write the
    // record itself. The order matters, because a library record cannot stand between the class
    // name and the member types.
    void ClassRecord(std::int32_t id, const NrbfObject& object) {
        if (!Length(object.members.size(), "member list")) {
            return;
        }
        std::unordered_set<std::string_view> names;
        for (const auto& member : object.members) {
            if (!names.insert(member.name).second) {
                Fail("member " + member.name + " named twice in " + object.className);
                return;
            }
            // The reader applies the same test, so a value that does not fit is refused here and
            // not at the next load.
            if (!Fits(member.type, member.value)) {
                Fail("member " + member.name + " of " + object.className + " is declared " + Describe(member.type) +
                     " but holds another kind of value");
                return;
            }
        }
        bool system = object.libraryName.empty();
        if (!system) {
            LibraryId(object.libraryName);
        }
        for (const auto& member : object.members) {
            NeedLibrary(member.type);
        }
        if (m_error) {
            return;
        }

        // A layout written before is referred to by the id of the object that defined it.
        auto same = [&](const NrbfObject* other) {
            if (other->className != object.className || other->libraryName != object.libraryName ||
                other->members.size() != object.members.size()) {
                return false;
            }
            // The declared types belong to the layout as much as the names do. If one object
            // declares "x" as Int32 and another as Int64, sharing a layout would make the reader
            // take the wrong number of bytes.
            for (std::size_t i = 0; i < object.members.size(); ++i) {
                if (other->members[i].name != object.members[i].name ||
                    !(other->members[i].type == object.members[i].type)) {
                    return false;
                }
            }
            return true;
        };
        auto known = std::find_if(m_layouts.begin(), m_layouts.end(), [&](const auto& l) { return same(l.first); });
        if (known != m_layouts.end()) {
            U8(ClassWithId);
            I32(id);
            I32(known->second);
        } else {
            // The first object with a layout becomes its reference. Its id goes out with the full
            // description just below, and later objects of the same layout name that id instead of
            // repeating the names and types.
            m_layouts.emplace_back(&object, id);
            U8(system ? SystemClassWithMembersAndTypes : ClassWithMembersAndTypes);
            I32(id);
            String(object.className, "class name");
            I32(static_cast<std::int32_t>(object.members.size()));
            std::vector<const NrbfTypeInfo*> types;
            for (const auto& member : object.members) {
                String(member.name, "member name");
                types.push_back(&member.type);
            }
            TypeInfos(types);
            if (!system) {
                I32(m_libraries.at(object.libraryName));
            }
        }
        for (const auto& member : object.members) {
            // The declared type decides, not the kind of the value. An Int32 in a member declared
            // Int32 is written as four bare bytes; the same value in a member declared object goes
            // through Value and gets a record type and a type byte first.
            if (member.type.binaryType == NrbfBinaryType::Primitive) {
                Primitive(*member.value.AsPrimitive());
            } else {
                Value(member.value);
            }
        }
    }

    void ArrayRecord(std::int32_t id, const NrbfArray& array) {
        if (!Length(array.elements.size(), "array")) {
            return;
        }
        const NrbfTypeInfo& element = array.elementType;
        // Primitives have a form of their own, NrbfPrimitiveArray with raw bytes, and the reader
        // also returns every array of primitives in that form.
        if (element.binaryType == NrbfBinaryType::Primitive) {
            Fail("an array of primitives is a primitive array");
            return;
        }
        for (const auto& value : array.elements) {
            if (!Fits(element, value)) {
                Fail("an element of an array of " + Describe(element) + " holds another kind of value");
                return;
            }
        }
        auto length = static_cast<std::int32_t>(array.elements.size());
        // Plain string and object arrays have short records without a shape, rank or type. All
        // other arrays, jagged ones included, need the general BinaryArray record below.
        if (!array.jagged && element.binaryType == NrbfBinaryType::String) {
            U8(ArraySingleString);
            I32(id);
            I32(length);
        } else if (!array.jagged && element.binaryType == NrbfBinaryType::Object) {
            U8(ArraySingleObject);
            I32(id);
            I32(length);
        } else {
            // The library record has to be out before the array record starts, for the same reason
            // as in ClassRecord.
            NeedLibrary(element);
            if (m_error) {
                return;
            }
            U8(BinaryArray);
            I32(id);
            U8(array.jagged ? Jagged : Single);
            I32(1); // rank
            I32(length);
            TypeInfos({&element});
        }
        // Neighbouring nulls are joined into one record: a single null takes 1 byte, a run of 3
        // takes 2 bytes and a run of 300 takes 5. The index then skips the whole run.
        for (std::size_t i = 0; i < array.elements.size();) {
            if (array.elements[i].IsNull()) {
                std::size_t run = 1;
                while (i + run < array.elements.size() && array.elements[i + run].IsNull()) {
                    ++run;
                }
                if (run == 1) {
                    U8(ObjectNull);
                } else if (run < 256) {
                    U8(ObjectNullMultiple256);
                    U8(static_cast<std::uint8_t>(run));
                } else {
                    U8(ObjectNullMultiple);
                    I32(static_cast<std::int32_t>(run));
                }
                i += run;
            } else {
                Value(array.elements[i]);
                ++i;
            }
        }
    }

    /// A value written as a record: strings inline, primitives typed, objects and arrays by reference.
    void Value(const NrbfValue& value) {
        switch (value.GetKind()) {
        case NrbfValue::Kind::Null: U8(ObjectNull); break;
        case NrbfValue::Kind::String:
            U8(BinaryObjectString);
            // Each string record carries an id, so one is used up here although nothing refers to
            // it. Equal strings are written out again each time.
            I32(m_nextId++);
            String(*value.AsString(), "string");
            break;
        case NrbfValue::Kind::Primitive:
            U8(MemberPrimitiveTyped);
            U8(static_cast<std::uint8_t>(value.AsPrimitive()->Type()));
            Primitive(*value.AsPrimitive());
            break;
        default: {
            // The id is fixed now and the object itself follows later from the queue, so the
            // reader sees the reference before the record.
            std::int32_t id = m_nextId++;
            U8(MemberReference);
            I32(id);
            m_queue.emplace_back(id, &value);
            break;
        }
        }
        if (m_nextId == std::numeric_limits<std::int32_t>::max()) {
            Fail("too many objects");
        }
    }

    std::vector<std::uint8_t> m_out;
    // The next free id, shared by objects, strings and libraries.
    std::int32_t m_nextId = 1;
    std::map<std::string, std::int32_t> m_libraries;
    // One entry for each layout written so far, with the id of the object that defined it. It is
    // searched from the front for every class object.
    std::vector<std::pair<const NrbfObject*, std::int32_t>> m_layouts;
    // Objects and arrays that have been given an id and a reference but whose records are still to
    // be written.
    std::deque<std::pair<std::int32_t, const NrbfValue*>> m_queue;
    std::optional<NrbfError> m_error;
};

} // namespace

// A new Emitter for each call keeps ids and known layouts from leaking between streams. Running
// out of memory is reported as an error, like a tree that cannot be written.
NrbfResult<std::vector<std::uint8_t>> NrbfWriter::Write(const NrbfValue& root) const {
    try {
        return Emitter().Run(root);
    } catch (const std::bad_alloc&) {
        return NrbfError{"out of memory", 0};
    }
}

} // namespace engine
