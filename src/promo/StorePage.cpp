/*
 * Builds a store address from a prefix and a package id and hands it to the world's opener. Open
 * passes three gates in turn, the id, the address scheme and the presence of an opener, and logs
 * which one stopped it.
 */
#include "promo/StorePage.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/UrlOpener.h"

bool StorePage::IsPackageId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        // isalnum is undefined for negative values, hence the cast; the 0x80 limit keeps out
        // accented letters that a locale might accept.
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x80 && std::isalnum(u)) || c == '.' || c == '_';
    });
}

std::string StorePage::Address(const std::string& prefix, const std::string& packageId) {
    if (!IsPackageId(packageId))
        return {};
    // An accepted id has at least one character, so an empty result can only mean a refusal, even
    // with an empty prefix.
    return prefix + packageId;
}

bool StorePage::Open(eng::World& world, const std::string& prefix, const std::string& packageId) {
    const std::string address = Address(prefix, packageId);
    if (address.empty()) {
        eng::Log::Warning("No store page opened: \"" + packageId +
                          "\" is not a package id (letters, digits, dots and underscores)");
        return false;
    }
    if (!eng::UrlOpener::IsAllowed(address)) {
        eng::Log::Warning("No store page opened: \"" + address +
                          "\" is not an http or https address (the store link prefix)");
        return false;
    }
    const auto& open = world.services().openUrl;
    if (!open) {
        eng::Log::Info("Open address (no browser): " + address);
        return false;
    }
    open(address);
    return true;
}
