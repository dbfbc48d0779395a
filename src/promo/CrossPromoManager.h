#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class GameObject;
}
class CrossPromoCreater;

// The promotions of the studio's other games and the one promotion dialog on screen. Sits on
// the advertisement controller's object; the controller hands it the requests it cannot
// serve with an ad of the network.
class CrossPromoManager : public eng::Component {
public:
    static constexpr const char* kCardsFolder = "Cross Promotions/Cards";
    static constexpr const char* kDialogResource = "Cross Promotions/Prefabs/VantorCrossPromotions";
    static constexpr const char* kDefaultStoreLinkPrefix =
        "https://play.google.com/store/apps/details?id=";

    static CrossPromoManager* instance;
    // Index of the next promotion, shared by the dialog and the list-driven picture widget.
    static int seq_CrossPromo;

    // --- Settings (scene document) ---------------------------------------------------------
    // The records' resource paths, in display order; read into crossPromos when created.
    std::vector<std::string> cards;
    // Store page of a game: this prefix followed directly by its package id.
    std::string storeLinkPrefix = kDefaultStoreLinkPrefix;
    eng::Ref<eng::GameObject> bannerAdObject, nativeAdObject;  // kept, not used

    // The promotions in display order; an entry is null when its record is absent (a card
    // that could not be read, or was removed).
    std::vector<eng::Ref<CrossPromoCreater>> crossPromos;
    // The dialog on screen, or null.
    eng::Ref<eng::GameObject> CPObbject;
    eng::GameObject* CPObbject1() const { return CPObbject.get(); }

    void Awake() override;
    void OnDestroy() override;

    // --- Requests --------------------------------------------------------------------------
    void ShowCrossPromotion(bool isRewarded) { ShowCrossPromo(isRewarded); }
    // Shows the promotion at seq_CrossPromo in a dialog, then advances the index; nothing
    // while a dialog is on screen or with no promotions.
    void ShowCrossPromo(bool isRewarded);
    void DestroyCrossPromotion();
    // Appends every record under "Cross Promotions/Cards", in file name order.
    void FetchCrossPromos();
    const std::vector<eng::Ref<CrossPromoCreater>>& GetCrossPromotions() const {
        return crossPromos;
    }

    // The store link prefix of the live manager, or the default one.
    static std::string StoreLinkPrefix();

    static void Reflect(eng::TypeBuilder<CrossPromoManager>& t);
    static void ResetStatics();

private:
    // The record at a resource path as a hidden child of this object; null (logged) when it
    // cannot be read or holds no record.
    CrossPromoCreater* LoadCard(const std::string& path);
};
