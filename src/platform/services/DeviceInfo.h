#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/services/RunService.h"

namespace eng {

// The screen's safe area as insets from each edge, in pixels (zero: the whole screen).
struct SafeAreaInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool operator==(const SafeAreaInsets&) const = default;
};

// A rectangle of the screen in pixels, from its top-left corner.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const ScreenRect&) const = default;
};

// What the device says about itself.
struct DeviceValues {
    std::string operatingSystem;  // descriptive text, e.g. "Android OS 12 / API-31"
    int systemMemoryMB = 0;
    int graphicsMemoryMB = 0;
    float batteryLevel = -1.0f;  // 0 to 1; -1 when the device has no battery
    SafeAreaInsets safeArea;
    bool operator==(const DeviceValues&) const = default;
};

// The device the game runs on: its description, memory, battery and safe area, and the
// operating system's low-memory warning. The values come from this machine (DeviceProbe),
// from the headless defaults, from a device file (DeviceFile) and from setters; a weak phone
// can so be played on a desktop. Used on the main thread only. The values outlive runs of the
// game; the low-memory handlers belong to the run that added them and go when it ends.
class DeviceInfo : public RunService {
public:
    // A headless run's device: "Android OS 12", 4096 MB, 1024 MB graphics, battery 80 %.
    static DeviceValues HeadlessDefaults();

    explicit DeviceInfo(DeviceValues values = HeadlessDefaults()) : values_(std::move(values)) {}

    // --- Values -------------------------------------------------------------------------
    const DeviceValues& values() const { return values_; }
    const std::string& operatingSystem() const { return values_.operatingSystem; }
    int systemMemoryMB() const { return values_.systemMemoryMB; }
    int graphicsMemoryMB() const { return values_.graphicsMemoryMB; }
    float batteryLevel() const { return values_.batteryLevel; }
    // The safe part of a screen of this size.
    ScreenRect SafeArea(Vec2 screenSize) const;

    void SetValues(DeviceValues values) { values_ = std::move(values); }
    void SetOperatingSystem(std::string text) { values_.operatingSystem = std::move(text); }
    void SetSystemMemoryMB(int mb) { values_.systemMemoryMB = mb; }
    void SetGraphicsMemoryMB(int mb) { values_.graphicsMemoryMB = mb; }
    // A fraction from 0 to 1 (clamped), or any negative value for "no battery" (-1).
    void SetBatteryLevel(float level);
    void SetSafeArea(SafeAreaInsets insets) { values_.safeArea = insets; }

    // --- Low-memory warning -------------------------------------------------------------
    using LowMemoryHandler = std::function<void()>;
    // A handler runs at every warning until it is removed by the id returned here; a
    // handler may remove itself (or others) while the warning is delivered.
    int AddLowMemoryHandler(LowMemoryHandler handler);
    void RemoveLowMemoryHandler(int id);
    size_t lowMemoryHandlerCount() const { return lowMemoryHandlers_.size(); }
    // The operating system warns that memory is short (the desktop's low-memory event, or
    // a scenario's `low-memory`): every handler added before the warning runs once.
    void RaiseLowMemory();

    // --- Runs ---------------------------------------------------------------------------
    void Attach(World&) override {}
    // The run's objects are gone: so are their handlers.
    void Detach() override { lowMemoryHandlers_.clear(); }

private:
    DeviceValues values_;
    struct Entry {
        int id;
        LowMemoryHandler handler;
    };
    std::vector<Entry> lowMemoryHandlers_;
    int nextHandlerId_ = 1;
};

}  // namespace eng
