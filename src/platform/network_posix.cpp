/*
 * Initializes libcurl once per process; later calls return the first call's result.
 */
#include "platform/network.h"

#include <curl/curl.h>

namespace platform {

bool InitializeNetwork() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

}  // namespace platform
