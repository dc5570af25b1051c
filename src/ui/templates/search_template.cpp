/*
 * Builds the main search window's template and the right-click menu of its result list:
 * environment, manage, feedback and about buttons, then the keyword box with its search button,
 * and the list beneath.
 */
#include "ui/templates/resource_ids.h"
#include "ui/templates/window_templates.h"

namespace ui {

using namespace framework;

// Search is the default button, and MinimizeBox lets this main window be minimized; the list's row
// i shows SearchResults[i].
DialogTemplate SearchTemplate() {
    DialogTemplate t;
    t.id = IDD_SEARCH;
    t.caption = "插件搜索";
    t.width = 507;
    t.height = 218;
    t.style = DialogStyle::MinimizeBox;
    t.controls = {
        {IDC_ENV_BUTTON, ControlKind::PushButton, "环境(&E)", 7, 9, 50, 14},
        {IDC_MANAGE_BUTTON, ControlKind::PushButton, "管理(&M)", 70, 9, 50, 14},
        {IDC_FEEDBACK_BUTTON, ControlKind::PushButton, "反馈(&F)", 133, 9, 50, 14},
        {IDC_ABOUT_BUTTON, ControlKind::PushButton, "关于(&A)", 198, 9, 50, 14},
        {IDC_STATIC, ControlKind::Static, "关键词：", 274, 10, 33, 8},
        {IDC_SEARCH_KEYWORD, ControlKind::Edit, "", 313, 7, 122, 14, Style::Border},
        {IDC_SEARCH_BUTTON, ControlKind::PushButton, "搜索(S)", 449, 7, 50, 14, Style::Default},
        {IDC_RESULT_LIST, ControlKind::ListView, "", 7, 30, 492, 182, Style::Border},
        HiddenOkButton(),
        HiddenCancelButton(),
    };
    return t;
}

// Like ManagerMenu, a static built once and returned by reference; intro, install and like groups
// with empty entries between them.
const MenuTemplate& SearchMenu() {
    static const MenuTemplate menu{IDR_SEARCH_MENU,
                                   {{"插件搜索",
                                     {{ID_GROUP_INTRO, "群组介绍(Q)"},
                                      {ID_PLUGIN_INTRO, "插件介绍(P)"},
                                      {},
                                      {ID_INSTALL_GROUP, "安装群组(A)"},
                                      {ID_INSTALL_PLUGIN, "安装插件(Z)"},
                                      {},
                                      {ID_LIKE_PLUGIN, "喜欢插件(L)"}}}}};
    return menu;
}

}  // namespace ui
