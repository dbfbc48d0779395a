#pragma once

#include "platform/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// The logo scene: with the advertisement controller alive, checks the internet (logged only);
// shows the logo for 7 s of game time, then loads "Splash".
class SplashLogoScenee : public eng::Component {
public:
    static constexpr double kLogoSeconds = 7.0;

    void Start() override;
    void ChangeScene();

    static void Reflect(eng::TypeBuilder<SplashLogoScenee>& t);
};
