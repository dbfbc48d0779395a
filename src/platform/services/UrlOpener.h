#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace eng {

// Opens web addresses in the system's browser or store through the desktop's opener
// (xdg-open). The opener is started directly with an argument list, never through a shell,
// and only for http:// and https:// addresses. Opening never waits for the opener:
// finished openers are collected on later calls.
class UrlOpener {
public:
    explicit UrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // An address the opener may be given: http:// or https:// (either case) followed by
    // a host, with no spaces or control characters.
    static bool IsAllowed(const std::string& url);

    // Starts the opener for the address; false (with a log line naming it) when the address
    // is refused or the opener cannot be started.
    bool Open(const std::string& url);
    // Collects openers that have finished, without waiting for the others.
    void Reap();
    size_t running() const { return children_.size(); }

private:
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace eng
