/*
 * Decides whether a full-screen ad may be shown now and explains a refusal in words. Check
 * compares the count and closing time recorded through NoteShown and NoteClosed with the limits
 * passed in, and an empty answer means go ahead. Describe reads the same state without changing
 * it. Times are in seconds and must come from one clock.
 */
#include "ads/controller/FullScreenCap.h"

#include <cstdio>

namespace {
std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}
}  // namespace

std::string FullScreenCap::Check(const Limits& limits, double now) {
    std::string why;
    if (limits.maxPerSession > 0 && shown_ >= limits.maxPerSession) {
        why = "max " + std::to_string(limits.maxPerSession) +
              " per session: " + std::to_string(shown_) + " shown";
    } else if (limits.minIntervalSeconds > 0 && lastClosed_ &&
               now - *lastClosed_ < limits.minIntervalSeconds) {
        why = "min interval " + Seconds(limits.minIntervalSeconds) + ": " +
              Seconds(now - *lastClosed_) + " since the last close";
    }
    if (!why.empty())
        lastCapped_ = why;
    return why;
}

std::string FullScreenCap::Describe(const Limits& limits, double now) const {
    std::string text = "cap: min interval ";
    text += limits.minIntervalSeconds > 0 ? Seconds(limits.minIntervalSeconds) : "off";
    text += " (last close ";
    text += lastClosed_ ? Seconds(now - *lastClosed_) + " ago" : "never";
    text += ") | max per session ";
    text += limits.maxPerSession > 0 ? std::to_string(limits.maxPerSession) : "off";
    text += " (" + std::to_string(shown_) + " shown) | last capped: ";
    text += lastCapped_.empty() ? "none" : lastCapped_;
    return text;
}
