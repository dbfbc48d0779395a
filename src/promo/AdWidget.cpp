/*
 * Runs an endless coroutine that picks a promotion, fills in its picture, reveals it for a while,
 * hides it and picks again. Each pick hands PromoRotation a list of package ids, a test for
 * installed games and a static index, so widgets in the same mode work through one common
 * sequence. The pick also stores the package id that a press later opens in the store. When no
 * entry qualifies, the widget's object is destroyed and the coroutine ends.
 */
#include "promo/AdWidget.h"

#include <optional>

#include "analytics/VantorAnalysisManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/services/InstalledApps.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "promo/CrossPromoCreater.h"
#include "promo/CrossPromoManager.h"
#include "promo/PromoEntryCodec.h"
#include "promo/PromoRotation.h"
#include "promo/StorePage.h"

int AdWidget::customWidetSequence = 0;

template <>
struct eng::FieldCodec<AdWidget::CustomAdWidget> {
    static void Read(const nlohmann::json& j, AdWidget::CustomAdWidget& out, LoadContext& ctx) {
        ReadPromoEntry(
            j, ctx,
            {{"adRender", &out.adRender}, {"bundleId", &out.bundleId}, {"appId", &out.appId}});
    }
};

void AdWidget::Start() {
    started_ = true;
    // The list is copied, so records the manager appends later do not reach this widget.
    if (CrossPromoManager* manager = CrossPromoManager::instance)
        crossPromos = manager->GetCrossPromotions();
    if (eng::Button* button = clickableButton.get()) {
        // The handler tests a Ref instead of using a bare this, because the button may outlive the
        // widget. Clearing first leaves this as the only handler.
        eng::Ref<AdWidget> self(this);
        button->onClick.Clear();
        button->onClick.Add([self] {
            if (self)
                self->DownloadButtonClicked();
        });
    }
    StartCoroutine(CreatingAdWidget());
}

void AdWidget::OnEnable() {
    // An enable that comes before Start leaves the coroutine to Start; otherwise two cycles would
    // run side by side.
    if (!started_)
        return;
    EnableDisbaleBanner(false);
    StartCoroutine(CreatingAdWidget());
}

eng::Task AdWidget::CreatingAdWidget() {
    for (;;) {
        if (!CreateNewAdWidget())
            co_return;
        // One pass takes 0.2 + 1 + 60 = 61.2 s, with the picture visible for the last 60. The
        // waits use real time, so the cycle goes on while the game's time scale is 0.
        co_await eng::WaitForSecondsRealtime(0.2);
        if (eng::Button* button = clickableButton.get())
            button->gameObject().SetActive(true);
        co_await eng::WaitForSecondsRealtime(1.0);
        EnableDisbaleBanner(true);
        co_await eng::WaitForSecondsRealtime(kPictureSeconds);
        EnableDisbaleBanner(false);
    }
}

bool AdWidget::CreateNewAdWidget() {
    const eng::InstalledApps* apps = world().services().installedApps;
    const auto installed = [apps](const std::string& id) {
        return eng::InstalledApps::Has(apps, id);
    };
    PromoRotation::Entries entries;
    if (isCustomWidget) {
        for (const CustomAdWidget& ad : customAds)
            entries.emplace_back(ad.bundleId);
    } else {
        // A missing record becomes nullopt instead of being left out, so positions in entries
        // match those in crossPromos and the chosen index fits both.
        for (const eng::Ref<CrossPromoCreater>& record : crossPromos)
            entries.push_back(record ? std::optional<std::string>(record->bundle_Id)
                                     : std::nullopt);
    }
    // A reference to the static counter itself, not a copy, so that an advance made during the
    // pick carries over to the other users of that counter.
    int& sequence = isCustomWidget ? customWidetSequence : CrossPromoManager::seq_CrossPromo;
    const int shown = PromoRotation::Next(sequence, entries, installed);
    if (shown < 0) {
        eng::Log::Info("The promotion widget " + gameObject().name() +
                       (entries.empty() ? " has no promotions" : " has only installed games") +
                       ": it is removed");
        world().Destroy(&gameObject());
        return false;
    }
    std::string picture;
    if (isCustomWidget) {
        appId = customAds[shown].bundleId;
        picture = customAds[shown].adRender;
    } else {
        // There is no null test here: this relies on Next not choosing an entry that is nullopt.
        appId = crossPromos[shown]->bundle_Id;
        picture = crossPromos[shown]->sprite_Promo;
    }
    if (eng::Image* image = renderImage.get())
        image->sprite = picture;
    return true;
}

void AdWidget::EnableDisbaleBanner(bool shown) {
    for (eng::Image* part : {renderImage.get(), adLogo.get(), downloadButton.get()}) {
        if (part)
            part->gameObject().SetActive(shown);
    }
}

void AdWidget::DownloadButtonClicked() {
    if (VantorAnalysisManager::Instance)
        VantorAnalysisManager::Instance->AdAnalysis("CP_WIDGET");
    // The page opens whether or not analytics is present, for the id stored by the latest pick.
    StorePage::Open(world(), CrossPromoManager::StoreLinkPrefix(), appId);
}

void AdWidget::Reflect(eng::TypeBuilder<AdWidget>& t) {
    t.Field("isCustomWidget", &AdWidget::isCustomWidget)
        .Field("customAds", &AdWidget::customAds)
        .Field("renderImage", &AdWidget::renderImage)
        .Field("clickableButton", &AdWidget::clickableButton)
        .Field("adLogo", &AdWidget::adLogo)
        .Field("downloadButton", &AdWidget::downloadButton)
        .Method("DownloadButtonClicked", &AdWidget::DownloadButtonClicked);
}
