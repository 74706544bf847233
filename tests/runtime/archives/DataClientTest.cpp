/*
 * Checks a binary key-value format and its parser. A record is a four-byte little-endian word, a
 * type byte, a four-byte key length, the key and the value; the word holds the length of what
 * follows it, with bit 30 marking a deleted record. The encoding tests compare exact bytes, while
 * the parsing tests join records into an image and read it back through Bytes2FileHandle. That
 * parser keeps the last live record of each key and stops at the first bad one, reporting how far
 * it got.
 */
#include "runtime/archives/DataClient.h"

#include "engine/core/Console.h"
#include "runtime/ImageBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using image_test::Concat;
using runtime::Bytes;
using runtime::DataClient;

namespace {

// Puts the lowest byte first whatever the host's byte order: 0x4000000C becomes 0C 00 00 40.
Bytes Word(std::uint32_t w) {
    return Bytes{static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w >> 16),
                 static_cast<std::uint8_t>(w >> 24)};
}

/// A raw record with any lengths, for images the writer would never make.
Bytes RawRecord(std::uint32_t lengthWord, std::uint8_t typeId, std::uint32_t keyLength, std::string_view key,
                const Bytes& value) {
    // Neither length is worked out from the key or the value, so a record can claim five key bytes
    // and carry none.
    Bytes out = Word(lengthWord);
    out.push_back(typeId);
    auto k = Word(keyLength);
    out.insert(out.end(), k.begin(), k.end());
    out.insert(out.end(), key.begin(), key.end());
    out.insert(out.end(), value.begin(), value.end());
    return out;
}

} // namespace

TEST(DataClient, EncodesTheWorkedExampleByteForByte) {
    // The leading 12 is 1 type byte, 4 for the key length, 3 of key and 4 of value. It leaves out
    // its own four bytes, so the record takes 16.
    EXPECT_EQ(DataClient::ToBytes<std::int32_t>("abc", 5),
              (Bytes{0x0C, 0, 0, 0, 0x02, 0x03, 0, 0, 0, 0x61, 0x62, 0x63, 0x05, 0, 0, 0}));
    // The same length of 12 with bit 30 set, which lands as 0x40 in the last byte.
    EXPECT_EQ(DataClient::ToDeleteBytes(12), (Bytes{0x0C, 0x00, 0x00, 0x40}));
}

TEST(DataClient, EncodesEachValueTypeLittleEndian) {
    struct Case {
        const char* name;
        Bytes record;
        Bytes expected;
    };
    // Each length word is 5 plus the key and value bytes. Text counts bytes and not characters:
    // "h\xC3\xA9" is two characters but three bytes, giving 5 + 1 + 3 = 9. The last row picks its
    // coder by type id at run time and must match the typed 64-bit form.
    const Case cases[] = {
        {"bool", DataClient::ToBytes("k", true), {0x07, 0, 0, 0, 1, 1, 0, 0, 0, 'k', 1}},
        {"int -2",
         DataClient::ToBytes<std::int32_t>("k", -2),
         {0x0A, 0, 0, 0, 2, 1, 0, 0, 0, 'k', 0xFE, 0xFF, 0xFF, 0xFF}},
        {"float 1", DataClient::ToBytes("k", 1.0f), {0x0A, 0, 0, 0, 3, 1, 0, 0, 0, 'k', 0x00, 0x00, 0x80, 0x3F}},
        {"long",
         DataClient::ToBytes<std::int64_t>("k", 0x0102030405060708),
         {0x0E, 0, 0, 0, 4, 1, 0, 0, 0, 'k', 8, 7, 6, 5, 4, 3, 2, 1}},
        {"double 1", DataClient::ToBytes("k", 1.0), {0x0E, 0, 0, 0, 5, 1, 0, 0, 0, 'k', 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"text",
         DataClient::ToBytes<std::string>("k", "h\xC3\xA9"),
         {0x09, 0, 0, 0, 6, 1, 0, 0, 0, 'k', 'h', 0xC3, 0xA9}},
        {"empty text", DataClient::ToBytes<std::string>("ab", ""), {0x07, 0, 0, 0, 6, 2, 0, 0, 0, 'a', 'b'}},
        {"bytes", DataClient::ToBytes("k", Bytes{9, 8}), {0x08, 0, 0, 0, 7, 1, 0, 0, 0, 'k', 9, 8}},
        {"untyped long",
         DataClient::ToBytes("k", runtime::BoxedValue(std::int64_t{1}), 4),
         {0x0E, 0, 0, 0, 4, 1, 0, 0, 0, 'k', 1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.record, c.expected);
    }
}

TEST(DataClient, ReadsBackEveryTypeFromItsRecord) {
    // The order matters, because the offsets checked below depend on the sizes of the records in
    // front.
    const Bytes image = Concat({DataClient::ToBytes("b", true), DataClient::ToBytes<std::int32_t>("i", -7),
                                DataClient::ToBytes("f", 2.5f), DataClient::ToBytes<std::int64_t>("l", -(1LL << 40)),
                                DataClient::ToBytes("d", 0.1), DataClient::ToBytes<std::string>("t", "text"),
                                DataClient::ToBytes("y", Bytes{1, 2, 3})});
    const auto handle = DataClient::Bytes2FileHandle(image);
    ASSERT_FALSE(handle.OccurError);
    EXPECT_EQ(handle.FileLength, static_cast<std::int32_t>(image.size()));
    const auto& map = handle.DataFromFile;
    EXPECT_EQ(std::get<bool>(map.at("b").Data), true);
    EXPECT_EQ(std::get<std::int32_t>(map.at("i").Data), -7);
    EXPECT_EQ(std::get<float>(map.at("f").Data), 2.5f);
    EXPECT_EQ(std::get<std::int64_t>(map.at("l").Data), -(1LL << 40));
    EXPECT_EQ(std::get<double>(map.at("d").Data), 0.1);
    EXPECT_EQ(std::get<std::string>(map.at("t").Data), "text");
    EXPECT_EQ(std::get<Bytes>(map.at("y").Data), (Bytes{1, 2, 3}));
    EXPECT_EQ(map.at("i").TypeId, 2);
    EXPECT_EQ(map.at("i").Offset, 11); // after the 11-byte bool record
    // 1 + 4 + 1 + 4, without the length word, so the next record starts at 11 + 4 + 10 = 25.
    EXPECT_EQ(map.at("i").FormatLength, 10);

    // FromBytes starts after the length word, at 11 + 4 = 15, whereas ReadBytes below takes the
    // start of the record, 11. Both take the same length of 10.
    auto [key, value] = DataClient::FromBytes<std::int32_t>(image, 15, 10);
    EXPECT_EQ(key, "i");
    EXPECT_EQ(value, -7);
    // The record carries the 32-bit type id, so reading it as a 64-bit value is refused and not
    // widened.
    EXPECT_THROW(DataClient::FromBytes<std::int64_t>(image, 15, 10), runtime::ArgumentError);
    auto [readKey, read] = DataClient::ReadBytes(image, 11, 10);
    EXPECT_EQ(readKey, "i");
    EXPECT_EQ(read.Offset, 11);
}

TEST(DataClient, BoolReadsAnyNonZeroByteAsTrue) {
    // The writer stores true as 1, but the reader takes 2 as true as well.
    const auto handle = DataClient::Bytes2FileHandle(RawRecord(7, 1, 1, "k", {0x02}));
    ASSERT_FALSE(handle.OccurError);
    EXPECT_TRUE(std::get<bool>(handle.DataFromFile.at("k").Data));
}

TEST(DataClient, FlagSplitsDeletedBitFromLength) {
    auto [deleted, length] = DataClient::ToFlag(Bytes{0x0C, 0, 0, 0x40}, 0);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(length, 12);
    // Bit 31 is not the deleted flag. It stays in the length as its sign, so the result is
    // negative and the parser can reject it.
    auto [liveDeleted, negative] = DataClient::ToFlag(Bytes{0x0C, 0, 0, 0x80}, 0);
    EXPECT_FALSE(liveDeleted);
    EXPECT_LT(negative, 0);
}

TEST(DataClient, WriteCheckUsesEachCodersTolerance) {
    const auto& doubles = DataClient::GetDataCoder<double>();
    const auto& floats = DataClient::GetDataCoder<float>();
    struct Case {
        double a, b;
        bool equal;
    };
    // Gaps of 0.00009 and 0.00005 count as equal, while 0.0001 does not. Floats and doubles must
    // agree on every row.
    const Case cases[] = {{0.1, 0.10009, true}, {0.1, 0.1001, false}, {0.1, 0.1, true}, {-1.0, -1.00005, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(doubles.ValueEquals(c.a, c.b), c.equal);
        EXPECT_EQ(floats.ValueEquals(static_cast<float>(c.a), static_cast<float>(c.b)), c.equal);
    }
    EXPECT_TRUE(DataClient::GetDataCoder<Bytes>().ValueEquals({}, {}));
    // Byte values must also match in length; a trailing zero makes them different.
    EXPECT_FALSE(DataClient::GetDataCoder<Bytes>().ValueEquals({1}, {1, 0}));
}

TEST(DataClient, RejectsUnknownTypesAndOversizedLengths) {
    EXPECT_THROW(DataClient::GetDataCoder<short>(), runtime::NotSupportedError);
    try {
        // The ids encoded above run from 1 to 7, so 8 has no coder.
        DataClient::ToBytes("k", runtime::BoxedValue(1), 8);
        FAIL();
    } catch (const runtime::NotSupportedError& e) {
        EXPECT_STREQ(e.what(), "Not supported for typeId 8");
    }
    // The boxed value is a 32-bit int and id 4 wants a 64-bit one. The types must match exactly,
    // with no conversion.
    EXPECT_THROW(DataClient::ToBytes("k", runtime::BoxedValue(1), 4), runtime::InvalidCastError);
    // The largest length that fits below the flag. One more, 0x40000000, would be the deleted bit
    // itself.
    EXPECT_NO_THROW(DataClient::ToDeleteBytes(0x3FFFFFFF));
    try {
        DataClient::ToDeleteBytes(0x40000000);
        FAIL();
    } catch (const runtime::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Value is too long.");
    }
    // Reading a single record throws on an unknown type, whereas the whole-image parser records
    // the error and keeps the earlier records.
    EXPECT_THROW(DataClient::ReadBytes(RawRecord(9, 8, 1, "k", {0, 0, 0}), 0, 9), runtime::NotSupportedError);
}

TEST(DataClient, ParserKeepsLastLiveRecordOfAKeyAndCountsDeletedOnes) {
    Bytes deleted = DataClient::ToBytes<std::int32_t>("a", 1);
    // The whole record is 14 bytes, so its length is 14 - 4 = 10. Only the first four bytes are
    // overwritten, and the length must stay the same or the parser would lose its place.
    auto marker = DataClient::ToDeleteBytes(static_cast<std::int32_t>(deleted.size() - 4));
    std::copy(marker.begin(), marker.end(), deleted.begin());
    const Bytes image =
        Concat({deleted, DataClient::ToBytes<std::int32_t>("a", 2), DataClient::ToBytes<std::int32_t>("a", 3)});
    const auto handle = DataClient::Bytes2FileHandle(image);
    ASSERT_FALSE(handle.OccurError);
    // Only the record marked deleted is counted. The live value 2 that is replaced by 3 does not
    // add to it.
    EXPECT_EQ(handle.GarbageCount, 1);
    EXPECT_EQ(std::get<std::int32_t>(handle.DataFromFile.at("a").Data), 3);
    // Two records of 14 bytes come before it.
    EXPECT_EQ(handle.DataFromFile.at("a").Offset, 28);
}

TEST(DataClient, SkipsADeletedRecordWhoseBytesNoLongerDecode) {
    // Type id 99 and a key length far past the record: only its length word matters once deleted.
    const Bytes image =
        Concat({RawRecord(0x40000000u | 9, 99, 0xFFFF, "", {0, 0, 0, 0}), DataClient::ToBytes("b", true)});
    // The word's low bits give 9, which matches the 1 + 4 + 4 bytes that follow, so the parser
    // steps over them to the next record without decoding.
    const auto handle = DataClient::Bytes2FileHandle(image);
    EXPECT_FALSE(handle.OccurError);
    EXPECT_EQ(handle.GarbageCount, 1);
    EXPECT_EQ(handle.DataFromFile.count("b"), 1u);
}

TEST(DataClient, ParserStopsAtTheFirstBadRecordAndKeepsWhatCameBefore) {
    const Bytes good = DataClient::ToBytes<std::int32_t>("ok", 1);
    const auto goodLength = static_cast<std::int32_t>(good.size());
    Bytes cut = DataClient::ToBytes<std::string>("cut", "abcdef");
    // The length word still promises the two bytes taken away, so the record runs past the end of
    // the image.
    cut.resize(cut.size() - 2);
    struct Case {
        const char* name;
        Bytes bad;
        bool last = false; ///< nothing may follow it (a cut record would swallow what follows)
    };
    // Every row breaks one bound. A length of 0 or 3 cannot hold the 5-byte header. A key length
    // of 0xFFFFFFFF plus 5 wraps to 4 in 32 bits, so a plain sum would look small enough. A length
    // of 7 with a one-byte key leaves a single byte for a four-byte int.
    const Case cases[] = {
        {"record cut in the middle", cut, true},
        {"length word cut off", Bytes{0x0C, 0x00}},
        {"negative length (bit 31)", RawRecord(0x80000009u, 2, 0, "", {1, 0, 0, 0})},
        {"length under the header", RawRecord(3, 2, 0, "", {})},
        {"zero gap", Bytes(16, 0)},
        {"key longer than the record", RawRecord(9, 2, 5, "", {1, 0, 0, 0})},
        {"key length near 2^32", RawRecord(9, 2, 0xFFFFFFFFu, "", {1, 0, 0, 0})},
        {"unknown type id", RawRecord(9, 0, 0, "", {1, 0, 0, 0})},
        {"int value cut short", RawRecord(7, 2, 1, "k", {1})},
        {"deleted record past the end", Concat({Word(0x40000000u | 100), Bytes(10, 0)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a warning found below belongs to this case.
        engine::ConsoleCapture console;
        // The two-byte word borrows the first two bytes of the record after it, reading 0C 00 0E
        // 00, or 917516, which is far past the end.
        const Bytes image =
            c.last ? Concat({good, c.bad}) : Concat({good, c.bad, DataClient::ToBytes<std::int32_t>("after", 2)});
        const auto handle = DataClient::Bytes2FileHandle(image);
        EXPECT_TRUE(handle.OccurError);
        // The accepted length ends right after the good record, 15 bytes in. The parser does not
        // search for a later valid record, so "after" is missing from the map.
        EXPECT_EQ(handle.FileLength, goodLength);
        EXPECT_EQ(handle.DataFromFile.size(), 1u);
        EXPECT_EQ(handle.DataFromFile.count("ok"), 1u);
        EXPECT_TRUE(console.Contains(engine::LogType::Warning, "Load From File failed."));
        EXPECT_TRUE(console.Contains("stacktrace:"));
    }
}

TEST(DataClient, ParserAcceptsAtMostOneMebibyte) {
    EXPECT_EQ(DataClient::Bytes2FileHandle({}).FileLength, 0);
    // One bytes record filling exactly 1 MiB.
    Bytes value(DataClient::MaxImageLength - 9 - 1);
    // Overhead is 4 + 1 + 4 bytes plus a one-byte key, so a value of 1048566 bytes brings the
    // record to exactly 1048576.
    const Bytes image = DataClient::ToBytes("k", value);
    ASSERT_EQ(image.size(), DataClient::MaxImageLength);
    const auto handle = DataClient::Bytes2FileHandle(image);
    EXPECT_FALSE(handle.OccurError);
    EXPECT_EQ(handle.FileLength, 1048576);

    Bytes tooLarge = image;
    tooLarge.push_back(0);
    try {
        // One byte over the limit throws before any result is returned, unlike a damaged record,
        // which only sets the error flag.
        DataClient::Bytes2FileHandle(tooLarge);
        FAIL();
    } catch (const runtime::NotSupportedError& e) {
        EXPECT_STREQ(e.what(), "bytes is too large!=>1048577");
    }
}

// Random damage to valid images: the parser must never read outside the image (the sanitizers
// watch), and what it keeps must be exactly a clean parse of the prefix it accepted.
TEST(DataClient, SurvivesSeededRandomCorruption) {
    // A fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    std::mt19937 rng(20240611);
    engine::ConsoleCapture console;
    for (int round = 0; round < 3000; ++round) {
        Bytes image;
        const int records = static_cast<int>(rng() % 12);
        for (int r = 0; r < records; ++r) {
            // Only eight keys, so images often hold the same key more than once.
            const std::string key = "key" + std::to_string(rng() % 8);
            Bytes rec;
            switch (rng() % 7) {
            case 0: rec = DataClient::ToBytes(key, rng() % 2 == 0); break;
            case 1: rec = DataClient::ToBytes(key, static_cast<std::int32_t>(rng())); break;
            case 2: rec = DataClient::ToBytes(key, static_cast<float>(rng() % 1000) / 7.0f); break;
            case 3: rec = DataClient::ToBytes(key, static_cast<std::int64_t>(rng()) << 20); break;
            case 4: rec = DataClient::ToBytes(key, static_cast<double>(rng()) / 3.0); break;
            case 5: rec = DataClient::ToBytes(key, std::string(rng() % 20, 'x')); break;
            default: rec = DataClient::ToBytes(key, Bytes(rng() % 20, 0xAB)); break;
            }
            if (rng() % 4 == 0) {
                // Sets bit 30 through the top byte of the little-endian word, marking the record
                // deleted without changing its length.
                rec[3] |= 0x40;
            }
            image.insert(image.end(), rec.begin(), rec.end());
        }
        const int damage = static_cast<int>(rng() % 4);
        // Truncation can leave nothing, and the emptiness check then stops the loop before a
        // remainder by zero.
        for (int d = 0; d < damage && !image.empty(); ++d) {
            // Overwrites a byte, flips one bit, cuts the tail off or inserts a byte. An insertion
            // shifts all that follows, so later length words are read from the wrong place.
            switch (rng() % 4) {
            case 0: image[rng() % image.size()] = static_cast<std::uint8_t>(rng()); break;
            case 1: image[rng() % image.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8)); break;
            case 2: image.resize(rng() % image.size()); break;
            default:
                image.insert(image.begin() + static_cast<std::ptrdiff_t>(rng() % image.size()),
                             static_cast<std::uint8_t>(rng()));
                break;
            }
        }
        const auto handle = DataClient::Bytes2FileHandle(image);
        ASSERT_LE(handle.FileLength, static_cast<std::int32_t>(image.size()));
        // The error flag must be set exactly when the parser stopped short of the end.
        ASSERT_EQ(handle.OccurError, handle.FileLength != static_cast<std::int32_t>(image.size()));
        for (const auto& [key, value] : handle.DataFromFile) {
            // Offset, length word and body together give the end of a kept record, which must lie
            // inside the accepted part.
            ASSERT_LE(value.Offset + 4 + value.FormatLength, handle.FileLength);
        }
        // Parsing the accepted part alone must succeed with the same counts, which shows that the
        // reported length falls on a record boundary.
        const Bytes prefix(image.begin(), image.begin() + handle.FileLength);
        const auto again = DataClient::Bytes2FileHandle(prefix);
        ASSERT_FALSE(again.OccurError);
        ASSERT_EQ(again.DataFromFile.size(), handle.DataFromFile.size());
        ASSERT_EQ(again.GarbageCount, handle.GarbageCount);
    }
}
