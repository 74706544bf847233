/*
 * Implements the byte encodings of the value coders. Numbers pass through an unsigned integer of
 * the same width and are stored little-endian whatever the host's byte order, while text is stored
 * as its raw bytes. Decoders of fixed-width types throw on short input, which ReadBytes in
 * DataClient turns into its own error.
 */
#include "runtime/archives/DataCoder.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace runtime {

namespace {

// U must be unsigned so that the shifts bring in zeros. The int -2 arrives as 0xFFFFFFFE and is
// stored as FE FF FF FF.
template <class U>
Bytes PutLittleEndian(U bits) {
    Bytes out(sizeof(U));
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    return out;
}

template <class U>
U GetLittleEndian(std::span<const std::uint8_t> data) {
    // Only a lower bound: bytes after the first sizeof(U) are ignored.
    if (data.size() < sizeof(U)) {
        throw std::out_of_range("value shorter than its type");
    }
    U bits = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        // Widening before the shift matters, as a promoted byte is a 32-bit int and could not be
        // shifted by up to 56 bits.
        bits |= static_cast<U>(data[i]) << (8 * i);
    }
    return bits;
}

// Copies the bit pattern without converting the number: 1.0f becomes 0x3F800000, stored as 00 00
// 80 3F. memcpy avoids the undefined behaviour of a pointer cast.
template <class To, class From>
To BitCast(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

} // namespace

Bytes BoolDataCoder::Encode(const bool& value) const { return Bytes{static_cast<std::uint8_t>(value ? 1 : 0)}; }

bool BoolDataCoder::Decode(std::span<const std::uint8_t> data) const {
    if (data.empty()) {
        throw std::out_of_range("value shorter than its type");
    }
    // Encode writes 0 or 1, but any nonzero byte reads as true.
    return data[0] != 0;
}

Bytes IntDataCoder::Encode(const std::int32_t& value) const {
    return PutLittleEndian(static_cast<std::uint32_t>(value));
}

std::int32_t IntDataCoder::Decode(std::span<const std::uint8_t> data) const {
    return static_cast<std::int32_t>(GetLittleEndian<std::uint32_t>(data));
}

Bytes FloatDataCoder::Encode(const float& value) const { return PutLittleEndian(BitCast<std::uint32_t>(value)); }

float FloatDataCoder::Decode(std::span<const std::uint8_t> data) const {
    return BitCast<float>(GetLittleEndian<std::uint32_t>(data));
}

// The bound is strict, and a NaN on either side compares as different.
bool FloatDataCoder::ValueEquals(const float& b1, const float& b2) const { return std::fabs(b1 - b2) < 1e-4f; }

Bytes LongDataCoder::Encode(const std::int64_t& value) const {
    return PutLittleEndian(static_cast<std::uint64_t>(value));
}

std::int64_t LongDataCoder::Decode(std::span<const std::uint8_t> data) const {
    return static_cast<std::int64_t>(GetLittleEndian<std::uint64_t>(data));
}

Bytes DoubleDataCoder::Encode(const double& value) const { return PutLittleEndian(BitCast<std::uint64_t>(value)); }

double DoubleDataCoder::Decode(std::span<const std::uint8_t> data) const {
    return BitCast<double>(GetLittleEndian<std::uint64_t>(data));
}

bool DoubleDataCoder::ValueEquals(const double& b1, const double& b2) const {
    return std::fabs(b1 - b2) < static_cast<double>(1e-4f);
}

// No terminator or length is stored, since the record's lengths delimit the text; embedded zero
// bytes survive and an empty string takes no bytes.
Bytes TextDataCoder::Encode(const std::string& value) const { return Bytes(value.begin(), value.end()); }

std::string TextDataCoder::Decode(std::span<const std::uint8_t> data) const {
    return std::string(data.begin(), data.end());
}

} // namespace runtime
