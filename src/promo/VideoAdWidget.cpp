/*
 * Plays a widget's promotion clips in a loop driven by one coroutine. Each turn asks the shared
 * rotation for a clip, starts it, reveals the promotion a second later and hides it when the clip
 * ends. The loop stops when nothing can be shown, and the widget's object is then destroyed. The
 * package id stored with each pick is what a press on the button opens.
 */
#include "promo/VideoAdWidget.h"

#include "analytics/VantorAnalysisManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/services/InstalledApps.h"
#include "platform/ui/Button.h"
#include "platform/ui/VideoPlayer.h"
#include "promo/CrossPromoManager.h"
#include "promo/PromoEntryCodec.h"
#include "promo/PromoRotation.h"
#include "promo/StorePage.h"

int VideoAdWidget::customWidetSequence = 0;

// This specialization has to stand before Reflect, whose customAds field needs it to read the
// list's records.
template <>
struct eng::FieldCodec<VideoAdWidget::CustomVideoWidget> {
    static void Read(const nlohmann::json& j, VideoAdWidget::CustomVideoWidget& out,
                     LoadContext& ctx) {
        ReadPromoEntry(
            j, ctx,
            {{"videoClip", &out.videoClip}, {"bundleId", &out.bundleId}, {"appId", &out.appId}});
    }
};

void VideoAdWidget::Start() {
    started_ = true;
    if (eng::Button* button = clickableButton.get()) {
        // The handler holds a Ref and tests it, since the button may outlive this widget.
        eng::Ref<VideoAdWidget> self(this);
        button->onClick.Clear();
        button->onClick.Add([self] {
            if (self)
                self->DownloadButtonClicked();
        });
    }
    StartCoroutine(CreatingAdWidget());
}

void VideoAdWidget::OnEnable() {
    // An enable that comes before Start does nothing, otherwise both would start a coroutine and
    // two loops would change clips on the same player.
    if (!started_)
        return;
    EnableDisbaleBanner(false);
    StartCoroutine(CreatingAdWidget());
}

eng::Task VideoAdWidget::CreatingAdWidget() {
    for (;;) {
        if (!CreateNewVideo())
            co_return;
        if (eng::VideoPlayer* player = videoplayer.get())
            player->Play();
        if (eng::Button* button = clickableButton.get())
            button->gameObject().SetActive(true);
        // Besides delaying the reveal, this wait keeps the loop from spinning when there is no
        // player, because ClipEnded is then true at once.
        co_await eng::WaitForSecondsRealtime(1.0);
        EnableDisbaleBanner(true);
        co_await eng::WaitUntil(ClipEnded());
        EnableDisbaleBanner(false);
    }
}

std::function<bool()> VideoAdWidget::ClipEnded() const {
    // The lambda copies the player's Ref and not this, so the condition does not reach back into
    // the widget.
    return [player = videoplayer] { return !player || !player->isPlaying(); };
}

bool VideoAdWidget::CreateNewVideo() {
    const eng::InstalledApps* apps = world().services().installedApps;
    PromoRotation::Entries entries;
    for (const CustomVideoWidget& ad : customAds)
        entries.emplace_back(ad.bundleId);
    // Widgets with lists of different lengths share the index: a 5 left by a longer list restarts
    // at 0 in a list of 3.
    const int shown = PromoRotation::Next(
        customWidetSequence, entries,
        [apps](const std::string& id) { return eng::InstalledApps::Has(apps, id); });
    if (shown < 0) {
        eng::Log::Info("The video widget " + gameObject().name() +
                       (entries.empty() ? " has no promotions" : " has only installed games") +
                       ": it is removed");
        world().Destroy(&gameObject());
        return false;
    }
    // The widget's appId receives the record's bundleId, the value the store page is opened with;
    // the record's own appId is not read here.
    appId = customAds[shown].bundleId;
    if (eng::VideoPlayer* player = videoplayer.get())
        player->clip = customAds[shown].videoClip;
    return true;
}

void VideoAdWidget::EnableDisbaleBanner(bool shown) {
    for (eng::GameObject* part : {adAread.get(), videoArea.get()}) {
        if (part)
            part->SetActive(shown);
    }
}

void VideoAdWidget::DownloadButtonClicked() {
    if (VantorAnalysisManager::Instance)
        VantorAnalysisManager::Instance->AdAnalysis("CP_WIDGET");
    // A clip with an empty bundleId can be shown when the rotation reaches it, but a press then
    // opens nothing because StorePage refuses the id.
    StorePage::Open(world(), CrossPromoManager::StoreLinkPrefix(), appId);
}

void VideoAdWidget::Reflect(eng::TypeBuilder<VideoAdWidget>& t) {
    t.Field("videoplayer", &VideoAdWidget::videoplayer)
        .Field("clickableButton", &VideoAdWidget::clickableButton)
        .Field("adAread", &VideoAdWidget::adAread)
        .Field("videoArea", &VideoAdWidget::videoArea)
        .Field("customAds", &VideoAdWidget::customAds)
        .Method("DownloadButtonClicked", &VideoAdWidget::DownloadButtonClicked);
}
