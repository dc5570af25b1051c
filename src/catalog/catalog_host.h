#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Where the catalogue server is. The one place that decides it: the host built
// in (QVX_CATALOG_HOST and QVX_CATALOG_PORT), unless `config\qvx.ini` in the
// module folder names another in its section "CATALOG" (a site running its own
// copy of the catalogue):
//
//   [CATALOG]
//   HOST=https://catalogue.example.com     a name or IPv4 address, "http://" or
//   PORT=8443                              "https://" in front (http without);
//                                          PORT optional: 80 for http, 443 for https
//
// The catalogue methods, the downloads, the information pages and the About
// box's link all go to the address in force. Settings that cannot be used are
// an error the user is told of, never a reason to fall back on the built-in host.
namespace catalog {

struct CatalogAddress {
    bool https = false;
    std::string host;  // a name or an IPv4 address
    std::uint16_t port = 80;

    // "http://host" or "https://host:8443": the scheme's own port left out.
    std::string Origin() const;

    bool operator==(const CatalogAddress&) const = default;
};

// "[http://|https://]host[:port][/]": the scheme in any letter case, the host
// of letters, digits, '-', '.' and '_'. Nothing for any other text.
std::optional<CatalogAddress> ParseCatalogHost(std::string_view text);

// Why no address could be decided.
struct CatalogAddressError {
    enum class Kind {
        BadHost,          // [CATALOG] HOST is no host (value: HOST)
        BadPort,          // [CATALOG] PORT is no port from 1 to 65535 (value: PORT)
        PortWithoutHost,  // [CATALOG] PORT without HOST (value: PORT)
        PortTwice,        // HOST names a port and PORT another (value: HOST)
        BadBuiltInHost,   // the build's host is none (value: the build's text)
    };
    Kind kind = Kind::BadHost;
    std::string value;  // the text refused, as read (GBK)
};

// What the user is told (GBK): the setting, the value refused, and what to write.
std::string CatalogAddressErrorText(const CatalogAddressError& error);

struct CatalogAddressResult {
    std::optional<CatalogAddress> address;  // nothing: see error
    CatalogAddressError error;
};

// The address in force, `config\qvx.ini` read anew on every call.
CatalogAddressResult CurrentCatalogAddress();

// The same address, or nothing after telling the user why (support::ShowMessage).
std::optional<CatalogAddress> CurrentCatalogAddressOrTell();

// Origin + "/api/": the address of every catalogue method.
std::string ApiUrl(const CatalogAddress& address);

// The information pages of a group and of a plug-in, shown in the web page
// window: ".../api/exhibition.php?qun_id=12" and "...?plugin_id=7".
std::string GroupPageUrl(const CatalogAddress& address, int qunId);
std::string PluginPageUrl(const CatalogAddress& address, int pluginId);

// Origin + "/": the tool's web site on the catalogue's host.
std::string SiteUrl(const CatalogAddress& address);

// Tests: this host text ("127.0.0.1:PORT", "https://localhost:PORT") in place
// of the build's; empty returns to the build's. `config\qvx.ini` still
// overrides it.
void SetCatalogHostForTesting(std::string host);

}  // namespace catalog
