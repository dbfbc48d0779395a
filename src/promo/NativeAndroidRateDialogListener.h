#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class GameObject;
class Image;
class Label;
class Button;
}  // namespace eng

// The star dialog of the rating prompt. It freezes the game while it is open; the player
// picks a number of stars (each star object is named by its index, from 0) and, for a high
// rating, confirms it: the prompt then never returns.
class NativeAndroidRateDialogListener : public eng::Component {
public:
    static constexpr int kHighRating = 3;

    std::string passiveStar, activeStar;  // star pictures
    eng::Ref<eng::Label> title;
    std::vector<eng::Ref<eng::Image>> stars;
    eng::Ref<eng::GameObject> finalPanel;  // shown once a high rating is picked
    eng::Ref<eng::Button> rateButton;
    eng::Ref<eng::Button> exitButton;  // not used by the code
    // This game's page in the store, opened by RATE after a high rating so that the player
    // sees the rating go somewhere (a desktop has no in-app review); empty: none.
    std::string storePageUrl;
    int index = 1;

    void Awake() override;

    // The star picked: its object's name read as an index. A name that is not a whole
    // number changes nothing (logged).
    void starsClicked(const eng::GameObject& star);
    // The document form: the name of the star object under the dialog.
    void starsClickedNamed(const std::string& starName);
    void rateInStoreClicked();
    void laterBtnClicked();

    static void Reflect(eng::TypeBuilder<NativeAndroidRateDialogListener>& t);

private:
    void OpenStorePage();
};
