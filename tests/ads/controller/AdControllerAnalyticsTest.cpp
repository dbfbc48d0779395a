#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdControllerFixture.h"
#include "ads/util/AdConstants.h"
#include "app/session/AnalyticsServices.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

// What each format's callbacks send to analytics, through the simulated network and the logo
// scene's analytics manager (Firebase-shaped): the "Ads" value of every "Ads_Analysis" event,
// in order, and the kind whose revenue total a paid impression adds to.

namespace {

using eng::adnet::AdFormat;
using AdType = AdController::AdType;

constexpr long long kPaidMicros = 1000;  // 0.001, below the threshold: the total is kept

class AdControllerAnalyticsTest : public AdControllerFixture {
protected:
    void Boot() {
        SetField("sendAdPaidEvents", "true");
        kit->analytics()->recorder().KeepInMemory(true);
        for (int f = 0; f < eng::adnet::kAdFormatCount; ++f)
            network().SetPaid(static_cast<AdFormat>(f),
                              {kPaidMicros, "USD", eng::adnet::PrecisionType::Precise});
        Launch();
        RunUntil(8.0);
        ASSERT_TRUE(ads().isFirstAdsFlowdone);
        AdConstants::IsAdWasShowing = false;
        seen_ = AdsValues().size();
    }
    // The "Ads" values sent since the last call.
    std::vector<std::string> NewAdsValues() {
        std::vector<std::string> all = AdsValues();
        std::vector<std::string> fresh(all.begin() + static_cast<long>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }
    bool Tap(const std::string& name) {
        eng::GameObject* o = world().Find(name);
        auto* b = o ? o->GetComponent<eng::Button>() : nullptr;
        return b && b->Press();
    }

private:
    std::vector<std::string> AdsValues() {
        std::vector<std::string> values;
        for (const auto& e : kit->analytics()->recorder().Events()) {
            const auto value = e.ParamText("Ads");
            if (e.backend == "firebase" && e.name == "Ads_Analysis" && value)
                values.push_back(*value);
        }
        return values;
    }
    size_t seen_ = 0;
};

// One row per format: the request that loads it (a full-screen ad is then shown after its
// count-down), then a tap on what the network shows, with what each sends.
struct FormatRow {
    const char* name;
    std::function<void(AdControllerAnalyticsTest&, AdController&)> load;
    std::vector<std::string> sends;  // its load and, for a full-screen ad, its show
    const char* tapped;              // then: the banner (it opens), or the full-screen ad's close
    std::vector<std::string> tapSends;
    const char* paidKind;  // the revenue total "tROAS<kind>" that the impression adds to
};

}  // namespace

TEST_F(AdControllerAnalyticsTest, EachFormatsCallbacksSendTheirValueAndPaidKind) {
    const FormatRow rows[] = {
        {"banner",
         [](auto&, AdController& c) { c.ShowBanner(); },
         {"BANNER"},
         "TestBanner",
         {"BANNER"},
         "BANNER"},
        {"adaptive",
         [](auto&, AdController& c) { c.ShowAdaptivebanner(); },
         {"ADAPTIVE_BANNER"},
         "TestAdaptiveBanner",
         {"ADAPTIVE_BANNER"},
         "ADAPTIVE"},
        {"native",
         [](auto&, AdController& c) { c.ShowNativebanner(); },
         {"NATIVE_BANNER"},
         "TestNativeBanner",
         {},
         "NATIVE"},
        {"static",
         [](auto&, AdController& c) { c.ShowAd(AdType::STATIC); },
         {"STATIC"},
         "TestAdClose",
         {},
         "STATIC"},
        {"interstitial",
         [](auto&, AdController& c) { c.ShowAd(AdType::INTERSTITIAL); },
         {"INTERSTITIAL"},
         "TestAdClose",
         {},
         "INTERSTITIAL"},
        {"rewarded",
         [](auto&, AdController& c) { c.ShowAd(AdType::REWARDED); },
         {"REWARDED"},
         "TestAdClose",
         {},
         "REWARDED"},
        {"rewarded interstitial",
         [](auto&, AdController& c) { c.ShowRewardedInterstitialAd(); },
         {"REWARDED_INTERSTITIAL"},
         "TestAdClose",
         {},
         "REWARDED_INTERSTITIAL"},
        {"app-open",
         [](auto&, AdController& c) { c.ShowAdIfAvailable(); },
         {"OPEN AD"},
         "TestAdClose",
         {},
         "OPEN_AD"},
    };
    for (const FormatRow& row : rows) {
        SCOPED_TRACE(row.name);
        Boot();
        row.load(*this, ads());
        RunFor(4.0);  // the load, a count-down in front of a full-screen ad, its show
        EXPECT_EQ(NewAdsValues(), row.sends);
        const std::string total = std::string("tROAS") + row.paidKind;
        EXPECT_EQ(store.GetString(total), "0.001");
        store.DeleteKey(total);
        ASSERT_TRUE(Tap(row.tapped));
        RunFor(1.0);
        EXPECT_EQ(NewAdsValues(), row.tapSends);
    }
}
