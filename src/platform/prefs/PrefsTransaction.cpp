/*
 * Opens a write group on construction and ends it on destruction, keeping the store pointer so
 * that both calls reach the same store even if PlayerPrefs is given another meanwhile.
 */
#include "platform/prefs/PrefsTransaction.h"

#include <exception>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"

namespace eng {

PrefsTransaction::PrefsTransaction() : PrefsTransaction(PlayerPrefs::Store()) {}

PrefsTransaction::PrefsTransaction(PreferenceStore* store)
    : store_(store), uncaught_(std::uncaught_exceptions()) {
    if (store_)
        store_->BeginGroup();
}

PrefsTransaction::~PrefsTransaction() {
    if (!store_)
        return;
    // Comparing counts, not testing for any exception, lets a scope created during unwinding still
    // commit: it starts at 1 and ends at 1. Only an exception that arose within the scope raises
    // the count.
    if (std::uncaught_exceptions() > uncaught_)
        store_->AbandonGroup();
    else
        store_->CommitGroup();
}

}  // namespace eng
