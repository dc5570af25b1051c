#pragma once

// Internal to the framework: the room a window's title bar needs.

#include <QWidget>

namespace ui::framework {

// The width in pixels of a title bar that shows the window's caption whole:
// the caption in the bold title font with half a bar's height of margin on
// each side, beside the window's icon and three buttons (minimise, maximise,
// close), each as wide as the bar is high, as window managers commonly lay
// the bar out.
int CaptionBarWidth(const QWidget& window);

}  // namespace ui::framework
