#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/http.h"

// What every request to the catalogue server shares: the three request headers
// and the proxy of `config\qvx.ini`. Used by QvHttpClient and the download.
namespace catalog {

// The request headers, in their order.
std::vector<std::string> CatalogRequestHeaders();

// The "PROXY" section of `config\qvx.ini` in the module folder. A missing file
// or key reads as empty.
struct ProxySettings {
    std::string addr;  // up to 259 characters
    std::string port;  // up to 259 characters
    std::string user;  // up to credentialLength - 1 characters
    std::string pass;
};

// `credentialBuffer`: the buffer size for USER and PASS (64 for catalogue
// requests, 260 for the download).
ProxySettings ReadProxySettings(std::size_t credentialBuffer);

// A proxy is used only when both ADDR and PORT are set.
bool UsesProxy(const ProxySettings& settings);

// The proxy to hand to the request. False, after telling the user with the
// matching message ("代理服务器或端口设置错误", "代理用户名称设置错误",
// "代理用户密码设置错误"), when a setting cannot be used: a proxy text
// "ADDR:PORT" of 260 bytes or more or with blanks or control characters, or a
// user name or password with control characters.
bool MakeProxy(const ProxySettings& settings, std::optional<platform::http::Proxy>& proxy);

}  // namespace catalog
