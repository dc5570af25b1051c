/*
 * Shows a popup menu at a screen point in the dialog font, with each item's id kept as its
 * action's data, and returns the chosen item's id, or 0 when the menu is dismissed.
 */
#include <QMenu>

#include "ui/framework/dialog_impl.h"
#include "ui/framework/qt_text.h"

namespace ui::framework {

int ExecMenu(const MenuPopup& popup, QPoint screen, QWidget* parent) {
    QMenu menu(parent);
    menu.setFont(DialogFont());
    for (const MenuItem& item : popup.items) {
        if (item.IsSeparator()) {
            menu.addSeparator();
        } else {
            menu.addAction(ToQt(item.text))->setData(item.id);
        }
    }
    QAction* chosen = menu.exec(screen);
    return chosen ? chosen->data().toInt() : 0;
}

}  // namespace ui::framework
