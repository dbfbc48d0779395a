#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/time/Task.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// The scene "Splash": asks for the privacy consent on the first run ("PrivacyStatus" 0),
// otherwise goes straight on; 5 s of game time after consent it loads "MainMenu".
class SplashLoading : public eng::Component {
public:
    static constexpr double kLoadingSeconds = 5.0;

    eng::Ref<eng::GameObject> PrivacyPanel;
    eng::Ref<eng::GameObject> LoadingPanel;

    void Start() override;
    // The consent panel's agree button. Each press starts its own wait; the first to end
    // loads the menu.
    void AgreeButton();

    static void Reflect(eng::TypeBuilder<SplashLoading>& t);

private:
    eng::Task ChangeScene();
    void ShowConsent(bool ask);
};
