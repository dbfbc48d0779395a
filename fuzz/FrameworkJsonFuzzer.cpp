// Feeds arbitrary text to every JSON format the framework reads from outside the game: the
// device profile (remote or local), the device file, the remote configuration document, the
// ad network's settings and a line of the analytics event log. The first byte picks the
// format. Each reader either gives a value or refuses the text with its own documented error
// (a std::runtime_error naming the source); anything else escaping, or a crash, is a fault.
// The remote document also makes its round trip: what was parsed is stored and read back
// (as the next start reads it) with the same entries in the same order.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "ads/device/DeviceSettingsJson.h"
#include "platform/core/Log.h"
#include "platform/scene/JsonLimits.h"
#include "platform/services/DeviceFile.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/RemoteDocument.h"
#include "platform/services/adnetwork/AdNetworkSettings.h"
#include "platform/services/analytics/AnalyticsEvent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static const bool quiet = (eng::Log::SetEcho(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 5) {
            case 0:
                if (auto profile = DeviceSettingsJson::Parse(text, "fuzz"))
                    DeviceSettingsJson::FromSettings(profile->ToSettings("fuzz"));
                break;
            case 1:
                eng::DeviceFile::ApplyText(text, "fuzz", eng::DeviceInfo::HeadlessDefaults());
                break;
            case 2: {
                const auto entries = eng::RemoteDocument::Parse(text, "fuzz");
                const std::string stored = eng::RemoteDocument::Write(entries);
                if (eng::RemoteDocument::Parse(stored, "stored",
                                               eng::RemoteDocument::kMaxStoredBytes) != entries)
                    std::abort();
                break;
            }
            case 3:
                eng::adnet::AdNetworkSettings::FromJson(
                    eng::JsonLimits{.maxBytes = 1 << 20, .maxDepth = 32}.Parse(text, "fuzz"),
                    "fuzz");
                break;
            case 4:
                // Any line read as an event is written and read back the same (the direct
                // reader and the parser agree), unless a number is out of JSON's range.
                if (auto event = eng::AnalyticsEvent::FromJsonLine(text, nullptr)) {
                    bool finite = std::isfinite(event->time);
                    for (const auto& p : event->params)
                        if (const double* d = std::get_if<double>(&p.value))
                            finite = finite && std::isfinite(*d);
                    const std::string line = event->ToJsonLine();
                    const auto again = eng::AnalyticsEvent::FromJsonLine(line, nullptr);
                    if (finite && (!again || again->ToJsonLine() != line))
                        std::abort();
                }
                break;
        }
    } catch (const std::runtime_error&) {
        // A refusal with its reason: what every reader promises for bad text.
    }
    return 0;
}
