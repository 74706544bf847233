#include "mediation/engine/core/Utils.h"

#include "mediation/engine/core/Extensions.h"
#include "mediation/engine/core/IdGenerator.h"
#include "mediation/engine/core/NumberText.h"
#include "mediation/engine/core/Preconditions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace OrvanMediation;

TEST(Utils, MinByTakesTheFirstOfEqualKeys) {
    struct Item {
        int key;
        char name;
    };
    std::vector<Item> a{{0, 'a'}, {5, 'b'}, {3, 'c'}};
    EXPECT_EQ(Extensions::MinBy(a, [](const Item& i) { return i.key; })->name, 'a');
    std::vector<Item> b{{4, 'a'}, {2, 'b'}, {2, 'c'}};
    EXPECT_EQ(Extensions::MinBy(b, [](const Item& i) { return i.key; })->name, 'b');
    EXPECT_EQ(Extensions::MinBy(std::vector<Item>{}, [](const Item& i) { return i.key; }), nullptr);
}

TEST(Utils, Dp2CanvasDimension) {
    EXPECT_FLOAT_EQ(Utils::Utils::Dp2CanvasDimension(50, false, 1080, 1920, 480), 150.0f);
    EXPECT_FLOAT_EQ(Utils::Utils::Dp2CanvasDimension(50, false, 720, 1280, 320), 150.0f);
    EXPECT_FLOAT_EQ(Utils::Utils::Dp2CanvasDimension(50, true, 1536, 2048, 320), 1920.0f * 100 / 2048);
}

TEST(Utils, SmallChecks) {
    EXPECT_TRUE(Utils::Utils::IsCsV10Plus(1026));
    EXPECT_TRUE(Utils::Utils::IsCsV10Plus(1028));
    EXPECT_FALSE(Utils::Utils::IsCsV10Plus(1030));
    EXPECT_FALSE(Utils::Utils::IsCsV10Plus(1025));
    EXPECT_TRUE(Utils::Utils::BannerOrLeaderBoard(ADSize::LeaderBoard));
    EXPECT_FALSE(Utils::Utils::BannerOrLeaderBoard(ADSize::MediumRectangle));
    EXPECT_FALSE(Utils::Utils::BannerOrLeaderBoard(std::nullopt));
    const std::string blanks = "  \t";
    EXPECT_TRUE(Utils::Utils::IsNullOrEmptyOrWhiteSpace(nullptr));
    EXPECT_TRUE(Utils::Utils::IsNullOrEmptyOrWhiteSpace(&blanks));
    EXPECT_THROW(Preconditions::CheckNotNullNotEmpty("", "unitId can not be null or empty."), NullReferenceError);
    EXPECT_NO_THROW(Preconditions::CheckNotNullNotEmpty("  ", "unitId can not be null or empty."));
    try {
        Preconditions::CheckNotNullNotEmpty("", "key can not be null or empty.");
    } catch (const NullReferenceError& error) {
        EXPECT_STREQ(error.what(), "key can not be null or empty.");
    }
}

TEST(Utils, IdGeneratorStartsAfterItsStartAndWrapsAtTheTop) {
    IdGenerator ids(10);
    EXPECT_EQ(ids.Generate(), 11);
    EXPECT_EQ(ids.Generate(), 12);
    IdGenerator top(std::numeric_limits<std::int64_t>::max() - 1);
    EXPECT_EQ(top.Generate(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(top.Generate(), std::numeric_limits<std::int64_t>::max());
}

TEST(NumberText, PrintsAsThePlatformsDefaultNumberText) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {2, "2"},
        {2.4, "2.4"},
        {-1.5, "-1.5"},
        {100000, "100000"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {1.2345e20, "1.2345E+20"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatNumber(c.value), c.text);
    }
    EXPECT_EQ(FormatNumber(1.1f), "1.1");
}
