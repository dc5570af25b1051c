/*
 * Fills a Qt menu from a popup description and runs it at a screen point, returning the chosen
 * item's id, or 0 when the menu is dismissed.
 */
#include "ui/framework/qt/menus.h"

#include "ui/framework/qt/qt_text.h"
#include "ui/framework/qt/qt_window.h"

namespace ui::framework::backend {

void AddMenuItems(QMenu& menu, const MenuPopup& popup) {
    menu.setFont(DialogFont());
    for (const MenuItem& item : popup.items) {
        if (item.IsSeparator()) {
            menu.addSeparator();
        } else {
            // Each item's id is kept as its action's data, and TrackMenu reads it back from the
            // chosen action.
            menu.addAction(ToQt(item.text))->setData(item.id);
        }
    }
}

int TrackMenu(Window* owner, const MenuPopup& popup, int screenX, int screenY) {
    // With no owner the menu has no parent widget.
    QMenu menu(owner ? owner->widget.data() : nullptr);
    AddMenuItems(menu, popup);
    QAction* chosen = menu.exec(QPoint(screenX, screenY));
    return chosen ? chosen->data().toInt() : 0;
}

}  // namespace ui::framework::backend
