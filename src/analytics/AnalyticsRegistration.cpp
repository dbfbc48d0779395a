#include "analytics/AnalyticsRegistration.h"

void RegisterAnalyticsTypes() {}

void ResetAnalyticsStatics() {}
