#pragma once

namespace eng {

class PreferenceStore;

// Groups the writes of one player action on a store: they commit together when the
// outermost scope ends normally, or not at all when it ends by an exception. Reads inside
// the scope see its writes. Scopes nest; an inner one joins the outer. Without a store (the
// run's store, when none is named) the scope does nothing.
class PrefsTransaction {
public:
    PrefsTransaction();  // on the run's store (PlayerPrefs)
    explicit PrefsTransaction(PreferenceStore* store);
    ~PrefsTransaction();

    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

private:
    PreferenceStore* store_;
    int uncaught_;
};

}  // namespace eng
