/*
 * Registers the promotion record's fields by name so that a card document can fill them. The
 * strings are the keys used in the cards, so a renamed member must keep its string or existing
 * cards would no longer set it.
 */
#include "promo/CrossPromoCreater.h"

#include "platform/scene/TypeRegistry.h"

void CrossPromoCreater::Reflect(eng::TypeBuilder<CrossPromoCreater>& t) {
    t.Field("sprite_Icon", &CrossPromoCreater::sprite_Icon)
        .Field("sprite_Icon_IOS", &CrossPromoCreater::sprite_Icon_IOS)
        .Field("sprite_BG", &CrossPromoCreater::sprite_BG)
        .Field("sprite_Promo", &CrossPromoCreater::sprite_Promo)
        .Field("game_Title", &CrossPromoCreater::game_Title)
        .Field("game_Discription", &CrossPromoCreater::game_Discription)
        .Field("bundle_Id", &CrossPromoCreater::bundle_Id)
        .Field("ios_GameID", &CrossPromoCreater::ios_GameID)
        .Field("ratings_Android", &CrossPromoCreater::ratings_Android)
        .Field("ratings_IOS", &CrossPromoCreater::ratings_IOS)
        .Field("isRewarded", &CrossPromoCreater::isRewarded);
}
