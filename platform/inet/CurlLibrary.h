#pragma once

#include <curl/curl.h>

namespace platform::inet {

// The libcurl functions that the URL reader calls, each named as in libcurl without "curl_".
#define PLATFORM_CURL_FUNCTIONS(X)                                                                                     \
    X(global_init)                                                                                                     \
    X(easy_init)                                                                                                       \
    X(easy_cleanup)                                                                                                    \
    X(easy_setopt)                                                                                                     \
    X(easy_getinfo)                                                                                                    \
    X(multi_init)                                                                                                      \
    X(multi_cleanup)                                                                                                   \
    X(multi_add_handle)                                                                                                \
    X(multi_remove_handle)                                                                                             \
    X(multi_perform)                                                                                                   \
    X(multi_info_read)                                                                                                 \
    X(multi_poll)                                                                                                      \
    X(slist_append)                                                                                                    \
    X(slist_free_all)

struct CurlFunctions {
#define PLATFORM_CURL_POINTER(name) decltype(&::curl_##name) name = nullptr;
    PLATFORM_CURL_FUNCTIONS(PLATFORM_CURL_POINTER)
#undef PLATFORM_CURL_POINTER
};

// The system's libcurl, loaded and initialised at the first call rather than linked, so that a
// program that reads no URL never loads it nor the many libraries it needs. Null when libcurl
// cannot be loaded or lacks one of the functions.
const CurlFunctions* Curl();

} // namespace platform::inet
