#pragma once

#include <optional>
#include <string>

// The frequency cap of the full-screen ads a moment asks for (interstitial and static): no
// such ad within `minIntervalSeconds` of real time after the last full-screen ad of any kind
// closed, and no more than `maxPerSession` of them shown in one run of the game. A limit of 0
// (the switch absent) is no limit. Rewarded ads are never capped; their closing counts for the
// interval all the same. Main thread only.
class FullScreenCap {
public:
    struct Limits {
        double minIntervalSeconds = 0;
        int maxPerSession = 0;
    };

    // Why a show asked for now is capped ("min interval 60 s: 12.5 s since the last close",
    // "max 3 per session: 3 shown"), or empty when it may go ahead. A capped answer is kept as
    // the last one.
    std::string Check(const Limits& limits, double now);
    // An interstitial or static ad was handed to the network to show.
    void NoteShown() { ++shown_; }
    // A full-screen ad of any kind closed.
    void NoteClosed(double now) { lastClosed_ = now; }

    int shown() const { return shown_; }
    std::optional<double> lastClosed() const { return lastClosed_; }
    const std::string& lastCapped() const { return lastCapped_; }
    // The cap, what it has counted and the last show it stopped, for the developer overlay.
    std::string Describe(const Limits& limits, double now) const;

private:
    int shown_ = 0;
    std::optional<double> lastClosed_;
    std::string lastCapped_;
};
