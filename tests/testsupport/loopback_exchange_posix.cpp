/*
 * Connects to a loopback TCP port, sends the whole request in one call and reads until the peer
 * closes. It gives nothing when connecting, sending or receiving fails.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "testsupport/loopback_http.h"

namespace testsupport {

std::optional<std::string> LoopbackExchange(int port, std::string_view request) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return std::nullopt;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    std::optional<std::string> reply;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
        // An empty reply still marks a connection that was made, even if nothing came back.
        reply.emplace();
        char buffer[4096];
        ssize_t received = 0;
        while ((received = recv(fd, buffer, sizeof buffer, 0)) > 0) reply->append(buffer, received);
        // A read error discards what had arrived, while a clean close, where recv returns 0, keeps
        // it.
        if (received < 0) reply.reset();
    }
    close(fd);
    return reply;
}

}  // namespace testsupport
