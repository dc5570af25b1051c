#include <winsock2.h>

#include "platform/network.h"

namespace platform {

bool InitializeNetwork() {
    static const bool ready = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return ready;
}

}  // namespace platform
