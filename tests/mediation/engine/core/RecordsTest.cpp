#include "mediation/engine/core/ADSize.h"
#include "mediation/engine/core/AdRevenuePaidInfo.h"
#include "mediation/engine/core/AdValue.h"
#include "mediation/engine/core/MediationError.h"
#include "mediation/engine/core/MediationTypes.h"

#include <gtest/gtest.h>

#include <optional>

using namespace OrvanMediation;

TEST(MediationError, NameIsTheMessageAndUnknownCodesPrintAsNumbers) {
    struct Case {
        std::int32_t code;
        const char* text;
    };
    const Case cases[] = {
        {10000, "NotInitMediation"},
        {20000, "NoMatchedController"},
        {30000, "ByAllPlatformFailed"},
        {30001, "ByStopLoadInvalidated"},
        {30002, "ByEmptyGroup"},
        {30003, "ByEmptyAdConfig"},
        {30004, "ByNoCacheWhenTrigger"},
        {40000, "ByCancelRequested"},
        {40001, "ByTimeout"},
        {40002, "ByPlatformLoadFailed"},
        {40003, "ByCancelWithUser"},
        {40004, "MayBeTriggeredFromBackground"},
        {40005, "BySdkNotInitializedBecauseOfUmp"},
        {50000, "DelayOrMissingCloseCallback"},
        {12345, "12345"},
        {-1, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ToString(static_cast<MediationError>(c.code)), c.text);
    }
}

TEST(MediationTypes, EnumerationValuesAndNames) {
    EXPECT_EQ(static_cast<int>(ADPosition::Center), 6);
    EXPECT_EQ(static_cast<int>(Core::Platform::Adx), 50025);
    EXPECT_EQ(static_cast<int>(Core::Platform::Aps), 50030);
    EXPECT_EQ(static_cast<int>(BannerType::AnchoredAdaptive), 2);
    EXPECT_EQ(static_cast<int>(Orientation::Portrait), 2);
    EXPECT_EQ(ToString(Core::Platform::Applovin), "Applovin");
    EXPECT_EQ(ToString(static_cast<Core::Platform>(12345)), "12345");
    EXPECT_EQ(ToString(ADStyle::Reward), "Reward");
    EXPECT_EQ(ToString(ConcurrentMode::CsMaxV7), "CsMaxV7");
}

TEST(AdRevenuePaidInfo, TextFormsAndConstructorDefaults) {
    AdValue value;
    value.Value = 1500000;
    value.CurrencyCode = "USD";
    EXPECT_EQ(value.ToString(), "Value: 1500000, CurrencyCode: USD");

    AdRevenuePaidInfo info(ADStyle::Interstitial, Core::Platform::Applovin, "unit-1", value);
    EXPECT_EQ(info.NetworkId, -1);
    EXPECT_TRUE(info.PlacementName.empty());
    EXPECT_TRUE(info.NetworkName.empty());
    EXPECT_TRUE(info.NetworkPlacement.empty());
    EXPECT_EQ(info.ToString(), "AdInfo => AdStyle: Interstitial, PlatformId: 50027, UnitId: unit-1, AdValue: Value: "
                               "1500000, CurrencyCode: USD, PlacementName: , NetworkId: -1, NetworkName: , "
                               "NetworkPlacement: ");

    AdInfo winner(ADStyle::Reward, Core::Platform::Admob, "u", std::nullopt);
    winner.NetworkId = 7;
    winner.NetworkName = "net";
    EXPECT_EQ(winner.ToString(), "AdInfo => AdStyle: Reward, PlatformId: 50002, UnitId: u, AdValue: , PlacementName: "
                                 ", NetworkId: 7, NetworkName: net, NetworkPlacement: ");
}

TEST(ADSize, EqualityAndHashTable) {
    struct Case {
        ADSize a;
        ADSize b;
        bool equal;
    };
    const Case cases[] = {
        {ADSize::Banner, ADSize(320, 50, Orientation::Current, BannerType::Standard), true},
        {ADSize::Banner, ADSize(320, 50, Orientation::Portrait, BannerType::Standard), false},
        {ADSize::Banner, ADSize(320, 50, Orientation::Current, BannerType::SmartBanner), false},
        {ADSize::Banner, ADSize::LeaderBoard, false},
        {ADSize::MediumRectangle, ADSize(300, 250, Orientation::Current, BannerType::Standard), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b.Width);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a.Equals(c.b), c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        if (c.equal) {
            EXPECT_EQ(c.a.GetHashCode(), c.b.GetHashCode());
        }
    }

    struct HashCase {
        ADSize size;
        std::int32_t hash;
    };
    const HashCase hashes[] = {
        {ADSize::Banner, 789525},
        {ADSize::LeaderBoard, 634645},
        {ADSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(360), 815924},
        {ADSize(2147483647, 50, Orientation::Landscape, BannerType::AnchoredAdaptive), 2146440651},
        {ADSize(1000000000, 250, Orientation::Portrait, BannerType::SmartBanner), -440188352},
    };
    for (const HashCase& c : hashes) {
        SCOPED_TRACE(c.size.Width);
        EXPECT_EQ(c.size.GetHashCode(), c.hash);
    }
}

TEST(ADSize, AbsentSizesCompareEqualOnlyToEachOther) {
    const std::optional<ADSize> none;
    const std::optional<ADSize> alsoNone;
    const std::optional<ADSize> banner = ADSize::Banner;
    EXPECT_TRUE(none == alsoNone);
    EXPECT_FALSE(none != alsoNone);
    EXPECT_FALSE(none == banner);
    EXPECT_TRUE(banner != none);
    EXPECT_TRUE(banner == std::optional<ADSize>(ADSize(320, 50, Orientation::Current, BannerType::Standard)));
}

TEST(ADSize, AnchoredAdaptiveSizes) {
    ADSize landscape = ADSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(360);
    EXPECT_EQ(landscape.Width, 360);
    EXPECT_EQ(landscape.Height, 0);
    EXPECT_EQ(landscape.Orientation, Orientation::Landscape);
    EXPECT_EQ(landscape.BannerType, BannerType::AnchoredAdaptive);
    EXPECT_EQ(ADSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(1).Orientation, Orientation::Portrait);
    EXPECT_EQ(ADSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(1).Orientation, Orientation::Current);
}
