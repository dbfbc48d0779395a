#pragma once

#include "platform/core/Component.h"

// Opens the rating prompt's star dialog when the advertisement controller asks for it: on
// the controller's review-dialog hook while this screen is enabled. Portrait screens get the
// portrait dialog, every other orientation the landscape one.
class RateDialogOpener : public eng::Component {
public:
    static constexpr const char* kPortraitDialog = "PotraitNativeAndroidRateDialogMenu";
    static constexpr const char* kLandscapeDialog = "NativeAndroidRateDialogMenu";

    void OnEnable() override;
    void OnDisable() override;
    // The hook's handler.
    void OpenRateDialog();

    static void Reflect(eng::TypeBuilder<RateDialogOpener>& t);
};
