#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// The scene "MainMenu": Play (a loading panel, then "GamePlay" 7 s of game time later),
// rating the game, more games from the maker, the privacy policy, and an exit panel that
// asks before quitting. Every button handler plays the click.
class MainMenu : public eng::Component {
public:
    static constexpr double kPlayLoadingSeconds = 7.0;
    static inline const std::string FirstRunBonusKey = "VeryFirstTimeCoins";
    static constexpr int kFirstRunBonus = 1000;

    eng::Ref<eng::GameObject> MainMenuPanel;
    eng::Ref<eng::GameObject> ExitPanel;
    eng::Ref<eng::GameObject> LoadingPanel;
    eng::Ref<eng::GameObject> RateUsButton;
    eng::Ref<eng::GameObject> MoreGameBtn;

    // Web addresses: this game's store page, the maker's store page, the privacy policy.
    std::string RateUsUrl;
    std::string MoreGamesUrl;
    std::string PrivacyPolicyUrl;

    // The one-time starting bonus of an install: when "VeryFirstTimeCoins" reads 0 it becomes
    // 1 and the cash grows by 1000, both stored or neither. The menu's start pays it while
    // the advertisement controller exists.
    void PayFirstRunBonus();

    // With the advertisement controller alive: the internet check, the standard banner (the
    // native one hidden), the starting bonus, and the rate and more-games buttons by their
    // remote switches.
    void Start() override;

    // --- Button handlers ------------------------------------------------------------------
    void PlayButton();
    void ChangeScene();
    void RateUSButton();
    void MoreGamesButton();
    void PrivacyPolicyButton();
    void ExitButton();
    void BackToMainMenuFromExit();
    void QuitThisGame();
    void PlayButtonClickSound();
    // A game event through the controller's analytics manager, while there is a controller.
    void SendEvent(const std::string& name);

    static void Reflect(eng::TypeBuilder<MainMenu>& t);

private:
    void OpenUrl(const std::string& url);
};
