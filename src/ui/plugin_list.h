#pragma once

#include <span>

#include "ui/framework/dialog.h"

// The plug-in lists of the search and manager windows: report views whose
// rows are selected whole, one at a time, with grid lines.
namespace ui {

struct ListColumn {
    const char* heading;
    framework::Align align;
    int width;
};

// Gives the list `listId` of `dialog` its styles and `columns`, in order.
void SetUpPluginList(framework::Dialog& dialog, int listId, std::span<const ListColumn> columns);

}  // namespace ui
