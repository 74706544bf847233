/*
 * Packs bits into 64-bit words, with index 0 in the lowest bit of the first word. The word count
 * follows the length, and bits past the end stay zero. The defaulted equality compares whole words
 * and so depends on both rules.
 */
#include "game/foundation/common/BitArray.h"

#include "game/foundation/common/ArgumentOutOfRangeError.h"

namespace game {

namespace {

// Rounds up: 0 bits need no word, 64 need one and 65 need two. The length must not be negative,
// which SetLength checks first.
std::size_t WordsFor(int length) { return (static_cast<std::size_t>(length) + 63) / 64; }

} // namespace

BitArray::BitArray(int length, bool value) {
    SetLength(length);
    SetAll(value);
}

void BitArray::SetLength(int length) {
    if (length < 0) {
        throw ArgumentOutOfRangeError("value");
    }
    m_words.resize(WordsFor(length), 0);
    m_length = length;
    // Bits past the end stay false, so growing later reveals false bits.
    ClearUnusedBits();
}

void BitArray::ShrinkToFit() { m_words.shrink_to_fit(); }

bool BitArray::Get(int index) const {
    if (index < 0 || index >= m_length) {
        throw ArgumentOutOfRangeError("index");
    }
    // Index 70 is bit 6 of word 1.
    return (m_words[static_cast<std::size_t>(index) / 64] >> (index % 64)) & 1u;
}

void BitArray::Set(int index, bool value) {
    if (index < 0 || index >= m_length) {
        throw ArgumentOutOfRangeError("index");
    }
    std::uint64_t bit = std::uint64_t{1} << (index % 64);
    std::uint64_t& word = m_words[static_cast<std::size_t>(index) / 64];
    word = value ? (word | bit) : (word & ~bit);
}

void BitArray::SetAll(bool value) noexcept {
    for (std::uint64_t& word : m_words) {
        word = value ? ~std::uint64_t{0} : 0;
    }
    ClearUnusedBits();
}

void BitArray::ClearUnusedBits() noexcept {
    // A length that is a multiple of 64 fills its last word, and the mask would come out as 0 and
    // wipe it. For length 70 the mask is 63, which keeps the low six bits.
    if (m_length % 64 != 0 && !m_words.empty()) {
        m_words.back() &= (std::uint64_t{1} << (m_length % 64)) - 1;
    }
}

} // namespace game
