#pragma once

#include <string>

// Where the catalogue server is. Its host is a constant of the build
// (QVX_CATALOG_HOST and QVX_CATALOG_PORT); a port other than 80 is part of the
// host text ("127.0.0.1:18080").
namespace catalog {

std::string CatalogHost();

// "http://" + host + "/api/": the address of every catalogue method.
std::string CatalogApiUrl();

// The information pages of a group and of a plug-in, shown in the web page
// window: ".../api/exhibition.php?qun_id=12" and "...?plugin_id=7".
std::string GroupPageUrl(int qunId);
std::string PluginPageUrl(int pluginId);

// Tests: talk to this host ("127.0.0.1:PORT") instead; empty returns to the
// build's host.
void SetCatalogHostForTesting(std::string host);

}  // namespace catalog
