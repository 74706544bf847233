#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// A strict reader and writer of the binary object-graph serialisation format [MS-NRBF], limited to the shapes
// the game stores: classes with typed members, strings, primitive arrays, string and object arrays, arrays
// of class objects, references and nulls. The reader builds a plain tree; it never creates types by name,
// and the caller checks the layout it expects. All integers in the format are little-endian.

namespace engine {

/// PrimitiveTypeEnum of the format. 4 is unused; Null (17) and String (18) never name a primitive value.
enum class NrbfPrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

/// BinaryTypeEnum: how a member's or an array element's type is declared.
enum class NrbfBinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

/// The declared type of a member or of an array's elements.
struct NrbfTypeInfo {
    NrbfBinaryType binaryType = NrbfBinaryType::Object;
    NrbfPrimitiveType primitive = NrbfPrimitiveType::Int32; ///< for Primitive and PrimitiveArray only
    std::string className;                                  ///< for SystemClass and Class only
    std::string libraryName;                                ///< for Class only

    static NrbfTypeInfo Primitive(NrbfPrimitiveType type) { return {NrbfBinaryType::Primitive, type, {}, {}}; }
    static NrbfTypeInfo String() { return {NrbfBinaryType::String, NrbfPrimitiveType::Int32, {}, {}}; }
    static NrbfTypeInfo Object() { return {NrbfBinaryType::Object, NrbfPrimitiveType::Int32, {}, {}}; }
    static NrbfTypeInfo SystemClass(std::string name) {
        return {NrbfBinaryType::SystemClass, NrbfPrimitiveType::Int32, std::move(name), {}};
    }
    static NrbfTypeInfo Class(std::string name, std::string library) {
        return {NrbfBinaryType::Class, NrbfPrimitiveType::Int32, std::move(name), std::move(library)};
    }
    static NrbfTypeInfo ObjectArray() { return {NrbfBinaryType::ObjectArray, NrbfPrimitiveType::Int32, {}, {}}; }
    static NrbfTypeInfo StringArray() { return {NrbfBinaryType::StringArray, NrbfPrimitiveType::Int32, {}, {}}; }
    static NrbfTypeInfo PrimitiveArray(NrbfPrimitiveType type) {
        return {NrbfBinaryType::PrimitiveArray, type, {}, {}};
    }

    friend bool operator==(const NrbfTypeInfo& a, const NrbfTypeInfo& b) noexcept;
};

namespace detail {
template <class T>
struct NrbfTypeOf;
template <>
struct NrbfTypeOf<bool> {
    static constexpr auto value = NrbfPrimitiveType::Boolean;
};
template <>
struct NrbfTypeOf<std::uint8_t> {
    static constexpr auto value = NrbfPrimitiveType::Byte;
};
template <>
struct NrbfTypeOf<std::int8_t> {
    static constexpr auto value = NrbfPrimitiveType::SByte;
};
template <>
struct NrbfTypeOf<std::int16_t> {
    static constexpr auto value = NrbfPrimitiveType::Int16;
};
template <>
struct NrbfTypeOf<std::uint16_t> {
    static constexpr auto value = NrbfPrimitiveType::UInt16;
};
template <>
struct NrbfTypeOf<std::int32_t> {
    static constexpr auto value = NrbfPrimitiveType::Int32;
};
template <>
struct NrbfTypeOf<std::uint32_t> {
    static constexpr auto value = NrbfPrimitiveType::UInt32;
};
template <>
struct NrbfTypeOf<std::int64_t> {
    static constexpr auto value = NrbfPrimitiveType::Int64;
};
template <>
struct NrbfTypeOf<std::uint64_t> {
    static constexpr auto value = NrbfPrimitiveType::UInt64;
};
template <>
struct NrbfTypeOf<float> {
    static constexpr auto value = NrbfPrimitiveType::Single;
};
template <>
struct NrbfTypeOf<double> {
    static constexpr auto value = NrbfPrimitiveType::Double;
};
template <>
struct NrbfTypeOf<char32_t> {
    static constexpr auto value = NrbfPrimitiveType::Char;
};

std::uint64_t NrbfBits(float value) noexcept;
std::uint64_t NrbfBits(double value) noexcept;
float NrbfFloat(std::uint64_t bits) noexcept;
double NrbfDouble(std::uint64_t bits) noexcept;
} // namespace detail

/// One primitive value. Fixed-width values are kept as their bits; a Decimal as its invariant text.
class NrbfPrimitive {
public:
    template <class T>
    requires requires { detail::NrbfTypeOf<T>::value; }
    static NrbfPrimitive Of(T value) {
        if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
            return NrbfPrimitive(detail::NrbfTypeOf<T>::value, detail::NrbfBits(value));
        } else if constexpr (std::is_signed_v<T>) {
            return NrbfPrimitive(detail::NrbfTypeOf<T>::value,
                                 static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
        } else {
            return NrbfPrimitive(detail::NrbfTypeOf<T>::value, static_cast<std::uint64_t>(value));
        }
    }
    /// A TimeSpan in ticks of 100 ns.
    static NrbfPrimitive TimeSpan(std::int64_t ticks);
    /// A DateTime as stored: ticks in the low 62 bits, the kind in the top two.
    static NrbfPrimitive DateTime(std::uint64_t raw);
    /// A Decimal in invariant text, such as "-12.50".
    static NrbfPrimitive Decimal(std::string text);

    NrbfPrimitiveType Type() const noexcept { return m_type; }

    /// The value when it is of the C++ type's primitive type exactly (Int64 for std::int64_t; Char for
    /// char32_t), else nothing.
    template <class T>
    requires requires { detail::NrbfTypeOf<T>::value; }
    std::optional<T> Get() const {
        if (m_type != detail::NrbfTypeOf<T>::value) {
            return std::nullopt;
        }
        if constexpr (std::is_same_v<T, float>) {
            return detail::NrbfFloat(m_bits);
        } else if constexpr (std::is_same_v<T, double>) {
            return detail::NrbfDouble(m_bits);
        } else if constexpr (std::is_same_v<T, bool>) {
            return m_bits != 0;
        } else {
            return static_cast<T>(m_bits);
        }
    }
    /// Ticks of a TimeSpan, or the raw value of a DateTime.
    std::optional<std::int64_t> Ticks() const;
    /// Text of a Decimal.
    const std::string* DecimalText() const { return m_type == NrbfPrimitiveType::Decimal ? &m_text : nullptr; }
    /// The bits of a fixed-width value, zero-extended.
    std::uint64_t Bits() const noexcept { return m_bits; }

    friend bool operator==(const NrbfPrimitive& a, const NrbfPrimitive& b) = default;

private:
    NrbfPrimitive(NrbfPrimitiveType type, std::uint64_t bits) : m_type(type), m_bits(bits) {}

    NrbfPrimitiveType m_type;
    std::uint64_t m_bits = 0;
    std::string m_text;
};

/// A one-dimensional array of fixed-width primitives, kept as their little-endian bytes.
class NrbfPrimitiveArray {
public:
    NrbfPrimitiveArray(NrbfPrimitiveType type, std::vector<std::uint8_t> raw);

    template <class T>
    requires requires { detail::NrbfTypeOf<T>::value; }
    static NrbfPrimitiveArray Of(std::span<const T> values) { return FromRange<T>(values); }
    /// Also takes std::vector<bool>, which has no span.
    template <class T>
    requires requires { detail::NrbfTypeOf<T>::value; }
    static NrbfPrimitiveArray Of(const std::vector<T>& values) { return FromRange<T>(values); }

    NrbfPrimitiveType Type() const noexcept { return m_type; }
    std::size_t Count() const noexcept { return m_raw.size() / ElementSize(m_type); }
    const std::vector<std::uint8_t>& Raw() const noexcept { return m_raw; }

    /// The elements when the array is of the C++ type's primitive type exactly, else nothing.
    template <class T>
    requires requires { detail::NrbfTypeOf<T>::value; }
    std::optional<std::vector<T>> Get() const {
        if (m_type != detail::NrbfTypeOf<T>::value) {
            return std::nullopt;
        }
        if constexpr (std::is_same_v<T, std::uint8_t>) {
            return m_raw;
        } else {
            std::vector<T> values;
            values.reserve(Count());
            for (std::size_t i = 0; i < Count(); ++i) {
                std::uint64_t bits = 0;
                for (std::size_t b = 0; b < sizeof(T); ++b) {
                    bits |= std::uint64_t{m_raw[i * sizeof(T) + b]} << (8 * b);
                }
                if constexpr (std::is_same_v<T, float>) {
                    values.push_back(detail::NrbfFloat(bits));
                } else if constexpr (std::is_same_v<T, double>) {
                    values.push_back(detail::NrbfDouble(bits));
                } else if constexpr (std::is_same_v<T, bool>) {
                    values.push_back(bits != 0);
                } else {
                    values.push_back(static_cast<T>(bits));
                }
            }
            return values;
        }
    }

    /// Bytes per element; 0 for the variable-width Char and Decimal, which arrays here never hold.
    static std::size_t ElementSize(NrbfPrimitiveType type) noexcept;

    friend bool operator==(const NrbfPrimitiveArray& a, const NrbfPrimitiveArray& b) = default;

private:
    template <class T, class Range>
    static NrbfPrimitiveArray FromRange(const Range& values) {
        std::vector<std::uint8_t> raw;
        raw.reserve(values.size() * sizeof(T));
        for (T value : values) {
            AppendBits(raw, NrbfPrimitive::Of<T>(value).Bits(), sizeof(T));
        }
        return NrbfPrimitiveArray(detail::NrbfTypeOf<T>::value, std::move(raw));
    }
    static void AppendBits(std::vector<std::uint8_t>& raw, std::uint64_t bits, std::size_t size);

    NrbfPrimitiveType m_type;
    std::vector<std::uint8_t> m_raw;
};

class NrbfValue;
struct NrbfMember;

/// An array of strings, objects or class objects (with nulls), or of arrays (jagged).
struct NrbfArray {
    NrbfTypeInfo elementType;
    /// The array's elements are themselves arrays; set by the factories from the element type.
    bool jagged = false;
    std::vector<NrbfValue> elements;

    friend bool operator==(const NrbfArray& a, const NrbfArray& b);
};

/// A class object: its class and library names and its members in stored order.
struct NrbfObject {
    std::string className;
    std::string libraryName; ///< empty for a system class, which is stored without a library
    std::vector<NrbfMember> members;

    /// Appends a member with a type inferred from the value (see NrbfValue::InferType).
    NrbfObject& Add(std::string name, NrbfValue value);
    NrbfObject& Add(std::string name, NrbfTypeInfo type, NrbfValue value);

    const NrbfMember* Find(std::string_view name) const;
    const NrbfValue* Member(std::string_view name) const;
    /// The member's primitive value when the member exists and holds that primitive type exactly.
    template <class T>
    std::optional<T> Get(std::string_view name) const;
    /// True when the members are exactly these names with these declared types, in this order.
    bool HasLayout(std::span<const std::pair<std::string_view, NrbfTypeInfo>> layout) const;

    friend bool operator==(const NrbfObject& a, const NrbfObject& b);
};

/// One node of a read or to-be-written graph.
class NrbfValue {
public:
    enum class Kind { Null, Primitive, String, PrimitiveArray, Array, Object };

    NrbfValue();
    NrbfValue(NrbfPrimitive primitive);
    NrbfValue(NrbfPrimitiveArray array);
    NrbfValue(NrbfArray array);
    NrbfValue(NrbfObject object);
    NrbfValue(const NrbfValue&);
    NrbfValue(NrbfValue&&) noexcept;
    NrbfValue& operator=(const NrbfValue&);
    NrbfValue& operator=(NrbfValue&&) noexcept;
    ~NrbfValue();

    static NrbfValue Null();
    static NrbfValue String(std::string text);
    template <class T>
    static NrbfValue Of(T value) {
        return NrbfValue(NrbfPrimitive::Of(value));
    }
    /// byte[]: the common case of a stored blob.
    static NrbfValue Bytes(std::vector<std::uint8_t> bytes);
    template <class T>
    static NrbfValue ArrayOf(const std::vector<T>& values) {
        return NrbfValue(NrbfPrimitiveArray::Of(values));
    }
    /// string[]; absent entries are nulls.
    static NrbfValue StringArray(const std::vector<std::optional<std::string>>& values);
    /// An array of elements of the given type; jagged when that type is itself an array.
    static NrbfValue ArrayOf(NrbfTypeInfo elementType, std::vector<NrbfValue> elements);
    static NrbfValue Object(std::string className, std::string libraryName);

    Kind GetKind() const noexcept;
    bool IsNull() const noexcept { return GetKind() == Kind::Null; }
    const NrbfPrimitive* AsPrimitive() const noexcept;
    const std::string* AsString() const noexcept;
    const NrbfPrimitiveArray* AsPrimitiveArray() const noexcept;
    const NrbfArray* AsArray() const noexcept;
    const NrbfObject* AsObject() const noexcept;
    NrbfObject* AsObject() noexcept;

    template <class T>
    std::optional<T> Get() const {
        auto primitive = AsPrimitive();
        return primitive ? primitive->Get<T>() : std::nullopt;
    }

    /// The declared type a writer gives this value when the caller names none: its primitive type, String,
    /// PrimitiveArray, StringArray or ObjectArray for arrays of those, Class (or SystemClass) of an object's
    /// class, Class of "<element class>[]" for an array of class objects, Object for null.
    NrbfTypeInfo InferType() const;

    friend bool operator==(const NrbfValue& a, const NrbfValue& b);

private:
    using Data = std::variant<std::monostate, NrbfPrimitive, std::string, NrbfPrimitiveArray, NrbfArray, NrbfObject>;
    explicit NrbfValue(Data data);

    Data m_data;
};

struct NrbfMember {
    std::string name;
    NrbfTypeInfo type;
    NrbfValue value;

    friend bool operator==(const NrbfMember& a, const NrbfMember& b) = default;
};

template <class T>
std::optional<T> NrbfObject::Get(std::string_view name) const {
    auto value = Member(name);
    return value ? value->Get<T>() : std::nullopt;
}

/// Why a stream was rejected, and where.
struct NrbfError {
    std::string reason;
    std::size_t offset = 0; ///< byte offset of the problem in the input (0 for writer errors)
};

/// A value or the error that prevented it.
template <class T>
class NrbfResult {
public:
    NrbfResult(T value) : m_data(std::move(value)) {}
    NrbfResult(NrbfError error) : m_data(std::move(error)) {}

    bool ok() const noexcept { return m_data.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }
    /// Only for a result that is ok(); otherwise raises std::logic_error.
    const T& value() const& { return std::get<0>(Checked()); }
    T&& value() && { return std::get<0>(std::move(Checked())); }
    /// Only for a result that is not ok().
    const NrbfError& error() const { return std::get<1>(m_data); }

private:
    const std::variant<T, NrbfError>& Checked() const {
        if (!ok()) {
            throw std::logic_error("NrbfResult has no value: " + error().reason);
        }
        return m_data;
    }
    std::variant<T, NrbfError>& Checked() {
        if (!ok()) {
            throw std::logic_error("NrbfResult has no value: " + error().reason);
        }
        return m_data;
    }

    std::variant<T, NrbfError> m_data;
};

/// Caps that bound what a read may cost; the defaults fit every file the game stores with room to spare.
struct NrbfLimits {
    std::size_t maxTotalBytes = 16u << 20; ///< input size, and bytes of text and arrays in the result
    std::size_t maxRecords = 1u << 17;     ///< records in the stream, nulls and references included
    std::size_t maxArrayLength = 1u << 22; ///< elements of one array
    std::size_t maxStringBytes = 1u << 22; ///< bytes of one string
    std::size_t maxMembers = 1024;         ///< members of one class
    std::size_t maxDepth = 64;             ///< nesting of objects in the stream and in the result
    std::size_t maxNodes = 1u << 18;       ///< values in the resulting tree
    bool allowTrailingBytes = false;       ///< bytes after the end-of-message record
};

/// Reads one stream into a tree. Never throws for bad input and never reads outside the given bytes:
/// any problem gives an NrbfError. Forward references are resolved; a reference cycle is an error.
class NrbfReader {
public:
    explicit NrbfReader(NrbfLimits limits = {}) : m_limits(limits) {}

    NrbfResult<NrbfValue> Read(std::span<const std::uint8_t> bytes) const;

private:
    NrbfLimits m_limits;
};

/// Writes a tree as the runtime's serialiser does: header (root id 1), each library before the first
/// record that names it, the root, then every referenced object in first-reference order, strings inline,
/// repeated class layouts as ClassWithId, runs of nulls merged, end of message. Reading what it wrote and
/// writing that again gives the same bytes. A tree whose values disagree with their declared types is an error.
class NrbfWriter {
public:
    NrbfResult<std::vector<std::uint8_t>> Write(const NrbfValue& root) const;
};

} // namespace engine
