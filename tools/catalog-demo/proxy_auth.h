#pragma once

#include <string>
#include <string_view>

// The demo catalogue acting as a proxy that wants Basic authentication, as a
// real one does: requests in proxy form must name the proxy's user and password.
namespace catalogdemo {

// Whether a request target is in proxy form ("http://host/api/..."), i.e. the
// request came to this server as a proxy.
bool IsProxyForm(std::string_view target);

// Whether a Proxy-Authorization header value gives `credentials`
// ("user:password") in the Basic scheme.
bool GivesBasicCredentials(std::string_view header, std::string_view credentials);

// The Proxy-Authenticate header value of a refusal.
std::string BasicChallenge();

}  // namespace catalogdemo
