#pragma once

#include "ui/framework/dialog.h"

namespace ui {

// The like command of the search and manager windows: a plug-in the catalogue
// does not know (`pluginId` 0 or less) is refused with "暂无法识别该插件";
// otherwise its like is sent behind the loading notice of `owner`, and
// "设置成功" told when the request succeeded.
void LikePlugin(framework::Dialog& owner, int pluginId);

}  // namespace ui
