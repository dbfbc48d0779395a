#pragma once

struct RemoteSwitchKey;

namespace eng {
class World;
}

// The game's calls into the advertisement controller at its advertisement moments, shared by
// the gameplay screen and the menu. Each does nothing while there is no controller.
class AdMoments {
public:
    // An interstitial, when the moment's remote switch reads true.
    static void InterstitialIfOn(eng::World& world, const RemoteSwitchKey& adSwitch);
    // A panel covers the screen (pause, home, restart, play, exit): the native banner takes
    // the standard banner's place, then the moment's interstitial when its switch is on.
    static void CoverScreen(eng::World& world, const RemoteSwitchKey& adSwitch);
    // The cover has gone: the native banner hidden, the standard banner shown again.
    static void UncoverScreen();
};
