/*
 * Computes how many pixels a window's title bar needs to show the window's caption whole.
 */
#include "ui/framework/qt/title_bar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

namespace ui::framework {

int CaptionBarWidth(const QWidget& window) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int bar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    const int iconAndButtons = 4 * bar;
    // For example, a 30 px bar and a caption 100 px wide give 100 + 30 + 120 = 250 px.
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + bar + iconAndButtons;
}

}  // namespace ui::framework
