#include "platform/services/CurlLibrary.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <mutex>
#include <string>
#include <utility>

#include "platform/core/Log.h"

namespace eng {
namespace {

// The library's functions once it is loaded. The definitions below name each function in
// parentheses: curl.h makes some of them macros (its type checks) in the files that call them.
struct CurlFunctions {
    decltype(&(curl_global_init)) globalInit = nullptr;
    decltype(&(curl_easy_init)) easyInit = nullptr;
    decltype(&(curl_easy_setopt)) easySetopt = nullptr;
    decltype(&(curl_easy_getinfo)) easyGetinfo = nullptr;
    decltype(&(curl_easy_reset)) easyReset = nullptr;
    decltype(&(curl_easy_cleanup)) easyCleanup = nullptr;
    decltype(&(curl_easy_strerror)) easyStrerror = nullptr;
    decltype(&(curl_slist_append)) slistAppend = nullptr;
    decltype(&(curl_slist_free_all)) slistFreeAll = nullptr;
    decltype(&(curl_multi_init)) multiInit = nullptr;
    decltype(&(curl_multi_add_handle)) multiAddHandle = nullptr;
    decltype(&(curl_multi_remove_handle)) multiRemoveHandle = nullptr;
    decltype(&(curl_multi_perform)) multiPerform = nullptr;
    decltype(&(curl_multi_info_read)) multiInfoRead = nullptr;
    decltype(&(curl_multi_poll)) multiPoll = nullptr;
    decltype(&(curl_multi_wakeup)) multiWakeup = nullptr;
    decltype(&(curl_multi_cleanup)) multiCleanup = nullptr;
};

struct CurlState {
    std::once_flag once;
    std::atomic<bool> loaded{false};
    std::atomic<bool> failed{false};  // tried, and `error` says why it did not load
    CurlFunctions functions;
    std::string error;
};

CurlState& TheCurlState() {
    static CurlState state;
    return state;
}

template <class F>
bool FindCurl(void* library, const char* name, F& function, std::string& error) {
    function = reinterpret_cast<F>(dlsym(library, name));
    if (!function && error.empty())
        error = std::string(CurlLibrary::kFile) + " has no function " + name;
    return function != nullptr;
}

// Says once why the library cannot be had; every call fails from now on.
void RefuseCurl(CurlState& state, std::string why) {
    state.error = std::move(why);
    Log::Error("The HTTP library cannot be loaded, no network request can be made: " + state.error);
    state.failed.store(true, std::memory_order_release);
}

void LoadCurl(CurlState& state) {
    // Kept open for the process's life: handles made by it may be in use anywhere.
    void* library = dlopen(CurlLibrary::kFile, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        RefuseCurl(state, why ? why : std::string("cannot open ") + CurlLibrary::kFile);
        return;
    }
    CurlFunctions f;
    std::string error;
    bool all = FindCurl(library, "curl_global_init", f.globalInit, error);
    all &= FindCurl(library, "curl_easy_init", f.easyInit, error);
    all &= FindCurl(library, "curl_easy_setopt", f.easySetopt, error);
    all &= FindCurl(library, "curl_easy_getinfo", f.easyGetinfo, error);
    all &= FindCurl(library, "curl_easy_reset", f.easyReset, error);
    all &= FindCurl(library, "curl_easy_cleanup", f.easyCleanup, error);
    all &= FindCurl(library, "curl_easy_strerror", f.easyStrerror, error);
    all &= FindCurl(library, "curl_slist_append", f.slistAppend, error);
    all &= FindCurl(library, "curl_slist_free_all", f.slistFreeAll, error);
    all &= FindCurl(library, "curl_multi_init", f.multiInit, error);
    all &= FindCurl(library, "curl_multi_add_handle", f.multiAddHandle, error);
    all &= FindCurl(library, "curl_multi_remove_handle", f.multiRemoveHandle, error);
    all &= FindCurl(library, "curl_multi_perform", f.multiPerform, error);
    all &= FindCurl(library, "curl_multi_info_read", f.multiInfoRead, error);
    all &= FindCurl(library, "curl_multi_poll", f.multiPoll, error);
    all &= FindCurl(library, "curl_multi_wakeup", f.multiWakeup, error);
    all &= FindCurl(library, "curl_multi_cleanup", f.multiCleanup, error);
    if (!all) {
        dlclose(library);
        RefuseCurl(state, error + " (libcurl 7.68 or later is needed)");
        return;
    }
    // Started here, once and from one thread, whoever calls first.
    if (const CURLcode code = f.globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        RefuseCurl(state, std::string("curl_global_init failed: ") + f.easyStrerror(code));
        return;
    }
    state.functions = f;
    state.loaded.store(true, std::memory_order_release);
}

// The loaded functions, loading them at the first call; null when the library cannot be had.
const CurlFunctions* CurlApi() {
    CurlState& state = TheCurlState();
    if (!state.loaded.load(std::memory_order_acquire))
        std::call_once(state.once, [&state] { LoadCurl(state); });
    return state.loaded.load(std::memory_order_acquire) ? &state.functions : nullptr;
}

}  // namespace

bool CurlLibrary::Load() {
    return CurlApi() != nullptr;
}

bool CurlLibrary::Loaded() {
    return TheCurlState().loaded.load(std::memory_order_acquire);
}

std::string CurlLibrary::Error() {
    const CurlState& state = TheCurlState();
    return state.failed.load(std::memory_order_acquire) ? state.error : std::string();
}

}  // namespace eng

extern "C" {

CURLcode(curl_global_init)(long flags) {
    const auto* f = eng::CurlApi();
    return f ? f->globalInit(flags) : CURLE_FAILED_INIT;
}

CURL*(curl_easy_init)(void) {
    const auto* f = eng::CurlApi();
    return f ? f->easyInit() : nullptr;
}

// The one value after the option is passed on as the type libcurl reads for that option's
// range (curl.h's CURLOPTTYPE_ values).
CURLcode(curl_easy_setopt)(CURL* curl, CURLoption option, ...) {
    const auto* f = eng::CurlApi();
    if (!f)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode code;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        code = f->easySetopt(curl, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        code = f->easySetopt(curl, option, va_arg(args, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        code = f->easySetopt(curl, option, va_arg(args, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        code = f->easySetopt(curl, option, va_arg(args, curl_off_t));
    else
        code = f->easySetopt(curl, option, va_arg(args, void*));
    va_end(args);
    return code;
}

// Every piece of information is written through the one pointer that follows.
CURLcode(curl_easy_getinfo)(CURL* curl, CURLINFO info, ...) {
    const auto* f = eng::CurlApi();
    if (!f)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    const CURLcode code = f->easyGetinfo(curl, info, va_arg(args, void*));
    va_end(args);
    return code;
}

void(curl_easy_reset)(CURL* curl) {
    if (const auto* f = eng::CurlApi())
        f->easyReset(curl);
}

void(curl_easy_cleanup)(CURL* curl) {
    if (const auto* f = eng::CurlApi())
        f->easyCleanup(curl);
}

const char*(curl_easy_strerror)(CURLcode code) {
    const auto* f = eng::CurlApi();
    return f ? f->easyStrerror(code) : "the HTTP library (libcurl) cannot be loaded";
}

struct curl_slist*(curl_slist_append)(struct curl_slist* list, const char* text) {
    const auto* f = eng::CurlApi();
    return f ? f->slistAppend(list, text) : nullptr;
}

void(curl_slist_free_all)(struct curl_slist* list) {
    if (const auto* f = eng::CurlApi())
        f->slistFreeAll(list);
}

CURLM*(curl_multi_init)(void) {
    const auto* f = eng::CurlApi();
    return f ? f->multiInit() : nullptr;
}

CURLMcode(curl_multi_add_handle)(CURLM* multi, CURL* curl) {
    const auto* f = eng::CurlApi();
    return f ? f->multiAddHandle(multi, curl) : CURLM_INTERNAL_ERROR;
}

CURLMcode(curl_multi_remove_handle)(CURLM* multi, CURL* curl) {
    const auto* f = eng::CurlApi();
    return f ? f->multiRemoveHandle(multi, curl) : CURLM_INTERNAL_ERROR;
}

CURLMcode(curl_multi_perform)(CURLM* multi, int* running) {
    if (const auto* f = eng::CurlApi())
        return f->multiPerform(multi, running);
    if (running)
        *running = 0;
    return CURLM_INTERNAL_ERROR;
}

CURLMsg*(curl_multi_info_read)(CURLM* multi, int* left) {
    if (const auto* f = eng::CurlApi())
        return f->multiInfoRead(multi, left);
    if (left)
        *left = 0;
    return nullptr;
}

CURLMcode(curl_multi_poll)(CURLM* multi, struct curl_waitfd extra[], unsigned int extraCount,
                           int timeoutMs, int* ready) {
    if (const auto* f = eng::CurlApi())
        return f->multiPoll(multi, extra, extraCount, timeoutMs, ready);
    if (ready)
        *ready = 0;
    return CURLM_INTERNAL_ERROR;
}

CURLMcode(curl_multi_wakeup)(CURLM* multi) {
    const auto* f = eng::CurlApi();
    return f ? f->multiWakeup(multi) : CURLM_INTERNAL_ERROR;
}

CURLMcode(curl_multi_cleanup)(CURLM* multi) {
    const auto* f = eng::CurlApi();
    return f ? f->multiCleanup(multi) : CURLM_INTERNAL_ERROR;
}

}  // extern "C"
