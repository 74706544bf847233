#pragma once

#include <cstdint>
#include <vector>

namespace game {

/// A resizable array of bits. Growing adds false bits; shrinking keeps the buffer for reuse
/// unless ShrinkToFit is asked.
class BitArray {
public:
    BitArray() = default;
    explicit BitArray(int length, bool value = false);

    int Length() const noexcept { return m_length; }
    /// Throws ArgumentOutOfRangeError("value") for a negative length.
    void SetLength(int length);
    void ShrinkToFit();

    /// Throws ArgumentOutOfRangeError("index") outside 0..Length-1.
    bool Get(int index) const;
    void Set(int index, bool value);
    void SetAll(bool value) noexcept;
    bool operator[](int index) const { return Get(index); }

    bool operator==(const BitArray& other) const noexcept = default;

private:
    void ClearUnusedBits() noexcept;

    std::vector<std::uint64_t> m_words;
    int m_length = 0;
};

} // namespace game
