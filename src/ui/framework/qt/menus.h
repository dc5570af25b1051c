#pragma once

// Internal to the Qt backend: popup menus from menu templates.

#include <QMenu>

#include "ui/framework/templates.h"

namespace ui::framework::backend {

// Fills `menu` with the popup's items, each carrying its command id.
void AddMenuItems(QMenu& menu, const MenuPopup& popup);

}  // namespace ui::framework::backend
