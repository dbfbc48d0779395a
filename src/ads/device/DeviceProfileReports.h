#pragma once

#include <functional>
#include <string>

// Where the device profile's analytics names go ("LOW_RAM_OS_Android OS 12_RAM_1024", ...).
// The analytics manager sets the sink while it lives; without one the names are dropped.
class DeviceProfileReports {
public:
    using Sink = std::function<void(const std::string&)>;

    static void SetSink(Sink sink) { Current() = std::move(sink); }
    static void Send(const std::string& name) {
        if (Current())
            Current()(name);
    }

private:
    static Sink& Current() {
        static Sink sink;
        return sink;
    }
};
