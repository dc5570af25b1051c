/*
 * Starts Winsock once per process and finds a loopback TCP port that is free at the moment of
 * asking.
 */
#include <winsock2.h>

#include "testsupport/free_port.h"
#include "testsupport/winsock_ready.h"

namespace testsupport {

bool WinsockReady() {
    // The lambda runs only on the first call, and later calls return its stored result.
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

int FreeLoopbackPort() {
    // The function gives 0 when Winsock could not start.
    if (!WinsockReady()) return 0;
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 in the zeroed address lets the system pick a free port, which getsockname reads back
    // before the socket closes.
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    closesocket(s);
    return ntohs(address.sin_port);
}

}  // namespace testsupport
