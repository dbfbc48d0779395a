#pragma once

#include <sys/types.h>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// Opens web addresses in the system's browser or store through the desktop's opener
// (xdg-open). The opener is started directly with an argument list, never through a shell,
// and only for http:// and https:// addresses. Opening never waits for the opener:
// finished openers are collected on later calls. An address that could not be opened (refused,
// the opener missing, or the opener ending in failure, as xdg-open does with no browser) is
// logged and reported to `onFailed`, on the thread that called Open or Reap.
class UrlOpener {
public:
    explicit UrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // An address the opener may be given: http:// or https:// (either case) followed by
    // a host, with no spaces or control characters.
    static bool IsAllowed(const std::string& url);

    std::function<void(const std::string& url)> onFailed;

    // Starts the opener for the address; false (with a log line naming it) when the address
    // is refused or the opener cannot be started.
    bool Open(const std::string& url);
    // Collects openers that have finished, without waiting for the others.
    void Reap();
    // Waits for every opener to finish and collects it.
    void WaitAll();
    size_t running() const { return children_.size(); }

private:
    struct Child {
        pid_t pid;
        std::string url;
    };
    void Collect(bool wait);
    void Failed(const std::string& url, const std::string& why);

    std::string program_;
    std::vector<Child> children_;
};

}  // namespace eng
