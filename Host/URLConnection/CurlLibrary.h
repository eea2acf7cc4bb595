#pragma once
// libcurl, loaded with dlopen on the first connection rather than linked: a
// program that never downloads maps none of curl's TLS, Kerberos and LDAP
// libraries. The table holds the few curl functions the connections call,
// typed from curl's own declarations.

#include <curl/curl.h>

#include <string>

struct CurlFunctions
{
    decltype(&curl_global_init) global_init;
    decltype(&curl_global_cleanup) global_cleanup;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_share_init) share_init;
    decltype(&curl_share_setopt) share_setopt;
    decltype(&curl_share_cleanup) share_cleanup;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
    decltype(&curl_url) url;
    decltype(&curl_url_set) url_set;
    decltype(&curl_url_get) url_get;
    decltype(&curl_url_cleanup) url_cleanup;
    decltype(&curl_free) free;
};

/// The library's soname, found on the loader's usual path.
inline constexpr const char* kCurlLibraryName = "libcurl.so.4";

/// curl's functions, the library loaded on the first call (any thread); null
/// with the reason when it cannot be, and the same reason on every later call.
const CurlFunctions* GetCurl(std::string& error);
/// Where GetCurl looks from now on (tests point it at a missing library); an
/// empty name restores kCurlLibraryName. A library loaded before stays mapped.
void SetCurlLibraryName(const std::string& name);
/// The table of a load that succeeded before; only for code that runs after one.
const CurlFunctions& LoadedCurl();
