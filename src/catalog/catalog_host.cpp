/*
 * Decides the catalogue server's address and builds the catalogue's URLs from it.
 * CurrentCatalogAddress reads config\qvx.ini on every call and falls back to the test host or the
 * build's host through BaseAddress only when neither HOST nor PORT is set there. Each host text
 * goes through ParseHostText, which strips an optional scheme and one trailing slash, splits off a
 * port and checks the host's characters; SettingsAddress then merges a separate PORT. A refusal
 * comes back as a CatalogAddressError that CatalogAddressErrorText turns into the user's message.
 * testHost is the one shared state, guarded by hostMutex.
 */
#include "catalog/catalog_host.h"

#include <algorithm>
#include <mutex>

#include "platform/decimal.h"
#include "platform/profile.h"
#include "support/message_box.h"
#include "support/module_folder.h"

// The build's catalogue: a host text as [CATALOG] HOST takes it, and a port
// (empty: the scheme's own).
#ifndef QVX_CATALOG_HOST
#define QVX_CATALOG_HOST "127.0.0.1"
#endif
#ifndef QVX_CATALOG_PORT
#define QVX_CATALOG_PORT ""
#endif

namespace catalog {
namespace {

// The buffer size passed to ReadProfileString for both HOST and PORT.
constexpr std::size_t kSettingBuffer = 260;

// Guards testHost, which SetCatalogHostForTesting writes and BaseAddress copies out, so the parse
// runs outside the lock.
std::mutex hostMutex;
std::string testHost;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return p == (t >= 'A' && t <= 'Z' ? static_cast<char>(t - 'A' + 'a') : t);
           });
}

bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

// The host must be non-empty, at most 253 bytes, must not begin with '-' or '.', and may hold only
// the characters IsHostCharacter allows.
bool IsHostName(std::string_view host) {
    return !host.empty() && host.size() <= 253 && host.front() != '-' && host.front() != '.' &&
           std::all_of(host.begin(), host.end(), IsHostCharacter);
}

std::optional<std::uint16_t> ParsePort(std::string_view text) {
    // A zero port is refused here, besides whatever ParseDecimal refuses, so port 0 never reaches
    // an address.
    const std::optional<int> port = platform::ParseDecimal(text, 65535);
    if (!port || *port == 0) return std::nullopt;
    return static_cast<std::uint16_t>(*port);
}

std::uint16_t DefaultPort(bool https) { return https ? 443 : 80; }

// The build's host text, its port attached.
std::string BuiltInHostText() {
    std::string text = QVX_CATALOG_HOST;
    const std::string port = QVX_CATALOG_PORT;
    if (!port.empty()) text += ":" + port;
    return text;
}

// The host in place of [CATALOG]: the test's, else the build's.
CatalogAddressResult BaseAddress() {
    std::string text;
    {
        std::lock_guard lock(hostMutex);
        text = testHost;
    }
    // An empty test host means none was set, so the build's text is used.
    if (text.empty()) text = BuiltInHostText();
    if (std::optional<CatalogAddress> address = ParseCatalogHost(text)) return {address, {}};
    return {std::nullopt, {CatalogAddressError::Kind::BadBuiltInHost, text}};
}

// A host text read: the address, and whether the text named its port.
struct HostText {
    CatalogAddress address;
    bool namesPort = false;
};

std::optional<HostText> ParseHostText(std::string_view text) {
    HostText parsed;
    CatalogAddress& address = parsed.address;
    if (StartsWithNoCase(text, "https://")) {
        address.https = true;
        text.remove_prefix(8);
    } else if (StartsWithNoCase(text, "http://")) {
        text.remove_prefix(7);
    }
    // Only one trailing slash is removed; in "host//" the second one stays and IsHostName refuses
    // it.
    if (!text.empty() && text.back() == '/') text.remove_suffix(1);
    // The default is set first, so a text without ':' keeps 80 or 443 by its scheme.
    address.port = DefaultPort(address.https);
    // The first colon splits the text, and everything after it goes to ParsePort as one port text.
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        const std::optional<std::uint16_t> port = ParsePort(text.substr(colon + 1));
        if (!port) return std::nullopt;
        address.port = *port;
        parsed.namesPort = true;
        text = text.substr(0, colon);
    }
    if (!IsHostName(text)) return std::nullopt;
    address.host = std::string(text);
    return parsed;
}

CatalogAddressResult Refused(CatalogAddressError::Kind kind, std::string value) {
    return {std::nullopt, {kind, std::move(value)}};
}

// [CATALOG] HOST and PORT, both set or HOST alone.
CatalogAddressResult SettingsAddress(const std::string& hostText, const std::string& portText) {
    // Checks run host, then PORT, then doubling, so a HOST naming its own port together with an
    // unusable PORT is reported as BadPort, not PortTwice.
    std::optional<HostText> host = ParseHostText(hostText);
    if (!host) return Refused(CatalogAddressError::Kind::BadHost, hostText);
    if (portText.empty()) return {host->address, {}};
    const std::optional<std::uint16_t> port = ParsePort(portText);
    if (!port) return Refused(CatalogAddressError::Kind::BadPort, portText);
    if (host->namesPort) return Refused(CatalogAddressError::Kind::PortTwice, hostText);
    host->address.port = *port;
    return {host->address, {}};
}

}  // namespace

std::string CatalogAddress::Origin() const {
    std::string origin = (https ? "https://" : "http://") + host;
    if (port != DefaultPort(https)) origin += ":" + std::to_string(port);
    return origin;
}

std::optional<CatalogAddress> ParseCatalogHost(std::string_view text) {
    const std::optional<HostText> parsed = ParseHostText(text);
    if (!parsed) return std::nullopt;
    return parsed->address;
}

std::string CatalogAddressErrorText(const CatalogAddressError& error) {
    const std::string quoted = "“" + error.value + "”";
    switch (error.kind) {
        case CatalogAddressError::Kind::BadHost:
            return "config\\qvx.ini 中 [CATALOG] 的 HOST 设置无法使用：" + quoted +
                   "。\r\n请填写插件目录服务器的名称或地址，前面可加 https:// 或 http://，"
                   "例如 https://catalogue.example.com。";
        case CatalogAddressError::Kind::BadPort:
            return "config\\qvx.ini 中 [CATALOG] 的 PORT 设置无法使用：" + quoted +
                   "。\r\n请填写1到65535之间的端口号，或者不填（http 用 80，https 用 443）。";
        case CatalogAddressError::Kind::PortWithoutHost:
            return "config\\qvx.ini 中 [CATALOG] 设置了 PORT（" + quoted +
                   "），却没有设置 HOST。\r\n请同时填写 HOST，或者删除 PORT。";
        case CatalogAddressError::Kind::PortTwice:
            return "config\\qvx.ini 中 [CATALOG] 的 HOST（" + quoted +
                   "）已含有端口，PORT 又设置了一个。\r\n请只在一处填写端口。";
        case CatalogAddressError::Kind::BadBuiltInHost:
            return "本程序内置的插件目录服务器地址无法使用：" + quoted +
                   "。\r\n请在 config\\qvx.ini 的 [CATALOG] 中用 HOST 指定服务器。";
    }
    // Reached only for a kind value outside the enumeration, which gives an empty text.
    return {};
}

CatalogAddressResult CurrentCatalogAddress() {
    const std::string ini = support::GetModuleFolder() + "config\\qvx.ini";
    using platform::profile::ReadProfileString;
    const std::string host = ReadProfileString(ini, "CATALOG", "HOST", "", kSettingBuffer);
    const std::string port = ReadProfileString(ini, "CATALOG", "PORT", "", kSettingBuffer);
    // When HOST is set it decides the address. PORT alone is an error, not a port for the built-in
    // host, and only with both empty do the test or build hosts apply.
    if (!host.empty()) return SettingsAddress(host, port);
    if (!port.empty()) return Refused(CatalogAddressError::Kind::PortWithoutHost, port);
    return BaseAddress();
}

std::optional<CatalogAddress> CurrentCatalogAddressOrTell() {
    CatalogAddressResult result = CurrentCatalogAddress();
    // Shown on each call that finds no address, since the ini is read anew every time.
    if (!result.address) support::ShowMessage(CatalogAddressErrorText(result.error));
    return result.address;
}

std::string ApiUrl(const CatalogAddress& address) { return address.Origin() + "/api/"; }

std::string GroupPageUrl(const CatalogAddress& address, int qunId) {
    return address.Origin() + "/api/exhibition.php?qun_id=" + std::to_string(qunId);
}

std::string PluginPageUrl(const CatalogAddress& address, int pluginId) {
    return address.Origin() + "/api/exhibition.php?plugin_id=" + std::to_string(pluginId);
}

std::string SiteUrl(const CatalogAddress& address) { return address.Origin() + "/"; }

void SetCatalogHostForTesting(std::string host) {
    std::lock_guard lock(hostMutex);
    testHost = std::move(host);
}

}  // namespace catalog
