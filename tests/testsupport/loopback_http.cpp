/*
 * Builds an HTTP/1.0 GET with Connection: close, so the server ends the connection after one
 * answer and the reply runs to that close. It then takes the status code and the body from the raw
 * reply.
 */
#include "testsupport/loopback_http.h"

#include <cstdlib>

namespace testsupport {

std::optional<HttpAnswer> LoopbackGet(int port, std::string_view target) {
    const std::string request = "GET " + std::string(target) +
                                " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                "\r\nConnection: close\r\n\r\n";
    const std::optional<std::string> reply = LoopbackExchange(port, request);
    // "HTTP/1.x NNN reason", headers, an empty line, the body up to the close.
    constexpr std::string_view kVersion = "HTTP/1.";
    const std::size_t headersEnd = reply ? reply->find("\r\n\r\n") : std::string::npos;
    if (headersEnd == std::string::npos || reply->compare(0, kVersion.size(), kVersion) != 0 ||
        reply->size() < kVersion.size() + 5)
        return std::nullopt;
    HttpAnswer answer;
    // Reading starts after the minor digit and the space. For HTTP/1.1 404 Not Found, atoi reads
    // from offset 9 and gives 404.
    answer.status = std::atoi(reply->c_str() + kVersion.size() + 2);
    answer.body = reply->substr(headersEnd + 4);
    return answer;
}

}  // namespace testsupport
