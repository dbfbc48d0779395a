#pragma once

#include <string>

#include "platform/core/Component.h"

// One promotion of another of the studio's games: a data record supplied with the build
// under "Cross Promotions/Cards". Pictures are resource paths of picture files.
class CrossPromoCreater : public eng::Component {
public:
    std::string sprite_Icon;
    std::string sprite_Icon_IOS;  // the other platform's icon; not shown here
    std::string sprite_BG;        // optional dialog background
    std::string sprite_Promo;     // artwork, widget picture, background when sprite_BG is empty
    std::string game_Title;
    std::string game_Discription;
    std::string bundle_Id;   // package id: the store page, and whether it is installed
    std::string ios_GameID;  // the other platform's store id; copied, never opened
    float ratings_Android = 0.0f;
    float ratings_IOS = 0.0f;
    bool isRewarded = false;  // overwritten by each dialog that shows the record

    static void Reflect(eng::TypeBuilder<CrossPromoCreater>& t);
};
