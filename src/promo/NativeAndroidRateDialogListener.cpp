/*
 * Runs a star dialog that stops game time in Awake and gives it back in laterBtnClicked, which
 * also destroys the dialog's object. A star click stores the star's index, repaints the row and
 * enables the rate button; confirming later reads that stored index to decide whether the rating
 * is reported to the host and the store page opened. Both buttons' handlers end in
 * laterBtnClicked, so the game resumes whichever one is used.
 */
#include "promo/NativeAndroidRateDialogListener.h"

#include <charconv>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/services/AppInfo.h"
#include "platform/services/Services.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "promo/InappReviewManager.h"
#include "promo/PromoHost.h"

void NativeAndroidRateDialogListener::Awake() {
    world().SetTimeScale(0.0f);
    // The button stays off until a star is picked: index already holds 1 by default, which would
    // otherwise pass for a choice.
    if (eng::Button* rate = rateButton.get())
        rate->interactable = false;
    if (eng::Label* t = title.get())
        t->SetText("Enjoying " + eng::ProductName());
}

void NativeAndroidRateDialogListener::starsClicked(const eng::GameObject& star) {
    const std::string& name = star.name();
    int picked = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), picked);
    // from_chars stops at the first character that is no digit, so the end check refuses "3a",
    // while an empty name fails with an error code. Returning here leaves index, pictures and
    // button as they were.
    if (error != std::errc() || end != name.data() + name.size()) {
        eng::Log::Warning("The star \"" + name + "\" is not named by its index: ignored");
        return;
    }
    index = picked;
    for (size_t i = 0; i < stars.size(); ++i) {
        // The comparison includes the picked star: index 2 lights stars 0, 1 and 2. The others are
        // set to passive so that a lower pick clears an earlier higher one.
        if (eng::Image* image = stars[i].get())
            image->sprite = static_cast<int>(i) <= index ? activeStar : passiveStar;
    }
    if (eng::Button* rate = rateButton.get())
        rate->interactable = true;
    // The index counts from 0, so a threshold of 3 means the fourth star or above.
    if (index >= kHighRating) {
        if (eng::GameObject* panel = finalPanel.get())
            panel->SetActive(true);
    }
}

void NativeAndroidRateDialogListener::starsClickedNamed(const std::string& starName) {
    if (const eng::GameObject* star = gameObject().FindChild(starName)) {
        starsClicked(*star);
        return;
    }
    eng::Log::Warning("The rating dialog has no star \"" + starName + "\"");
}

void NativeAndroidRateDialogListener::rateInStoreClicked() {
    if (index >= kHighRating) {
        PromoHost* host = PromoHost::Get();
        // The task is started on the review manager and not on this dialog, because the dialog
        // destroys itself at the end of this method.
        if (InappReviewManager* review = host ? host->ReviewManager() : nullptr)
            review->StartCoroutine(review->requireRate());
        if (host)
            host->UserHasRatedApp();
        else
            eng::Log::Warning("No advertisement framework: the rating is not remembered");
        OpenStorePage();
    }
    // Low ratings come straight here: index 2 closes the dialog with nothing reported and no page
    // opened.
    laterBtnClicked();
}

void NativeAndroidRateDialogListener::OpenStorePage() {
    if (storePageUrl.empty())
        return;
    // A refused address only ends this method; the caller still goes on to close the dialog.
    if (!eng::UrlOpener::IsAllowed(storePageUrl)) {
        eng::Log::Warning("No store page opened: \"" + storePageUrl +
                          "\" is not an http or https address");
        return;
    }
    const auto& open = world().services().openUrl;
    if (open)
        open(storePageUrl);  // a failure shows the desktop's note
    else
        eng::Log::Info("Open address (no browser): " + storePageUrl);
}

void NativeAndroidRateDialogListener::laterBtnClicked() {
    // The scale is set to 1 whatever it was before Awake put it to 0.
    world().SetTimeScale(1.0f);
    world().Destroy(&gameObject());
}

// Documents reach starsClickedNamed under the name "starsClicked"; the overload that takes an
// object is for C++ callers.
void NativeAndroidRateDialogListener::Reflect(
    eng::TypeBuilder<NativeAndroidRateDialogListener>& t) {
    t.Field("passiveStar", &NativeAndroidRateDialogListener::passiveStar)
        .Field("activeStar", &NativeAndroidRateDialogListener::activeStar)
        .Field("title", &NativeAndroidRateDialogListener::title)
        .Field("stars", &NativeAndroidRateDialogListener::stars)
        .Field("finalPanel", &NativeAndroidRateDialogListener::finalPanel)
        .Field("rateButton", &NativeAndroidRateDialogListener::rateButton)
        .Field("exitButton", &NativeAndroidRateDialogListener::exitButton)
        .Field("storePageUrl", &NativeAndroidRateDialogListener::storePageUrl)
        .Field("index", &NativeAndroidRateDialogListener::index)
        .Method("starsClicked", &NativeAndroidRateDialogListener::starsClickedNamed)
        .Method("rateInStoreClicked", &NativeAndroidRateDialogListener::rateInStoreClicked)
        .Method("laterBtnClicked", &NativeAndroidRateDialogListener::laterBtnClicked);
}
