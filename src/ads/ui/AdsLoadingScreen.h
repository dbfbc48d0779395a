#pragma once

#include <string>

#include "platform/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// The loading screen the controller copies from the stored resource "AdsLoadingUI" in front
// of a full-screen ad. It stays `seconds` of real time, then raises the controller's
// loading-screen event (DestroyAdsLoadingUI, which shows the waiting ad) and removes its copy.
class AdsLoadingScreen : public eng::Component {
public:
    static inline const std::string kResourceName = "AdsLoadingUI";

    float seconds = 1.0f;

    void Start() override;

    static void Reflect(eng::TypeBuilder<AdsLoadingScreen>& t);

private:
    void Done();
};
