#pragma once

// Registers the analytics layer's component types for documents.
void RegisterAnalyticsTypes();
// Puts every static of the analytics layer back to its initial value.
void ResetAnalyticsStatics();
