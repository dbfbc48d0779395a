#pragma once

#include <string>

namespace eng {

// Where the desktop game keeps its preference store:
// $XDG_DATA_HOME/dealer/prefs.sqlite when XDG_DATA_HOME is set to an absolute path,
// otherwise $HOME/.local/share/dealer/prefs.sqlite (HOME from the password database when
// the variable is unset or empty). The XDG base-directory rules say a relative
// XDG_DATA_HOME is invalid and to be ignored; so it is here. Nothing is created.
std::string DefaultPreferencePath();

}  // namespace eng
