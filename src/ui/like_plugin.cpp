/*
 * Sends a like for one catalogue plug-in from the search or manager window, refusing ids the
 * catalogue does not know and telling only a successful request.
 */
#include "ui/like_plugin.h"

#include "catalog/catalog_api.h"
#include "support/message_box.h"
#include "ui/loading.h"
#include "ui/window_sources.h"

namespace ui {

void LikePlugin(framework::Dialog& owner, int pluginId) {
    if (pluginId <= 0) {
        support::ShowMessage("暂无法识别该插件");
        return;
    }
    const std::optional<install::Sources> sources = OpenWindowSources();
    // Without window sources no like is sent.
    if (!sources) return;
    bool liked = false;
    // The flag stays false unless the request returns true, so a failed like shows no success
    // message.
    loading::RunBehind(owner,
                       [&] { liked = catalog::CatalogApi::Love(sources->catalogue, pluginId); });
    if (liked) support::ShowMessage("设置成功");
}

}  // namespace ui
