#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace VantorInternetAvailability {

// The sites the internet probe fetches: the stored resource "WebsiteSettingsData" carries one.
// A site counts as reachable when its page comes back without an error.
class WebsiteSettings : public eng::Component {
public:
    static inline const std::string kResourceName = "WebsiteSettingsData";
    // Two large public portals, the first over https and the second over http.
    static const std::vector<std::string>& DefaultSites();
    // The name of a default site the address belongs to ("Google"), or empty.
    static std::string DefaultSiteName(const std::string& url);

    std::vector<std::string> websitesToPing = DefaultSites();

    static void Reflect(eng::TypeBuilder<WebsiteSettings>& t);
};

}  // namespace VantorInternetAvailability
