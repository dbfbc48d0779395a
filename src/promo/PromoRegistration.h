#pragma once

// Registers the cross-promotion and rating types for documents.
void RegisterPromoTypes();
// Puts every static of the promotion layer back to its initial value.
void ResetPromoStatics();
