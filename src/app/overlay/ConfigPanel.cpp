/*
 * Reports as text rows what the remote configuration delivered, what the device is like and what
 * the advertisement settings made of both. Rows reads the world's services and the shared
 * AdController afresh on each call and stores nothing but the list of switch names. Either service
 * or the controller may be absent: the fetch and device texts then say so, while the rows that
 * need a controller are left out. Readers that look rows up by name have to allow for that.
 */
#include "app/overlay/ConfigPanel.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "ads/config/RemoteSwitch.h"
#include "ads/controller/AdController.h"
#include "ads/device/DeviceSettingsManager.h"
#include "ads/util/AdConstants.h"
#include "platform/core/World.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/RemoteConfig.h"

namespace {

using F = OverlayFormat;

// The order of the tests decides the text: a fetch under way hides the result of the one before,
// and the failure reason is read only when the status is neither success nor pending. The time of
// the last successful fetch is added in all cases, so a failure still shows how old the values
// are.
std::string FetchText(const eng::RemoteConfig* config) {
    if (!config)
        return "remote config: no service in this run";
    const eng::RemoteConfigInfo& info = config->Info();
    std::string text = "remote config: last fetch ";
    if (config->fetchInFlight())
        text += "under way";
    else if (info.lastFetchStatus == eng::LastFetchStatus::Success)
        text += "success";
    else if (info.lastFetchStatus == eng::LastFetchStatus::Pending)
        text += "pending";
    else if (info.lastFetchFailureReason == eng::FetchFailureReason::Throttled)
        text += "failed, throttled until " + F::Seconds(info.throttledEndTime);
    else if (info.lastFetchFailureReason == eng::FetchFailureReason::Error)
        text += "failed with an error";
    else
        text += "none yet";
    return text + " | last successful fetch " + F::Seconds(info.fetchTime);
}

// std::to_chars writes the shortest text that reads back as the same number, whatever the locale:
// 0.5 gives "0.5" and 30.0 gives "30". A double needs at most 24 characters that way, so 32 are
// enough. No terminator is written, hence the string is built from two pointers.
std::string SettingNumber(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// A switch reads as yes or no, a setting as its number (0 while missing).
OverlayRow SwitchRow(const eng::RemoteConfig* config, const RemoteSwitchKey& key) {
    const std::string name = key.name;
    // Without a service a default value takes its place, so the row is still there to be found by
    // name.
    const eng::RemoteValue value = config ? config->GetValue(name) : eng::RemoteValue();
    std::string text = name + " = ";
    if (key.kind == RemoteSwitchKind::Setting)
        text += SettingNumber(value.DoubleValue());
    else
        text += F::YesNo(value.BooleanValue());
    // The delivered text is quoted beside the converted value, which reveals a text that was
    // converted to something unexpected.
    text += value.present() ? " (remote \"" + value.StringValue() + "\")" : " (missing)";
    return {"OverlaySwitch-" + name, text, false};
}

std::string DeviceText(const eng::DeviceInfo* device) {
    if (!device)
        return "device: none in this run";
    std::string battery = "none";
    // A negative level means there is no battery reading. Adding 0.5 before the cast rounds to the
    // nearest percent: 0.126 becomes 12.6, then 13.1, and prints 13 %.
    if (device->batteryLevel() >= 0.0f)
        battery = std::to_string(static_cast<int>(device->batteryLevel() * 100.0f + 0.5f)) + " %";
    return "device: " + device->operatingSystem() + " | memory " +
           std::to_string(device->systemMemoryMB()) + " MB | graphics " +
           std::to_string(device->graphicsMemoryMB()) + " MB | battery " + battery;
}

// Lists what one threshold sets off: both flags give "-> lowEndDevice limitAds", neither gives "->
// nothing".
std::string Reaction(const DeviceLowMemorySettings& r) {
    std::string text = "->";
    if (!r.lowEndDevice && !r.limitAds)
        return text + " nothing";
    if (r.lowEndDevice)
        text += " lowEndDevice";
    if (r.limitAds)
        text += " limitAds";
    return text;
}

// Puts the three thresholds beside their reactions, for example "RAM <= 1024 MB -> limitAds". An
// entry without a system name is shown as "Any".
std::string EntryText(const std::string& name, const DeviceHardwareSettings& h) {
    return "matched entry: " + (name.empty() ? std::string("Any") : name) +
           " | RAM <= " + std::to_string(h.threshold_SystemMemory) + " MB " +
           Reaction(h.onLowMemorySettings) +
           " | graphics <= " + std::to_string(h.threshold_GraphicsMemory) + " MB " +
           Reaction(h.onlowGraphicsMemorySettings) +
           " | battery <= " + std::to_string(h.threshold_BatteryLevel) + " % " +
           Reaction(h.onLowBatterySettings);
}

std::string MatchedText(const AdController& c) {
    const DeviceSettingsManager* profile = c.remoteDeviceSettings.get();
    if (!profile)
        return "matched entry: no device profile";
    // The Android entry is tried first; an iOS entry is shown only when there is none.
    if (profile->currentAndroidDevice)
        return EntryText(DeviceSettingsManager::GetAndroidOSName(*profile->currentAndroidDevice),
                         profile->currentAndroidDevice->deviceHardware);
    if (profile->currentIosDevice)
        return EntryText(DeviceSettingsManager::GetIOSOSName(*profile->currentIosDevice),
                         profile->currentIosDevice->deviceHardware);
    return "matched entry: none";
}

// Walks the reports from the end, so the last of the two known entries decides: LOCAL_JSON
// followed by ONLINE_JSON reads as a successful fetch. Other entries are skipped.
std::string ProfileSource(const AdController& c) {
    const std::vector<std::string>& reports = c.remoteConfigReports();
    for (auto it = reports.rbegin(); it != reports.rend(); ++it) {
        if (*it == "ONLINE_JSON")
            return "device profile: applied after a successful fetch (ONLINE_JSON)";
        if (*it == "LOCAL_JSON")
            return "device profile: the local JSON after a failed fetch (LOCAL_JSON)";
    }
    // Neither entry was found, so no fetch has ended; the flag tells whether one can still be
    // expected.
    return std::string("device profile: the local JSON (no fetch") +
           (c.useRemoteConfig ? " has ended yet)" : ", useRemoteConfig is off)");
}

std::string DisplayFlags() {
    const auto on = [](const char* name, bool value) {
        return std::string(name) + (value ? " on" : " off");
    };
    return "display: " +
           F::Join({on("banner", AdConstants::showBannerAd),
                    on("adaptive", AdConstants::showAdaptiveBannerAd),
                    on("native", AdConstants::showNativeBannerAd),
                    on("static", AdConstants::showStaticAd),
                    on("interstitial", AdConstants::showInterstitialAd),
                    on("rewarded", AdConstants::showRewardedAd),
                    on("rewarded-interstitial", AdConstants::showRewardedInterstitialAd),
                    on("app-open", AdConstants::showAppOpenAd)});
}

// Shows the stored flags next to the answers of the two functions, so a disagreement between them
// can be seen.
std::string ProbeText() {
    return "probe: " +
           F::Join(
               {std::string("isInternetAvaialble ") + F::YesNo(AdConstants::isInternetAvaialble),
                std::string("being checked ") + F::YesNo(AdConstants::isInternetBeingChecked),
                std::string("network reachable ") + F::YesNo(AdConstants::isInternetReachable()),
                std::string("GetInternetStatus ") + F::YesNo(AdConstants::GetInternetStatus())});
}

}  // namespace

const std::vector<std::string>& ConfigPanel::SwitchKeys() {
    // Filled on the first call and kept until the program ends, so the returned reference stays
    // valid. The key table is copied without a filter on the kind, so settings are in it too.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> names;
        for (const RemoteSwitchKey& key : RemoteSwitches::kAll)
            names.emplace_back(key.name);
        return names;
    }();
    return keys;
}

OverlayRows ConfigPanel::Rows(const OverlaySources& sources) {
    const eng::RemoteConfig* config = sources.world.services().remoteConfig;
    const AdController* c = AdController::instance;
    OverlayRows rows;
    std::string fetch = FetchText(config);
    // Added only with a controller, because the flag is one of its members.
    if (c)
        fetch += std::string(" | useRemoteConfig ") + F::YesNo(c->useRemoteConfig);
    rows.push_back({"OverlayFetch", fetch, false});
    for (const RemoteSwitchKey& key : RemoteSwitches::kAll)
        rows.push_back(SwitchRow(config, key));
    // Keys the service delivers beyond the switches (the device profile's text among them).
    if (config) {
        // Keys from the table already have a row above and are skipped. For the others only the
        // length is printed, as a whole JSON text would fill the page.
        for (const auto& [key, value] : config->AllValues()) {
            const auto& known = SwitchKeys();
            if (std::find(known.begin(), known.end(), key) == known.end())
                rows.push_back({"OverlayRemote-" + key,
                                key + " delivered (" + std::to_string(value.StringValue().size()) +
                                    " characters)",
                                false});
        }
    }
    rows.push_back({"OverlayDevice", DeviceText(sources.world.services().device), false});
    // These three rows describe the controller's device profile and what came of it, so they exist
    // only when there is a controller.
    if (c) {
        rows.push_back({"OverlayProfile", ProfileSource(*c), false});
        rows.push_back({"OverlayMatched", MatchedText(*c), false});
        // The row warns as soon as one of the two reactions is in force.
        rows.push_back(
            {"OverlayReactions",
             F::Join({std::string("isLowEndDevice ") + F::YesNo(AdConstants::isLowEndDevice),
                      std::string("limitAds ") + F::YesNo(AdConstants::limitAds),
                      std::string("deviceSettingMode ") +
                          AdController::DeviceSettingName(c->deviceSettingMode)}),
             AdConstants::isLowEndDevice || AdConstants::limitAds});
    }
    rows.push_back({"OverlayDisplay", DisplayFlags(), false});
    // The warning follows GetInternetStatus alone, not the other three values in the row.
    rows.push_back({"OverlayProbe", ProbeText(), !AdConstants::GetInternetStatus()});
    return rows;
}
