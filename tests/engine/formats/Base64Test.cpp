/*
 * Checks Base64 in both directions, the malformed texts that its decoder refuses with an empty
 * optional, and the shape of generated ids with and without hyphens.
 */
#include "engine/formats/Base64.h"

#include "engine/formats/Guid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    // One leftover byte gives two characters and two padding signs, two leftover bytes give three
    // and one, and full groups of three need no padding.
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(encoded);
        const auto bytes = Bytes(plain);
        EXPECT_EQ(engine::Base64::Encode(bytes), encoded);
        EXPECT_EQ(engine::Base64::Decode(encoded), bytes);
    }
    // The bits regroup as 63, 63, 56, 0, hence "//4A"; this covers bytes above 127 and a zero
    // byte, which must not end the data.
    const std::vector<std::uint8_t> high{0xff, 0xfe, 0x00};
    EXPECT_EQ(engine::Base64::Encode(high), "//4A");
    EXPECT_EQ(engine::Base64::Decode("//4A"), high);
}

TEST(Base64, RefusesTextsThatAreNotBase64) {
    // In turn: short padding, too much padding, a foreign character, data after padding, padding
    // inside a group, and a space.
    for (const char* text : {"Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "Zm=v", "Zm 9v"}) {
        EXPECT_FALSE(engine::Base64::Decode(text).has_value()) << text;
    }
}

TEST(Guid, IsThirtyTwoLowerHexDigitsOfAVersionFourId) {
    const std::string id = engine::Guid::NewN();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The hyphens at 8 and 13 move this version digit from index 12 here to index 14 in the other
    // form.
    EXPECT_EQ(id[12], '4');
    EXPECT_NE(std::string("89ab").find(id[16]), std::string::npos);
    EXPECT_NE(engine::Guid::NewN(), id);
    const std::string d = engine::Guid::NewD();
    ASSERT_EQ(d.size(), 36u);
    for (std::size_t i = 0; i < d.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        EXPECT_EQ(d[i] == '-', hyphen) << d;
    }
    EXPECT_EQ(d[14], '4');
}

} // namespace
