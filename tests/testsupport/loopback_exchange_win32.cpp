/*
 * Windows form of the loopback exchange. After making sure Winsock is started, it sends the
 * request in one call and collects everything until the peer closes, giving nothing on any
 * failure.
 */
#include <winsock2.h>

#include "testsupport/loopback_http.h"
#include "testsupport/winsock_ready.h"

namespace testsupport {

std::optional<std::string> LoopbackExchange(int port, std::string_view request) {
    if (!WinsockReady()) return std::nullopt;
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    if (s == INVALID_SOCKET) return std::nullopt;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    std::optional<std::string> reply;
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(s, request.data(), static_cast<int>(request.size()), 0) ==
            static_cast<int>(request.size())) {
        reply.emplace();
        char buffer[4096];
        int received = 0;
        while ((received = recv(s, buffer, sizeof buffer, 0)) > 0) reply->append(buffer, received);
        // SOCKET_ERROR is negative, so a failed read discards the partial reply.
        if (received < 0) reply.reset();
    }
    closesocket(s);
    return reply;
}

}  // namespace testsupport
