#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

// Sends `request` over a new TCP connection to 127.0.0.1:port and returns all
// the peer sent until it closed the connection; nothing when no connection
// could be made or it failed.
std::optional<std::string> LoopbackExchange(int port, std::string_view request);

struct HttpAnswer {
    int status = 0;
    std::string body;
};

// One plain HTTP/1.0 GET of `target` ("/path?query") from 127.0.0.1:port;
// nothing when no answer came.
std::optional<HttpAnswer> LoopbackGet(int port, std::string_view target);

}  // namespace testsupport
