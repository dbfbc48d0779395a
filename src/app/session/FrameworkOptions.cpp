/*
 * Tries the options out before anything is built from them and returns the first problem as text.
 * The device file is applied to the headless defaults and the result dropped, so only its errors
 * matter.
 */
#include "app/session/FrameworkOptions.h"

#include <exception>

#include "platform/services/DeviceFile.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/UrlOpener.h"

std::string FrameworkOptions::Check() const {
    if (!deviceFile.empty()) {
        try {
            eng::DeviceFile::Apply(deviceFile, eng::DeviceInfo::HeadlessDefaults());
        } catch (const std::exception& e) {
            return std::string("--device: ") + e.what();
        }
    }
    // A value without "://" counts as a file path and is not checked here.
    const bool address = remoteConfig.find("://") != std::string::npos;
    if (address && !eng::UrlOpener::IsAllowed(remoteConfig))
        return "--remote-config expects a file or an http(s) address, got \"" + remoteConfig + "\"";
    if (!analyticsUpload.empty() && !eng::UrlOpener::IsAllowed(analyticsUpload))
        return "--analytics-upload expects an http(s) address, got \"" + analyticsUpload + "\"";
    return {};
}
