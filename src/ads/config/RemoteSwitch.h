#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class World;
}

// What a remote switch is for: it turns an advertisement moment on, shows a menu button, or
// holds a setting of the framework (a number).
enum class RemoteSwitchKind { AdMoment, MenuButton, Setting };

// One key of the remote document.
struct RemoteSwitchKey {
    const char* name;
    RemoteSwitchKind kind;

    std::string_view view() const { return name; }
};

// Every key of the remote document that the game and the framework read, by name: call sites
// use these constants, never the text, so that a key is typed once and the developer overlay
// and the bot (`--bot-ads`) meet every key the game reads.
namespace RemoteSwitches {
using K = RemoteSwitchKind;
inline constexpr RemoteSwitchKey AppOpenAdOnFirstOpen{"New_AppOpenAd_OnFirstOpen", K::AdMoment};
inline constexpr RemoteSwitchKey AppOpenAdActive{"New_AppOpen_Ad_Active", K::AdMoment};
inline constexpr RemoteSwitchKey BannerAdActive{"New_Banner_Ad_Active", K::AdMoment};
inline constexpr RemoteSwitchKey BigBannerAdActive{"New_BigBanner_Ad_Active", K::AdMoment};
inline constexpr RemoteSwitchKey PlayButtonAd{"New_PlayButtonAD_Active", K::AdMoment};
inline constexpr RemoteSwitchKey ExitButtonAd{"New_ExitButtonAD_Active", K::AdMoment};
inline constexpr RemoteSwitchKey ShowRateUsButton{"New_ShowRateUSButton", K::MenuButton};
inline constexpr RemoteSwitchKey ShowMoreGamesButton{"New_ShowMoreGamesButton", K::MenuButton};
inline constexpr RemoteSwitchKey PauseButtonAd{"New_PauseButtonAD_Active", K::AdMoment};
inline constexpr RemoteSwitchKey HomeButtonAd{"New_HomeButtonAD_Active", K::AdMoment};
inline constexpr RemoteSwitchKey RestartButtonAd{"New_RestartButtonAD_Active", K::AdMoment};
inline constexpr RemoteSwitchKey CarPurchasedAd{"New_CarPurchasedWithCoinsAD_Active", K::AdMoment};
inline constexpr RemoteSwitchKey KeepCarAd{"New_I_WantToKeepThisCarAD_Active", K::AdMoment};
inline constexpr RemoteSwitchKey CarSoldAd{"New_CarSoldAD_Active", K::AdMoment};
inline constexpr RemoteSwitchKey TravelingAd{"New_Traveling_Ad_Active", K::AdMoment};
// The frequency cap of full-screen ads (seconds; shows per session); absent or 0: no cap.
inline constexpr RemoteSwitchKey FullScreenAdMinIntervalSeconds{
    "New_FullScreenAd_MinIntervalSeconds", K::Setting};
inline constexpr RemoteSwitchKey FullScreenAdMaxPerSession{"New_FullScreenAd_MaxPerSession",
                                                           K::Setting};

// The table, in the order the overlay lists them.
inline constexpr std::array kAll{
    AppOpenAdOnFirstOpen,
    AppOpenAdActive,
    BannerAdActive,
    BigBannerAdActive,
    PlayButtonAd,
    ExitButtonAd,
    ShowRateUsButton,
    ShowMoreGamesButton,
    PauseButtonAd,
    HomeButtonAd,
    RestartButtonAd,
    CarPurchasedAd,
    KeepCarAd,
    CarSoldAd,
    TravelingAd,
    FullScreenAdMinIntervalSeconds,
    FullScreenAdMaxPerSession,
};
}  // namespace RemoteSwitches

// The remote switches the game and the framework read at the moment they need them: the
// value of one key as the remote configuration holds it now. A key the service does not
// deliver, or a run without the service, reads as false (or 0).
class RemoteSwitch {
public:
    static bool Read(eng::World& world, const RemoteSwitchKey& key);
    // A key named by scene data (the device profile's key) rather than by the table.
    static bool Read(eng::World& world, const std::string& key);
    // A setting's number; 0 when absent or not a number.
    static double Number(eng::World& world, const RemoteSwitchKey& key);

    // The keys of the table of one kind, in the table's order.
    static std::vector<RemoteSwitchKey> OfKind(RemoteSwitchKind kind);
    // The name of a kind as the overlay shows it: "ad moment", "menu button", "setting".
    static const char* KindName(RemoteSwitchKind kind);
};
