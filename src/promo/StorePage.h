#pragma once

#include <string>

namespace eng {
class World;
}

// The store page of a promoted game: the store link prefix followed by its package id,
// opened through the world's opener (http and https only). A package id is letters, digits,
// dots and underscores; any other id opens nothing, and the refusal is logged.
class StorePage {
public:
    static bool IsPackageId(const std::string& id);
    // The page's address, or empty when the id is refused.
    static std::string Address(const std::string& prefix, const std::string& packageId);
    // True when the address was handed to the opener.
    static bool Open(eng::World& world, const std::string& prefix, const std::string& packageId);
};
