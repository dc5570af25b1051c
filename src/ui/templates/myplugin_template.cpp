/*
 * Builds the plugin manager window's template and its right-click menu; the menu commands work on
 * the selected list row, as the hint line below the list says.
 */
#include "ui/templates/resource_ids.h"
#include "ui/templates/window_templates.h"

namespace ui {

using namespace framework;

// Refresh is the default button; upgrade-all sits to its left under the list.
DialogTemplate ManagerTemplate() {
    DialogTemplate t;
    t.id = IDD_MYPLUGIN;
    t.caption = "插件管理";
    t.width = 466;
    t.height = 182;
    t.controls = {
        HiddenOkButton(),
        HiddenCancelButton(),
        {IDC_MYPLUGIN_LIST, ControlKind::ListView, "", 7, 7, 452, 148, Style::Border},
        {IDC_MYPLUGIN_UPGRADE_ALL, ControlKind::PushButton, "全部升级(&U)", 352, 161, 50, 14},
        {IDC_MYPLUGIN_REFRESH, ControlKind::PushButton, "刷新(&F)", 409, 161, 50, 14,
         Style::Default},
        {IDC_STATIC, ControlKind::Static, "提示：选中条目右键进行管理。", 7, 164, 200, 8},
    };
    return t;
}

// Built once on first call as a function-local static and returned by reference, so every caller
// gets the same menu; its one popup holds intro, upgrade, enable/disable/delete and like groups
// with empty entries between them.
const MenuTemplate& ManagerMenu() {
    static const MenuTemplate menu{IDR_MYPLUGIN_MENU,
                                   {{"管理插件",
                                     {{ID_MYPLUGIN_GROUP_INTRO, "群组介绍(&Q)"},
                                      {ID_MYPLUGIN_PLUGIN_INTRO, "插件介绍(&P)"},
                                      {ID_MYPLUGIN_NEW_VERSION_NOTES, "新版简介(&E)"},
                                      {},
                                      {ID_MYPLUGIN_UPGRADE_GROUP, "升级群组(&A)"},
                                      {ID_MYPLUGIN_UPGRADE_PLUGIN, "升级插件(&Z)"},
                                      {},
                                      {ID_MYPLUGIN_ENABLE_PLUGIN, "启用插件(&O)"},
                                      {ID_MYPLUGIN_DISABLE_PLUGIN, "停用插件(&S)"},
                                      {ID_MYPLUGIN_DELETE_PLUGIN, "删除插件(&D)"},
                                      {},
                                      {ID_MYPLUGIN_LIKE_PLUGIN, "喜欢插件(&L)"}}}}};
    return menu;
}

}  // namespace ui
