/*
 * Binds libcurl at run time into a table of function pointers, all or nothing: one missing symbol
 * or a failed global initialisation makes Curl return null. The outcome is kept for the life of
 * the program, so a failure is not retried.
 */
#include "platform/inet/CurlLibrary.h"

#include "platform/dynlib/DynamicLibrary.h"

namespace platform::inet {

namespace {

// The version of libcurl's interface that the headers describe.
constexpr const char* kCurlSoname = "libcurl.so.4";

} // namespace

const CurlFunctions* Curl()
{
    // Static because the table's pointers can be called only while the library stays loaded.
    static DynamicLibrary library;
    static const CurlFunctions* const functions = []() -> const CurlFunctions* {
        static CurlFunctions table;
        if (!library.OpenSystem(kCurlSoname))
            return nullptr;
        bool complete = true;
#define PLATFORM_CURL_BIND(name)                                                                                       \
    table.name = reinterpret_cast<decltype(table.name)>(library.Symbol("curl_" #name));                                \
    complete = complete && table.name != nullptr;
        PLATFORM_CURL_FUNCTIONS(PLATFORM_CURL_BIND)
#undef PLATFORM_CURL_BIND
        if (!complete || table.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return nullptr;
        return &table;
    }();
    return functions;
}

} // namespace platform::inet
