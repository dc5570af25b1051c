/*
 * Turns a failed request's error number into the user's message only for secure-connection errors,
 * naming host, port, the platform's error text and the number.
 */
#include "catalog/secure_connection.h"

namespace catalog {

std::optional<std::string> SecureConnectionFailureText(const platform::http::UrlParts& server,
                                                       std::uint32_t error) {
    if (!platform::http::IsSecureConnectionError(error)) return std::nullopt;
    return "无法与插件目录服务器 " + server.host + ":" + std::to_string(server.port) +
           " 建立安全连接：" + platform::http::ErrorText(error) +
           "。\r\n为安全起见，连接已中止（错误 " + std::to_string(error) + "）。";
}

}  // namespace catalog
