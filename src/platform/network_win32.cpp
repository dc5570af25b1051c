#include <winsock2.h>

#include "platform/network.h"

namespace platform {

bool InitializeNetwork() {
    static const bool ready = [] {
        // Windows Sockets 1.1, the version the tool asks the system for.
        WSADATA data{};
        return WSAStartup(MAKEWORD(1, 1), &data) == 0;
    }();
    return ready;
}

}  // namespace platform
