#pragma once

#include <map>
#include <string>

// All remote values of a successful fetch, by key.
using RemoteValues = std::map<std::string, std::string>;
