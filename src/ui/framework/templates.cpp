/*
 * Builds the hidden standard OK and Cancel push buttons: 50 by 14 dialog units, at the origin.
 */
#include "ui/framework/templates.h"

namespace ui::framework {

ControlTemplate HiddenOkButton() {
    return {IDOK, ControlKind::PushButton, "确定", 0, 0, 50, 14, Style::Hidden};
}

ControlTemplate HiddenCancelButton() {
    return {IDCANCEL, ControlKind::PushButton, "取消", 0, 0, 50, 14, Style::Hidden};
}

}  // namespace ui::framework
