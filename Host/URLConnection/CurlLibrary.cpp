#include "Host/URLConnection/CurlLibrary.h"

#include <dlfcn.h>

#include <cassert>
#include <mutex>

namespace
{
struct CurlLoadState
{
    std::mutex lock;
    std::string name;
    bool tried = false;
    bool loaded = false;
    CurlFunctions functions{};
    std::string error;
};

CurlLoadState& State()
{
    static CurlLoadState state;
    return state;
}

template <class Function>
bool Resolve(void* library, const char* symbol, Function& out, std::string& missing)
{
    out = reinterpret_cast<Function>(dlsym(library, symbol));
    if (out == nullptr && missing.empty())
        missing = symbol;
    return out != nullptr;
}

bool Load(const std::string& name, CurlFunctions& functions, std::string& error)
{
    const std::string what = "the download library " + name;
    // Never closed: curl's global state lives as long as the process.
    void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        const char* reason = dlerror();
        error = what + " cannot be loaded: " + (reason != nullptr ? reason : "unknown reason");
        return false;
    }
    std::string missing;
    Resolve(library, "curl_global_init", functions.global_init, missing);
    Resolve(library, "curl_global_cleanup", functions.global_cleanup, missing);
    Resolve(library, "curl_easy_init", functions.easy_init, missing);
    Resolve(library, "curl_easy_setopt", functions.easy_setopt, missing);
    Resolve(library, "curl_easy_getinfo", functions.easy_getinfo, missing);
    Resolve(library, "curl_easy_cleanup", functions.easy_cleanup, missing);
    Resolve(library, "curl_easy_strerror", functions.easy_strerror, missing);
    Resolve(library, "curl_multi_init", functions.multi_init, missing);
    Resolve(library, "curl_multi_add_handle", functions.multi_add_handle, missing);
    Resolve(library, "curl_multi_remove_handle", functions.multi_remove_handle, missing);
    Resolve(library, "curl_multi_perform", functions.multi_perform, missing);
    Resolve(library, "curl_multi_poll", functions.multi_poll, missing);
    Resolve(library, "curl_multi_info_read", functions.multi_info_read, missing);
    Resolve(library, "curl_multi_cleanup", functions.multi_cleanup, missing);
    Resolve(library, "curl_share_init", functions.share_init, missing);
    Resolve(library, "curl_share_setopt", functions.share_setopt, missing);
    Resolve(library, "curl_share_cleanup", functions.share_cleanup, missing);
    Resolve(library, "curl_slist_append", functions.slist_append, missing);
    Resolve(library, "curl_slist_free_all", functions.slist_free_all, missing);
    Resolve(library, "curl_url", functions.url, missing);
    Resolve(library, "curl_url_set", functions.url_set, missing);
    Resolve(library, "curl_url_get", functions.url_get, missing);
    Resolve(library, "curl_url_cleanup", functions.url_cleanup, missing);
    Resolve(library, "curl_free", functions.free, missing);
    if (!missing.empty())
    {
        error = what + " has no " + missing;
        return false;
    }
    return true;
}
} // namespace

const CurlFunctions* GetCurl(std::string& error)
{
    CurlLoadState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    if (!state.tried)
    {
        state.tried = true;
        state.loaded = Load(state.name.empty() ? kCurlLibraryName : state.name, state.functions, state.error);
    }
    if (!state.loaded)
    {
        error = state.error;
        return nullptr;
    }
    return &state.functions;
}

void SetCurlLibraryName(const std::string& name)
{
    CurlLoadState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    state.name = name;
    state.tried = false;
    state.loaded = false;
    state.error.clear();
}

const CurlFunctions& LoadedCurl()
{
    CurlLoadState& state = State();
    // Set once by the first load that succeeded and never cleared.
    assert(state.functions.easy_init != nullptr);
    return state.functions;
}
