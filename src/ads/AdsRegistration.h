#pragma once

// Registers the advertisement framework's component types for documents.
void RegisterAdsTypes();
// Puts every static of the advertisement framework back to its initial value.
void ResetAdsStatics();
