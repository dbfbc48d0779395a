#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "ads/config/RemoteSwitch.h"
#include "platform/scene/JsonLimits.h"

namespace {

std::set<std::string> TableNames() {
    std::set<std::string> names;
    for (const RemoteSwitchKey& key : RemoteSwitches::kAll)
        names.insert(key.name);
    return names;
}

}  // namespace

// The studio's document and the table name the same keys: a key the game reads that the
// document lacks reads false for every player, and one the document holds that the table
// lacks is never read (a mistyped key among them).
TEST(RemoteSwitchTable, NamesTheKeysOfTheStudiosDocument) {
    const nlohmann::json document = eng::JsonLimits{.maxBytes = 64 * 1024, .maxDepth = 4}.ParseFile(
        std::string(DEALER_DATA_DIR) + "/remote_config.json");
    std::set<std::string> inDocument;
    for (const auto& [key, value] : document.items())
        inDocument.insert(key);
    EXPECT_EQ(inDocument, TableNames());
    EXPECT_EQ(TableNames().size(), RemoteSwitches::kAll.size()) << "a key twice in the table";
    // The document sets the cap's interval and leaves the count of shows uncapped.
    EXPECT_EQ(document.at(RemoteSwitches::FullScreenAdMinIntervalSeconds.name), 60);
    EXPECT_EQ(document.at(RemoteSwitches::FullScreenAdMaxPerSession.name), 0);
}

// The bot turns on the ad moments by kind, never a menu button or a setting.
TEST(RemoteSwitchTable, EachKeyHasItsKind) {
    std::set<std::string> moments, buttons, settings;
    for (const RemoteSwitchKey& key : RemoteSwitch::OfKind(RemoteSwitchKind::AdMoment))
        moments.insert(key.name);
    for (const RemoteSwitchKey& key : RemoteSwitch::OfKind(RemoteSwitchKind::MenuButton))
        buttons.insert(key.name);
    for (const RemoteSwitchKey& key : RemoteSwitch::OfKind(RemoteSwitchKind::Setting))
        settings.insert(key.name);
    EXPECT_EQ(moments.size() + buttons.size() + settings.size(), RemoteSwitches::kAll.size());
    EXPECT_EQ(buttons, (std::set<std::string>{"New_ShowRateUSButton", "New_ShowMoreGamesButton"}));
    EXPECT_EQ(settings, (std::set<std::string>{"New_FullScreenAd_MinIntervalSeconds",
                                               "New_FullScreenAd_MaxPerSession"}));
    EXPECT_TRUE(moments.count("New_Traveling_Ad_Active"));
    EXPECT_TRUE(moments.count("New_AppOpenAd_OnFirstOpen"));
}
