/*
 * Builds what catalogue requests share: three fixed request headers, and a proxy made from the
 * PROXY section of the module folder's ini file. ReadProxySettings reads the four keys. MakeProxy
 * then checks them and fills the proxy only when ADDR and PORT are both set; otherwise it leaves
 * the proxy empty and still succeeds.
 */
#include "catalog/request_setup.h"

#include <algorithm>

#include "platform/profile.h"
#include "support/message_box.h"
#include "support/module_folder.h"

namespace catalog {
namespace {

constexpr std::size_t kProxyBuffer = 260;

// Control means bytes below 0x20 and 0x7F; bytes of 0x80 and above, as in GBK text, pass.
bool HasControlCharacters(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

}  // namespace

std::vector<std::string> CatalogRequestHeaders() {
    return {"Content-Type: application/x-www-form-urlencoded;charset=UTF-8", "Accept: */*",
            "User-Agent: Mozilla/5.0 QuorvexHTTPClient/1.0.0.5(x86)"};
}

ProxySettings ReadProxySettings(std::size_t credentialBuffer) {
    const std::string ini = support::GetModuleFolder() + "config\\qvx.ini";
    using platform::profile::ReadProfileString;
    return {ReadProfileString(ini, "PROXY", "ADDR", "", kProxyBuffer),
            ReadProfileString(ini, "PROXY", "PORT", "", kProxyBuffer),
            ReadProfileString(ini, "PROXY", "USER", "", credentialBuffer),
            ReadProfileString(ini, "PROXY", "PASS", "", credentialBuffer)};
}

bool UsesProxy(const ProxySettings& settings) {
    return !settings.addr.empty() && !settings.port.empty();
}

bool MakeProxy(const ProxySettings& settings, std::optional<platform::http::Proxy>& proxy) {
    // Cleared first, so an unset or refused proxy never leaves an earlier one in place.
    proxy.reset();
    if (!UsesProxy(settings)) return true;
    const std::string server = settings.addr + ":" + settings.port;
    // Example: a 250-byte address, ':' and a 9-byte port join to 260 bytes and are refused.
    if (server.size() >= kProxyBuffer || HasControlCharacters(server) ||
        server.find(' ') != std::string::npos) {
        support::ShowMessage("代理服务器或端口设置错误");
        return false;
    }
    if (HasControlCharacters(settings.user)) {
        support::ShowMessage("代理用户名称设置错误");
        return false;
    }
    if (HasControlCharacters(settings.pass)) {
        support::ShowMessage("代理用户密码设置错误");
        return false;
    }
    proxy = platform::http::Proxy{server, settings.user, settings.pass};
    return true;
}

}  // namespace catalog
