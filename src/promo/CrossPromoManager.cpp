/*
 * Loads promotion cards as inactive child objects and presents them one at a time in a dialog.
 * Awake publishes the manager through a static pointer and loads the configured paths. Each
 * request for a dialog uses the record at a shared index and then moves that index on. The dialog
 * stays referenced until DestroyCrossPromotion clears it, and further requests are ignored until
 * then.
 */
#include "promo/CrossPromoManager.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "analytics/VantorAnalysisManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ResourceLibrary.h"
#include "platform/scene/TypeRegistry.h"
#include "promo/CrossPromoCreater.h"
#include "promo/CrossPromotionDialog.h"

CrossPromoManager* CrossPromoManager::instance = nullptr;
int CrossPromoManager::seq_CrossPromo = 0;

void CrossPromoManager::Awake() {
    instance = this;
    // A card that fails to load is still appended, as null, so positions keep matching those in
    // cards.
    for (const std::string& path : cards)
        crossPromos.emplace_back(LoadCard(path));
}

void CrossPromoManager::OnDestroy() {
    // If another manager has taken over instance in the meantime, destroying this one must not
    // clear the newer pointer.
    if (instance == this)
        instance = nullptr;
}

CrossPromoCreater* CrossPromoManager::LoadCard(const std::string& path) {
    // An exception becomes a log line and a null result, so one broken card does not stop the
    // others from loading.
    try {
        eng::GameObject* card = world().Instantiate(path);
        card->SetParent(&gameObject());
        card->SetActive(false);
        if (auto* record = card->GetComponent<CrossPromoCreater>())
            return record;
        eng::Log::Error("The promotion card " + path + " holds no CrossPromoCreater");
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("The promotion card cannot be read: ") + e.what());
    }
    return nullptr;
}

void CrossPromoManager::ShowCrossPromo(bool isRewarded) {
    if (CPObbject || crossPromos.empty())
        return;
    if (VantorAnalysisManager::Instance)
        VantorAnalysisManager::Instance->AdAnalysis(isRewarded ? "CP_REWARD" : "CP_INTERSTITIAL");
    const int last = static_cast<int>(crossPromos.size()) - 1;
    // The picture widgets use this index too, and the list may have changed, so it is brought into
    // range first: with three promotions last is 2, and a stored 3 restarts at 0.
    if (seq_CrossPromo < 0 || seq_CrossPromo > last)
        seq_CrossPromo = 0;
    if (CrossPromoCreater* record = crossPromos[seq_CrossPromo].get()) {
        // Must be written before SetCrossPromotion, which takes the dialog's mode from the record.
        record->isRewarded = isRewarded;
        try {
            eng::GameObject* dialog = world().Instantiate(kDialogResource);
            dialog->SetParent(gameObject().parent());
            // Stored before the record is applied, so a dialog whose setup throws is still held
            // here and DestroyCrossPromotion can remove it.
            CPObbject = dialog;
            if (auto* component = dialog->GetComponent<CrossPromotionDialog>())
                component->SetCrossPromotion(*record);
        } catch (const std::exception& e) {
            eng::Log::Error(std::string("The promotion dialog cannot be created: ") + e.what());
        }
    } else {
        eng::Log::Warning("The promotion at " + std::to_string(seq_CrossPromo) +
                          " is absent: no dialog");
    }
    // Moves on even when the record was absent or the dialog failed, so one bad entry cannot hold
    // up the rotation.
    seq_CrossPromo = seq_CrossPromo >= last ? 0 : seq_CrossPromo + 1;
}

void CrossPromoManager::DestroyCrossPromotion() {
    if (eng::GameObject* dialog = CPObbject.get())
        world().Destroy(dialog);
    CPObbject = nullptr;
}

void CrossPromoManager::FetchCrossPromos() {
    const std::filesystem::path folder =
        std::filesystem::path(eng::ResourceLibrary::DataDir()) / "resources" / kCardsFolder;
    std::vector<std::string> names;
    std::error_code ec;
    // For a missing folder this constructor sets ec and yields an end iterator, so the loop body
    // is skipped and the error is logged below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    }
    if (ec)
        eng::Log::Error("Cannot list the promotion cards in " + folder.string() + ": " +
                        ec.message());
    // Directory iteration has no specified order, so sorting makes it repeatable. The comparison
    // is by character: "card10" comes before "card2".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        crossPromos.emplace_back(LoadCard(std::string(kCardsFolder) + "/" + name));
}

std::string CrossPromoManager::StoreLinkPrefix() {
    return instance ? instance->storeLinkPrefix : kDefaultStoreLinkPrefix;
}

void CrossPromoManager::ResetStatics() {
    instance = nullptr;
    seq_CrossPromo = 0;
}

void CrossPromoManager::Reflect(eng::TypeBuilder<CrossPromoManager>& t) {
    // The scene key "crossPromos" fills cards, the list of paths, and not the member called
    // crossPromos, which holds the loaded records.
    t.Field("crossPromos", &CrossPromoManager::cards)
        .Field("storeLinkPrefix", &CrossPromoManager::storeLinkPrefix)
        .Field("bannerAdObject", &CrossPromoManager::bannerAdObject)
        .Field("nativeAdObject", &CrossPromoManager::nativeAdObject)
        .Method("FetchCrossPromos", &CrossPromoManager::FetchCrossPromos)
        .Method("DestroyCrossPromotion", &CrossPromoManager::DestroyCrossPromotion);
}
