#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/http.h"

namespace catalog {

// What the user is told when the secure connection to the catalogue's server
// failed (platform::http::IsSecureConnectionError: its certificate refused, or
// no secure channel): the server, the problem and its error number, for example
// "无法与插件目录服务器 localhost:8443 建立安全连接：服务器证书上的名称与所连接的
// 服务器名称不符。\r\n为安全起见，连接已中止（错误 12038）。". Nothing for
// any other failure, which keeps its own message.
std::optional<std::string> SecureConnectionFailureText(const platform::http::UrlParts& server,
                                                       std::uint32_t error);

}  // namespace catalog
