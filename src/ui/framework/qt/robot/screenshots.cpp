#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include "ui/framework/qt/menus.h"
#include "ui/framework/qt/qt_text.h"
#include "ui/framework/qt/qt_window.h"
#include "ui/framework/robot_backend.h"

namespace ui::framework::backend {
namespace {

bool Offscreen() { return QGuiApplication::platformName() == "offscreen"; }

// What is on the screen; without a real screen, the window alone.
QPixmap GrabScreen(QWidget* fallback) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && !Offscreen()) {
        QPixmap shot = screen->grabWindow(0);
        if (!shot.isNull()) return shot;
    }
    return fallback ? fallback->grab() : QPixmap();
}

}  // namespace

bool SaveScreenshot(const Window& window, const std::string& pngPath) {
    // A real display maps and paints windows in its own time: give it a moment.
    QTest::qWait(Offscreen() ? 0 : 400);
    const QPixmap shot = GrabScreen(window.widget);
    return !shot.isNull() && shot.save(ToQt(pngPath), "PNG");
}

bool SaveMenuScreenshot(const Window& owner, const MenuPopup& popup, int screenX, int screenY,
                        const std::string& pngPath) {
    QMenu menu(owner.widget);
    AddMenuItems(menu, popup);
    menu.popup(QPoint(screenX, screenY));
    QTest::qWait(Offscreen() ? 0 : 400);
    QPixmap shot = GrabScreen(nullptr);
    if (shot.isNull() || Offscreen()) {
        // Without a real screen: the window with the menu drawn over it.
        shot = owner.widget->grab();
        QPainter painter(&shot);
        painter.drawPixmap(owner.widget->mapFromGlobal(QPoint(screenX, screenY)), menu.grab());
    }
    const bool saved = shot.save(ToQt(pngPath), "PNG");
    menu.close();
    return saved;
}

}  // namespace ui::framework::backend
