/*
 * Builds the install progress window's template: a progress bar with its percent text, phase and
 * detail lines, a read-only log scrolling both ways, and a cancel button.
 */
#include "ui/templates/resource_ids.h"
#include "ui/templates/window_templates.h"

namespace ui {

using namespace framework;

// IDC_INSTALL_CANCEL is the visible cancel button; the IDOK and IDCANCEL buttons carry
// Style::Hidden.
DialogTemplate InstallTemplate() {
    DialogTemplate t;
    t.id = IDD_INSTALLPLUGIN;
    t.caption = "Dialog";
    t.width = 316;
    t.height = 182;
    t.controls = {
        {IDC_INSTALL_PROGRESS, ControlKind::Progress, "", 17, 15, 248, 14, Style::Border},
        {IDC_INSTALL_PERCENT, ControlKind::Static, "0%", 271, 18, 38, 8},
        {IDC_INSTALL_PHASE, ControlKind::Static, "正在", 17, 34, 165, 8},
        {IDC_INSTALL_DETAIL, ControlKind::Static, "/", 193, 32, 115, 8},
        {IDC_INSTALL_LOG, ControlKind::Edit, "", 7, 47, 302, 110,
         Style::MultiLine | Style::ReadOnly | Style::Border | Style::VScroll | Style::HScroll},
        {IDC_INSTALL_CANCEL, ControlKind::PushButton, "取消(&C)", 259, 161, 50, 14},
        {IDOK, ControlKind::PushButton, "确定", 15, 161, 50, 14, Style::Hidden},
        {IDCANCEL, ControlKind::PushButton, "取消", 89, 160, 50, 14, Style::Hidden},
    };
    return t;
}

}  // namespace ui
