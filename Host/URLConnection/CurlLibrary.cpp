/*
 * Loads libcurl at run time and hands out one process-wide table of its functions. GetCurl loads
 * on demand through Load, which opens the library and fills the table by symbol name. LoadedCurl
 * only reads the table, so a successful GetCurl has to come first.
 */
#include "Host/URLConnection/CurlLibrary.h"

#include "Runtime/core/utilities/DynamicLibrary.h"

#include <cassert>

namespace
{
DynamicLibraryLoad<CurlFunctions>& State()
{
    // A function-local static is built on first use, and C++ makes that construction thread-safe.
    // The three public functions below all work on this one object.
    static DynamicLibraryLoad<CurlFunctions> state;
    return state;
}

bool Load(const std::string& name, CurlFunctions& functions, std::string& error)
{
    const std::string what = "the download library " + name;
    // Never closed: curl's global state lives as long as the process.
    void* library = OpenDynamicLibrary(name, what, error);
    if (library == nullptr)
        return false;
    // Each symbol is looked up by its exported name into the field of the matching type. The
    // verdict comes from AllFound at the end, so a new field in the table needs its own line here.
    DynamicSymbols symbols(library);
    symbols.Resolve(functions.global_init, "curl_global_init");
    symbols.Resolve(functions.global_cleanup, "curl_global_cleanup");
    symbols.Resolve(functions.easy_init, "curl_easy_init");
    symbols.Resolve(functions.easy_setopt, "curl_easy_setopt");
    symbols.Resolve(functions.easy_getinfo, "curl_easy_getinfo");
    symbols.Resolve(functions.easy_cleanup, "curl_easy_cleanup");
    symbols.Resolve(functions.easy_strerror, "curl_easy_strerror");
    symbols.Resolve(functions.multi_init, "curl_multi_init");
    symbols.Resolve(functions.multi_add_handle, "curl_multi_add_handle");
    symbols.Resolve(functions.multi_remove_handle, "curl_multi_remove_handle");
    symbols.Resolve(functions.multi_perform, "curl_multi_perform");
    symbols.Resolve(functions.multi_poll, "curl_multi_poll");
    symbols.Resolve(functions.multi_info_read, "curl_multi_info_read");
    symbols.Resolve(functions.multi_cleanup, "curl_multi_cleanup");
    symbols.Resolve(functions.share_init, "curl_share_init");
    symbols.Resolve(functions.share_setopt, "curl_share_setopt");
    symbols.Resolve(functions.share_cleanup, "curl_share_cleanup");
    symbols.Resolve(functions.slist_append, "curl_slist_append");
    symbols.Resolve(functions.slist_free_all, "curl_slist_free_all");
    symbols.Resolve(functions.url, "curl_url");
    symbols.Resolve(functions.url_set, "curl_url_set");
    symbols.Resolve(functions.url_get, "curl_url_get");
    symbols.Resolve(functions.url_cleanup, "curl_url_cleanup");
    symbols.Resolve(functions.free, "curl_free");
    return symbols.AllFound(what, error);
}
} // namespace

const CurlFunctions* GetCurl(std::string& error)
{
    return State().Get(kCurlLibraryName, &Load, error);
}

void SetCurlLibraryName(const std::string& name)
{
    State().Reset(name);
}

const CurlFunctions& LoadedCurl()
{
    // A caller that has not seen GetCurl succeed stops at the assert in debug builds.
    const CurlFunctions& functions = State().Loaded();
    // Set once by the first load that succeeded and never cleared.
    assert(functions.easy_init != nullptr);
    return functions;
}
