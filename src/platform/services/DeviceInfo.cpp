#include "platform/services/DeviceInfo.h"

#include <algorithm>

namespace eng {

DeviceValues DeviceInfo::HeadlessDefaults() {
    DeviceValues v;
    v.operatingSystem = "Android OS 12";
    v.systemMemoryMB = 4096;
    v.graphicsMemoryMB = 1024;
    v.batteryLevel = 0.8f;
    return v;
}

ScreenRect DeviceInfo::SafeArea(Vec2 screenSize) const {
    const SafeAreaInsets& in = values_.safeArea;
    ScreenRect r;
    r.x = std::min(in.left, screenSize.x);
    r.y = std::min(in.top, screenSize.y);
    r.width = std::max(0.0f, screenSize.x - in.left - in.right);
    r.height = std::max(0.0f, screenSize.y - in.top - in.bottom);
    return r;
}

void DeviceInfo::SetBatteryLevel(float level) {
    values_.batteryLevel = level < 0.0f ? -1.0f : std::min(level, 1.0f);
}

int DeviceInfo::AddLowMemoryHandler(LowMemoryHandler handler) {
    const int id = nextHandlerId_++;
    lowMemoryHandlers_.push_back({id, std::move(handler)});
    return id;
}

void DeviceInfo::RemoveLowMemoryHandler(int id) {
    std::erase_if(lowMemoryHandlers_, [id](const Entry& e) { return e.id == id; });
}

void DeviceInfo::RaiseLowMemory() {
    std::vector<int> ids;
    for (const Entry& e : lowMemoryHandlers_)
        ids.push_back(e.id);
    for (int id : ids) {
        const auto it = std::find_if(lowMemoryHandlers_.begin(), lowMemoryHandlers_.end(),
                                     [id](const Entry& e) { return e.id == id; });
        if (it == lowMemoryHandlers_.end())
            continue;  // removed by an earlier handler of this warning
        const LowMemoryHandler handler = it->handler;  // the handler may remove itself
        if (handler)
            handler();
    }
}

}  // namespace eng
