/*
 * Forwards static calls to one process-wide store pointer, which SetStore installs. Until a store
 * is set, or after it is set to null, each getter hands back the caller's default and each write
 * does nothing.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <atomic>

#include "platform/prefs/PreferenceStore.h"

namespace eng {
namespace {
// The pointer is borrowed: nothing here deletes the store, so whoever sets it must keep it alive
// until another store or null takes its place.
std::atomic<PreferenceStore*> g_store{nullptr};
}

void PlayerPrefs::SetStore(PreferenceStore* store) {
    g_store = store;
}
PreferenceStore* PlayerPrefs::Store() {
    return g_store;
}

int PlayerPrefs::GetInt(const std::string& k, int d) {
    return g_store ? g_store.load()->GetInt(k, d) : d;
}
float PlayerPrefs::GetFloat(const std::string& k, float d) {
    return g_store ? g_store.load()->GetFloat(k, d) : d;
}
std::string PlayerPrefs::GetString(const std::string& k, const std::string& d) {
    return g_store ? g_store.load()->GetString(k, d) : d;
}
void PlayerPrefs::SetInt(const std::string& k, int v) {
    if (g_store)
        g_store.load()->SetInt(k, v);
}
void PlayerPrefs::SetFloat(const std::string& k, float v) {
    if (g_store)
        g_store.load()->SetFloat(k, v);
}
void PlayerPrefs::SetString(const std::string& k, const std::string& v) {
    if (g_store)
        g_store.load()->SetString(k, v);
}
bool PlayerPrefs::HasKey(const std::string& k) {
    // Without a store every key counts as absent.
    return g_store && g_store.load()->HasKey(k);
}
void PlayerPrefs::Save() {
    if (g_store)
        g_store.load()->Save();
}

}  // namespace eng
