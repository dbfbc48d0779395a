/*
 * Supplies the sites to probe and the names under which they are logged. One table feeds both the
 * default list and the name lookup, so a new row extends both.
 */
#include "ads/connectivity/WebsiteSettings.h"

#include "platform/scene/TypeRegistry.h"

namespace VantorInternetAvailability {
namespace {
struct DefaultSite {
    const char* url;
    const char* host;  // what an address of this site contains
    const char* name;
};
const DefaultSite kDefaults[] = {
    {"https://www.google.com/", "google.", "Google"},
    {"http://www.yahoo.com/", "yahoo.", "Yahoo"},
};
}  // namespace

const std::vector<std::string>& WebsiteSettings::DefaultSites() {
    static const std::vector<std::string> sites = [] {
        std::vector<std::string> urls;
        for (const DefaultSite& site : kDefaults)
            urls.push_back(site.url);
        return urls;
    }();
    return sites;
}

std::string WebsiteSettings::DefaultSiteName(const std::string& url) {
    for (const DefaultSite& site : kDefaults) {
        // A match anywhere in the address counts, so a regional Google address also gives
        // "Google"; when several rows match, the first one wins.
        if (url.find(site.host) != std::string::npos)
            return site.name;
    }
    return "";
}

void WebsiteSettings::Reflect(eng::TypeBuilder<WebsiteSettings>& t) {
    t.Field("websitesToPing", &WebsiteSettings::websitesToPing);
}

}  // namespace VantorInternetAvailability
