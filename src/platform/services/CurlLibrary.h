#pragma once

#include <string>

namespace eng {

// libcurl, loaded on the first call of one of its functions rather than with the program:
// linked in, it brings OpenSSL, GnuTLS, Kerberos, LDAP and SSH along (about 8 MiB resident, most
// of it their start-up work), which a game that makes no network request never needs.
// CurlLibrary.cpp defines the libcurl functions the framework calls; the first call (on any
// thread) loads the library with dlopen and runs curl_global_init, once, and each forwards to it.
// When it cannot be loaded, the reason is logged once and every call fails as libcurl's own do when
// it cannot start: null handles, CURLE_FAILED_INIT, CURLM_INTERNAL_ERROR.
class CurlLibrary {
public:
    static constexpr const char* kFile = "libcurl.so.4";

    // Loads the library unless that was tried already; true when it is loaded.
    static bool Load();
    // Whether it is loaded now (never loads it).
    static bool Loaded();
    // Why it could not be loaded; empty when it was, or was not tried yet.
    static std::string Error();
};

}  // namespace eng
