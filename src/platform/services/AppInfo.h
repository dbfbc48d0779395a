#pragma once

#include <string>

namespace eng {

// The installed build's version text (the project version the build was made from) and
// the product's name, as the platform reports them.
std::string ApplicationVersion();
std::string ProductName();

}  // namespace eng
