/*
 * Checks the plain value types of the ad network without a world or a worker: sizes resolved
 * against a screen, names turned into enum values and back, and events shared between copies.
 * Parsers give an empty result for a name they do not know, which is why results are compared as
 * optionals.
 */
#include <gtest/gtest.h>

#include "platform/services/adnetwork/AdFormat.h"
#include "platform/services/adnetwork/AdNetworkClient.h"
#include "platform/services/adnetwork/AdSize.h"

using namespace eng::adnet;

TEST(AdSizeTest, StandardSizesAndFullWidthResolveOnAScreen) {
    EXPECT_EQ(AdSize::Banner().OnScreen(711, 400), AdSize(320, 50));
    EXPECT_EQ(AdSize::MediumRectangle().OnScreen(711, 400), AdSize(300, 250));
    // A smart banner takes the full width, and its height goes by the screen's height: 32 at 400,
    // 50 at 720 and 90 from 721.
    const AdSize smart = AdSize::SmartBanner().OnScreen(711, 400);
    EXPECT_EQ(smart.Width(), 711);
    EXPECT_EQ(smart.Height(), 32);
    EXPECT_EQ(AdSize::SmartBanner().OnScreen(800, 720).Height(), 50);
    EXPECT_EQ(AdSize::SmartBanner().OnScreen(800, 721).Height(), 90);
}

// The height is an eighth of the width, held between 50 and 90: 480 gives 60, 200 would give 25
// and is raised to 50, 2000 would give 250 and is cut to 90.
TEST(AdSizeTest, AnchoredAdaptiveHeightFollowsTheWidthWithinBounds) {
    struct Case {
        int width;
        int height;
    } cases[] = {{200, 50}, {400, 50}, {480, 60}, {600, 75}, {720, 90}, {2000, 90}};
    for (const Case& c : cases) {
        const AdSize s = AdSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(c.width);
        EXPECT_TRUE(s.IsAdaptive());
        EXPECT_EQ(s.Width(), c.width);
        EXPECT_EQ(s.Height(), c.height) << "width " << c.width;
    }
    const AdSize full =
        AdSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth);
    // With the width still open there is no height yet; OnScreen fills in both, here 600 and 600 /
    // 8 = 75.
    EXPECT_EQ(full.Height(), 0);
    EXPECT_EQ(full.OnScreen(600, 300), AdSize(600, 75, AdSize::Type::AnchoredAdaptive));
}

TEST(AdFormatTest, NamesReadBackAndAllMeansEveryFormat) {
    for (AdFormat f : AllAdFormats())
        EXPECT_EQ(ParseAdFormat(AdFormatName(f)), f);
    EXPECT_EQ(ParseAdFormat("rewarded-interstitial"), AdFormat::RewardedInterstitial);
    EXPECT_EQ(ParseAdFormat("app-open"), AdFormat::AppOpen);
    // Names are matched with their case, so the capital B is refused.
    EXPECT_FALSE(ParseAdFormat("Banner"));
    EXPECT_EQ(ParseAdFormats("all")->size(), static_cast<size_t>(kAdFormatCount));
    EXPECT_EQ(*ParseAdFormats("native"), std::vector<AdFormat>{AdFormat::Native});
    EXPECT_FALSE(ParseAdFormats("video"));
}

TEST(AdTypesTest, PrecisionNamesReadBack) {
    EXPECT_STREQ(PrecisionName(PrecisionType::PublisherProvided), "PublisherProvided");
    EXPECT_EQ(ParsePrecision("Precise"), PrecisionType::Precise);
    // "Unknown" is a valid name with a value of its own, not the empty result of a failed parse.
    EXPECT_EQ(ParsePrecision("Unknown"), PrecisionType::Unknown);
    EXPECT_FALSE(ParsePrecision("precise"));
}

TEST(AdNetworkEventTest, CopiesShareHandlersAndAThrowingHandlerDoesNotStopTheRest) {
    AdEvent<int> event;
    AdEvent<int> copy = event;
    int sum = 0;
    // Added first, so the sum below shows that the handler after it still ran.
    event.Add([](int) { throw std::runtime_error("boom"); });
    // Added through the copy but raised through the original: both use one list of handlers.
    copy.Add([&](int v) { sum += v; });
    event.Raise(3);
    EXPECT_EQ(sum, 3);
    EXPECT_EQ(copy.size(), 2u);
}
