#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace runtime {

using Bytes = std::vector<std::uint8_t>;

/// An untyped stored value. The index of each alternative is its type id in the preference file
/// (bool 1, int 2, float 3, long 4, double 5, text 6, bytes 7); index 0 is "no value".
using BoxedValue = std::variant<std::monostate, bool, std::int32_t, float, std::int64_t, double, std::string, Bytes>;

template <class T = void>
class IDataCoder;

/// The untyped face of a value coder.
template <>
class IDataCoder<void> {
public:
    virtual ~IDataCoder() = default;
    virtual std::uint8_t GetTypeId() const = 0;
};

/// Encodes and decodes one value type of the preference file.
template <class T>
class IDataCoder : public IDataCoder<void> {
public:
    virtual Bytes Encode(const T& value) const = 0;
    /// `data` is the record's value bytes (all of them): fixed-width coders read their width from its
    /// start, text and byte coders take it whole. Throws std::out_of_range when it is too short.
    virtual T Decode(std::span<const std::uint8_t> data) const = 0;
    virtual bool ValueEquals(const T& b1, const T& b2) const = 0;
};

class BoolDataCoder final : public IDataCoder<bool> {
public:
    static constexpr std::uint8_t TypeId = 1;
    Bytes Encode(const bool& value) const override;
    bool Decode(std::span<const std::uint8_t> data) const override;
    bool ValueEquals(const bool& b1, const bool& b2) const override { return b1 == b2; }
    std::uint8_t GetTypeId() const override { return TypeId; }
};

class IntDataCoder final : public IDataCoder<std::int32_t> {
public:
    static constexpr std::uint8_t TypeId = 2;
    Bytes Encode(const std::int32_t& value) const override;
    std::int32_t Decode(std::span<const std::uint8_t> data) const override;
    bool ValueEquals(const std::int32_t& b1, const std::int32_t& b2) const override { return b1 == b2; }
    std::uint8_t GetTypeId() const override { return TypeId; }
};

class FloatDataCoder final : public IDataCoder<float> {
public:
    static constexpr std::uint8_t TypeId = 3;
    Bytes Encode(const float& value) const override;
    float Decode(std::span<const std::uint8_t> data) const override;
    /// Within 1e-4 (single precision) counts as equal, so tiny drifts cost no write.
    bool ValueEquals(const float& b1, const float& b2) const override;
    std::uint8_t GetTypeId() const override { return TypeId; }
};

class LongDataCoder final : public IDataCoder<std::int64_t> {
public:
    static constexpr std::uint8_t TypeId = 4;
    Bytes Encode(const std::int64_t& value) const override;
    std::int64_t Decode(std::span<const std::uint8_t> data) const override;
    bool ValueEquals(const std::int64_t& b1, const std::int64_t& b2) const override { return b1 == b2; }
    std::uint8_t GetTypeId() const override { return TypeId; }
};

class DoubleDataCoder final : public IDataCoder<double> {
public:
    static constexpr std::uint8_t TypeId = 5;
    Bytes Encode(const double& value) const override;
    double Decode(std::span<const std::uint8_t> data) const override;
    /// The tolerance is the single-precision 1e-4 widened to double (0.00009999999747378752), as stored
    /// files were written with it.
    bool ValueEquals(const double& b1, const double& b2) const override;
    std::uint8_t GetTypeId() const override { return TypeId; }
};

class TextDataCoder final : public IDataCoder<std::string> {
public:
    static constexpr std::uint8_t TypeId = 6;
    Bytes Encode(const std::string& value) const override;
    std::string Decode(std::span<const std::uint8_t> data) const override;
    bool ValueEquals(const std::string& b1, const std::string& b2) const override { return b1 == b2; }
    std::uint8_t GetTypeId() const override { return TypeId; }
};

class BytesDataCoder final : public IDataCoder<Bytes> {
public:
    static constexpr std::uint8_t TypeId = 7;
    Bytes Encode(const Bytes& value) const override { return value; }
    Bytes Decode(std::span<const std::uint8_t> data) const override { return Bytes(data.begin(), data.end()); }
    bool ValueEquals(const Bytes& b1, const Bytes& b2) const override { return b1 == b2; }
    std::uint8_t GetTypeId() const override { return TypeId; }
};

namespace detail {
template <class T>
struct CoderOf;
template <>
struct CoderOf<bool> {
    using Type = BoolDataCoder;
};
template <>
struct CoderOf<std::int32_t> {
    using Type = IntDataCoder;
};
template <>
struct CoderOf<float> {
    using Type = FloatDataCoder;
};
template <>
struct CoderOf<std::int64_t> {
    using Type = LongDataCoder;
};
template <>
struct CoderOf<double> {
    using Type = DoubleDataCoder;
};
template <>
struct CoderOf<std::string> {
    using Type = TextDataCoder;
};
template <>
struct CoderOf<Bytes> {
    using Type = BytesDataCoder;
};

template <class T>
concept HasDataCoder = requires {
    typename CoderOf<T>::Type;
};
} // namespace detail

} // namespace runtime
