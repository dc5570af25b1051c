#include "catalog/catalog_host.h"

#include <mutex>

#ifndef QVX_CATALOG_HOST
#define QVX_CATALOG_HOST "127.0.0.1"
#endif
#ifndef QVX_CATALOG_PORT
#define QVX_CATALOG_PORT 80
#endif

namespace catalog {
namespace {

std::mutex hostMutex;
std::string testHost;

std::string BuildHost() {
    const int port = QVX_CATALOG_PORT;
    std::string host = QVX_CATALOG_HOST;
    if (port != 80) host += ":" + std::to_string(port);
    return host;
}

}  // namespace

std::string CatalogHost() {
    std::lock_guard lock(hostMutex);
    return testHost.empty() ? BuildHost() : testHost;
}

std::string CatalogApiUrl() { return "http://" + CatalogHost() + "/api/"; }

std::string GroupPageUrl(int qunId) {
    return "http://" + CatalogHost() + "/api/exhibition.php?qun_id=" + std::to_string(qunId);
}

std::string PluginPageUrl(int pluginId) {
    return "http://" + CatalogHost() + "/api/exhibition.php?plugin_id=" + std::to_string(pluginId);
}

void SetCatalogHostForTesting(std::string host) {
    std::lock_guard lock(hostMutex);
    testHost = std::move(host);
}

}  // namespace catalog
