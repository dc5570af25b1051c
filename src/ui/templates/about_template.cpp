#include "ui/templates/resource_ids.h"
#include "ui/templates/window_templates.h"

namespace ui {

using namespace framework;

DialogTemplate AboutTemplate() {
    DialogTemplate t;
    t.id = IDD_ABOUT;
    t.caption = "关于插件";
    t.width = 316;
    t.height = 182;
    t.controls = {
        {IDC_STATIC, ControlKind::Static, "版本说明：", 21, 7, 41, 8},
        {IDC_ABOUT_HISTORY, ControlKind::Edit, "", 21, 20, 277, 106,
         Style::MultiLine | Style::ReadOnly | Style::VScroll | Style::Border},
        {IDC_STATIC, ControlKind::Static, "当前版本：1.0.0.8，发布日期：2023.5.4", 22, 130, 160, 8},
        {IDC_STATIC, ControlKind::Static, "联系我们：主窗口的“反馈”按钮", 23, 141, 126, 8},
        {IDC_STATIC, ControlKind::Static, "官方网站：", 23, 154, 41, 8},
        {IDC_ABOUT_LINK, ControlKind::Link, "", 64, 153, 112, 12},  // clear of the line below
        {IDC_STATIC, ControlKind::Static, "版权所有         2023 Quorvex，保留一切权利。", 24, 165,
         184, 8},
        {IDC_STATIC, ControlKind::Picture, "copyright", 56, 165, 9, 9},
        {IDOK, ControlKind::PushButton, "确定", 259, 133, 50, 14, Style::Default},
        HiddenCancelButton(),
    };
    return t;
}

}  // namespace ui
