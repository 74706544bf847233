/*
 * Checks a reader and a writer of .NET's binary serialization stream against bytes laid out by
 * hand and against each other. Sample and SampleBytes are two forms of one small object, so either
 * direction can be tested without the other; Rich is a larger tree whose bytes come from the
 * writer and which serves for round trips. The rejection tests build or patch streams, or set a
 * low limit, and look for a piece of the reason text. The last test corrupts such streams at
 * random and requires that whatever still reads survives another write and read.
 */
#include "engine/formats/Nrbf.h"

#include "NrbfBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::NrbfArray;
using engine::NrbfBinaryType;
using engine::NrbfLimits;
using engine::NrbfObject;
using engine::NrbfPrimitive;
using engine::NrbfPrimitiveArray;
using engine::NrbfPrimitiveType;
using engine::NrbfReader;
using engine::NrbfTypeInfo;
using engine::NrbfValue;
using engine::NrbfWriter;
using Bytes = std::vector<std::uint8_t>;

using nrbf_test::ByteBuilder;

/// Test.Sample in library Game: count (int) 7, on (bool) true, name (string) "hi", scores (int[]) {1, 2},
/// blob (byte[]) {AB CD}.
NrbfValue Sample() {
    NrbfValue root = NrbfValue::Object("Test.Sample", "Game");
    root.AsObject()
        ->Add("count", NrbfValue::Of<std::int32_t>(7))
        .Add("on", NrbfValue::Of(true))
        .Add("name", NrbfValue::String("hi"))
        .Add("scores", NrbfValue::ArrayOf(std::vector<std::int32_t>{1, 2}))
        .Add("blob", NrbfValue::Bytes({0xAB, 0xCD}));
    return root;
}

Bytes SampleBytes() {
    // Ids go 1 for the root, 2 for its library, then 3, 4 and 5 for the string and the two arrays
    // as their members come up. The writer's test compares bytes exactly, so another numbering
    // fails even if it would read back the same.
    ByteBuilder b;
    b.Header();
    b.U8(0x0C).I32(2).Str("Game");               // BinaryLibrary, id 2
    b.U8(0x05).I32(1).Str("Test.Sample").I32(5); // ClassWithMembersAndTypes, object 1, 5 members
    b.Str("count").Str("on").Str("name").Str("scores").Str("blob");
    b.Raw({0x00, 0x00, 0x01, 0x07, 0x07});               // Primitive, Primitive, String, PrimitiveArray x2
    b.Raw({0x08, 0x01, 0x08, 0x02});                     // Int32, Boolean, (string: none), Int32[], Byte[]
    b.I32(2);                                            // library id
    b.I32(7);                                            // count
    b.U8(0x01);                                          // on
    b.U8(0x06).I32(3).Str("hi");                         // name: BinaryObjectString inline, id 3
    b.U8(0x09).I32(4);                                   // scores: MemberReference 4
    b.U8(0x09).I32(5);                                   // blob: MemberReference 5
    b.U8(0x0F).I32(4).I32(2).U8(0x08).I32(1).I32(2);     // ArraySinglePrimitive 4: int[2]
    b.U8(0x0F).I32(5).I32(2).U8(0x02).Raw({0xAB, 0xCD}); // ArraySinglePrimitive 5: byte[2]
    b.U8(0x0B);                                          // MessageEnd
    return b.bytes;
}

/// A bigger graph with every shape the writer knows: nested and repeated classes, a system class, null runs,
/// string and object arrays, jagged arrays and every primitive type.
NrbfValue Rich() {
    NrbfValue meta = NrbfValue::Object("__IO__.__LevelMeta", "Assembly-CSharp");
    auto levelMeta = [&](std::int32_t level, std::int32_t star) {
        // The copy leaves meta without members. Adding to a shared object would repeat the names
        // from the second call on, which the writer refuses as named twice.
        NrbfValue m = meta;
        m.AsObject()
            ->Add("level", NrbfValue::Of(level))
            .Add("star", NrbfValue::Of(star))
            .Add("startTime", NrbfValue::Of<std::int64_t>(1600000000000 + level))
            .Add("costTime", NrbfValue::Of(12.5f))
            .Add("scores", NrbfValue::Of<std::int32_t>(level * 10));
        return m;
    };
    std::vector<NrbfValue> metas;
    for (int i = 0; i < 5; ++i) {
        metas.push_back(levelMeta(i, 3));
    }
    // Shifts the later levels by one: the list becomes levels 0, 1, null, 2, 3, 4, so index 4
    // holds level 3, whose start time ends in 3.
    metas.insert(metas.begin() + 2, NrbfValue::Null());

    // 300 nulls in a row are more than a one-byte run count can hold, while the three after the
    // object fit in one. The array has 300 + 1 + 3 = 304 elements, with the object at index 300.
    std::vector<NrbfValue> nulls(300, NrbfValue::Null());
    nulls.push_back(levelMeta(99, 1));
    nulls.insert(nulls.end(), 3, NrbfValue::Null());

    NrbfValue list = NrbfValue::Object("System.Collections.Generic.List`1[[DynamicDifficultyLevel]]", "");
    list.AsObject()
        ->Add("_items", NrbfValue::ArrayOf(NrbfTypeInfo::Class("__IO__.__LevelMeta", "Assembly-CSharp"), nulls))
        .Add("_size", NrbfValue::Of<std::int32_t>(1))
        .Add("_version", NrbfValue::Of<std::int32_t>(4));

    NrbfValue everything = NrbfValue::Object("Test.Primitives", "Other.Library");
    // Many values sit where a wrong width, sign or comparison shows: 200 is negative as a signed
    // byte, 4000000000 as a signed 32-bit integer, negative zero equals zero, and NaN differs from
    // itself. The members added with an explicit type are those whose value can't tell it: a value
    // held by a member declared as object, or a null.
    everything.AsObject()
        ->Add("b", NrbfValue::Of(false))
        .Add("u8", NrbfValue::Of<std::uint8_t>(200))
        .Add("c", NrbfValue::Of<char32_t>(U'泡'))
        .Add("cAscii", NrbfValue::Of<char32_t>(U'x'))
        .Add("dec", NrbfValue(NrbfPrimitive::Decimal("-12.50")))
        .Add("d", NrbfValue::Of(-0.0))
        .Add("i16", NrbfValue::Of<std::int16_t>(-2))
        .Add("i64", NrbfValue::Of(std::numeric_limits<std::int64_t>::min()))
        .Add("i8", NrbfValue::Of<std::int8_t>(-128))
        .Add("f", NrbfValue::Of(std::numeric_limits<float>::quiet_NaN()))
        .Add("span", NrbfValue(NrbfPrimitive::TimeSpan(-10000000)))
        .Add("date", NrbfValue(NrbfPrimitive::DateTime(0x48D8'2E8F'5C1A'0000ull)))
        .Add("u16", NrbfValue::Of<std::uint16_t>(65535))
        .Add("u32", NrbfValue::Of<std::uint32_t>(4000000000u))
        .Add("u64", NrbfValue::Of<std::uint64_t>(18446744073709551615ull))
        .Add("boxed", NrbfTypeInfo::Object(), NrbfValue::Of<std::int32_t>(5))
        .Add("boxedText", NrbfTypeInfo::Object(), NrbfValue::String("inline"))
        .Add("doubles", NrbfValue::ArrayOf(std::vector<double>{1.5, -2.25}))
        .Add("flags", NrbfValue::ArrayOf(std::vector<bool>{true, false, true}))
        .Add("empty", NrbfValue::ArrayOf(std::vector<std::int64_t>{}))
        .Add("missing", NrbfTypeInfo::PrimitiveArray(NrbfPrimitiveType::Int32), NrbfValue::Null());

    NrbfValue root = NrbfValue::Object("__IO__.GamePart", "Assembly-CSharp");
    root.AsObject()
        ->Add("part", NrbfValue::Of<std::int32_t>(0))
        .Add("metas", NrbfValue::ArrayOf(NrbfTypeInfo::Class("__IO__.__LevelMeta", "Assembly-CSharp"), metas))
        .Add("list", list)
        .Add("names", NrbfValue::StringArray({"a", std::nullopt, std::nullopt, "泡泡", ""}))
        .Add("mixed", NrbfValue::ArrayOf(NrbfTypeInfo::Object(),
                                         {NrbfValue::Of<std::int32_t>(1), NrbfValue::String("two"), NrbfValue::Null(),
                                          levelMeta(7, 2), NrbfValue::Bytes({1, 2, 3})}))
        .Add("jagged", NrbfValue::ArrayOf(NrbfTypeInfo::PrimitiveArray(NrbfPrimitiveType::Int32),
                                          {NrbfValue::ArrayOf(std::vector<std::int32_t>{1}), NrbfValue::Null(),
                                           NrbfValue::ArrayOf(std::vector<std::int32_t>{2, 3})}))
        .Add("primitives", everything)
        .Add("nothing", NrbfTypeInfo::Class("__IO__.__LevelMeta", "Assembly-CSharp"), NrbfValue::Null())
        .Add("text", NrbfTypeInfo::String(), NrbfValue::Null());
    return root;
}

Bytes Write(const NrbfValue& value) {
    auto written = NrbfWriter().Write(value);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so can't be used in a
    // function that returns one. A refused tree yields empty bytes, and the caller goes on with
    // them.
    EXPECT_TRUE(written.ok()) << (written.ok() ? "" : written.error().reason);
    return written.ok() ? written.value() : Bytes{};
}

// Rich holds a NaN, so the round trip can compare equal only if == on values doesn't fall back on
// the floating-point ==, under which a NaN differs from itself.
bool SameBits(const NrbfValue& a, const NrbfValue& b) { return a == b; }

} // namespace

TEST(Nrbf, WritesTheHandMadeBytesOfASmallClass) { EXPECT_EQ(Write(Sample()), SampleBytes()); }

TEST(Nrbf, ReadsTheHandMadeBytesOfASmallClass) {
    auto read = NrbfReader().Read(SampleBytes());
    ASSERT_TRUE(read.ok()) << read.error().reason;
    const NrbfObject* sample = read.value().AsObject();
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->className, "Test.Sample");
    EXPECT_EQ(sample->libraryName, "Game");
    const std::pair<std::string_view, NrbfTypeInfo> layout[] = {
        {"count", NrbfTypeInfo::Primitive(NrbfPrimitiveType::Int32)},
        {"on", NrbfTypeInfo::Primitive(NrbfPrimitiveType::Boolean)},
        {"name", NrbfTypeInfo::String()},
        {"scores", NrbfTypeInfo::PrimitiveArray(NrbfPrimitiveType::Int32)},
        {"blob", NrbfTypeInfo::PrimitiveArray(NrbfPrimitiveType::Byte)},
    };
    EXPECT_TRUE(sample->HasLayout(layout));
    EXPECT_EQ(sample->Get<std::int32_t>("count"), 7);
    // The width has to match exactly: 7 would fit in 64 bits, yet the Int32 member isn't widened
    // and the answer is empty. The byte array asked for as signed bytes below behaves the same
    // way.
    EXPECT_EQ(sample->Get<std::int64_t>("count"), std::nullopt);
    EXPECT_EQ(sample->Get<bool>("on"), true);
    EXPECT_EQ(*sample->Member("name")->AsString(), "hi");
    EXPECT_EQ(sample->Member("scores")->AsPrimitiveArray()->Get<std::int32_t>(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(sample->Member("blob")->AsPrimitiveArray()->Get<std::uint8_t>(), (Bytes{0xAB, 0xCD}));
    EXPECT_EQ(sample->Member("blob")->AsPrimitiveArray()->Get<std::int8_t>(), std::nullopt);
    EXPECT_EQ(read.value(), Sample());
}

TEST(Nrbf, AStringRootIsTheHeaderOneStringRecordAndTheEnd) {
    std::string json(200, 'x'); // 200 bytes: a two-byte length, C8 01
    ByteBuilder b;
    // The length goes out seven bits at a time, lowest first, with the top bit set while more
    // follow: 200 = 1 * 128 + 72, so the first byte is 72 + 128 = C8 and the second 01.
    b.Header().U8(0x06).I32(1).Raw({0xC8, 0x01});
    b.bytes.insert(b.bytes.end(), json.begin(), json.end());
    b.U8(0x0B);
    EXPECT_EQ(Write(NrbfValue::String(json)), b.bytes);
    auto read = NrbfReader().Read(b.bytes);
    ASSERT_TRUE(read.ok()) << read.error().reason;
    ASSERT_NE(read.value().AsString(), nullptr);
    EXPECT_EQ(*read.value().AsString(), json);
}

TEST(Nrbf, AnAbsentArrayMemberIsANullRecord) {
    NrbfValue season = NrbfValue::Object("Season.SeasonData", "Assembly-CSharp");
    season.AsObject()
        ->Add("seasonIndex", NrbfValue::Of<std::int32_t>(3))
        .Add("bubbles", NrbfValue::Of<std::int32_t>(40))
        .Add("records", NrbfTypeInfo::PrimitiveArray(NrbfPrimitiveType::Int32), NrbfValue::Null());
    ByteBuilder b;
    b.Header().U8(0x0C).I32(2).Str("Assembly-CSharp");
    b.U8(0x05).I32(1).Str("Season.SeasonData").I32(3).Str("seasonIndex").Str("bubbles").Str("records");
    // The types are Primitive, Primitive and PrimitiveArray, and each of the three has Int32 as
    // its information. The null array thus still declares its element type; its value shrinks to
    // the single byte 0A, with no array record after it.
    b.Raw({0x00, 0x00, 0x07, 0x08, 0x08, 0x08}).I32(2);
    b.I32(3).I32(40).U8(0x0A).U8(0x0B);
    EXPECT_EQ(Write(season), b.bytes);
    auto read = NrbfReader().Read(b.bytes);
    ASSERT_TRUE(read.ok()) << read.error().reason;
    EXPECT_TRUE(read.value().AsObject()->Member("records")->IsNull());
}

TEST(Nrbf, RoundTripsEveryShapeByteForByte) {
    Bytes first = Write(Rich());
    auto read = NrbfReader().Read(first);
    ASSERT_TRUE(read.ok()) << read.error().reason << " at " << read.error().offset;
    EXPECT_TRUE(SameBits(read.value(), Rich()));
    // Writing the tree that was read must give the first bytes again. This also pins the ids, the
    // order of the records and the form of the null runs, which a comparison of trees alone might
    // not show.
    EXPECT_EQ(Write(read.value()), first);

    const NrbfObject& root = *read.value().AsObject();
    const NrbfArray& metas = *root.Member("metas")->AsArray();
    ASSERT_EQ(metas.elements.size(), 6u);
    EXPECT_TRUE(metas.elements[2].IsNull());
    EXPECT_EQ(metas.elements[4].AsObject()->Get<std::int64_t>("startTime"), 1600000000003);
    EXPECT_EQ(metas.elements[5].AsObject()->Get<float>("costTime"), 12.5f);
    const NrbfObject& list = *root.Member("list")->AsObject();
    EXPECT_TRUE(list.libraryName.empty());
    EXPECT_EQ(list.Member("_items")->AsArray()->elements.size(), 304u);
    EXPECT_EQ(list.Member("_items")->AsArray()->elements[300].AsObject()->Get<std::int32_t>("level"), 99);
    const NrbfObject& primitives = *root.Member("primitives")->AsObject();
    EXPECT_EQ(primitives.Get<char32_t>("c"), U'泡');
    EXPECT_EQ(*primitives.Member("dec")->AsPrimitive()->DecimalText(), "-12.50");
    EXPECT_TRUE(std::isnan(*primitives.Get<float>("f")));
    EXPECT_TRUE(std::signbit(*primitives.Get<double>("d")));
    EXPECT_EQ(primitives.Member("span")->AsPrimitive()->Ticks(), -10000000);
}

TEST(Nrbf, RepeatedClassesAreWrittenOnceWithTheirLayout) {
    Bytes bytes = Write(Rich());
    auto count = [&](std::string_view text) {
        std::size_t n = 0;
        for (auto it = bytes.begin(); (it = std::search(it, bytes.end(), text.begin(), text.end())) != bytes.end();
             ++it) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count("Assembly-CSharp"), 1u);
    // Once in the class record; the array element types and the member types name it again.
    EXPECT_EQ(count("\x12__IO__.__LevelMeta\x05"), 1u);
    EXPECT_EQ(count("startTime"), 1u);
}

TEST(Nrbf, ResolvesReferencesInAnyOrderAndCopiesSharedValues) {
    ByteBuilder b;
    b.Header().U8(0x0C).I32(2).Str("L");
    // Object 1 is the root even though string 7 comes first in the stream, so the reader can't
    // take the first object it meets.
    b.U8(0x06).I32(7).Str("shared"); // a string before the root
    // After the names come the types String, String and Class. The class type carries its own name
    // B and library 2, and the last 2 is the library of A itself.
    b.U8(0x05).I32(1).Str("A").I32(3).Str("x").Str("y").Str("z").Raw({0x01, 0x01, 0x04}).Str("B").I32(2).I32(2);
    b.U8(0x09).I32(7).U8(0x09).I32(7).U8(0x09).I32(9); // two references back, one forward
    // Object 9 is read after the member that refers to it, and it refers back to 7 in turn. One
    // string record thus ends up in three places.
    b.U8(0x05).I32(9).Str("B").I32(1).Str("v").Raw({0x01}).I32(2).U8(0x09).I32(7);
    b.U8(0x0B);
    auto read = NrbfReader().Read(b.bytes);
    ASSERT_TRUE(read.ok()) << read.error().reason;
    const NrbfObject& a = *read.value().AsObject();
    EXPECT_EQ(*a.Member("x")->AsString(), "shared");
    EXPECT_EQ(*a.Member("y")->AsString(), "shared");
    EXPECT_EQ(*a.Member("z")->AsObject()->Member("v")->AsString(), "shared");
    EXPECT_EQ(a.Find("z")->type, NrbfTypeInfo::Class("B", "L"));
}

TEST(Nrbf, EveryCutOfAStreamIsRejected) {
    for (const Bytes& whole : {SampleBytes(), Write(Rich())}) {
        // Starts at the empty stream and stops one byte short of the whole, so even a missing end
        // record alone is an error.
        for (std::size_t length = 0; length < whole.size(); ++length) {
            auto read = NrbfReader().Read(std::span(whole.data(), length));
            ASSERT_FALSE(read.ok()) << "prefix of " << length << " bytes";
            EXPECT_LE(read.error().offset, length);
        }
    }
}

TEST(Nrbf, RejectsMalformedStreamsWithAReason) {
    auto sampleWith = [](std::size_t at, std::initializer_list<std::uint8_t> replace) {
        Bytes bytes = SampleBytes();
        std::copy(replace.begin(), replace.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    const std::size_t classRecord = 17 + 10;         // after the header and the library record
    // 70 = 5 (type and id) + 12 (class name) + 4 (member count) + 26 (member names) + 5 + 4 (types
    // and their information) + 4 (library id) + 4 + 1 (count and on) + 5 (type and id of the
    // string). A change to SampleBytes before this point moves these offsets.
    const std::size_t nameString = classRecord + 70; // the length byte of "hi"
    ByteBuilder cycle;
    cycle.Header().U8(0x0C).I32(2).Str("L").U8(0x05).I32(1).Str("A").I32(1).Str("self").Raw({0x04}).Str("A").I32(2);
    cycle.I32(2).U8(0x09).I32(1).U8(0x0B);
    ByteBuilder missing;
    missing.Header().U8(0x10).I32(1).I32(1).U8(0x09).I32(5).U8(0x0B);
    ByteBuilder duplicate;
    duplicate.Header().U8(0x06).I32(1).Str("a").U8(0x06).I32(1).Str("b").U8(0x0B);
    ByteBuilder unknownMeta;
    unknownMeta.Header().U8(0x01).I32(1).I32(42).U8(0x0B);
    ByteBuilder nullsPastEnd;
    nullsPastEnd.Header().U8(0x10).I32(1).I32(3).U8(0x0D).U8(4).U8(0x0B);
    ByteBuilder nullsInMember;
    nullsInMember.Header().U8(0x04).I32(1).Str("S").I32(1).Str("m").Raw({0x02}).U8(0x0D).U8(2).U8(0x0B);
    ByteBuilder misfit;
    misfit.Header().U8(0x04).I32(1).Str("S").I32(1).Str("m").Raw({0x01}).U8(0x10).I32(2).I32(0).U8(0x0B);
    ByteBuilder badUtf8;
    badUtf8.Header().U8(0x06).I32(1).Raw({0x02, 0xC3, 0x28}).U8(0x0B);
    ByteBuilder rectangular;
    rectangular.Header().U8(0x07).I32(1).U8(2).I32(2).I32(1).I32(1).U8(0x00).U8(0x08).I32(1).U8(0x0B);
    ByteBuilder untypedClass;
    untypedClass.Header().U8(0x02).I32(1).Str("S").I32(0).U8(0x0B);

    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // Counted from the class record, the member count lies at 5 + 12 = 17, the type bytes at 17 +
    // 4 + 26 = 47 and their information at 52. Counts are little-endian: four FF bytes are -1,
    // while FF FF FF 00 is 16777215, positive but far more members than the stream could hold. The
    // reasons print numbers in decimal, so byte 30 shows as 48 and 12 as 18.
    const Case cases[] = {
        {"empty", {}, "ends inside record type"},
        {"no header", {0x06, 1, 0, 0, 0, 0, 0x0B}, "not a serialization stream"},
        {"version 2", sampleWith(9, {2}), "unsupported format version"},
        {"trailing byte",
         [] {
             auto b = SampleBytes();
             b.push_back(0);
             return b;
         }(),
         "after the end"},
        {"unknown record", sampleWith(classRecord, {0x30}), "unexpected record 48"},
        {"negative member count", sampleWith(classRecord + 5 + 12, {0xFF, 0xFF, 0xFF, 0xFF}), "negative member count"},
        {"member count beyond the stream", sampleWith(classRecord + 5 + 12, {0xFF, 0xFF, 0xFF, 0x00}),
         "over the limit"},
        {"bad member type", sampleWith(classRecord + 5 + 12 + 4 + 26, {0x09}), "invalid member type 9"},
        {"bad primitive type", sampleWith(classRecord + 5 + 12 + 4 + 26 + 5, {0x12}), "invalid primitive type 18"},
        {"string longer than the stream", sampleWith(nameString, {0x7F}), "stream ends inside string"},
        {"reference cycle", cycle.bytes, "refers to itself"},
        {"missing object", missing.bytes, "missing object 5"},
        {"duplicate id", duplicate.bytes, "used twice"},
        {"unknown layout", unknownMeta.bytes, "metadata 42 not defined"},
        {"nulls past the end", nullsPastEnd.bytes, "past the end of the array"},
        {"nulls for a member", nullsInMember.bytes, "outside an array"},
        {"array where a string is declared", misfit.bytes, "holds a value of another kind"},
        {"invalid UTF-8", badUtf8.bytes, "not valid UTF-8"},
        {"rectangular array", rectangular.bytes, "unsupported array shape 2"},
        {"class without member types", untypedClass.bytes, "unexpected record 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = NrbfReader().Read(c.bytes);
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().reason.find(c.reason), std::string::npos) << read.error().reason;
        EXPECT_LE(read.error().offset, c.bytes.size());
    }
}

TEST(Nrbf, LimitsBoundWhatAReadMayCost) {
    // A chain of objects, each referring to the next: depth grows without any nesting in the stream.
    ByteBuilder chain;
    chain.Header().U8(0x0C).I32(2).Str("L");
    const int links = 60;
    for (int i = 1; i <= links; ++i) {
        if (i == 1) {
            chain.U8(0x05).I32(1).Str("N").I32(1).Str("next").Raw({0x04}).Str("N").I32(2).I32(2);
        } else {
            chain.U8(0x01).I32(i).I32(1);
        }
        if (i < links) {
            chain.U8(0x09).I32(i + 1);
        } else {
            chain.U8(0x0A);
        }
    }
    chain.U8(0x0B);
    ByteBuilder manyNulls;
    // One run record fills the whole array: 17 + 9 + 5 + 1 = 32 bytes of input stand for a million
    // values, so the size of the input says nothing about the cost.
    manyNulls.Header().U8(0x10).I32(1).I32(1'000'000).U8(0x0E).I32(1'000'000).U8(0x0B);
    Bytes big = Write(NrbfValue::String(std::string(5000, 'a')));
    // A thousand references to one long string: little input, a large result.
    ByteBuilder fanOut;
    // E8 07 is the length 1000: 104 + 7 * 128. The stream comes to 6034 bytes, but copying the
    // string into each of the thousand elements gives a million bytes.
    fanOut.Header().U8(0x06).I32(2).U8(0xE8).U8(0x07);
    fanOut.bytes.insert(fanOut.bytes.end(), 1000, 'z');
    fanOut.U8(0x11).I32(1).I32(1000);
    for (int i = 0; i < 1000; ++i) {
        fanOut.U8(0x09).I32(2);
    }
    fanOut.U8(0x0B);

    struct Case {
        const char* name;
        Bytes bytes;
        NrbfLimits limits;
        const char* reason;
    };
    NrbfLimits shallow;
    shallow.maxDepth = 50;
    NrbfLimits fewNodes;
    fewNodes.maxNodes = 1000;
    NrbfLimits small;
    small.maxTotalBytes = 4000;
    NrbfLimits shortStrings;
    // One below the length of the 5000-byte string, as 999999 is one below the array's million, so
    // both limits are tested right at their edge.
    shortStrings.maxStringBytes = 4999;
    NrbfLimits fewRecords;
    fewRecords.maxRecords = 3;
    NrbfLimits shortArrays;
    shortArrays.maxArrayLength = 999'999;
    NrbfLimits smallResult;
    // Far above the 6034 bytes of input and far below the million of the result, so the refusal
    // must come from what the read builds, not from the size of the stream.
    smallResult.maxTotalBytes = 100'000;
    const Case cases[] = {
        {"deep chain", chain.bytes, shallow, "nested too deeply"},
        {"many nulls", manyNulls.bytes, fewNodes, "more values than the limit"},
        {"long array", manyNulls.bytes, shortArrays, "array length 1000000 is over the limit"},
        {"big input", big, small, "over the limit"},
        {"long string", big, shortStrings, "over the limit"},
        {"many records", SampleBytes(), fewRecords, "more records than the limit"},
        {"fan-out", fanOut.bytes, smallResult, "more than the byte limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = NrbfReader(c.limits).Read(c.bytes);
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().reason.find(c.reason), std::string::npos) << read.error().reason;
    }
    // Both streams read under the default limits, which shows that the low limits caused the
    // refusals and not a flaw in the streams.
    EXPECT_TRUE(NrbfReader().Read(chain.bytes).ok());
    EXPECT_TRUE(NrbfReader().Read(fanOut.bytes).ok());
}

TEST(Nrbf, WriterRefusesTreesItCouldNotReadBack) {
    // The root is otherwise the same, a class T in library L with one member m, so a refusal has
    // to come from the declared type and the value passed in.
    auto withMember = [](NrbfTypeInfo type, NrbfValue value) {
        NrbfValue root = NrbfValue::Object("T", "L");
        root.AsObject()->Add("m", std::move(type), std::move(value));
        return root;
    };
    NrbfValue twice = NrbfValue::Object("T", "L");
    twice.AsObject()->Add("m", NrbfValue::Of(1)).Add("m", NrbfValue::Of(2));
    struct Case {
        const char* name;
        NrbfValue root;
        const char* reason;
    };
    // Int32 is primitive type 8, the number the reason shows. A class type without a library is
    // refused although its member is null, because a declared type is written whatever the value.
    // D800 is half of a UTF-16 surrogate pair and stands for no character alone.
    const Case cases[] = {
        {"null root", NrbfValue::Null(), "root"},
        {"primitive root", NrbfValue::Of(1), "root"},
        {"int declared, long held",
         withMember(NrbfTypeInfo::Primitive(NrbfPrimitiveType::Int32), NrbfValue::Of<std::int64_t>(1)),
         "declared primitive 8"},
        {"string declared, object held", withMember(NrbfTypeInfo::String(), NrbfValue::Object("U", "L")),
         "declared string"},
        {"class without a library", withMember(NrbfTypeInfo::Class("U", ""), NrbfValue::Null()), "without a library"},
        {"member named twice", twice, "named twice"},
        {"invalid UTF-8", NrbfValue::String("\xC3\x28"), "not valid UTF-8"},
        {"surrogate char",
         withMember(NrbfTypeInfo::Primitive(NrbfPrimitiveType::Char), NrbfValue::Of<char32_t>(0xD800)), "surrogate"},
        {"bad decimal",
         withMember(NrbfTypeInfo::Primitive(NrbfPrimitiveType::Decimal), NrbfValue(NrbfPrimitive::Decimal("1e5"))),
         "invalid decimal"},
        {"number in a string array", NrbfValue::ArrayOf(NrbfTypeInfo::String(), {NrbfValue::Of(1)}), "another kind"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto written = NrbfWriter().Write(c.root);
        ASSERT_FALSE(written.ok());
        EXPECT_NE(written.error().reason.find(c.reason), std::string::npos) << written.error().reason;
    }
}

/// Mutated and cut streams must never crash the reader (run under the sanitizers), and whatever it accepts
/// must write back and read back the same.
TEST(Nrbf, SurvivesRandomCorruption) {
    const std::vector<Bytes> seeds = {SampleBytes(), Write(Rich()), Write(NrbfValue::String("{\"Items\":[]}"))};
    // A fixed seed repeats the same edits on each run, so the round printed by a failure can be
    // replayed. Adding or removing a call to random changes the rounds after it.
    std::mt19937 random(20240601);
    const std::uint8_t interesting[] = {0x00, 0x01, 0x05, 0x06, 0x09, 0x0A, 0x0B, 0x0C,
                                        0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x7F, 0x80, 0xFF};
    NrbfLimits limits;
    // One changed byte in an array length can ask for millions of values; the limit keeps each of
    // the 20000 rounds short.
    limits.maxNodes = 20000;
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        Bytes bytes = seeds[random() % seeds.size()];
        int edits = 1 + static_cast<int>(random() % 4);
        // A cut at position 0 empties the stream, and the remainder by its size below would then
        // divide by zero.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            std::size_t at = random() % bytes.size();
            switch (random() % 5) {
            case 0: bytes[at] = static_cast<std::uint8_t>(random()); break;
            case 1: bytes[at] = interesting[random() % sizeof interesting]; break;
            case 2: bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at)); break;
            case 3:
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             interesting[random() % sizeof interesting]);
                break;
            case 4: bytes.resize(at); break;
            }
        }
        auto read = NrbfReader(limits).Read(bytes);
        if (!read.ok()) {
            EXPECT_LE(read.error().offset, bytes.size());
            continue;
        }
        ++accepted;
        auto written = NrbfWriter().Write(read.value());
        ASSERT_TRUE(written.ok()) << "round " << round << ": " << written.error().reason;
        auto again = NrbfReader(limits).Read(written.value());
        ASSERT_TRUE(again.ok()) << "round " << round << ": " << again.error().reason;
        // Compares trees and not bytes: a corrupted stream may still be valid with other ids or
        // records than the writer picks, so its bytes needn't come back.
        ASSERT_TRUE(again.value() == read.value()) << "round " << round;
    }
    // If corruption never left a readable stream, the checks after a successful read would never
    // have run.
    EXPECT_GT(accepted, 0);
}
