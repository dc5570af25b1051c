/*
 * Applies the shared list styles and inserts each column of the span at its own position, left to
 * right.
 */
#include "ui/plugin_list.h"

namespace ui {

void SetUpPluginList(framework::Dialog& dialog, int listId, std::span<const ListColumn> columns) {
    using namespace framework;
    dialog.ListAddStyles(listId, ListStyle::SingleSelection | ListStyle::ShowSelectionAlways |
                                     ListStyle::GridLines | ListStyle::FullRowSelect);
    // Columns are numbered from 0 in span order, so heading i lands in column i.
    int index = 0;
    for (const ListColumn& column : columns)
        dialog.ListInsertColumn(listId, index++, column.heading, column.align, column.width);
}

}  // namespace ui
