/*
 * Appends values to a byte vector through chained calls, so that a test can write out the stream
 * it expects in reading order. Integers go in low byte first, whatever the byte order of the host,
 * because the bytes are cut out by shifts and not copied from memory.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace nrbf_test {

using Bytes = std::vector<std::uint8_t>;

/// Builds expected streams byte by byte, the way the format description lays them out.
struct ByteBuilder {
    Bytes bytes;
    ByteBuilder& U8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    // The cast to unsigned makes the shift bring in zeros, also for negative values: 1 is appended
    // as 01 00 00 00 and -1 as FF FF FF FF.
    ByteBuilder& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        }
        return *this;
    }
    ByteBuilder& I64(std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
        }
        return *this;
    }
    // Appends the bit pattern, not a converted number: 1.0f is 0x3F800000 and goes in as 00 00 80
    // 3F.
    ByteBuilder& F32(float v) { return I32(std::bit_cast<std::int32_t>(v)); }
    /// A LengthPrefixedString shorter than 128 bytes: one length byte.
    ByteBuilder& Str(std::string_view s) {
        bytes.push_back(static_cast<std::uint8_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    ByteBuilder& Raw(std::initializer_list<std::uint8_t> raw) {
        bytes.insert(bytes.end(), raw);
        return *this;
    }
    ByteBuilder& Raw(const Bytes& raw) {
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        return *this;
    }
    ByteBuilder& Ints(const std::vector<std::int32_t>& values) {
        for (auto v : values) {
            I32(v);
        }
        return *this;
    }
    /// SerializationHeader, version 1.0.
    ByteBuilder& Header(std::int32_t rootId = 1) { return U8(0x00).I32(rootId).I32(-1).I32(1).I32(0); }
};

} // namespace nrbf_test
