#include "promo/PromoRegistration.h"

void RegisterPromoTypes() {}

void ResetPromoStatics() {}
